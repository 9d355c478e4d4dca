#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

#include "RegionTestSupport.h"
#include "platform/math/NumericUtilities.h"

// The clock wipe: the fixed-point angle, the angle law per pixel, and the runs that fill
// whole stretches of a line at once.
namespace {

using namespace ChooserTest;

TEST(FixedArcTan2Degrees, AxesAndTheOrigin) {
  EXPECT_EQ(FixedArcTan2Degrees(0, 0), 0);
  EXPECT_EQ(FixedArcTan2Degrees(100, 0), 5898240);    // 90 degrees
  EXPECT_EQ(FixedArcTan2Degrees(0, -100), 11796480);  // 180 degrees
  EXPECT_EQ(FixedArcTan2Degrees(0, 100), 0);
  EXPECT_EQ(FixedArcTan2Degrees(-100, 0), -5898240);
  // Lines grow downwards: a vertical offset below the centre is a positive angle.
  EXPECT_NEAR(FixedArcTan2Degrees(100, 100) / 65536.0, 45.0, 0.3);
  EXPECT_NEAR(FixedArcTan2Degrees(-100, -100) / 65536.0, -135.0, 0.3);
  EXPECT_NEAR(FixedArcTan2Degrees(100, -100) / 65536.0, 135.0, 0.3);
  EXPECT_NEAR(FixedArcTan2Degrees(-100, 100) / 65536.0, -45.0, 0.3);
}

// The horizontal divisor raised by one costs precision only where offsets are a few units;
// the chooser passes 24.8 offsets, where one pixel is 256.
TEST(FixedArcTan2Degrees, LargestErrorOverOffsetsUpTo2To20) {
  std::mt19937 rng(20);
  double worst = 0, worstFromOnePixel = 0;
  auto check = [&](int32_t v, int32_t h) {
    if (v == 0 && h == 0) return;
    const double exact = std::atan2(double(v), double(h)) * 180.0 / 3.14159265358979323846;
    double error = std::fabs(FixedArcTan2Degrees(v, h) / 65536.0 - exact);
    error = std::min(error, 360.0 - error);  // +180 and -180 are the same direction
    worst = std::max(worst, error);
    if (std::max(std::abs(v), std::abs(h)) >= 256) worstFromOnePixel = std::max(worstFromOnePixel, error);
  };
  for (int v = -300; v <= 300; ++v)
    for (int h = -300; h <= 300; ++h) check(v, h);
  for (int shift = 0; shift <= 20; ++shift) {
    std::uniform_int_distribution<int32_t> offset(-(1 << shift), 1 << shift);
    for (int n = 0; n < 20000; ++n) check(offset(rng), offset(rng));
  }
  for (int32_t big : {1 << 20, (1 << 20) - 1, 1 << 18, (1 << 18) - 1, 1 << 16, 1 << 14})
    for (int32_t other : {0, 1, 255, big / 3, big - 1, big})
      for (int sv : {-1, 1})
        for (int sh : {-1, 1}) check(sv * big, sh * other), check(sv * other, sh * big);
  std::printf("largest FixedArcTan2Degrees error: %.6f degrees, %.6f from one pixel (256) on\n", worst,
              worstFromOnePixel);
  EXPECT_LT(worst, 18.44);  // atan(1/2) for (1, 1)
  EXPECT_LT(worstFromOnePixel, 0.12);  // atan(256 / 257) for (256, 256)
}

// What the wipe is set up with: the angles after reversal and the aspect correction, and the
// fixed-point centre.
struct Wipe {
  PcParms p;
  bool field = false;
  int width = 64, height = 48;
  double low = 0, high = 0;  // degrees
  int64_t a0 = 0, a1 = 0, span = 0, ea = 1, middle = 0;
  int32_t cvFixed = 0, chFixed = 0;

  Wipe(const PcParms& parms, bool fieldRender, int w, int h) : p(parms), field(fieldRender), width(w), height(h) {
    float lo = p.low, hi = p.high;
    if (p.invert) {
      const float l = lo;
      lo = hi;
      hi = l + 360.0f;
    }
    CorrectAngleForAspect(lo, p.pixelAspect);
    CorrectAngleForAspect(hi, p.pixelAspect);
    low = lo, high = hi;
    a0 = int64_t(lo * 256.0f), a1 = int64_t(hi * 256.0f);
    span = a1 - a0;
    ea = int64_t(p.softness * 256.0f) + 1;
    middle = (a0 + a1) / 2;
    cvFixed = int32_t((p.centerV - 0.5f) * 256.0f);
    chFixed = int32_t((p.centerH - 0.5f) * 256.0f);
  }

  int64_t Angle(int line, int x) const {
    const int32_t dv = (line * 256 - cvFixed) * (field ? 2 : 1), dh = x * 256 - chFixed;
    return FixedArcTan2Degrees(dv, dh) >> 8;
  }

  // The angle law, as fractions.
  double Law(int64_t a) const {
    auto ramp = [&](int64_t n) { return Ramp(n, ea); };
    if (span < 92160) {
      int64_t ap = (a - a0) % 92160;
      if (ap < 0) ap += 92160;
      if (ap > middle - a0) return ap > span ? 0.0 : ap <= span - ea ? 1.0 : ramp(span - ap);
      return ap < ea ? ramp(ap) : 1.0;
    }
    int64_t ap = (a - middle) % 92160;
    if (ap > 46080) ap -= 92160;
    if (ap < -46080) ap += 92160;
    const int64_t q = span - 2 * ea;
    if (ap > q) return ap - q <= ea ? ramp(ea - (ap - q)) : 0.0;
    if (ap < -q) return -q - ap <= ea ? ramp(ea - (-q - ap)) : 0.0;
    return 1.0;
  }
  static double Ramp(int64_t n, int64_t d) {
#if defined(KRV_BUILD_FLOAT)
    return double(float(n) / float(d));
#else
    return double((n * 1024) / d) / 1024.0;
#endif
  }

  // Whether a ray at the given angle touches the pixel: the columns between where it meets
  // the line's top and bottom edges (or starts, inside the line), a meeting at c belonging to
  // the pixel (c - 1, c].
  bool Crosses(double degrees, int line, int x) const {
    double a = std::fmod(degrees, 360.0);
    if (a > 180) a -= 360;
    if (a < -180) a += 360;
    const double f = field ? 2.0 : 1.0, cV = p.centerV, cH = p.centerH;
    const double c = std::cos(a * 3.14159265358979323846 / 180), s = std::sin(a * 3.14159265358979323846 / 180);
    double x0, x1;
    if (std::fabs(a) < 0.001 || std::fabs(a) > 179.999) {
      if (!(line <= cV && cV <= line + 1)) return false;
      x0 = cH, x1 = c > 0 ? 1e20 : -1e20;
    } else {
      double top, bottom;
      if (s > 0) {
        if (line + 1 < cV) return false;
        top = std::max<double>(line, cV), bottom = line + 1;
      } else {
        if (line > cV) return false;
        top = line, bottom = std::min<double>(line + 1, cV);
      }
      auto at = [&](double y) { return y == cV ? cH : double(float(cH + (y - cV) * f * c / s)); };
      x0 = at(top), x1 = at(bottom);
    }
    const double from = std::ceil(std::min(x0, x1)) - 1, to = std::ceil(std::max(x0, x1)) - 1;
    return x >= from && x <= to;
  }

  static int64_t Distance(int64_t a, int64_t b) {
    int64_t m = (a - b) % 92160;
    if (m < 0) m += 92160;
    return std::min(m, 92160 - m);
  }

  // The weight of one pixel: the law, limited by the nearer ray's edge factor where a ray
  // crosses the pixel.
  double Weight(const PixelChooser& chooser, int line, int x) const {
    const int64_t a = Angle(line, x);
    const double law = Law(a);
    if (!Crosses(low, line, x) && !Crosses(high, line, x)) return law;
    const bool startRay = Distance(a, a1) > Distance(a, a0);
    return std::min(double(chooser.AngleAntiAliasFactor(line, x, startRay)), law);
  }
};

PcParms WipeParms(float low, float high, float softness, bool invert, float centerV, float centerH) {
  PcParms p;
  p.mode = kChooseClockWipe;
  p.low = low, p.high = high, p.softness = softness, p.invert = invert ? 1 : 0;
  p.centerV = centerV, p.centerH = centerH;
  return p;
}

TEST(ClockWipe, QuarterFromZeroToNinetyChoosesRightAndBelow) {
  PixWorld source = Blank(60, 40);
  for (bool invert : {false, true}) {
    PixelChooser chooser(0, WipeParms(0, 90, 0, invert, 20, 30), source, nullptr, 100, nullptr);
    ASSERT_EQ(chooser.mMode, kChooseClockWipe);
    const RegionMap m = MapOf(chooser);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 60; ++x) {
        const bool quadrant = x >= 30 && y >= 20;
        ASSERT_EQ(m.at(x, y), quadrant != invert ? 1.0 : 0.0) << x << "," << y << " invert " << invert;
      }
  }
}

TEST(ClockWipe, RunsEqualThePerPixelLawOverASweep) {
  const int width = 64, height = 48;
  PixWorld source = Blank(width, height);
  const float spans[] = {7.5f, 45, 97.5f, 172.5f, 187.5f, 270, 352.5f, 365};
  struct Centre {
    float v, h, aspect;
  };
  const Centre centres[] = {{20.3f, 31.7f, 1.0f}, {-15.2f, 80.6f, 1.0f}, {24.0f, 32.0f, 1.0f}, {30.6f, 10.2f, 0.9f}};
  int wipes = 0, runsFilled = 0, limitedByEdge = 0;
  for (int start = 0; start < 48; ++start) {
    for (float span : spans) {
      for (float softness : {0.0f, 5.0f}) {
        for (bool invert : {false, true}) {
          for (bool field : {false, true}) {
            for (const Centre& c : centres) {
              const float low = float(start) * 7.5f;
              PcParms p = WipeParms(low, low + span, softness, invert, c.v, c.h);
              p.pixelAspect = c.aspect;
              PixelChooser chooser(field ? 1 : 0, p, source, nullptr, 100, nullptr);
              if (chooser.mMode != kChooseClockWipe) continue;
              ++wipes;
              const Wipe wipe(p, field, width, height);
              ASSERT_EQ(chooser.mRegion.a0, wipe.a0);
              ASSERT_EQ(chooser.mRegion.a1, wipe.a1);
              const RegionMap m = MapOf(chooser);
              int differ = 0;
              for (int y = 0; y < height; ++y) {
                PixelChooserRegion runs[kMaxChooserRegions];
                int count = 0;
                chooser.MakePixelChooserRegions(y, runs, count);
                for (int i = 0; i < count; ++i) runsFilled += runs[i].kind == kRunChosen || runs[i].kind == kRunUnchosen;
                for (int x = 0; x < width; ++x) {
                  const double expected = wipe.Weight(chooser, y, x);
                  limitedByEdge += expected < wipe.Law(wipe.Angle(y, x));
                  if (m.at(x, y) != expected && ++differ <= 3)
                    ADD_FAILURE() << "start " << low << " span " << span << " soft " << softness << " invert "
                                  << invert << " field " << field << " centre (" << c.v << ", " << c.h << ") at ("
                                  << x << ", " << y << "): " << m.at(x, y) << " against " << expected;
                }
              }
              if (differ) return;
            }
          }
        }
      }
    }
  }
  EXPECT_GT(wipes, 48 * 8 * 2 * 2 * 2 * 4 * 3 / 4);
  EXPECT_GT(runsFilled, wipes * height / 2);  // most lines fill whole runs at once
  EXPECT_GT(limitedByEdge, 0);                 // the rays' edges take weight off some pixels
  std::printf("%d wipes, %d pixels limited by a ray's edge\n", wipes, limitedByEdge);
}

TEST(ClockWipe, WithoutAngleRangesEveryPixelTakesTheLaw) {
  PixWorld source = Blank(50, 30);
  const PcParms p = WipeParms(30, 200, 10, false, 12.3f, 20.8f);
  PixelChooser chooser(0, p, source, nullptr, 100, nullptr);
  ASSERT_FALSE(chooser.mRegion.angleRanges.empty());
  // As after a failed allocation of the ranges.
  chooser.mRegion.angleRanges.clear();
  chooser.mValid = false;
  const Wipe wipe(p, false, 50, 30);
  const RegionMap m = MapOf(chooser);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 50; ++x) ASSERT_EQ(m.at(x, y), wipe.Law(wipe.Angle(y, x))) << x << "," << y;
}

// The edge factor puts a pixel on the side of the ray where its centre lies, except where the
// ray passes through both its top and bottom edge: there the whole pixel goes with the ray's
// first or second crossing of a line.
TEST(ClockWipe, EdgeFactorFollowsThePixelCentre) {
  PixWorld source = Blank(80, 60);
  const double cV = 30.4, cH = 40.3;
  for (float start : {20.0f, 100.0f, 200.0f, 290.0f}) {
    const PcParms p = WipeParms(start, start + 45, 0, false, float(cV), float(cH));
    PixelChooser chooser(0, p, source, nullptr, 100, nullptr);
    for (bool startRay : {true, false}) {
      const double theta = (startRay ? start : start + 45) * 3.14159265358979323846 / 180;
      const bool side = startRay ? std::fmod(start, 360.0f) > 180 : std::fmod(start + 45, 360.0f) < 180;
      for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x) {
          const double dh = x + 0.5 - cH, dv = y + 0.5 - cV;
          const double cross = std::cos(theta) * dv - std::sin(theta) * dh;
          int expected = startRay ? cross > 0 : cross < 0;
          // Crossings of the top and bottom edges inside the pixel.
          const double top = cH + (y - cV) / std::tan(theta), bottom = cH + (y + 1 - cV) / std::tan(theta);
          const bool reaches = (y - cV) * std::sin(theta) >= 0 && (y + 1 - cV) * std::sin(theta) >= 0;
          if (reaches && top > x && top <= x + 1 && bottom > x && bottom <= x + 1) expected = side ? 1 : 0;
          ASSERT_EQ(chooser.AngleAntiAliasFactor(y, x, startRay), expected)
              << "start " << start << " ray " << (startRay ? "start" : "end") << " at " << x << "," << y;
        }
    }
  }
  // Rays along the axes decide by rows and columns; the centre's own row or column by its
  // pixel centres.
  const PcParms axes = WipeParms(0, 90, 0, false, float(cV), float(cH));
  PixelChooser chooser(0, axes, source, nullptr, 100, nullptr);
  EXPECT_EQ(chooser.AngleAntiAliasFactor(10, 50, true), 0);   // above the start ray at 0
  EXPECT_EQ(chooser.AngleAntiAliasFactor(50, 50, true), 1);   // below it
  EXPECT_EQ(chooser.AngleAntiAliasFactor(30, 50, true), 1);   // the centre's row: pixel centre 30.5 below
  EXPECT_EQ(chooser.AngleAntiAliasFactor(50, 60, false), 1);  // right of the end ray at 90
  EXPECT_EQ(chooser.AngleAntiAliasFactor(50, 20, false), 0);  // left of it
  EXPECT_EQ(chooser.AngleAntiAliasFactor(50, 40, false), 1);  // the centre's column: 40.5 right
  EXPECT_EQ(chooser.AngleAntiAliasFactor(50, 39, false), 0);
}

TEST(ClockWipe, SoftnessRampsInsideTheRays) {
  PixWorld source = Blank(101, 101);
  const PcParms p = WipeParms(0, 90, 10, false, 50.5f, 50.5f);
  PixelChooser chooser(0, p, source, nullptr, 100, nullptr);
  const RegionMap m = MapOf(chooser);
  // Along the diagonal the angle is 45: fully chosen. At 5 degrees, half way up the ramp.
  EXPECT_EQ(m.at(80, 80), 1.0);
  // Pixel (90, 53) lies atan(3 / 40) = 4.29 degrees below the start ray, inside the 10-degree ramp.
  EXPECT_NEAR(m.at(90, 53), std::atan2(3.0, 40.0) * 180 / 3.14159265358979323846 / 10, 0.005);
  EXPECT_EQ(m.at(30, 80), 0.0);
  EXPECT_EQ(m.at(80, 30), 0.0);
}

}  // namespace
