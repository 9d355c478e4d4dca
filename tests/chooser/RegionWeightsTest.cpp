#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <sstream>

#include "RegionReference.h"
#include "RegionTestSupport.h"
#include "chooser/ChooserLocation.h"
#include "platform/math/LineOnPlane.h"

// The position modes against exact geometry, against the 32-bit formulas where those are
// defined, and by the shapes' own numbers.
namespace {

using namespace ChooserTest;
using namespace RegionRef;

// Offsets lie within 0.25 px of the exact ones (1/16 px truncations before squaring and of
// the root, 12 fractional bits of the stretch).
constexpr double kDistanceTolerance = 0.25;

// The weights a pixel may take: the exact geometry's for any distance within the tolerance.
Interval ReferenceWeights(const PcParms& p, bool field, int width, int height, int x, int y) {
  const Range r = RangeOf(p, field);
  const double t = kDistanceTolerance;
  switch (p.mode) {
    case kChooseOval: {
      double dv = (y + 0.5 - p.centerV) * r.field / r.aspect, dh = x + 0.5 - p.centerH;
      (r.scaleH ? dh : dv) *= r.k;
      return DistanceWeights(r, std::hypot(dv, dh), t);
    }
    case kChooseRectangle: {
      const double tv = std::fabs(y + 0.5 - p.centerV) * r.field / r.aspect, th = std::fabs(x + 0.5 - p.centerH);
      const double ev = r.scaleH ? r.hi : r.hi / r.k, eh = r.scaleH ? r.hi / r.k : r.hi;
      const bool inward = r.edge == 1 || r.edge == 2;
      auto axis = [&](double t0, double extent) {
        auto f = [&](double s) { return inward ? AxisInside(s, extent, r.e) : AxisOutside(s, extent, r.e); };
        return Over(f, t0, t, {extent, extent - r.e, extent + r.e});
      };
      const Interval a = axis(tv, ev), b = axis(th, eh);
      return inward ? Interval{std::min(a.low, b.low), std::min(a.high, b.high)}
                    : Interval{std::max(a.low, b.low), std::max(a.high, b.high)};
    }
    case kChooseFrameEdge: {
      const double dv = std::min(y, height - y) * r.field / r.aspect, dh = std::min(x, width - x);
      return DistanceWeights(r, std::min(dv, dh), t);
    }
    case kChooseGradient: {
      const double v = (y + 0.5) * r.field, h = (x + 0.5) * r.aspect;
      const double av = p.point1.x * r.field, ah = p.point1.y * r.aspect;
      const double bv = p.point2.x * r.field, bh = p.point2.y * r.aspect;
      const double lengthSquared = (bv - av) * (bv - av) + (bh - ah) * (bh - ah);
      double w = 1;
      if (lengthSquared > 0) w = std::clamp(((v - av) * (bv - av) + (h - ah) * (bh - ah)) / lengthSquared, 0.0, 1.0);
      if (p.invert) w = 1 - w;
      return Interval{w - 1e-4, w + 1e-4};
    }
    default: {  // distance to the line through both points
      const double v = (y + 0.5) * r.field, h = (x + 0.5) * r.aspect;
      const double av = p.point1.x * r.field, ah = p.point1.y * r.aspect;
      const double bv = p.point2.x * r.field, bh = p.point2.y * r.aspect;
      const double d = std::fabs((v - av) * (bh - ah) - (h - ah) * (bv - av)) / std::hypot(bv - av, bh - ah);
      return DistanceWeights(r, d, t);
    }
  }
}

std::string Describe(const PcParms& p, bool field, int width, int height) {
  std::ostringstream s;
  s << "mode " << p.mode << " " << width << "x" << height << " centre (" << p.centerV << ", " << p.centerH
    << ") low " << p.low << " high " << p.high << " soft " << p.softness << " invert " << int(p.invert)
    << " stretch " << p.stretch << (p.stretchIsAmount ? " amount" : " ratio") << " aspect " << p.pixelAspect
    << " field " << field << " points (" << p.point1.x << ", " << p.point1.y << ") (" << p.point2.x << ", "
    << p.point2.y << ")";
  return s.str();
}

// Compares a chooser's map with the reference; counts the pixels outside it.
int CountOutside(const PcParms& p, bool field, int width, int height, PixelChooser& chooser) {
  const RegionMap m = MapOf(chooser);
  if (m.w.empty()) return -1;
  const double slack = WeightStep() + 1e-6;
  int outside = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      Interval ref = ReferenceWeights(p, field, width, height, x, y);
      // Away from the plateaus the thresholds' own 1/256-px truncations move a weight a little
      // further (most at the peak of two overlapping ramps).
      if (!(ref.low == ref.high && (ref.low == 0 || ref.low == 1)) && p.mode != kChooseGradient) {
        const double spread = 2.0 / 256.0 / RangeOf(p, field).e;
        ref.low -= spread, ref.high += spread;
      }
      const double w = m.at(x, y);
      if (w < ref.low - slack || w > ref.high + slack) {
        if (++outside <= 3)
          ADD_FAILURE() << Describe(p, field, width, height) << " at (" << x << ", " << y << "): " << w
                        << " not in " << ref.low << " .. " << ref.high;
      }
    }
  }
  return outside;
}

PcParms RandomParms(std::mt19937& rng, PixelChoice mode, int edge, int width, int height) {
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  PcParms p;
  p.mode = mode;
  p.centerV = unit(rng) * float(height);
  p.centerH = unit(rng) * float(width);
  const float reach = float(std::max(width, height));
  p.softness = unit(rng) < 0.25f ? 0.0f : unit(rng) * 20.0f;
  p.high = 2.0f + unit(rng) * reach;
  // Edge modes 0 and 1 range from nothing; 2 and 3 have a band starting inside.
  p.low = edge >= 2 ? 1.0f + unit(rng) * p.high * 0.7f : -p.softness;
  p.invert = edge == 0 || edge == 3 ? 1 : 0;
  p.stretchIsAmount = unit(rng) < 0.5f ? 1 : 0;
  p.stretch = p.stretchIsAmount ? (unit(rng) - 0.5f) * 100.0f : 0.2f + unit(rng) * 3.0f;
  const float aspects[] = {1.0f, 0.9f, 2.0f};
  p.pixelAspect = aspects[rng() % 3];
  p.point1 = Vector2{unit(rng) * float(height), unit(rng) * float(width)};
  p.point2 = Vector2{unit(rng) * float(height), unit(rng) * float(width)};
  return p;
}

TEST(RegionWeights, EveryPositionModeAgreesWithExactGeometry) {
  std::mt19937 rng(43);
  struct ModeEdges {
    PixelChoice mode;
    std::vector<int> edges;
  };
  const ModeEdges modes[] = {{kChooseOval, {0, 1, 2, 3}},
                             {kChooseRectangle, {0, 1}},
                             {kChooseFrameEdge, {0, 1, 2, 3}},
                             {kChooseGradient, {1, 0}},
                             {kChooseLineDistance, {0, 1, 2, 3}}};
  int cases = 0;
  for (const ModeEdges& m : modes) {
    for (int edge : m.edges) {
      for (int n = 0; n < 12; ++n) {
        const int width = 1 + int(rng() % 256), height = 1 + int(rng() % 256);
        PcParms p = RandomParms(rng, m.mode, edge, width, height);
        if (m.mode == kChooseGradient && n == 0) p.point2 = p.point1;  // no length
        const bool field = rng() % 3 == 0;
        PixWorld source = Blank(width, height);
        PixelChooser chooser(field ? 1 : 0, p, source, nullptr, 100, nullptr);
        if (m.mode != kChooseGradient) {
          ASSERT_EQ(chooser.mEdgeMode, RangeOf(p, field).edge) << Describe(p, field, width, height);
        }
        EXPECT_EQ(CountOutside(p, field, width, height, chooser), 0) << Describe(p, field, width, height);
        ++cases;
      }
    }
  }
  EXPECT_EQ(cases, 12 * 16);
}

// A distance to a point centred on the left edge of a UHD frame reaches 3500 px, beyond what
// 32-bit squares hold.
TEST(RegionWeights, LargeFramesKeepTheirDistances) {
  Workers workers(8);
  MatteHost host;
  PcParms p;
  p.mode = kChooseOval;
  p.centerV = 1080, p.centerH = 0;
  p.low = 3000, p.high = 3500, p.softness = 10;
  PixWorld source = Blank(3840, 2160);
  PixelChooser chooser(0, p, source, &host, 100, nullptr);
  ASSERT_EQ(chooser.mEdgeMode, PixelChooser::kEdgeInside);
  EXPECT_EQ(CountOutside(p, false, 3840, 2160, chooser), 0);
  // Far corners of the band are chosen fully.
  const RegionMap m = MapOf(chooser);
  EXPECT_EQ(m.at(3200, 1080), 1.0);
  EXPECT_EQ(m.at(3839, 0), 0.0);  // 3989 px away
  EXPECT_EQ(m.at(2900, 1080), 0.0);
}

// Pixel aspects and centres far beyond any frame keep every offset, square and ramp within
// 64 bits (the sanitizer build checks the arithmetic on the way).
TEST(RegionWeights, ExtremeAspectsAndFarCentresRenderCleanMaps) {
  PixWorld source = Blank(40, 30);
  const float aspects[] = {1e-30f, 1e30f, 0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN(), 3.0f};
  const float centres[] = {-1e30f, 5000.0f, 2.5e9f, 1e30f};
  for (PixelChoice mode : {kChooseOval, kChooseRectangle, kChooseFrameEdge, kChooseClockWipe, kChooseGradient,
                           kChooseLineDistance}) {
    for (float aspect : aspects) {
      for (float centre : centres) {
        for (int edge = 0; edge < 4; ++edge) {
          for (bool field : {false, true}) {
            PcParms p;
            p.mode = mode;
            p.centerV = centre, p.centerH = -centre * 0.5f;
            p.low = edge >= 2 ? 10.0f : -3.0f, p.high = 1e6f, p.softness = 3;
            if (mode == kChooseClockWipe) p.low = 10, p.high = 200;
            p.invert = edge == 0 || edge == 3;
            p.pixelAspect = aspect;
            p.stretch = edge * 40.0f - 60.0f;
            p.point1 = Vector2{centre, 3}, p.point2 = Vector2{-centre, 1e20f};
            PixelChooser chooser(field ? 1 : 0, p, source, nullptr, 100, nullptr);
            for (double w : MapOf(chooser).w)
              ASSERT_TRUE(w >= 0 && w <= 1) << "mode " << mode << " aspect " << aspect << " centre " << centre;
          }
        }
      }
    }
  }
}

// ---- The 32-bit formulas as the reference, where they are defined ------------------------

MapCell Oval32(const PixelChooser& c, const Fixed32& f, int x, int y) {
  const bool inward = f.edge == 1 || f.edge == 2;
  const MapCell outside = inward ? MapCell(0) : kMapCellFull;
  int32_t dv = (y * 256 - c.mCenterVFixed) * (c.mFieldRender ? 2 : 1);
  dv = int32_t(double(dv) / double(f.aspect));
  if (!f.scaleH) dv = Scaled32(f, dv);
  if (dv > (inward ? f.hi : f.hiPlusE)) return outside;
  const int32_t dv4 = dv >> 4;
  int32_t xh = 16 * int32_t(SquareRoot32(uint32_t((inward ? f.hiSquared : f.hiPlusESquared) - dv4 * dv4)));
  if (f.scaleH) xh = int32_t(float(xh) / f.k);
  int32_t dh = x * 256 - c.mCenterHFixed;
  if (dh < -xh || dh > xh) return outside;
  if (f.scaleH) dh = Scaled32(f, dh);
  const int32_t dh4 = dh >> 4;
  return DistanceWeight32(f, 16 * int32_t(SquareRoot32(uint32_t(dh4 * dh4 + dv4 * dv4))));
}

MapCell Rectangle32(const PixelChooser& c, const Fixed32& f, int x, int y) {
  const int32_t tv = int32_t(double(std::abs(y * 256 - c.mCenterVFixed) * (c.mFieldRender ? 2 : 1)) / f.aspect);
  const int32_t th = std::abs(x * 256 - c.mCenterHFixed);
  auto in = [&](int32_t t, int32_t e) -> MapCell {
    return t <= e - f.e ? kMapCellFull : t <= e ? Ramp32(e - t, f.e) : MapCell(0);
  };
  auto out = [&](int32_t t, int32_t e) -> MapCell {
    return t <= e ? MapCell(0) : t <= e + f.e ? Ramp32(t - e, f.e) : kMapCellFull;
  };
  if (f.edge == 1) return tv > f.extentV ? MapCell(0) : std::min(in(tv, f.extentV), in(th, f.extentH));
  return tv > f.extentV + f.e ? kMapCellFull : std::max(out(tv, f.extentV), out(th, f.extentH));
}

MapCell FrameEdge32(const PixelChooser& c, const Fixed32& f, int x, int y) {
  const int32_t dv = int32_t(double(std::min(y, c.mHeight - y) * (c.mFieldRender ? 512 : 256)) / f.aspect);
  const int32_t dh = std::min(x, c.mWidth - x) * 256;
  return DistanceWeight32(f, std::min(dv, dh));
}

MapCell LineDistance32(const PixelChooser& c, const Fixed32& f, const PcParms& p, int x, int y) {
  const float field = c.mFieldRender ? 2.0f : 1.0f;
  const LineOnPlane line(Vector2{p.point1.x * field, p.point1.y * p.pixelAspect},
                         Vector2{p.point2.x * field, p.point2.y * p.pixelAspect});
  const Vector2 at{(float(y) + 0.5f) * field, (float(x) + 0.5f) * p.pixelAspect};
  return DistanceWeight32(f, int32_t(256.0 * double(line.DistanceToPoint(at))));
}

TEST(RegionWeights, StandardDefinitionFramesMatchThe32BitFormulasBitForBit) {
  Workers workers(4);
  MatteHost host;
  std::mt19937 rng(486);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  const int width = 720, height = 486;
  PixWorld source = Blank(width, height);
  int compared = 0;
  for (PixelChoice mode : {kChooseOval, kChooseRectangle, kChooseFrameEdge, kChooseLineDistance}) {
    for (int edge = 0; edge < 4; ++edge) {
      if (mode == kChooseRectangle && edge >= 2) continue;
      for (int n = 0; n < 6; ++n) {
        PcParms p = RandomParms(rng, mode, edge, width, height);
        // Every bound with its ramp within 2896 px, the centre and points on the frame.
        p.high = std::min(p.high, 2800.0f);
        p.softness = std::min(p.softness, 40.0f);
        if (edge >= 2) p.low = std::min(p.low, p.high * 0.7f);
        else p.low = -p.softness;
        const bool field = n % 3 == 2;
        PixelChooser chooser(field ? 1 : 0, p, source, &host, 100, nullptr);
        const Fixed32 f = Fixed32Of(p);
        ASSERT_EQ(chooser.mEdgeMode, f.edge);
        const RegionMap m = MapOf(chooser);
        ASSERT_FALSE(m.w.empty());
        int differ = 0;
        for (int y = 0; y < height; ++y) {
          for (int x = 0; x < width; ++x) {
            MapCell expected = 0;
            switch (mode) {
              case kChooseOval: expected = Oval32(chooser, f, x, y); break;
              case kChooseRectangle: expected = Rectangle32(chooser, f, x, y); break;
              case kChooseFrameEdge: expected = FrameEdge32(chooser, f, x, y); break;
              default: expected = LineDistance32(chooser, f, p, x, y); break;
            }
            if (chooser.OwnMap()->Row(y)[x] != expected && ++differ <= 3)
              ADD_FAILURE() << Describe(p, field, width, height) << " at (" << x << ", " << y
                            << "): " << chooser.OwnMap()->Row(y)[x] << " against " << expected;
          }
        }
        EXPECT_EQ(differ, 0);
        ++compared;
      }
    }
  }
  EXPECT_EQ(compared, 6 * 14);
}

TEST(RegionWeights, IntegerSquareRootIsExactOverSixtyFourBits) {
  EXPECT_EQ(IntegerSquareRoot(0), 0u);
  EXPECT_EQ(IntegerSquareRoot(1), 1u);
  EXPECT_EQ(IntegerSquareRoot(3), 1u);
  EXPECT_EQ(IntegerSquareRoot(~uint64_t(0)), 0xFFFFFFFFu);
  for (uint64_t r : {uint64_t(46340), uint64_t(1) << 26, (uint64_t(1) << 31) + 12345, uint64_t(0xFFFFFFFE)}) {
    EXPECT_EQ(IntegerSquareRoot(r * r), r);
    EXPECT_EQ(IntegerSquareRoot(r * r - 1), r - 1);
    EXPECT_EQ(IntegerSquareRoot(r * r + 2 * r), r);
  }
}

// Offsets are measured from pixel centres (the 24.8 centre is int((centre - 0.5) x 256)),
// truncated to 1/16 px before squaring, and the distance is 16 x the truncated root.
TEST(RegionWeights, DistancesAreSixteenTimesTheRootOfSixteenthSquares) {
  PixWorld source = Blank(8, 8);
  PcParms p;
  p.mode = kChooseOval;
  p.centerV = 0.5f, p.centerH = 0.55f;  // the horizontal centre is 12.8 / 256 right of pixel 0's
  p.low = -10, p.high = 0, p.softness = 10, p.invert = 1;  // weight d / e up to e
  PixelChooser chooser(0, p, source, nullptr, 100, nullptr);
  ASSERT_EQ(chooser.mCenterHFixed, 12);
  ASSERT_EQ(chooser.mEdgeMode, PixelChooser::kEdgeAboveHigh);
  const int64_t e = int64_t(11.66f * 256.0f);
  const RegionMap m = MapOf(chooser);
  auto weight = [&](int64_t d) { return Fraction(RegionRamp(d, e)); };
  // Pixel (1, 0): 244 / 16 = 15 sixteenths, root 15: 240 (0.9375 px, exactly 0.953 px).
  EXPECT_EQ(m.at(1, 0), weight(240));
  // Pixel (4, 3): (1012 >> 4, 768 >> 4) = (63, 48), root of 6273 is 79: 1264.
  EXPECT_EQ(m.at(4, 3), weight(1264));
  // Pixel (0, 0): 12 / 256 px left of the centre shifts right to -1 sixteenth: 16.
  EXPECT_EQ(m.at(0, 0), weight(16));
}

// ---- The shapes' own numbers ---------------------------------------------------------------

TEST(RegionWeights, InsideOvalRampsInsideItsRimAndTheOutsideOvalIsItsComplement) {
  // 100 wide and 50 high, from (10, 10) to (59, 109), on a 120 x 70 frame: centre (34.5, 59.5).
  PixWorld source = Blank(120, 70);
  const PcParms inside = MakeRegionParms(kRegionInsideOval, Vector2{10, 10}, Vector2{59, 109}, 0);
  const PcParms outside = MakeRegionParms(kRegionOutsideOval, Vector2{10, 10}, Vector2{59, 109}, 0);
  ASSERT_FLOAT_EQ(inside.stretch, 0.5f);
  PixelChooser in(0, inside, source, nullptr, 100, nullptr), out(0, outside, source, nullptr, 100, nullptr);
  const RegionMap a = MapOf(in), b = MapOf(out);
  const double ramp = std::trunc(1.66 * 256) / 256;  // the ramp as the fixed point holds it
  // Pixel (59, 34) is centred on the region's centre.
  EXPECT_EQ(a.at(59, 34), 1.0);
  EXPECT_EQ(b.at(59, 34), 0.0);
  // The short axis: offsets in whole pixels fall from 1 over the last 1.66 px to the rim at 25.
  for (int dy : {20, 23, 24, 25, 26, 30}) {
    const double expected = std::clamp((25.0 - dy) / ramp, 0.0, 1.0);
    EXPECT_NEAR(a.at(59, 34 + dy), expected, 1e-3 + WeightStep()) << dy;
    EXPECT_NEAR(a.at(59, 34 - dy), expected, 1e-3 + WeightStep()) << dy;
    // Outside, the ramp lies beyond the rim.
    EXPECT_NEAR(b.at(59, 34 + dy), std::clamp((dy - 25.0) / ramp, 0.0, 1.0), 1e-3 + WeightStep()) << dy;
  }
  // The long axis is scaled by the stretch: the ramp is twice as wide, the rim at 50.
  for (int dx : {40, 46, 47, 48, 49, 50, 51}) {
    const double expected = std::clamp((25.0 - dx * 0.5) / ramp, 0.0, 1.0);
    EXPECT_NEAR(a.at(59 + dx, 34), expected, 1e-3 + WeightStep()) << dx;
    EXPECT_NEAR(a.at(59 - dx, 34), expected, 1e-3 + WeightStep()) << dx;
  }
  for (int y = 0; y < 70; ++y)
    for (int x = 0; x < 120; ++x) {
      // Inside: 1 within the ramp, 0 beyond the rim; outside: 0 up to the rim, 1 past its ramp.
      const double d = std::hypot(y - 34.0, (x - 59) * 0.5);
      if (d > 25.3) {
        EXPECT_EQ(a.at(x, y), 0.0) << x << "," << y;
      }
      if (d < 23.0) {
        EXPECT_EQ(a.at(x, y), 1.0) << x << "," << y;
        EXPECT_EQ(b.at(x, y), 0.0) << x << "," << y;
      }
      if (d > 27.0) {
        EXPECT_EQ(b.at(x, y), 1.0) << x << "," << y;
      }
    }
}

TEST(RegionWeights, InsideRectangleRampsOnBothAxes) {
  PixWorld source = Blank(80, 40);
  const PcParms p = MakeRegionParms(kRegionInsideRectangle, Vector2{10, 20}, Vector2{29, 59}, 4);
  PixelChooser chooser(0, p, source, nullptr, 100, nullptr);
  ASSERT_EQ(chooser.mEdgeMode, PixelChooser::kEdgeUpToHigh);
  const RegionMap m = MapOf(chooser);
  // The box spans lines 10 .. 29 and columns 20 .. 59; a ramp of 5 px ends at its edge.
  EXPECT_EQ(m.at(39, 19), 1.0);
  EXPECT_EQ(m.at(39, 15), 1.0);
  const double tolerance = 1e-6 + WeightStep();
  EXPECT_NEAR(m.at(39, 12), 0.6, tolerance);   // 7 px from the centre line, edge at 10
  EXPECT_NEAR(m.at(22, 19), 0.6, tolerance);   // 17 px from the centre column, edge at 20
  EXPECT_NEAR(m.at(22, 12), 0.6, tolerance);   // the smaller of both axes
  EXPECT_NEAR(m.at(21, 11), 0.4, tolerance);
  EXPECT_EQ(m.at(19, 19), 0.0);
  EXPECT_EQ(m.at(39, 30), 0.0);
}

TEST(RegionWeights, FieldLinesDoubleSoACircleStaysRound) {
  PixWorld source = Blank(81, 21);
  PcParms p;
  p.mode = kChooseOval;
  p.centerV = 10.5f, p.centerH = 40.5f;
  p.low = -3, p.high = 15, p.softness = 3;
  PixelChooser chooser(1, p, source, nullptr, 100, nullptr);
  const RegionMap m = MapOf(chooser);
  for (int k = -10; k <= 10; ++k) {
    EXPECT_EQ(m.at(40, 10 + k), m.at(40 + 2 * k, 10)) << k;
    EXPECT_EQ(m.at(40 + k, 10 + k), m.at(40 + k, 10 - k)) << k;
  }
  // A distance's ramp is softness + 1.66 px wide: 15 - 4.66 .. 15.
  const double ramp = std::trunc(4.66 * 256) / 256;
  EXPECT_EQ(m.at(40, 10 + 5), 1.0);  // 10 frame lines down, before the ramp
  EXPECT_NEAR(m.at(40, 10 + 7), 1.0 / ramp, 1e-6 + WeightStep());  // 14 frame lines down
  EXPECT_EQ(m.at(40, 10 + 8), 0.0);  // 16 frame lines down: outside
}

TEST(RegionWeights, LinearGradientRunsFromPointOneToPointTwo) {
  PixWorld source = Blank(64, 20);
  PcParms p;
  p.mode = kChooseGradient;
  p.point1 = Vector2{10.5f, 10.5f}, p.point2 = Vector2{10.5f, 50.5f};
  p.low = 7, p.high = 3, p.softness = 50;  // not used
  for (bool invert : {false, true}) {
    p.invert = invert ? 1 : 0;
    PixelChooser chooser(0, p, source, nullptr, 100, nullptr);
    ASSERT_EQ(chooser.mMode, kChooseGradient);
    const RegionMap m = MapOf(chooser);
    for (int y : {0, 10, 19}) {
      EXPECT_NEAR(m.at(10, y), invert ? 1.0 : 0.0, WeightStep()) << y;
      EXPECT_NEAR(m.at(2, y), invert ? 1.0 : 0.0, WeightStep()) << y;
      EXPECT_NEAR(m.at(30, y), 0.5, WeightStep()) << y;
      EXPECT_NEAR(m.at(50, y), invert ? 0.0 : 1.0, WeightStep()) << y;
      EXPECT_NEAR(m.at(63, y), invert ? 0.0 : 1.0, WeightStep()) << y;
    }
    // Two equal points have no length: every pixel weighs 1 (0 inverted).
    PcParms same = p;
    same.point2 = same.point1;
    PixelChooser flat(0, same, source, nullptr, 100, nullptr);
    for (double w : MapOf(flat).w) ASSERT_EQ(w, invert ? 0.0 : 1.0);
  }
}

TEST(RegionWeights, OneAndSixteenWorkersAgree) {
  PixWorld source = Blank(201, 133);
  std::vector<double> maps[2];
  for (int i = 0; i < 2; ++i) {
    Workers workers(i == 0 ? 1 : 16);
    MatteHost host;
    std::mt19937 rng(7);
    for (PixelChoice mode : {kChooseOval, kChooseRectangle, kChooseFrameEdge, kChooseClockWipe, kChooseGradient,
                             kChooseLineDistance}) {
      PcParms p = RandomParms(rng, mode, 2, 201, 133);
      if (mode == kChooseClockWipe) p.low = 20, p.high = 250, p.softness = 10;
      PixelChooser chooser(0, p, source, &host, 100, nullptr);
      const RegionMap m = MapOf(chooser);
      maps[i].insert(maps[i].end(), m.w.begin(), m.w.end());
    }
  }
  EXPECT_EQ(maps[0], maps[1]);
  EXPECT_GT(maps[0].size(), 201u * 133u * 5);
}

}  // namespace
