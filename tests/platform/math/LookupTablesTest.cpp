#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <thread>
#include <vector>

#include "platform/math/LookupTables.h"
#include "platform/math/MathConstants.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class LookupTablesTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    gArcTan.Initialize();
    gArcCos.Initialize();
    gFixedArcTanDegrees.Initialize();
    gFix24ArcTanDegrees.Initialize();
  }
};

TEST_F(LookupTablesTest, FilledEntriesAndParameters) {
  EXPECT_EQ(gArcTan.Entry(0), 0);
  EXPECT_EQ(gArcTan.Entry(400), static_cast<int>(std::atan(1.0f) * 65536.0f));
  EXPECT_EQ(gArcTan.Entry(401), gArcTan.Entry(400));
  EXPECT_FLOAT_EQ(gArcTan.Step(), 0.0025f);
  EXPECT_FLOAT_EQ(gArcTan.Scale(), 400.0f);
  EXPECT_FLOAT_EQ(gArcTan.Offset(), 0.0f);

  EXPECT_EQ(gArcCos.Entry(0), 205887);
  EXPECT_EQ(gArcCos.Entry(400), 0);
  EXPECT_EQ(gArcCos.Entry(401), 0);
  EXPECT_FLOAT_EQ(gArcCos.Step(), 0.005f);
  EXPECT_FLOAT_EQ(gArcCos.Scale(), 200.0f);
  EXPECT_FLOAT_EQ(gArcCos.Offset(), 1.0f);

  EXPECT_EQ(gFixedArcTanDegrees.Count(), 257);
  EXPECT_EQ(gFixedArcTanDegrees.Capacity(), 259);
  EXPECT_EQ(gFixedArcTanDegrees.Data()[0], 0);
  EXPECT_EQ(gFixedArcTanDegrees.Data()[256], 2949120);
  EXPECT_EQ(gFixedArcTanDegrees.Data()[257], 2949120);
  EXPECT_EQ(gFix24ArcTanDegrees.Data()[0], 0);
  EXPECT_EQ(gFix24ArcTanDegrees.Data()[256], 11520);
  EXPECT_EQ(gFix24ArcTanDegrees.Data()[257], 11520);
  for (int i = 0; i <= 400; ++i) {
    EXPECT_NEAR(gArcTan.Entry(i), std::atan(i / 400.0) * 65536.0, 1.0) << i;
    EXPECT_NEAR(gArcCos.Entry(i), std::acos(-1.0 + i / 200.0) * 65536.0, 1.0) << i;
  }
}

TEST_F(LookupTablesTest, ArcTan2EdgeCases) {
  const float tolerance = 1.0f / 65536.0f;
  struct Case {
    float y, x, expected, tolerance;
  } cases[] = {
      {0, 0, 0, 0},
      {1, 1, static_cast<float>(M_PI / 4), tolerance},
      {0, -1, static_cast<float>(M_PI), 0},
      {-1, -1, static_cast<float>(-3 * M_PI / 4), tolerance},
      {1, 0, kPi2, 0},
      {-1, 0, -kPi2, 0},
      {0, 5, 0, 0},
      {kNaN, 1, 0, 0},
      {1, kNaN, 0, 0},
      {kNaN, kNaN, 0, 0},
      {kInf, 1, kPi2, 0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(ArcTan2(c.y, c.x), c.expected, c.tolerance) << "y=" << c.y << " x=" << c.x;
  }
}

// Positions outside a table's range or not numbers must never read outside the 402 entries:
// they clamp to the ends, and NaN reads entry 0.
TEST_F(LookupTablesTest, LookupsClampOutOfRangeAndNaN) {
  const float arcTanTop = gArcTan.Entry(400) / 65536.0f;
  struct Case {
    const InterpolatedFixedLookup* table;
    float x, expected;
  } cases[] = {
      {&gArcTan, -3.0f, 0.0f},          {&gArcTan, 7.0f, arcTanTop},
      {&gArcTan, kInf, arcTanTop},      {&gArcTan, -kInf, 0.0f},
      {&gArcTan, kNaN, 0.0f},           {&gArcTan, 1e30f, arcTanTop},
      {&gArcCos, -1.5f, 205887 / 65536.0f}, {&gArcCos, 1.5f, 0.0f},
      {&gArcCos, kNaN, 205887 / 65536.0f},  {&gArcCos, -kInf, 205887 / 65536.0f},
  };
  for (const Case& c : cases) EXPECT_EQ(c.table->Lookup(c.x), c.expected) << c.x;
  EXPECT_EQ(gFixedArcTanDegrees.Lookup(-100), 0);
  EXPECT_EQ(gFixedArcTanDegrees.Lookup(1 << 20), 2949120);
  EXPECT_EQ(gFix24ArcTanDegrees.Lookup(65536), 11520);
}

double MaxArcTanError() {
  double worst = 0;
  for (int k = 0; k <= 1000000; ++k) {
    const float x = k / 1000000.0f;
    worst = std::max(worst, std::fabs(gArcTan.Lookup(x) - std::atan(static_cast<double>(x))));
  }
  return worst;
}

double MaxArcCosError(double from, double to) {
  double worst = 0;
  for (int k = 0; k <= 1000000; ++k) {
    const auto x = static_cast<float>(from + (to - from) * k / 1000000.0);
    worst = std::max(worst, std::fabs(gArcCos.Lookup(x) - std::acos(static_cast<double>(x))));
  }
  return worst;
}

// Maximum errors over each table's whole domain against libm in double precision, pinned a
// little above the measured value so a regression shows.
TEST_F(LookupTablesTest, MaximumErrorsArePinned) {
  const double arcTan = MaxArcTanError();
  const double arcCos = MaxArcCosError(-1.0, 1.0);
  const double arcCosInner = MaxArcCosError(-0.9, 0.9);
  double atan2Error = 0;
  for (int k = 0; k < 360 * 3000; ++k) {
    const double a = k * M_PI / (180.0 * 3000.0) - M_PI;
    const auto y = static_cast<float>(std::sin(a) * 3.0), x = static_cast<float>(std::cos(a) * 3.0);
    double e = std::fabs(ArcTan2(y, x) - std::atan2(static_cast<double>(y), static_cast<double>(x)));
    e = std::min(e, 2 * M_PI - e);
    atan2Error = std::max(atan2Error, e);
  }
  double degrees16 = 0, degrees24 = 0;
  for (int ratio = 0; ratio <= 65536; ++ratio) {
    const double exact = std::atan(ratio / 65536.0) * 180.0 / M_PI;
    degrees16 = std::max(degrees16, std::fabs(gFixedArcTanDegrees.Lookup(ratio) / 65536.0 - exact));
    degrees24 = std::max(degrees24, std::fabs(gFix24ArcTanDegrees.Lookup(ratio) / 256.0 - exact));
  }
  std::printf("max error: arctan %.3g, atan2 %.3g, arccos %.3g (inner %.3g), degrees 16.16 %.3g, 24.8 %.3g\n",
              arcTan, atan2Error, arcCos, arcCosInner, degrees16, degrees24);
  // Measured: arctan 3.95e-5 rad, atan2 3.92e-5 rad, arccos 0.0254 rad over −1..1 (its
  // slope is infinite at ±1, where 401 entries are far too coarse) but 6.5e-5 over
  // −0.9..0.9, degrees 9.76e-5° in 16.16 and 0.0077° in 24.8 (two truncations to 1/256°).
  EXPECT_LT(arcTan, 4.2e-5);
  EXPECT_LT(atan2Error, 4.2e-5);
  EXPECT_LT(arcCos, 0.027);
  EXPECT_LT(arcCosInner, 7e-5);
  EXPECT_LT(degrees16, 1.05e-4);
  EXPECT_LT(degrees24, 0.0081);
}

TEST(IntToFloatTest, EntriesAndLimits) {
  const float* table = gIntToFloat.Table();
  ASSERT_TRUE(gIntToFloat.IsInitialized());
  for (int i = 0; i < IntToFloatConverter::kCapacity; ++i) ASSERT_EQ(table[i], static_cast<float>(i));
  EXPECT_EQ(gIntToFloat.Convert(4321), 4321.0f);
  EXPECT_EQ(gIntToFloat.Convert(-5), 0.0f);
  EXPECT_EQ(gIntToFloat.Convert(900000), 5001.0f);
}

// Tables filled for the first time while other threads read them: every reader sees the
// complete table (run under ThreadSanitizer too).
TEST(LookupTablesThreadingTest, ConcurrentFirstUseSeesCompleteTables) {
  static ArcTanLookup arcTan;
  static ArcCosLookup arcCos;
  static FixedArcTanLookupDegrees degrees;
  static IntToFloatConverter toFloat;
  gArcTan.Initialize();
  std::vector<std::thread> threads;
  std::vector<int> bad(8, 0);
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([t, &bad] {
      arcTan.Initialize();
      arcCos.Initialize();
      degrees.Initialize();
      if (arcTan.Entry(400) != gArcTan.Entry(400) || arcTan.Lookup(0.5f) != gArcTan.Lookup(0.5f)) ++bad[t];
      if (arcCos.Entry(0) != 205887) ++bad[t];
      if (degrees.Data()[256] != 2949120) ++bad[t];
      if (toFloat.Convert(5000) != 5000.0f) ++bad[t];
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < 8; ++t) EXPECT_EQ(bad[t], 0) << "thread " << t;
}

TEST(FloatLookupTableTest, SetArrayAttachesStorage) {
  float storage[12] = {};
  FloatLookupTable table;
  table.SetArray(storage, 10);
  EXPECT_EQ(table.data, storage);
  EXPECT_EQ(table.count, 10);
  EXPECT_EQ(table.capacity, 12);
  EXPECT_FALSE(table.initialised);
}

}  // namespace
