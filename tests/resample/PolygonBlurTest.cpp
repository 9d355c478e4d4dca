#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "../image/queue/QueueTestSupport.h"
#include "PolygonTestSupport.h"
#include "ResampleTestSupport.h"
#include "resample/polygon/PolygonBlur.h"
#include "resample/polygon/PolygonMatrix.h"
#include "resample/records/FixedDistortionMap.h"

using namespace resampletest;
using namespace polygontest;

namespace {

constexpr int kSourceWidth = 64, kSourceHeight = 48;
constexpr int kDestWidth = 120, kDestHeight = 80;

// Renders name the source rectangle: without one the destination's frame would be taken.
Vector2 sourceFrame[4] = {{0, 0}, {0, kSourceWidth}, {kSourceHeight, kSourceWidth}, {kSourceHeight, 0}};

struct Scene {
  PixWorld source{kSourceWidth, kSourceHeight};
  PixWorld dest{kDestWidth, kDestHeight};
  ScriptedHost host;
  Scene() {
    FillRandom(source, 5);
    FillWith(dest, Marker());
  }
  bool Render(Vector2* destPoly, LayerTransparency transparency = kLayerNormal, Matrix4* layer = nullptr) {
    DistortionData data;
    data.destPoly = destPoly;
    data.transparency = transparency;
    data.layerMatrix = layer;
    data.sourcePoly = sourceFrame;
    PolygonBlur blur(&host, dest, nullptr, data, true, false);
    return blur.Render(source);
  }
};

// The mean error a render may show: float noise, or one level of the integer builds.
double MeanTolerance() { return BuildTraits::kIsInteger ? 1.0 / kFull : 2e-4; }

// Every pixel the render drew against the reference; pixels inside the quadrilateral must be
// drawn.
// The mean error over all channels of the compared pixels is returned.
double ExpectMatchesReference(const Scene& s, Vector2* destPoly, double tolerance, bool opaque = false) {
  const Homography toSource = Solve(AsPoints(destPoly), AsPoints(sourceFrame));
  int compared = 0;
  double error = 0.0;
  for (int y = 0; y < kDestHeight; ++y)
    for (int x = 0; x < kDestWidth; ++x) {
      const Fractions want = ReferencePixel(s.source, toSource, x, y, opaque);
      const Pix& got = At(s.dest, x, y);
      if (Same(got, Marker())) {
        // Only pixels that merely touch the quadrilateral may be left alone.
        EXPECT_FALSE(InsideQuad(destPoly, x + 0.5, y + 0.5)) << "left alone at " << x << "," << y;
        if (InsideQuad(destPoly, x + 0.5, y + 0.5)) return 1.0;
        continue;
      }
      ++compared;
      const Fractions g = ToFractions(got);
      error += std::fabs(g.a - want.a);
      if (want.a > 0.01 && got.alpha != 0) error += std::fabs(g.r - want.r) + std::fabs(g.g - want.g);
      EXPECT_NEAR(g.a, want.a, tolerance) << x << "," << y;
      if (std::fabs(g.a - want.a) > tolerance) return 1.0;
      if (want.a > 0.01 && got.alpha != 0) {
        EXPECT_NEAR(g.r, want.r, tolerance) << x << "," << y;
        EXPECT_NEAR(g.g, want.g, tolerance) << x << "," << y;
        EXPECT_NEAR(g.b, want.b, tolerance) << x << "," << y;
        if (std::fabs(g.r - want.r) > tolerance || std::fabs(g.b - want.b) > tolerance) return 1.0;
      }
    }
  EXPECT_GT(compared, 500);
  return compared > 0 ? error / compared : 1.0;
}

TEST(PolygonBlur, IdentityRectangleReproducesTheSource) {
  Scene s;
  PixWorld dest(kSourceWidth, kSourceHeight);
  FillWith(dest, Marker());
  Vector2 quad[4] = {{0, 0}, {0, kSourceWidth}, {kSourceHeight, kSourceWidth}, {kSourceHeight, 0}};
  DistortionData data;
  data.destPoly = quad;
  PolygonBlur blur(&s.host, dest, nullptr, data, true, false);
  EXPECT_TRUE(blur.IsRectangle());
  EXPECT_FALSE(blur.Render(s.source));
  for (int y = 0; y < kSourceHeight; ++y)
    for (int x = 0; x < kSourceWidth; ++x) {
      const Pix& src = At(s.source, x, y);
      if (src.alpha == 0) ASSERT_TRUE(Same(At(dest, x, y), Pix::Transparent)) << x << "," << y;
      else ASSERT_TRUE(SameWithinRounding(At(dest, x, y), src)) << x << "," << y;
    }
}

// A rectangle turned by 30 degrees about the destination centre takes the rectangle path and
// samples, per pixel, the box around the pixel's corners mapped back into the source.
TEST(PolygonBlur, TurnedRectangleMapsThroughItsRotation) {
  Scene s;
  const double angle = 30.0 * 3.14159265358979323846 / 180.0, cs = std::cos(angle), sn = std::sin(angle);
  const double cx = kDestWidth / 2.0, cy = kDestHeight / 2.0;
  Vector2 quad[4];
  for (int i = 0; i < 4; ++i) {
    const double h = sourceFrame[i].y - kSourceWidth / 2.0, v = sourceFrame[i].x - kSourceHeight / 2.0;
    quad[i] = Vector2{float(cy + h * sn + v * cs), float(cx + h * cs - v * sn)};
  }
  PolygonBlur blur(&s.host, s.dest, nullptr, [&] {
    DistortionData d;
    d.destPoly = quad;
    d.sourcePoly = sourceFrame;
    return d;
  }(), true, false);
  EXPECT_TRUE(blur.IsRectangle());
  EXPECT_FALSE(blur.Render(s.source));
  // The cell of a turned pixel is its mapped bounding box, quantised to 1/256 pixel: single
  // pixels of sharp random content move a little, the image as a whole very little.
  EXPECT_LT(ExpectMatchesReference(s, quad, 0.05), 0.004);
}

TEST(PolygonBlur, TrapezoidMapsProjectively) {
  for (LayerTransparency mode : {kLayerNormal, kLayerOpaque}) {
    Scene s;
    Vector2 quad[4] = {{10, 30}, {6, 95}, {72, 112}, {66, 4}};
    PolygonBlur blur(&s.host, s.dest, nullptr, [&] {
      DistortionData d;
      d.destPoly = quad;
      d.sourcePoly = sourceFrame;
      d.transparency = mode;
      return d;
    }(), true, false);
    EXPECT_FALSE(blur.IsRectangle());
    EXPECT_FALSE(blur.FaceMatrix()->IsAffine());
    EXPECT_FALSE(blur.Render(s.source));
    // Box edges may land on the other side of a 1/256 step than the reference's solver puts them.
    EXPECT_LT(ExpectMatchesReference(s, quad, 0.01, mode == kLayerOpaque), MeanTolerance());
  }
}

TEST(PolygonBlur, ParallelogramIsAffineAndCornerZeroMapsOntoTheOrigin) {
  Scene s;
  Vector2 quad[4] = {{10.25f, 20.5f}, {14.25f, 90.5f}, {64.25f, 80.5f}, {60.25f, 10.5f}};
  PolygonMatrix m(quad, sourceFrame, nullptr, nullptr, &s.host, ShortRect{0, 0, kDestHeight, kDestWidth}, true, false);
  EXPECT_TRUE(m.IsAffine());
  double h = -1, v = -1;
  ASSERT_TRUE(m.SourcePoint(quad[0].y, quad[0].x, h, v));
  EXPECT_EQ(h, 0.0);
  EXPECT_EQ(v, 0.0);
  ASSERT_TRUE(m.SourcePoint(quad[2].y, quad[2].x, h, v));
  EXPECT_NEAR(h, kSourceWidth, 1e-9);
  EXPECT_NEAR(v, kSourceHeight, 1e-9);
  s.Render(quad);
  EXPECT_LT(ExpectMatchesReference(s, quad, 0.01), MeanTolerance());
}

TEST(PolygonBlur, TinyRectangleDrawsNothing) {
  Scene s;
  Vector2 quad[4] = {{10, 10}, {10, 10.05f}, {10.05f, 10.05f}, {10.05f, 10}};
  EXPECT_FALSE(s.Render(quad));
  for (int y = 0; y < kDestHeight; ++y)
    for (int x = 0; x < kDestWidth; ++x) ASSERT_TRUE(Same(At(s.dest, x, y), Marker()));
}

// The scan limits drop the row at the ceiling of the bottom, inside the image or not.
TEST(PolygonMatrix, ScanLimitsDropTheRowBelowTheQuadrilateral) {
  Vector2 quad[4] = {{2.5f, 3}, {2.5f, 9}, {7.25f, 12}, {7.25f, 1}};
  PolygonMatrix m(quad, sourceFrame, nullptr, nullptr, nullptr, ShortRect{0, 0, 12, 16}, true, false);
  bool used[12];
  int left[12], right[12];
  for (int i = 0; i < 12; ++i) used[i] = true, left[i] = 0, right[i] = 16;
  m.LimitBoundsHard(used, left, right, 12);
  for (int i : {0, 1}) EXPECT_TRUE(used[i]) << i;  // above the top: not touched
  EXPECT_FALSE(used[8]);
  EXPECT_EQ(left[8], 999999);
  // Row 2 holds the top edge from 2.5: columns 3 .. 9 widening to 2.84 .. 9.16 at row 3.
  EXPECT_EQ(left[2], 2);
  EXPECT_EQ(right[2], 10);
  // Row 7 reaches from 6.9 to the bottom corners at 7.25.
  EXPECT_EQ(left[7], 1);
  EXPECT_EQ(right[7], 12);
  for (int i = 3; i <= 6; ++i) {
    EXPECT_TRUE(used[i]);
    EXPECT_LE(left[i], 3);
    EXPECT_GE(right[i], 9);
  }
}

// A layer whose far corners are behind the eye: the lines above the horizon (10 pixels from
// the top) are not drawn, the ones below are, over the whole width.
TEST(PolygonBlur, HorizonLimitsTheLinesToTheVisibleSide) {
  Scene s;
  // The side edges meet 10 pixels from the top; the horizon is that row.
  Vector2 quad[4] = {{20, 55}, {20, 65}, {70, 90}, {70, 30}};
  Matrix4 layer;
  layer.mDistance = 100.0f;
  layer.mLayer[1][2] = -3.0f;  // depth falls with the source row: rows past 33 are behind
  DistortionData data;
  data.destPoly = quad;
  data.sourcePoly = sourceFrame;
  data.layerMatrix = &layer;
  PolygonBlur blur(&s.host, s.dest, nullptr, data, true, false);
  ASSERT_FALSE(blur.IsRectangle());
  EXPECT_TRUE(blur.FaceMatrix()->AnyBehind());
  EXPECT_FALSE(blur.FaceMatrix()->IsBehind(0));
  EXPECT_TRUE(blur.FaceMatrix()->IsBehind(2));
  EXPECT_EQ(blur.FaceMatrix()->GetOrientation(), PolygonMatrix::kBelowHorizon);
  blur.Render(s.source);
  for (int y = 0; y < kDestHeight; ++y) {
    int touched = 0;
    for (int x = 0; x < kDestWidth; ++x) touched += !Same(At(s.dest, x, y), Marker());
    // The horizon row itself (10, up to solver noise) and the one after may go either way.
    if (y <= 10) {
      EXPECT_EQ(touched, 0) << "row " << y;
    } else if (y >= 12) {
      EXPECT_EQ(touched, kDestWidth) << "row " << y;
    }
  }
}

TEST(PolygonBlur, LayerWhollyBehindTheEyeDrawsNothing) {
  for (bool parallelogram : {false, true}) {
    Scene s;
    Vector2 trapezoid[4] = {{20, 55}, {20, 65}, {70, 90}, {70, 30}};
    Vector2 slanted[4] = {{20, 30}, {20, 90}, {70, 80}, {70, 20}};
    Matrix4 layer;
    layer.mDistance = 100.0f;
    layer.mLayer[3][2] = -150.0f;
    DistortionData data;
    data.destPoly = parallelogram ? slanted : trapezoid;
    data.sourcePoly = sourceFrame;
    data.layerMatrix = &layer;
    PolygonBlur blur(&s.host, s.dest, nullptr, data, true, false);
    EXPECT_EQ(blur.FaceMatrix()->GetOrientation(), PolygonMatrix::kNoneVisible);
    EXPECT_FALSE(blur.Render(s.source));
    for (int y = 0; y < kDestHeight; ++y)
      for (int x = 0; x < kDestWidth; ++x) ASSERT_TRUE(Same(At(s.dest, x, y), Marker()));
  }
}

// A layer transform scaled to nothing never counts as edge-on; otherwise two consecutive
// edges within a degree of one line do.
TEST(PolygonBlur, EdgeViewNeedsACollinearCorner) {
  Scene s;
  Matrix4 m;
  m.mTotals[Matrix4::kTotalScaleX] = m.mTotals[Matrix4::kTotalScaleY] = 1.0f;
  Vector2 flat[4] = {{10, 10}, {10.1f, 10.2f}, {30, 50}, {50, 90.1f}};
  Vector2 square[4] = {{10, 10}, {10, 50}, {50, 50}, {50, 10}};
  for (auto [quad, edgeOn] : {std::pair{flat, true}, std::pair{square, false}}) {
    DistortionData data;
    data.destPoly = quad;
    PolygonBlur blur(&s.host, s.dest, nullptr, data, true, false);
    EXPECT_EQ(blur.IsEdgeView(m), edgeOn);
  }
  m.mTotals[Matrix4::kTotalScaleX] = 0.0f;
  DistortionData data;
  data.destPoly = flat;
  PolygonBlur blur(&s.host, s.dest, nullptr, data, true, false);
  EXPECT_FALSE(blur.IsEdgeView(m));
}

// Draft sampling takes the nearest source pixel; a source rectangle reaching past the source
// is held inside it rather than read beyond its rows.
TEST(PolygonBlur, DraftSamplesNearestPixelsInsideTheSource) {
  Scene s;
  struct DraftHost : ScriptedHost {
    int GetQuality() override { return 1; }
  } draftHost;
  Vector2 quad[4] = {{10, 30}, {6, 95}, {72, 112}, {66, 4}};
  Vector2 tooBig[4] = {{-20, -30}, {-20, kSourceWidth + 40}, {kSourceHeight + 30, kSourceWidth + 40},
                       {kSourceHeight + 30, -30}};
  DistortionData data;
  data.destPoly = quad;
  data.sourcePoly = tooBig;
  PolygonBlur blur(&draftHost, s.dest, nullptr, data, true, false);
  blur.Render(s.source);
  const Homography toSource = Solve(AsPoints(quad), AsPoints(tooBig));
  int inside = 0;
  for (int y = 0; y < kDestHeight; ++y)
    for (int x = 0; x < kDestWidth; ++x) {
      const auto [h, v] = toSource.Apply(x + 0.5, y + 0.5);
      const int c = int(std::floor(h)), r = int(std::floor(v));
      const bool in = c >= 0 && c < kSourceWidth && r >= 0 && r < kSourceHeight;
      // Pixels within a hair of a source pixel border may round either way.
      const bool nearBorder = std::fabs(h - std::round(h)) < 1e-6 || std::fabs(v - std::round(v)) < 1e-6;
      if (nearBorder) continue;
      if (in && !Same(At(s.dest, x, y), Marker())) {
        ++inside;
        ASSERT_TRUE(Same(At(s.dest, x, y), At(s.source, c, r))) << x << "," << y;
      } else if (!in) {
        ASSERT_TRUE(Same(At(s.dest, x, y), Marker())) << x << "," << y;
      }
    }
  EXPECT_GT(inside, 800);
}

}  // namespace

namespace {

// The rectangle path in draft: a source rectangle larger than the source reads only pixels
// inside it; the parts beyond come out transparent.
TEST(PolygonBlur, DraftRectangleHoldsAnOversizedSourceRectangleInside) {
  Scene s;
  struct DraftHost : ScriptedHost {
    int GetQuality() override { return 1; }
  } draftHost;
  Vector2 quad[4] = {{0, 0}, {0, kDestWidth}, {kDestHeight, kDestWidth}, {kDestHeight, 0}};
  // Twice the source in each direction, one source pixel per destination pixel.
  Vector2 tooBig[4] = {{-16, -28}, {-16, kDestWidth - 28}, {kDestHeight - 16, kDestWidth - 28}, {kDestHeight - 16, -28}};
  DistortionData data;
  data.destPoly = quad;
  data.sourcePoly = tooBig;
  PolygonBlur blur(&draftHost, s.dest, nullptr, data, true, false);
  ASSERT_TRUE(blur.IsRectangle());
  blur.Render(s.source);
  for (int y = 0; y < kDestHeight; ++y)
    for (int x = 0; x < kDestWidth; ++x) {
      const int c = x - 28, r = y - 16;
      const bool in = c >= 0 && c < kSourceWidth && r >= 0 && r < kSourceHeight;
      if (in) ASSERT_TRUE(Same(At(s.dest, x, y), At(s.source, c, r))) << x << "," << y;
      else ASSERT_EQ(At(s.dest, x, y).alpha, 0) << x << "," << y;
    }
}

}  // namespace

namespace {

// A resampler re-aimed at a new layer snapshot renders as one built for that layer.
TEST(PolygonBlur, ResetSnapShotRendersTheNewLayer) {
  Scene first, fresh;
  Vector2 start[4] = {{10, 10}, {10, 50}, {40, 50}, {40, 10}};
  Vector2 trapezoid[4] = {{10, 30}, {6, 95}, {72, 112}, {66, 4}};
  Matrix4 layer;
  layer.mDistance = 1000.0f;
  MultiPlaneLayerData snapshot;
  snapshot.matrix = layer;
  snapshot.destination.SetCornersFromPoly(trapezoid);
  DistortionData data;
  data.destPoly = start;
  data.sourcePoly = sourceFrame;
  PolygonBlur blur(&first.host, first.dest, nullptr, data, true, false);
  ASSERT_TRUE(blur.IsRectangle());
  blur.ResetSnapShot(snapshot);
  EXPECT_FALSE(blur.IsRectangle());
  blur.Render(first.source);
  fresh.Render(trapezoid, kLayerNormal, &layer);
  for (int y = 0; y < kDestHeight; ++y)
    for (int x = 0; x < kDestWidth; ++x) ASSERT_TRUE(Same(At(first.dest, x, y), At(fresh.dest, x, y))) << x << "," << y;
}

}  // namespace

namespace {

// A vertical horizon (the top and bottom edges meet 90 pixels from the left): with the layer
// deeper to the left of it, every line stops short of the horizon column.
TEST(PolygonMatrix, VerticalHorizonLimitsTheColumns) {
  Vector2 quad[4] = {{20, 10}, {35, 70}, {45, 70}, {60, 10}};
  Matrix4 layer;
  layer.mDistance = 100.0f;
  layer.mLayer[0][2] = 3.0f;  // depth grows with the source column
  PolygonMatrix m(quad, sourceFrame, &layer, nullptr, nullptr, ShortRect{0, 0, kDestHeight, kDestWidth}, true,
                  false);
  EXPECT_FALSE(m.AnyBehind());
  ASSERT_EQ(m.GetOrientation(), PolygonMatrix::kLeftOfHorizon);
  bool used[kDestHeight];
  int left[kDestHeight], right[kDestHeight];
  for (int i = 0; i < kDestHeight; ++i) used[i] = true, left[i] = 0, right[i] = kDestWidth;
  m.LimitBounds(used, left, right, kDestHeight, kDestWidth);
  for (int i = 0; i < kDestHeight; ++i) {
    EXPECT_TRUE(used[i]);
    EXPECT_EQ(left[i], 0);
    EXPECT_EQ(right[i], 89) << i;
  }
}

// The corner points of a row, as fixed-point map points and as the lights' float points, are
// the mapping's formula per point, bit for bit, over spans of every length modulo 4 at any
// start (the points are formed two and four at a time), including points far past the horizon
// that saturate, are held to the limit or name no point.
TEST(PolygonMatrix, CornerRowPointsAreTheFormulaPerPoint) {
  Matrix4 layer;
  layer.mDistance = 100.0f;
  layer.mLayer[0][2] = 3.0f;
  struct Case {
    Vector2 quad[4];
    const Matrix4* layer;
  } cases[] = {
      {{{10, 30}, {6, 95}, {72, 112}, {66, 4}}, nullptr},
      {{{10.25f, 20.5f}, {14.25f, 90.5f}, {64.25f, 80.5f}, {60.25f, 10.5f}}, nullptr},
      {{{20, 10}, {35, 70}, {45, 70}, {60, 10}}, &layer},  // horizon at column 90
      // A tiny quadrilateral: points a few pixels away lie millions of source pixels out.
      {{{10, 10}, {10, 10.0005f}, {10.0005f, 10.0005f}, {10.0005f, 10}}, nullptr},
  };
  auto fixed = [](double value) {
    if (!(value >= -8388608.0)) return INT32_MIN;
    if (value > 8388608.0) return INT32_MAX;
    return static_cast<int32_t>(value * 256.0);
  };
  for (const Case& c : cases) {
    PolygonMatrix m(c.quad, sourceFrame, c.layer, nullptr, nullptr, ShortRect{0, 0, kDestHeight, kDestWidth}, true,
                    false);
    const double* k = m.Coefficients();  // A, D, B, E, C, F, G, H, I
    const double A = k[0], D = k[1], B = k[2], E = k[3], C = k[4], F = k[5], G = k[6], H = k[7], I = k[8];
    // Corner 0 lands on the source origin.
    const double x0 = c.quad[0].y, y0 = c.quad[0].x, q0 = G * x0 + H * y0 + I;
    const double offH = 0.0 - (A * x0 + B * y0 + C) / q0 * kSourceWidth;
    const double offV = 0.0 - (D * x0 + E * y0 + F) / q0 * kSourceHeight;
    FixedDistortionMap map(false, kDestWidth + 1, kDestHeight + 1, false, false, 2, false, false);
    for (int line : {0, 17, 40, 79}) {
      for (auto [first, end] : {std::pair{0, kDestWidth}, {3, 9}, {5, 5}, {1, 119}, {60, 120}, {2, 13}, {7, 8}}) {
        for (double limit : {1e30, 5.0}) {
          constexpr float kNone = 8388608.0f;
          std::vector<float> rows(kDestWidth + 2, 7.0f), columns(kDestWidth + 2, 7.0f);
          m.RowSourcePoints(double(line), first, end, limit, kNone, rows.data(), columns.data());
          const double y = line;
          for (int i = 0; i < int(rows.size()); ++i) {
            float wantRow = 7.0f, wantColumn = 7.0f;
            if (i >= first && i < end) {
              const double q = G * i + H * y + I;
              const double h = offH + kSourceWidth * (A * i + B * y + C) / q;
              const double v = offV + kSourceHeight * (D * i + E * y + F) / q;
              auto held = [&](double value) {
                return q != 0.0 && !std::isnan(value) ? float(std::clamp(value, -limit, limit)) : kNone;
              };
              wantRow = held(v);
              wantColumn = held(h);
            }
            ASSERT_EQ(std::bit_cast<uint32_t>(rows[i]), std::bit_cast<uint32_t>(wantRow))
                << "line " << line << " points " << first << ".." << end << " limit " << limit << " at " << i;
            ASSERT_EQ(std::bit_cast<uint32_t>(columns[i]), std::bit_cast<uint32_t>(wantColumn))
                << "line " << line << " points " << first << ".." << end << " limit " << limit << " at " << i;
          }
        }
      }
      for (auto [left, right] : {std::pair{0, kDestWidth}, {3, 8}, {5, 5}, {1, 118}, {60, 119}, {2, 12}, {9, 11}}) {
        map.SecondSpan(line) = FixedDistortionMap::Span{true, left, right};
        std::vector<Fixed24Point> out(kDestWidth + 2, Fixed24Point{7, 7});
        m.ComputeDistortionMapLine(line, map, out.data());
        const double y = line;
        for (int i = 0; i < int(out.size()); ++i) {
          Fixed24Point want{7, 7};
          if (i >= left && i <= right) {
            const double u = A * i + (B * y + C), w = D * i + (E * y + F), q = G * i + (H * y + I);
            const double r = 1.0 / q;
            want = q == 0.0 ? Fixed24Point{INT32_MIN, INT32_MIN}
                            : Fixed24Point{fixed(offV + kSourceHeight * w * r), fixed(offH + kSourceWidth * u * r)};
          }
          ASSERT_EQ(out[i].v, want.v) << "line " << line << " span " << left << ".." << right << " at " << i;
          ASSERT_EQ(out[i].h, want.h) << "line " << line << " span " << left << ".." << right << " at " << i;
        }
      }
    }
  }
}

}  // namespace
