/*
 * Checks the piecewise curve that BlurAmountCurve applies to a blur amount. Table restates the
 * curve as the reference, and results must equal it exactly after one rounding to float. Further
 * tests cover the joins between segments, the kFloatSquare form, which may differ only in the
 * squared segment up to 1.5, and NaN and infinite amounts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "filters/common/BlurAmountCurve.h"

namespace {

// The table worked out in double precision from the float amount, offsets as floats.
double Table(float b) {
  const double a = b;
  // Each break belongs to the segment below it, and the offsets make the pieces meet: at 3 the
  // lower one gives 1.5 * 1.693333333 + 1.5 = 4.04, the next one's offset.
  if (a > 20) return (a - 20) * 2.29 + double(43.68f);
  if (a > 10) return (a - 10) * 2.337 + double(20.31f);
  if (a > 5) return (a - 5) * 2.302 + double(8.8f);
  if (a > 3) return (a - 3) * 2.38 + double(4.04f);
  if (a > 1.5) return (a - 1.5) * 1.693333333 + 1.5;
  return a * a * 0.666666667;
}

TEST(BlurAmountCurve, FollowsTheTable) {
  for (float a : {0.0f, 0.3f, 1.1f, 1.5f, 2.2f, 3.0f, 4.0f, 5.0f, 7.5f, 10.0f, 12.0f, 20.0f, 25.0f, 300.0f, 1000.0f})
    EXPECT_EQ(BlurAmountCurve(a), float(Table(a))) << a;
  EXPECT_NEAR(BlurAmountCurve(1.5f), 1.5f, 1e-6f);
  EXPECT_NEAR(BlurAmountCurve(0.3f), 0.06f, 1e-7f);
}

TEST(BlurAmountCurve, IsContinuousAtEveryBreak) {
  for (float b : {1.5f, 3.0f, 5.0f, 10.0f, 20.0f}) {
    const float above = std::nextafter(b, 100.0f);
    EXPECT_NEAR(BlurAmountCurve(above), BlurAmountCurve(b), 2e-5f * BlurAmountCurve(b)) << b;
  }
}

// The single-precision form rounds the square (and the differences) to float first.
TEST(BlurAmountCurve, FloatSquareForm) {
  for (float a : {0.7f, 1.1f, 1.3f}) {
    EXPECT_EQ(BlurAmountCurve(a, BlurCurveForm::kFloatSquare), float(double(a * a) * 0.666666667)) << a;
  }
  // One differing amount in the scan is enough, since many squares round to the same result either
  // way.
  bool differs = false;
  for (float a = 0.01f; a < 1.5f; a += 0.0137f)
    differs |= BlurAmountCurve(a, BlurCurveForm::kFloatSquare) != BlurAmountCurve(a);
  EXPECT_TRUE(differs) << "rounding the square to float changes some results";
  for (float a : {2.2f, 4.0f, 7.5f, 12.0f, 25.0f})
    EXPECT_EQ(BlurAmountCurve(a, BlurCurveForm::kFloatSquare), BlurAmountCurve(a)) << a;
}

// Non-finite amounts pass through as floats for the blur passes to limit.
TEST(BlurAmountCurve, KeepsNonFiniteAmounts) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  for (BlurCurveForm form : {BlurCurveForm::kDoubleSquare, BlurCurveForm::kFloatSquare}) {
    EXPECT_TRUE(std::isnan(BlurAmountCurve(std::numeric_limits<float>::quiet_NaN(), form)));
    EXPECT_EQ(BlurAmountCurve(kInf, form), kInf);
    // Minus infinity fails every threshold and lands in the squared segment, which makes it
    // positive.
    EXPECT_EQ(BlurAmountCurve(-kInf, form), kInf);
  }
}

}  // namespace
