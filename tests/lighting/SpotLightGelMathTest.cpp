// The gel's arithmetic against direct evaluations: the 24.8 table and its limits, the row and
// column tables of the projection, the unclamped column, both samplers and the luminance.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "lighting/FixedLookupTable.h"
#include "lighting/SpotLightGelMath.h"

namespace {

using Channel = BuildTraits::Channel;
constexpr double kWhite = double(BuildTraits::kWhite);
constexpr double kPi = 3.14159265358979323846;

// Integer channels round to nearest by adding a half before truncation, which is right only for
// levels that are not negative: 0.5 on a white of 255 gives 128.
Pix Grey(double v, double a = 1.0) {
  auto c = [](double x) { return BuildTraits::kIsInteger ? Channel(x * kWhite + 0.5) : Channel(x); };
  Pix p{};
  p.alpha = c(a), p.red = p.green = p.blue = c(v);
  return p;
}

// A reach of 3 covers offsets -3 to 3, stored as entries 0 to 6, plus one more for interpolation
// at the top. Offset 0 falls on entry 3, hence the index offset 3 * 256 = 768.
TEST(GelLookupTable, InterpolatesIn24Point8AndHoldsItsEdges) {
  FixedLookupTable t(3);
  EXPECT_EQ(t.EntryCount(), 6);
  EXPECT_EQ(t.AllocatedCount(), 8);
  EXPECT_EQ(t.IndexOffset(), 768);
  EXPECT_TRUE(t.IsCentred());
  for (int i = 0; i <= 6; ++i) t.Entry(i) = 1000 * i;
  // The extra entry repeats the last, so a lookup exactly at the upper limit has a right-hand
  // neighbour to read and still gives 6000.
  t.Entry(7) = t.Entry(6);
  // Offset 128 is half a step past entry 3, giving 3500. Offsets beyond either end hold the end
  // value, including one too large for 32 bits.
  struct Case {
    int64_t offset;  // 24.8
    int32_t want;
  } cases[] = {
      {0, 3000},        {128, 3500},        {-128, 2500},  {-768, 0},     {3 * 256, 6000},
      {-769, 0},        {-100000, 0},       {4 * 256, 6000}, {int64_t(INT32_MAX) * 2, 6000},
      {INT32_MIN, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(t.Lookup(c.offset), c.want) << c.offset;

  // Entries at both ends of the 32-bit range interpolate without overflow.
  t.Entry(3) = INT32_MIN, t.Entry(4) = INT32_MAX;
  // The two entries lie 2^32 - 1 apart, too far for a 32-bit difference. Half of that, rounded
  // down, added to INT32_MIN is -1.
  EXPECT_EQ(t.Lookup(128), -1) << "halfway, rounded down";
  // A negative reach counts as 0, leaving 2 * 0 + 2 entries; a huge one is capped.
  EXPECT_EQ(FixedLookupTable(-5).AllocatedCount(), 2);
  EXPECT_EQ(FixedLookupTable(1 << 30).Reach(), FixedLookupTable::kMaxReach);
}

// Fix multiplies by 256. Converting a double outside the integer's range is undefined in C++, so
// the limits and the NaN case must be settled before the cast.
TEST(GelFix, SaturatesAndMapsNotANumberToZero) {
  EXPECT_EQ(spotgel::Fix(1.5), 384);
  EXPECT_EQ(spotgel::Fix(-1.5), -384);
  EXPECT_EQ(spotgel::Fix(std::nan("")), 0);
  EXPECT_EQ(spotgel::Fix(8388608.0), INT32_MAX);  // 2^23: one past the range
  EXPECT_EQ(spotgel::Fix(-8388608.5), INT32_MIN);
  EXPECT_EQ(spotgel::Fix(1e300), INT32_MAX);
}

// A light 100 pixels up, aimed 50 pixels along the plane, with a 30-degree half-angle and a
// 640 x 480 gel, with and without fields.
spotgel::GelProjection Projection(int lineStep) {
  // The distance to the aim is about 111.8, so the footprint is 2 * 111.8 * tan 30, about 129.1
  // pixels wide.
  spotgel::GelProjection g;
  g.lightHeight = 100, g.aimGroundDistance = 50, g.aimDistance = std::hypot(100.0, 50.0);
  g.footprintWidth = 2 * g.aimDistance * std::tan(30 * kPi / 180);
  g.halfConeAngle = 30 * kPi / 180;
  g.gelWidth = 640;
  // Rows and centre are in frame lines, twice as many with fields. The row table divides by the
  // line step, so both steps end at 240 rows for the axis.
  g.gelRows = 480 * lineStep;
  g.lineStep = lineStep;
  g.gelCenterX = 256 * 320;
  g.gelCenterY = 256 * 240 * lineStep;
  return g;
}

TEST(GelTables, TheAxisMapsToTheCentreAndTheConeEdgesToTheGelEdges) {
  for (int step : {1, 2}) {
    SCOPED_TRACE(step);
    const spotgel::GelProjection g = Projection(step);
    FixedLookupTable rows(300), columns(300);
    spotgel::FillGelTables(g, rows, columns);
    EXPECT_EQ(rows.Entry(601), rows.Entry(600));
    EXPECT_EQ(columns.Entry(601), columns.Entry(600));
    // On the axis: 50 pixels along, 0 across.
    EXPECT_EQ(rows.Lookup(50 * 256), g.gelCenterY / step);
    EXPECT_EQ(columns.Lookup(0), g.gelCenterX);
    // The cone's edges along the aim: the row angle is the half-angle either way.
    const double tilt = std::atan2(50.0, 100.0);
    for (double side : {1.0, -1.0}) {
      // The edges lie about 151.5 pixels along the plane on the far side and 6 behind the light's
      // foot on the near side. The far edge is gel row 0, the near edge row 480.
      const double u = 100 * std::tan(tilt + side * g.halfConeAngle);
      const int32_t row = rows.Lookup(int64_t(std::floor(u * 256)));
      // 40 is about a sixth of a row in 24.8, room for the straight lines the table draws between
      // entries of a curve.
      EXPECT_NEAR(row, side > 0 ? 0 : 480 * 256, 40) << side;
    }
    // Across: the footprint's half-width reaches the gel's sides.
    const double half = 0.5 * g.footprintWidth;
    EXPECT_NEAR(columns.Lookup(int64_t(half * 256)), 640 * 256, 40);
    EXPECT_NEAR(columns.Lookup(int64_t(-half * 256)), 0, 40);
    // Each entry against the formula.
    for (int i = 0; i <= 600; i += 37) {
      const double t = i - 300;
      // Rows from the aim, growing with distance, so they are subtracted from the centre. The
      // order matters for exact equality: truncate 256 * v first, then divide by the step.
      const double v = 480.0 * step * (std::atan2(t, 100.0) - tilt) / (2 * g.halfConeAngle);
      EXPECT_EQ(rows.Entry(i), (g.gelCenterY - int32_t(256 * v)) / step) << i;
    }
  }
}

TEST(GelTables, SettingsThatAreNotNumbersOrHugeStayInRange) {
  const double nan = std::nan("");
  for (double bad : {nan, 1e30, -1e30, 0.0}) {
    spotgel::GelProjection g = Projection(1);
    // The tiny angle makes the row formula's quotient enormous, and the zero angle makes it a
    // division by zero.
    g.lightHeight = bad, g.aimDistance = bad, g.halfConeAngle = bad == 0 ? 0 : 1e-30;
    FixedLookupTable rows(4), columns(4);
    spotgel::FillGelTables(g, rows, columns);
    for (int i = 0; i < rows.AllocatedCount(); ++i) {
      EXPECT_GE(int64_t(rows.Entry(i)), INT32_MIN);
      (void)columns.Entry(i);
    }
  }
}

TEST(GelColumn, AnUnclampedConeSaturatesForAWideGelAndANarrowCone) {
  const float chord = float(2 * std::sin(0.05 * kPi / 180));  // a 0.1-degree cone
  // The sine is nearly 1 and the chord about 0.00175, so the offset is near 2.4e9, past INT32_MAX.
  EXPECT_EQ(spotgel::UnclampedGelColumn(0, 1e4f, 1, 16383, chord, 256 * 8191), INT32_MAX);
  // The offset saturates before the centre is added, so the centre still shifts the lower limit;
  // on the positive side the sum saturates again.
  EXPECT_EQ(spotgel::UnclampedGelColumn(0, -1e4f, 1, 16383, chord, 256 * 8191), INT32_MIN + 256 * 8191);
  EXPECT_EQ(spotgel::UnclampedGelColumn(0, 0, 1, 16383, chord, 1234), 1234);
  EXPECT_EQ(spotgel::UnclampedGelColumn(0, 0, 0, 16383, chord, 1234), 1234) << "0 / 0 reads as 0";
  // sin 30 degrees over a 60-degree cone's chord (1): a quarter of... half the gel's width.
  EXPECT_NEAR(spotgel::UnclampedGelColumn(std::sqrt(3.0f), 1, 0, 640, 1.0f, 0), 0.5 * 640 * 256, 2);
}

class GelSampling : public ::testing::Test {
 protected:
  // 4 x 3, each pixel's grey level (row x 4 + column + 1) / 16.
  void SetUp() override {
    // Levels run from 1/16 to 12/16. None is 0, so a pixel read from the gel cannot be mistaken
    // for a transparent one.
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x) mGel.Line(y).pixels[x] = Grey((y * 4 + x + 1) / 16.0);
  }
  double Red(const Pix& p) const { return double(p.red) / kWhite; }
  double Alpha(const Pix& p) const { return double(p.alpha) / kWhite; }
  PixWorld mGel{4, 3};
};

TEST_F(GelSampling, NearestTruncatesTowardZero) {
  // Coordinates are 24.8, row first. -128 truncates to pixel 0 while -256 is pixel -1, outside;
  // (300, 600) is row 1, column 2, level 7/16.
  struct Case {
    int32_t y, x;
    double red;  // -1: transparent
  } cases[] = {
      {0, 0, 1 / 16.0},   {-128, 0, 1 / 16.0}, {0, -128, 1 / 16.0}, {-256, 0, -1}, {0, -256, -1},
      {2 * 256 + 255, 3 * 256 + 255, 12 / 16.0}, {3 * 256, 0, -1},   {0, 4 * 256, -1}, {300, 600, 7 / 16.0},
  };
  for (const Case& c : cases) {
    const Pix p = spotgel::NearestGelPixel(&mGel, c.y, c.x);
    if (c.red < 0) {
      EXPECT_EQ(p.alpha, 0) << c.y << "," << c.x;
      EXPECT_EQ(p.red, 0);
    } else {
      EXPECT_NEAR(Red(p), c.red, 0.5 / 255) << c.y << "," << c.x;
    }
  }
  EXPECT_EQ(spotgel::NearestGelPixel(nullptr, 0, 0).alpha, 0);
  const PixWorld empty;
  EXPECT_EQ(spotgel::NearestGelPixel(&empty, 0, 0).alpha, 0);
}

TEST_F(GelSampling, BilinearWeighsFourNeighboursAndFadesAtTheEdges) {
  const double tol = BuildTraits::kIsInteger ? 2.0 / kWhite : 1e-6;
  auto grey = [](int y, int x) { return (y < 0 || x < 0 || y > 2 || x > 3) ? 0.0 : (y * 4 + x + 1) / 16.0; };
  auto inside = [](int y, int x) { return (y < 0 || x < 0 || y > 2 || x > 3) ? 0.0 : 1.0; };
  // Starts more than a pixel outside and ends past the far edges; the uneven steps 37 and 41 vary
  // the fractions on both axes.
  for (int32_t y = -300; y < 3 * 256 + 40; y += 37)
    for (int32_t x = -300; x < 4 * 256 + 40; x += 41) {
      // Floor, not truncation, for negative positions: -300 lies in pixel -2 with fraction
      // 212/256.
      const int yi = int(std::floor(y / 256.0)), xi = int(std::floor(x / 256.0));
      const double fy = (y - 256 * yi) / 256.0, fx = (x - 256 * xi) / 256.0;
      double red = 0, alpha = 0;
      // From one pixel before the first edge the gel fades in: at -128 half the weight falls on
      // pixel 0. Further out, or from the last edge on, nothing is read.
      if (!(x < -256 || y < -256 || xi >= 4 || yi >= 3)) {
        const double w[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
        const int ys[4] = {yi, yi, yi + 1, yi + 1}, xs[4] = {xi, xi + 1, xi, xi + 1};
        for (int k = 0; k < 4; ++k) red += w[k] * grey(ys[k], xs[k]), alpha += w[k] * inside(ys[k], xs[k]);
      }
      const Pix p = spotgel::BilinearGelPixel(&mGel, y, x);
      // The weights are rounded to 1/256 in the product term.
      ASSERT_NEAR(Red(p), red, tol + 1.0 / 256) << y << "," << x;
      ASSERT_NEAR(Alpha(p), alpha, tol + 1.0 / 256) << y << "," << x;
    }
  // At the last column the right-hand neighbours count as transparent.
  const Pix edge = spotgel::BilinearGelPixel(&mGel, 0, 3 * 256 + 128);
  EXPECT_NEAR(Alpha(edge), 0.5, tol);
  // Colour fades along with alpha: half of column 3's level 4/16 gives 0.125.
  EXPECT_NEAR(Red(edge), 0.5 * 4 / 16.0, tol);
}

TEST(GelLuminance, WeighsTheChannelsAndTheAlpha) {
  const double full = BuildTraits::kIsInteger ? 65536.0 : 1.0;
  Pix white = Grey(1.0), red{}, halfGrey = Grey(1.0, 0.5);
  // Alpha must be full here, since it multiplies the luminance; red alone then weighs 77/256, or
  // 19712 of 65536.
  red.alpha = BuildTraits::kWhite, red.red = BuildTraits::kWhite;
  EXPECT_NEAR(double(spotgel::GelLuminance(white)), full, full * 0.004);
  EXPECT_NEAR(double(spotgel::GelLuminance(red)), full * 77 / 256, full * 0.004);
  // The tolerance is wider because half alpha is itself rounded, for example to 128/255, about
  // 0.502.
  EXPECT_NEAR(double(spotgel::GelLuminance(halfGrey)), full * 0.5, full * 0.006);
  EXPECT_EQ(double(spotgel::GelLuminance(Grey(0.0))), 0.0);
}

}  // namespace
