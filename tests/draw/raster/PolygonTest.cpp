#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "DrawTestSupport.h"
#include "draw/raster/LogoShape.h"
#include "draw/raster/PolygonFill.h"
#include "draw/raster/WorldSurface.h"

using namespace drawtest;

namespace {

const Pix kOpaqueRed = Colour(1, 1, 0, 0);
double Full() { return double(BuildTraits::kWhiteLevel); }
double AlphaAt(const PixWorld& w, int x, int y) { return double(At(w, x, y).alpha); }

// The per-pixel rule applied on its own to every pixel of the shape's box: winding by the
// turn at the second corner, unit edge normals, early exits in edge order, the sum of the
// positive distances as the uncovered part.
void ReferenceFill(std::vector<FX_D_2DPoint> p, Pix colour, const PixWorld& w, ShortRect clip, bool over) {
  const size_t n = p.size();
  const float cross = float((p[0].x - p[1].x) * (p[1].y - p[2].y) - (p[0].y - p[1].y) * (p[1].x - p[2].x));
  if (cross < 0) std::swap(p[1], p[n - 1]);
  std::vector<float> nx(n), ny(n), c(n);
  for (size_t k = 0; k < n; ++k) {
    const FX_D_2DPoint a = p[k], b = p[(k + 1) % n];
    float ex = float(b.y - a.y), ey = float(a.x - b.x), len = std::sqrt(ex * ex + ey * ey);
    if (len == 0) len = 0.0001f;
    nx[k] = ex / len;
    ny[k] = ey / len;
    c[k] = float(-(double(nx[k]) * a.x + double(ny[k]) * a.y));
  }
  double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (const auto& q : p) {
    x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
  }
  const long left = std::max<long>({long(std::trunc(x0)) - 1, 0, clip.left});
  const long right = std::min<long>({long(std::trunc(x1)) + 1, w.GetWidth() - 1, clip.right - 1});
  const long top = std::max<long>({long(std::trunc(y0)) - 1, 0, clip.top});
  const long bottom = std::min<long>({long(std::trunc(y1)) + 1, w.GetHeight() - 1, clip.bottom - 1});
  for (long i = top; i <= bottom; ++i)
    for (long j = left; j <= right; ++j) {
      float sum = 0;
      bool skip = false;
      for (size_t k = 0; k < n && !skip; ++k) {
        const float d = nx[k] * float(j) + ny[k] * float(i) + c[k];
        skip = k < 2 ? d > 1 : d >= 1;
        if (d > 0) sum += d;
      }
      if (skip || !(sum < 1)) continue;
      Pix cc = colour;
      if (sum > 0) {
        if constexpr (kFloat) cc.alpha = colour.alpha * (1 - sum);
        else cc.alpha = BuildTraits::Channel(float(colour.alpha) * (1 - sum) + 0.5f);
      }
      Pix& px = At(w, int(j), int(i));
      if (over) {
        FXDraw::CompositePixels(px, cc);
      } else {
        Pix below = cc;
        FXDraw::CompositePixels(below, px);
        px = below;
      }
    }
}

void Fill(const std::vector<FX_D_2DPoint>& p, Pix colour, const PixWorld& w, ShortRect clip, bool over) {
  if (p.size() == 3) FX_TriPoly(p[0], p[1], p[2], colour, w, clip, over);
  else FX_FrPoly(p[0], p[1], p[2], p[3], colour, w, clip, over);
}

TEST(PolygonFill, CoincidentPointsFillTheBlockAround) {
  PixWorld w(12, 12);
  ShortRect r = Whole(w);
  FX_TriPoly(FX_D_2DPoint{5.7, 4.2}, FX_D_2DPoint{5.7, 4.2}, FX_D_2DPoint{5.7, 4.2}, kOpaqueRed, w, r, true);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x)
      EXPECT_EQ(AlphaAt(w, x, y), (x >= 4 && x <= 6 && y >= 3 && y <= 5) ? Full() : 0.0) << x << "," << y;
}

TEST(PolygonFill, CollinearPointsDrawAThinLine) {
  PixWorld w(20, 12);
  ShortRect r = Whole(w);
  // Along y = 5.25: one side counts the distance twice, the other once.
  FX_TriPoly(FX_D_2DPoint{2, 5.25}, FX_D_2DPoint{9, 5.25}, FX_D_2DPoint{16, 5.25}, kOpaqueRed, w, r, true);
  EXPECT_NEAR(AlphaAt(w, 8, 5), ByDepth(1 - 2 * 0.25, 128, 16384), kTol);  // two edges count 0.25
  EXPECT_NEAR(AlphaAt(w, 8, 6), ByDepth(1 - 0.75, 64, 8192), kTol);        // one edge counts 0.75
  EXPECT_EQ(AlphaAt(w, 8, 4), 0.0);
  EXPECT_EQ(AlphaAt(w, 8, 7), 0.0);
}

TEST(PolygonFill, EitherWindingFillsAlike) {
  const std::vector<std::vector<FX_D_2DPoint>> shapes = {
      {{3.3, 2.1}, {17.8, 6.4}, {6.2, 15.9}},
      {{2.5, 3.5}, {16.2, 2.8}, {17.4, 14.1}, {4.1, 16.6}},
  };
  for (const auto& s : shapes) {
    std::vector<FX_D_2DPoint> reversed(s.rbegin(), s.rend());
    PixWorld a(20, 20), b(20, 20);
    Fill(s, kOpaqueRed, a, Whole(a), true);
    Fill(reversed, kOpaqueRed, b, Whole(b), true);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) EXPECT_NEAR(AlphaAt(a, x, y), AlphaAt(b, x, y), ByDepth(1e-6, 1, 1)) << x << "," << y;
  }
}

TEST(PolygonFill, FringeFadesOverOnePixel) {
  PixWorld w(20, 20);
  ShortRect r = Whole(w);
  // Top edge at y = 10 and, in a second shape, at y = 10.5.
  FX_TriPoly(FX_D_2DPoint{0, 10}, FX_D_2DPoint{19, 10}, FX_D_2DPoint{10, 19}, kOpaqueRed, w, r, true);
  EXPECT_EQ(AlphaAt(w, 10, 10), Full());
  EXPECT_EQ(AlphaAt(w, 10, 9), 0.0);
  PixWorld h(20, 20);
  FX_TriPoly(FX_D_2DPoint{0, 10.5}, FX_D_2DPoint{19, 10.5}, FX_D_2DPoint{10, 19}, kOpaqueRed, h, r, true);
  EXPECT_NEAR(AlphaAt(h, 10, 10), ByDepth(0.5, 128, 16384), kTol);
  EXPECT_EQ(AlphaAt(h, 10, 11), Full());
}

TEST(PolygonFill, UnderKeepsOpaquePixels) {
  PixWorld w(20, 20);
  ShortRect r = Whole(w);
  const Pix blue = Colour(1, 0, 0, 1);
  for (int x = 0; x < 20; ++x) At(w, x, 8) = blue;
  FX_FrPoly(FX_D_2DPoint{2, 2}, FX_D_2DPoint{17, 2}, FX_D_2DPoint{17, 17}, FX_D_2DPoint{2, 17}, kOpaqueRed, w, r, false);
  EXPECT_TRUE(Same(At(w, 9, 8), blue));
  EXPECT_TRUE(Same(At(w, 9, 9), kOpaqueRed));
  // Fringe under a transparent pixel: the weighted colour itself.
  EXPECT_TRUE(Same(At(w, 1, 9), Pix::Transparent));
}

TEST(PolygonFill, ConcaveQuadrilateralFillsTheIntersectionOfItsHalfPlanes) {
  PixWorld w(40, 40);
  ShortRect r = Whole(w);
  // A dart whose reflex corner is the third: the tip at (30, 2) lies outside the third edge.
  FX_FrPoly(FX_D_2DPoint{2, 2}, FX_D_2DPoint{30, 2}, FX_D_2DPoint{10, 10}, FX_D_2DPoint{2, 30}, kOpaqueRed, w, r, true);
  EXPECT_EQ(AlphaAt(w, 4, 4), Full());
  EXPECT_EQ(AlphaAt(w, 25, 3), 0.0);  // inside the dart's outline, outside the half-plane
  EXPECT_EQ(AlphaAt(w, 3, 25), 0.0);
}

TEST(PolygonFill, BruteForceRuleGivesTheSamePixels) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> pos(-6, 46), alpha(0.1, 1);
  for (int k = 0; k < 600; ++k) {
    const int n = 3 + k % 2;
    std::vector<FX_D_2DPoint> p;
    if (k % 7 == 0) {  // collapsed and collinear ones too
      const FX_D_2DPoint a{pos(rng), pos(rng)}, b{pos(rng), pos(rng)};
      for (int c = 0; c < n; ++c) p.push_back(k % 14 == 0 ? a : FX_D_2DPoint{a.x + (b.x - a.x) * c / 3, a.y + (b.y - a.y) * c / 3});
    } else if (n == 3) {
      for (int c = 0; c < 3; ++c) p.push_back({pos(rng), pos(rng)});
    } else {  // a convex quadrilateral: four angles around a centre
      const double cx = pos(rng), cy = pos(rng), rad = 2 + std::fabs(pos(rng)) / 3;
      double ang[4];
      for (double& a : ang) a = std::uniform_real_distribution<double>(0, 6.283)(rng);
      std::sort(ang, ang + 4);
      for (double a : ang) p.push_back({cx + rad * std::cos(a), cy + rad * std::sin(a)});
    }
    const Pix colour = Colour(alpha(rng), 0.9, 0.5, 0.1);
    const bool over = k % 3 != 0;
    const ShortRect clip{int16_t(k % 11), int16_t(k % 13), int16_t(30 + k % 9), int16_t(32 + k % 7)};
    PixWorld ours(40, 40), ref(40, 40);
    const Pix back = Colour(0.5, 0.1, 0.2, 0.3);
    FillWorld(ours, back);
    FillWorld(ref, back);
    Fill(p, colour, ours, clip, over);
    ReferenceFill(p, colour, ref, clip, over);
    ASSERT_EQ(CountDifferent(ours, ref), 0) << "shape " << k;
  }
}

// Shapes as a shatter draws them: wide ones far from the origin, slivers, edges a hair off
// the axes, opaque colours (their inside is copied, not composited) and translucent ones over
// a background. The whole fill keeps to the rule of each pixel.
TEST(PolygonFill, WideShapesFarOutMatchTheBruteForceRule) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> unit(0, 1);
  constexpr int kW = 2600, kH = 48;
  PixWorld ours(kW, kH), ref(kW, kH);
  const Pix back = Colour(0.5, 0.1, 0.2, 0.3);
  for (int k = 0; k < 240; ++k) {
    const int n = 3 + k % 2;
    const double cx = 1800 + 790 * unit(rng), cy = 24 + 30 * (unit(rng) - 0.5), rad = 1 + 40 * unit(rng);
    std::vector<FX_D_2DPoint> p;
    const double turn = k % 5 == 0 ? 1e-6 * (unit(rng) - 0.5) : 6.283 * unit(rng);  // near the axes
    for (int c = 0; c < n; ++c) {
      const double a = turn + 6.283 * c / n + (k % 3 == 0 ? 0.0 : 0.4 * unit(rng));
      const double squash = k % 7 == 0 ? 0.02 : 1.0;  // slivers
      p.push_back({cx + rad * std::cos(a), cy + rad * squash * std::sin(a)});
    }
    const Pix colour = Colour(k % 2 == 0 ? 1.0 : 0.1 + 0.9 * unit(rng), 0.9, 0.5, 0.1);
    const bool over = k % 4 != 3;
    FillWorld(ours, back);
    FillWorld(ref, back);
    Fill(p, colour, ours, Whole(ours), over);
    ReferenceFill(p, colour, ref, Whole(ref), over);
    ASSERT_EQ(CountDifferent(ours, ref), 0) << "shape " << k;
  }
}

// One outline prepared once and filled in tiles of any size gives the pixels of one fill:
// a pixel's value does not depend on the rectangle it is drawn in.
TEST(PolygonFill, AnOutlineFilledTileByTileGivesTheWholeFill) {
  const std::vector<std::vector<FX_D_2DPoint>> shapes = {
      {{3.3, 40.2}, {61.7, 2.1}, {70.4, 44.9}},
      {{10.5, 5.5}, {60.25, 7.75}, {55.1, 41.3}, {8.9, 38.6}},
      {{33, -20}, {90, 30}, {-10, 55}}};
  for (const auto& shape : shapes) {
    for (int tileW : {1, 7, 32}) {
      for (int tileH : {1, 5, 16}) {
        SCOPED_TRACE(testing::Message() << shape.size() << " corners, tiles " << tileW << "x" << tileH);
        PixWorld whole(72, 48), tiled(72, 48);
        const Pix back = Colour(0.5, 0.1, 0.2, 0.3), colour = Colour(0.75, 0.9, 0.5, 0.1);
        FillWorld(whole, back);
        FillWorld(tiled, back);
        Fill(shape, colour, whole, Whole(whole), true);
        auto tiles = [&](auto outline) {
          std::vector<FX_D_2DPoint> pts = shape;
          ASSERT_TRUE(outline.PrepareUnclipped(pts.data()));
          for (int top = 0; top < 48; top += tileH)
            for (int left = 0; left < 72; left += tileW) {
              const ShortRect tile{int16_t(top), int16_t(left), int16_t(std::min(top + tileH, 48)),
                                   int16_t(std::min(left + tileW, 72))};
              FXDraw::FillOutline(outline, colour, FXDraw::SurfaceOf(tiled, &tile), true);
            }
        };
        if (shape.size() == 3) tiles(FXDraw::ConvexOutline<3>{});
        else tiles(FXDraw::ConvexOutline<4>{});
        EXPECT_EQ(CountDifferent(whole, tiled), 0);
      }
    }
  }
}

TEST(PolygonFill, ShapesOutsideTheRectangleLeaveItAlone) {
  PixWorld w(40, 40);
  ShortRect tile{10, 10, 20, 20};
  // A collapsed triangle left of the tile and a big one above it: nothing on the tile's edge.
  FX_TriPoly(FX_D_2DPoint{3, 15}, FX_D_2DPoint{3, 15}, FX_D_2DPoint{3, 15}, kOpaqueRed, w, tile, true);
  FX_TriPoly(FX_D_2DPoint{0, 0}, FX_D_2DPoint{39, 0}, FX_D_2DPoint{20, 5}, kOpaqueRed, w, tile, true);
  FX_TriPoly(FX_D_2DPoint{1e30, 15}, FX_D_2DPoint{-1e30, 15}, FX_D_2DPoint{0, 1e30}, kOpaqueRed, w, tile, true);
  FX_TriPoly(FX_D_2DPoint{std::nan(""), 15}, FX_D_2DPoint{10, 15}, FX_D_2DPoint{15, 18}, kOpaqueRed, w, tile, true);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      const bool inTile = x >= 10 && x < 20 && y >= 10 && y < 20;
      if (!inTile || y < 15) {
        EXPECT_EQ(AlphaAt(w, x, y), 0.0) << x << "," << y;
      }
    }
  // The 1e30 triangle covers the tile below y = 15 only.
  EXPECT_EQ(AlphaAt(w, 15, 16), Full());
}

TEST(LogoShape, FacesAreConvexAndInsideTheDesign) {
  for (const auto& f : FXDraw::kLogoFaces) {
    double sign = 0;
    for (int c = 0; c < 4; ++c) {
      const auto& a = f.corner[c];
      const auto& b = f.corner[(c + 1) % 4];
      const auto& d = f.corner[(c + 2) % 4];
      const double cross = (b[0] - a[0]) * (d[1] - b[1]) - (b[1] - a[1]) * (d[0] - b[0]);
      EXPECT_NE(cross, 0);
      if (sign == 0) sign = cross;
      EXPECT_GT(cross * sign, 0);
      EXPECT_LE(std::fabs(a[0]), 40);
      EXPECT_LE(std::fabs(a[1]), 40);
      EXPECT_EQ(a[2], 0);
    }
    EXPECT_EQ(f.normal[2], 1);
  }
}

TEST(LogoShape, EdgeOnDrawsNothingAndFaceOnIsLightened) {
  PixWorld w(100, 100);
  ShortRect r = Whole(w);
  FX_3D_Matrix edgeOn = JE_Set_Rot(90, 0, 0);
  edgeOn.m8 = 0;
  FX_DrawKR(80, 50, 50, edgeOn, Colour(1, 0, 0, 0), w, r);
  EXPECT_EQ(CountDifferent(w, PixWorld(100, 100)), 0);
  const FX_3D_Matrix id = JE_Set_Rot(0, 0, 0);
  FX_DrawKR(80, 50, 50, id, Colour(1, 0, 0, 0), w, r);
  // Inside the K's stem (design x -31, y 0) and the R's stem (design x 9).
  EXPECT_NEAR(double(At(w, 19, 50).red), ByDepth(192.0 / 255.0, 191, 24575), kTol);
  EXPECT_NEAR(double(At(w, 59, 50).green), ByDepth(192.0 / 255.0, 191, 24575), kTol);
  EXPECT_EQ(double(At(w, 59, 50).alpha), Full());
  PixWorld white(100, 100);
  FX_DrawKR(80, 50, 50, id, Colour(1, 1, 1, 1), white, r);
  EXPECT_NEAR(double(At(white, 19, 50).red), ByDepth(1, 254, 32767), kTol);
}

}  // namespace
