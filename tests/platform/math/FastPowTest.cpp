#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/math/FastPow.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(FastPowTest, TableEnds) {
  GlobalFastPowObj.SetFastPowLUT();
  ASSERT_TRUE(GlobalFastPowObj.IsInitialized());
  EXPECT_EQ(GlobalFastPowObj.Bits(), 12);
  EXPECT_EQ(GlobalFastPowObj.Entry(0), static_cast<int>((std::exp2(1.0 / 8192) - 1.0) * 8388608.0));
  EXPECT_LT(GlobalFastPowObj.Entry(4095), 8388608);
  for (int i = 1; i < 4096; ++i) ASSERT_GT(GlobalFastPowObj.Entry(i), GlobalFastPowObj.Entry(i - 1));
}

TEST(FastPowTest, SpecialValues) {
  const float relative12 = 3e-4f;
  struct Case {
    float a, b, expected, tolerance;
  } cases[] = {
      {0, 3, 0, 0},
      {0, -3, 0, 0},
      {-2, 2, 0, 0},
      {-2, 0.5f, 0, 0},
      {1, 5, 1, 0},
      {1, -1e30f, 1, 0},
      {1, kNaN, 1, 0},
      {2, 3, 8, 8 * relative12},
      {10, 2, 100, 100 * relative12},
      {0.5f, 2.2f, std::pow(0.5f, 2.2f), std::pow(0.5f, 2.2f) * relative12},
      // Exponents past the float range: underflow gives 0, overflow the largest float.
      {2, 200, FLT_MAX, 0},
      {2, 128, FLT_MAX, 0},
      {2, 1e30f, FLT_MAX, 0},
      {1e30f, 1e30f, FLT_MAX, 0},
      {2, -200, 0, 0},
      {2, -127, 0, 0},
      {2, -1e30f, 0, 0},
      {1e-30f, 1e30f, 0, 0},
      {0.5f, -1e30f, FLT_MAX, 0},
      // Not a number anywhere gives 0, as for a ≤ 0 (inf·0 included).
      {kNaN, 2, 0, 0},
      {2, kNaN, 0, 0},
      {kInf, 0, 0, 0},
      {kInf, 1, FLT_MAX, 0},
      {kInf, -1, 0, 0},
  };
  for (const Case& c : cases) {
    const float result = FastPow(c.a, c.b);
    EXPECT_NEAR(result, c.expected, c.tolerance) << c.a << "^" << c.b;
    EXPECT_FALSE(std::isnan(result)) << c.a << "^" << c.b;
    EXPECT_FALSE(std::isinf(result)) << c.a << "^" << c.b;
  }
  // Just inside the range the result is a normal float near the bounds.
  EXPECT_NEAR(FastPow(2, -126) / std::ldexp(1.0f, -126), 1.0f, relative12);
  EXPECT_NEAR(FastPow(2, 127.5f) / std::pow(2.0f, 127.5f), 1.0f, relative12);
}

// Relative error against libm over the whole range of exponents the bit construction can
// represent (b·log2 a from −126 to 128), pinned a little above the measured value.
TEST(FastPowTest, MaximumRelativeErrorIsPinned) {
  double worst = 0;
  for (int i = 0; i <= 2000; ++i) {
    const auto a = static_cast<float>(std::pow(10.0, -6.0 + 12.0 * i / 2000.0));
    for (int j = 0; j <= 200; ++j) {
      const auto b = static_cast<float>(-5.0 + 10.0 * j / 200.0);
      const double exact = std::pow(static_cast<double>(a), static_cast<double>(b));
      const double log2Result = b * std::log2(static_cast<double>(a));
      if (log2Result < -125.9 || log2Result > 127.9) continue;
      worst = std::max(worst, std::fabs(FastPow(a, b) - exact) / exact);
    }
  }
  std::printf("max relative error of FastPow: %.3g\n", worst);
  // Measured 9.44e-5: the 12-bit mantissa table (2^(1/8192) − 1 ≈ 8.5e-5) plus the
  // single-precision sum that carries the exponent and fraction.
  EXPECT_LT(worst, 1.0e-4);
}

TEST(FastPowTest, OtherTableSizes) {
  FastPowClass coarse(6);
  FastPowClass defaulted(0);
  FastPowClass fine(30);
  EXPECT_EQ(coarse.Bits(), 6);
  EXPECT_EQ(defaulted.Bits(), 12);
  EXPECT_EQ(fine.Bits(), 23);
  EXPECT_NEAR(coarse.FastPow(2, 3), 8.0f, 8.0f * 0.02f);
  EXPECT_NEAR(fine.FastPow(3, 2.5f), std::pow(3.0f, 2.5f), std::pow(3.0f, 2.5f) * 5e-5f);
}

}  // namespace
