// Coverage against independent references: exact per-pixel areas of simple polygons clipped
// in double, flattened quadratic outlines, and winding counts on a fine sample grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <thread>
#include <vector>

#include "RasterFixtures.h"

namespace {

using namespace draw_test;

using Pts = std::vector<std::pair<double, double>>;

// The part of `poly` on one side of the line x = v (axis 0) or y = v (axis 1).
Pts ClipPolygon(const Pts& poly, int axis, double v, bool keepAbove) {
  auto coord = [axis](std::pair<double, double> p) { return axis == 0 ? p.first : p.second; };
  auto inside = [&](std::pair<double, double> p) { return keepAbove ? coord(p) >= v : coord(p) <= v; };
  Pts out;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const auto p = poly[i], q = poly[(i + 1) % poly.size()];
    const bool pi = inside(p), qi = inside(q);
    if (pi) out.push_back(p);
    if (pi != qi) {
      // The two ends lie on different sides of the line, so their coordinates differ and the
      // divisor is not zero.
      const double t = (v - coord(p)) / (coord(q) - coord(p));
      out.emplace_back(p.first + (q.first - p.first) * t, p.second + (q.second - p.second) * t);
    }
  }
  return out;
}

// Shoelace sum, positive for clockwise on screen. Clipping a concave polygon can leave bridges
// that run back and forth along the cut; their contributions cancel, so the area stays right.
double SignedArea(const Pts& poly) {
  double a = 0;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const auto p = poly[i], q = poly[(i + 1) % poly.size()];
    a += p.first * q.second - q.first * p.second;
  }
  return a / 2;
}

// A simple star-shaped polygon around (cx, cy), its points on the Fixed grid: each point
// keeps to its own slice of the turn, so no two consecutive points are half a turn apart.
Pts RandomStar(std::mt19937& rng, double cx, double cy, double radius, int n, bool clockwise) {
  std::uniform_real_distribution<double> unit(0, 1);
  std::vector<double> angles;
  // A point strays at most 0.2 of a slice from its place. Even with three points, neighbours are
  // then at most 1.4 / 3 of a turn apart, or 168°.
  for (int i = 0; i < n; ++i) angles.push_back((i + 0.4 * unit(rng) - 0.2) * 2 * M_PI / n);
  if (!clockwise) std::reverse(angles.begin(), angles.end());
  Pts p;
  for (double a : angles) {
    const double r = radius * (0.3 + 0.7 * unit(rng));
    // Rounding to the Fixed grid here gives the reference and the rasterizer the same corners, so
    // the comparison does not include a conversion error.
    p.emplace_back(Px(cx + r * std::cos(a)) / 65536.0, Px(cy + r * std::sin(a)) / 65536.0);
  }
  return p;
}

// The area of a simple polygon in each pixel, clipped row strip by row strip (Sutherland–Hodgman).
std::vector<double> ExactCells(const Pts& poly, int w, int h) {
  std::vector<double> cells(std::size_t(w * h));
  for (int y = 0; y < h; ++y) {
    // Cutting the row out first leaves a small polygon for the 32 or 48 cuts along x.
    const Pts strip = ClipPolygon(ClipPolygon(poly, 1, y, true), 1, y + 1, false);
    if (strip.empty()) continue;
    for (int x = 0; x < w; ++x) {
      const Pts cell = ClipPolygon(ClipPolygon(strip, 0, x, true), 0, x + 1, false);
      // The sign only tells the direction of the polygon, which coverage ignores.
      cells[std::size_t(y * w + x)] = std::abs(SignedArea(cell));
    }
  }
  return cells;
}

TEST(RasterizerReference, LinePolygonsMatchExactAreas) {
  std::mt19937 rng(1234);
  for (int trial = 0; trial < 60; ++trial) {
    // Takes 3 to 14 points and alternates the direction. The star reaches at most 13 pixels from
    // its centre, so it stays inside the 32-pixel target.
    const Pts poly = RandomStar(rng, 16.3, 15.7, 13, 3 + trial % 12, trial % 2 == 0);
    auto words = PolygonPath({poly});
    const CDisplayList list(AsPath(words), nullptr, kWindingFill);
    const auto exact = ExactCells(poly, 32, 32);
    // A simple polygon winds once around its inside, so both fill rules must give the same cells.
    for (int32_t fill : {kWindingFill, kEvenOddFill}) {
      const auto cells = RasterizeCells(list, Rect{0, 0, 32, 32}, fill);
      for (std::size_t i = 0; i < cells.size(); ++i) {
        // The tolerance of 64 is about a thousandth of a full pixel, 65,536.
        ASSERT_NEAR(cells[i], exact[i] * 65536, 64) << "trial " << trial << " fill " << fill << " pixel " << i % 32
                                                   << "," << i / 32;
      }
    }
  }
}

// A closed outline of quadratics through a wavy circle: each curve passes through the outline
// at its middle angle. Empty when some curve bends tighter than two pixels.
struct Outline {
  std::vector<TestPoint> points;
  Pts flattened;
};

// On false, the outline is left partly filled and must not be used. A radius of at most 20 around
// a centre between 20 and 24 keeps accepted outlines on the 48-pixel target.
bool RandomOutline(std::mt19937& rng, Outline* out) {
  std::uniform_real_distribution<double> unit(0, 1);
  const double cx = 20 + 4 * unit(rng), cy = 20 + 4 * unit(rng), radius = 6 + 10 * unit(rng);
  const double wave = 0.25 * unit(rng), phase = 2 * M_PI * unit(rng);
  const int lobes = 2 + int(unit(rng) * 4), n = 6 + int(unit(rng) * 14);
  auto at = [&](double a) {
    const double r = radius * (1 + wave * std::sin(lobes * a + phase));
    return std::make_pair(cx + r * std::cos(a), cy + r * std::sin(a));
  };
  auto grid = [](std::pair<double, double> p) { return std::make_pair(Px(p.first) / 65536.0, Px(p.second) / 65536.0); };
  out->points.clear();
  out->flattened.clear();
  for (int i = 0; i < n; ++i) {
    const auto p0 = grid(at(2 * M_PI * i / n)), p2 = grid(at(2 * M_PI * (i + 1) / n));
    const auto m = at(2 * M_PI * (i + 0.5) / n);
    // Solves B(1/2) = (p0 + 2c + p2) / 4 = m for the control point. From (0, 0) to (10, 0) through
    // (5, 3) it is (5, 6).
    const auto c = grid({2 * m.first - (p0.first + p2.first) / 2, 2 * m.second - (p0.second + p2.second) / 2});
    // Radius of curvature |B'|³ / |B' × B''| along the curve.
    const double ax = p0.first - 2 * c.first + p2.first, ay = p0.second - 2 * c.second + p2.second;
    for (int k = 0; k <= 64; ++k) {
      const double t = k / 64.0;
      const double dx = 2 * ((1 - t) * (c.first - p0.first) + t * (p2.first - c.first));
      const double dy = 2 * ((1 - t) * (c.second - p0.second) + t * (p2.second - c.second));
      const double cross = std::abs(dx * 2 * ay - dy * 2 * ax), speed = std::hypot(dx, dy);
      // A zero cross product means no bend at that point, and testing it first also avoids
      // dividing by zero.
      if (cross > 0 && speed * speed * speed / cross < 2) return false;
    }
    // The end point p2 is left out because the next curve starts there; the contour's closing
    // joins the last curve to the first. The flattened copy stops before t = 1 for the same
    // reason.
    out->points.push_back(On(p0.first, p0.second));
    out->points.push_back(Off(c.first, c.second));
    for (int k = 0; k < 256; ++k) {
      const double t = k / 256.0, u = 1 - t;
      out->flattened.emplace_back(u * u * p0.first + 2 * u * t * c.first + t * t * p2.first,
                                  u * u * p0.second + 2 * u * t * c.second + t * t * p2.second);
    }
  }
  return true;
}

TEST(RasterizerReference, QuadraticOutlinesMatchFlattenedAreas) {
  std::mt19937 rng(99);
  int tested = 0;
  // Rejected outlines cost an attempt, so the loop is bounded. The final check on tested keeps the
  // test from passing with hardly any outline compared.
  for (int attempt = 0; attempt < 400 && tested < 40; ++attempt) {
    Outline o;
    if (!RandomOutline(rng, &o)) continue;
    ++tested;
    auto words = PackPath({o.points});
    const CDisplayList list(AsPath(words), nullptr, kWindingFill);
    const auto cells = RasterizeCells(list, Rect{0, 0, 48, 48}, kWindingFill);
    const auto exact = ExactCells(o.flattened, 48, 48);
    double got = 0, want = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      ASSERT_NEAR(cells[i] / 65536.0, exact[i], 1.0 / 64) << "outline " << tested << " pixel " << i % 48 << ","
                                                          << i / 48;
      got += cells[i] / 65536.0;
      want += exact[i];
    }
    // Single pixels may be off by 1/64, but the sum must agree within 0.1%, so small errors that
    // lean one way still show up.
    EXPECT_NEAR(got, want, want * 0.001) << "outline " << tested;
  }
  EXPECT_GE(tested, 20);
}

// Coverage of `polys` under the fill rule by 64 × 64 winding-number samples per pixel.
std::vector<double> SampledCells(const std::vector<Pts>& polys, int w, int h, bool evenOdd) {
  std::vector<double> cells(std::size_t(w * h));
  for (int py = 0; py < h; ++py) {
    for (int sy = 0; sy < 64; ++sy) {
      const double y = py + (sy + 0.5) / 64;
      // Crossings of the sample row, with their directions.
      std::vector<std::pair<double, int>> xs;
      for (const Pts& p : polys) {
        for (std::size_t i = 0; i < p.size(); ++i) {
          const auto a = p[i], b = p[(i + 1) % p.size()];
          // Half-open in y: a vertex on the sample row counts for one of its two edges, and
          // horizontal edges drop out before the division.
          if ((a.second <= y) != (b.second <= y)) {
            xs.emplace_back(a.first + (b.first - a.first) * (y - a.second) / (b.second - a.second),
                            b.second > a.second ? 1 : -1);
          }
        }
      }
      // Sorted by x, the crossings left of a sample come first, so the sum below can stop at the
      // first one beyond it.
      std::sort(xs.begin(), xs.end());
      for (int px = 0; px < w; ++px) {
        for (int sx = 0; sx < 64; ++sx) {
          const double x = px + (sx + 0.5) / 64;
          int wn = 0;
          for (auto [cx, d] : xs) {
            if (cx > x) break;
            wn += d;
          }
          // The lowest bit also tells odd from even for negative windings. A pixel has 64 × 64 =
          // 4,096 samples.
          if (evenOdd ? (wn & 1) : wn != 0) cells[std::size_t(py * w + px)] += 1.0 / 4096;
        }
      }
    }
  }
  return cells;
}

TEST(RasterizerReference, CrossingEdgesMatchWindingSamples) {
  std::mt19937 rng(7);
  for (int trial = 0; trial < 20; ++trial) {
    // In even trials both stars run clockwise and overlap with winding 2, which the non-zero rule
    // fills and even-odd leaves empty. In odd trials they run against each other, and the overlap
    // has winding 0 under both.
    const std::vector<Pts> polys{RandomStar(rng, 10, 10, 8, 7, true), RandomStar(rng, 12, 11, 8, 9, trial % 2 == 0)};
    auto words = PolygonPath({polys[0], polys[1]});
    const CDisplayList list(AsPath(words), nullptr, kWindingFill);
    for (int32_t fill : {kWindingFill, kEvenOddFill}) {
      const auto cells = RasterizeCells(list, Rect{0, 0, 24, 24}, fill);
      const auto sampled = SampledCells(polys, 24, 24, fill == kEvenOddFill);
      for (std::size_t i = 0; i < cells.size(); ++i) {
        // The allowance is 1/12 of a pixel, much wider than for simple polygons, since edges may
        // cross inside a pixel and the reference is itself sampled.
        ASSERT_NEAR(cells[i] / 65536.0, sampled[i], 1.0 / 12) << "trial " << trial << " fill " << fill << " pixel "
                                                              << i % 24 << "," << i / 24;
      }
    }
  }
}

// Whether more than one segment of `polys` has its bounding box on pixel (x, y).
bool SeveralEdgesNear(const std::vector<Pts>& polys, int x, int y) {
  int n = 0;
  for (const Pts& p : polys) {
    for (std::size_t i = 0; i < p.size(); ++i) {
      const auto a = p[i], b = p[(i + 1) % p.size()];
      // The comparisons include the pixel's border. A bounding box may also take in an edge that
      // misses the pixel, which merely moves that pixel to the looser check.
      if (std::min(a.first, b.first) <= x + 1 && std::max(a.first, b.first) >= x && std::min(a.second, b.second) <= y + 1 &&
          std::max(a.second, b.second) >= y) {
        ++n;
      }
    }
  }
  return n > 1;
}

TEST(RasterizerReference, RowByRowAndFieldsGiveTheCellsOfOneTarget) {
  std::mt19937 rng(42);
  const std::vector<Pts> polys{RandomStar(rng, 15, 14, 12, 11, true), RandomStar(rng, 17, 16, 9, 6, false)};
  auto words = PolygonPath({polys[0], polys[1]});
  const CDisplayList list(AsPath(words), nullptr, kWindingFill);
  const Rect whole{0, 0, 32, 32};
  const auto full = RasterizeCells(list, whole);
  std::vector<Fixed> rows(full.size()), fields(full.size());
  // One rasterizer serves all 32 rows and then both fields, so results must not depend on earlier
  // Mask calls.
  CRasterizer r(&list, kWindingFill);
  for (int16_t y = 0; y < 32; ++y) {
    // Rect is ordered top, left, bottom, right. The data pointer moves on by 32 cells a row to
    // match the rect's top.
    TBlitDevice row{rows.data() + y * 32, 128, Rect{y, 0, int16_t(y + 1), 32}, 0};
    r.Mask(row, 0);
  }
  TBlitDevice device{fields.data(), 128, whole, 0};
  // Fields 1 and 2 write into the same zeroed buffer, and only together do they have to give the
  // full picture.
  r.Mask(device, 1);
  r.Mask(device, 2);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const std::size_t i = std::size_t(y * 32 + x);
      // With at most one edge near, the cells must be identical however the target is divided;
      // with several, they may differ by up to 1/12 of full coverage.
      if (SeveralEdgesNear(polys, x, y)) {
        EXPECT_NEAR(rows[i], full[i], 0x10000 / 12) << x << "," << y;
        EXPECT_NEAR(fields[i], full[i], 0x10000 / 12) << x << "," << y;
      } else {
        EXPECT_EQ(rows[i], full[i]) << x << "," << y;
        EXPECT_EQ(fields[i], full[i]) << x << "," << y;
      }
    }
  }
}

TEST(RasterizerReference, ThreadsShareOneDisplayList) {
  std::mt19937 rng(5);
  auto words = PolygonPath({RandomStar(rng, 100, 100, 90, 40, true), RandomStar(rng, 110, 90, 70, 30, false)});
  const CDisplayList list(AsPath(words), nullptr, kWindingFill);
  const auto expected = RasterizeCells(list, Rect{0, 0, 200, 200}, kEvenOddFill);
  // Sized before any thread starts, so the references captured below stay valid. The threads share
  // only the const list; each builds its own rasterizer and writes its own slot.
  std::vector<std::vector<Fixed>> results(16);
  std::vector<std::thread> threads;
  for (auto& result : results) {
    threads.emplace_back([&list, &result] { result = RasterizeCells(list, Rect{0, 0, 200, 200}, kEvenOddFill); });
  }
  // Joining before the comparison makes the results complete and visible to this thread.
  for (auto& t : threads) t.join();
  for (const auto& result : results) EXPECT_EQ(result, expected);
}

TEST(RasterizerReference, PathsAcrossTheFixedRangeRasterize) {
  // A triangle from −30,000 to +30,000 pixels, seen through a window near its middle and at
  // its far corner.
  auto words = PolygonPath({{{-30000, -30000}, {30000, 30000}, {-30000, 30000}}});
  const CDisplayList list(AsPath(words), nullptr, kWindingFill);
  // The long edge is the line x = y, with the inside where x < y. It halves the pixels on the
  // diagonal, 0x8000, and fills those to their left.
  const auto middle = RasterizeCells(list, Rect{-2, -2, 2, 2});
  const std::vector<Fixed> expected{0x8000, 0,       0,       0,        //
                                    0x10000, 0x8000, 0,       0,        //
                                    0x10000, 0x10000, 0x8000, 0,        //
                                    0x10000, 0x10000, 0x10000, 0x8000};
  EXPECT_EQ(middle, expected);
  // This window lies at the bottom left corner (−30000, 30000), where the triangle's two straight
  // sides meet on pixel borders, so its four pixels are full.
  const auto corner = RasterizeCells(list, Rect{29998, -30000, 30000, -29998});
  EXPECT_EQ(corner, (std::vector<Fixed>{0x10000, 0x10000, 0x10000, 0x10000}));
}

}  // namespace
