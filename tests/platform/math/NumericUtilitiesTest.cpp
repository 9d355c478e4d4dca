#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/math/NumericUtilities.h"

namespace {

TEST(GetSmallestUnusedTest, TakesSmallestInIndexOrder) {
  float values[] = {3, 1, 1};
  bool used[] = {false, false, false};
  EXPECT_EQ(GetSmallestUnused(values, used, 3), 1.0f);
  EXPECT_TRUE(used[1]);
  EXPECT_FALSE(used[2]);
  EXPECT_EQ(GetSmallestUnused(values, used, 3), 1.0f);
  EXPECT_TRUE(used[2]);
  EXPECT_EQ(GetSmallestUnused(values, used, 3), 3.0f);
  EXPECT_TRUE(used[0]);
  EXPECT_EQ(GetSmallestUnused(values, used, 3), 1e20f);
  float huge[] = {2e20f, std::numeric_limits<float>::quiet_NaN()};
  bool none[] = {false, false};
  EXPECT_EQ(GetSmallestUnused(huge, none, 2), 1e20f);
  EXPECT_FALSE(none[0]);
  EXPECT_FALSE(none[1]);
}

TEST(QuantizeArrayTest, NearestMultipleHalvesAwayFromZero) {
  std::vector<int> values = {0, 2, 3, 4, 7, -3, -2, 15, -15};
  QuantizeArray(values.data(), static_cast<int>(values.size()), 5);
  EXPECT_EQ(values, (std::vector<int>{0, 0, 5, 5, 5, -5, 0, 15, -15}));
  std::vector<int> halves = {5, -5, 6};
  QuantizeArray(halves.data(), 3, 10);
  EXPECT_EQ(halves, (std::vector<int>{10, -10, 10}));
  std::vector<int> untouched = {3, 4};
  QuantizeArray(untouched.data(), 2, 0);
  EXPECT_EQ(untouched, (std::vector<int>{3, 4}));
}

TEST(InterpolateArrayValueTest, PositionsIncludingOutOfRange) {
  const int values[] = {0, 10, 20, 40, 100};
  struct Case {
    float position;
    int expected;
  } cases[] = {
      {0, 0},       {2, 20},     {2.5f, 30},   {-1.5f, 15},  {3.25f, 55},
      // Past the last entry, or no number at all, stays inside the array.
      {4, 100},     {4.5f, 100}, {1e9f, 100},  {-1e30f, 100},
      {std::numeric_limits<float>::infinity(), 100},
      {std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(InterpolateArrayValue(values, c.position, 5), c.expected) << c.position;
  EXPECT_EQ(InterpolateArrayValue(values, 3.5f, 2), 10);
  EXPECT_EQ(InterpolateArrayValue(values, 0.5f, 0), 0);
  const int falling[] = {10, 5};
  EXPECT_EQ(InterpolateArrayValue(falling, 0.5f, 2), 7);
}

TEST(QuantizeArraySelfTest, LevelsFromTheArray) {
  // Step 50 on five entries: levels 100, the value at position 2.5 (between 60 and 40: 50)
  // and 0; thresholds 75 and 25.
  std::vector<int> values = {100, 80, 60, 40, 10};
  QuantizeArraySelf(values.data(), 5, 50);
  EXPECT_EQ(values, (std::vector<int>{100, 100, 50, 50, 0}));

  std::vector<int> few = {100, 50, 0};
  QuantizeArraySelf(few.data(), 3, 25);  // m = 4 ≥ count: unchanged
  EXPECT_EQ(few, (std::vector<int>{100, 50, 0}));

  std::vector<int> zeroLevels = {100, 50, 0};
  QuantizeArraySelf(zeroLevels.data(), 3, 101);  // m = 0: everything 0
  EXPECT_EQ(zeroLevels, (std::vector<int>{0, 0, 0}));

  std::vector<int> noStep = {100, 50};
  QuantizeArraySelf(noStep.data(), 2, 0);
  EXPECT_EQ(noStep, (std::vector<int>{100, 50}));
}

TEST(MixArrays256Test, FloatAndIntegerForms) {
  const float a[] = {0, 1, -2}, b[] = {1, 3, 2};
  float out[3];
  MixArrays256(a, b, out, 3, 0.25f);
  EXPECT_FLOAT_EQ(out[0], 0.25f);
  EXPECT_FLOAT_EQ(out[1], 1.5f);
  EXPECT_FLOAT_EQ(out[2], -1.0f);
  const int ia[] = {0, 256, 1000}, ib[] = {256, 0, 2000};
  int iout[3];
  MixArrays256(ia, ib, iout, 3, 64);
  EXPECT_EQ(iout[0], 64);
  EXPECT_EQ(iout[1], 192);
  EXPECT_EQ(iout[2], 1250);
}

TEST(SeparateFloatsTest, EqualValuesEndApart) {
  struct Case {
    float value, step;
  } cases[] = {
      {1.0f, 0.0001f}, {1.0f, 0.0f}, {1e6f, 0.0f}, {0.0f, 0.0f}, {5.0f, -0.5f},
      {1.0f, std::numeric_limits<float>::quiet_NaN()}, {1.0f, std::numeric_limits<float>::infinity()},
      {FLT_MAX, 0.0f}, {std::numeric_limits<float>::infinity(), 1.0f},
  };
  for (const Case& c : cases) {
    float first = c.value, second = c.value;
    SeparateFloats(first, second, c.step);
    EXPECT_NE(first, second) << c.value << " step " << c.step;
  }
  float first = 1.0f, second = 1.0f;
  SeparateFloats(first, second, 0.0001f);
  EXPECT_FLOAT_EQ(first, 1.0001f);
  EXPECT_FLOAT_EQ(second, 0.9999f);
  float apart = 1.0f, other = 2.0f;
  SeparateFloats(apart, other, 0.5f);
  EXPECT_EQ(apart, 1.0f);
  EXPECT_EQ(other, 2.0f);
}

TEST(SolveCubicNewtonRaphsonTest, ConvergesAndStops) {
  EXPECT_NEAR(SolveCubicNewtonRaphson(1, 0, 0, -8, 3, 1e-12), 2.0, 1e-12);
  EXPECT_NEAR(SolveCubicNewtonRaphson(0, 1, 0, -2, 1, 1e-12), std::sqrt(2.0), 1e-12);
  // A start on a flat point stops there instead of dividing by zero.
  EXPECT_EQ(SolveCubicNewtonRaphson(1, 0, -3, 5, 1, 1e-9), 1.0);
  // No real convergence: still ends after its step limit with a number.
  EXPECT_TRUE(std::isfinite(SolveCubicNewtonRaphson(0, 1, 0, 1, 0.5, 1e-12)));
}

TEST(CorrectAngleForAspectTest, KnownAngles) {
  struct Case {
    float degrees, aspect, expected;
  } cases[] = {
      {45, 1, 45},
      {45, 2, static_cast<float>(std::atan(0.5) * 180 / M_PI)},
      {135, 2, static_cast<float>(180 - std::atan(0.5) * 180 / M_PI)},
      {-30, 0.5f, static_cast<float>(-std::atan(std::tan(M_PI / 6) * 2) * 180 / M_PI)},
      {0, 3, 0},
  };
  for (const Case& c : cases) {
    float angle = c.degrees;
    CorrectAngleForAspect(angle, c.aspect);
    EXPECT_NEAR(angle, c.expected, 1e-4) << c.degrees << " at " << c.aspect;
  }
}

}  // namespace
