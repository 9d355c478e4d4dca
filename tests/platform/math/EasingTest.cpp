#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/math/Easing.h"

namespace {

float Cubic(const EaseInOutCubic& e, float t) { return e.k0 + e.k1 * t + e.k2 * t * t + e.k3 * t * t * t; }

TEST(EaseInOutCubicTest, SlopesAndEnds) {
  const EaseInOutCubic identity(0, 0);
  EXPECT_EQ(identity.k0, 0.0f);
  EXPECT_EQ(identity.k1, 1.0f);
  EXPECT_EQ(identity.k2, 0.0f);
  EXPECT_EQ(identity.k3, 0.0f);

  struct Case {
    float easeIn, easeOut, startSlope, endSlope;
  } cases[] = {
      {1, 1, 0, 0},
      {0.5f, 0, 0.5f, 1},
      {-1, 0, 1 / 0.51f, 1},
      {0, -2, 1, 100},
  };
  for (const Case& c : cases) {
    const EaseInOutCubic e(c.easeIn, c.easeOut);
    EXPECT_NEAR(Cubic(e, 0), 0, 1e-6);
    EXPECT_NEAR(Cubic(e, 1), 1, 1e-4);
    EXPECT_NEAR(e.k1, c.startSlope, 1e-4);
    EXPECT_NEAR(e.k1 + 2 * e.k2 + 3 * e.k3, c.endSlope, 1e-3);
  }
}

TEST(EaseInOutBezierWithHoldsTest, HoldsAndEndPoints) {
  const EaseInOutBezierWithHolds ease(0.3f, 0.3f, 0.2f, 0.2f);
  EXPECT_FLOAT_EQ(ease.holdStart, 0.2f);
  EXPECT_FLOAT_EQ(ease.holdEnd, 0.8f);
  struct Case {
    float percentage, expected;
  } cases[] = {{10, 0}, {20, 0}, {0, 0}, {-50, 0}, {90, 100}, {80, 100}, {150, 100}, {50, 50}};
  for (const Case& c : cases) EXPECT_NEAR(ease.RemapWithHolds(c.percentage), c.expected, 1e-3) << c.percentage;
  EXPECT_EQ(ease.RemapWithHolds(std::numeric_limits<float>::quiet_NaN()), 0.0f);
  // An end hold before the start hold collapses onto it.
  const EaseInOutBezierWithHolds crossed(0, 0, 0.6f, 0.7f);
  EXPECT_FLOAT_EQ(crossed.holdEnd, 0.6f);
  EXPECT_EQ(crossed.RemapWithHolds(59), 0.0f);
  EXPECT_EQ(crossed.RemapWithHolds(61), 100.0f);
}

TEST(EaseInOutBezierWithHoldsTest, ControlPoints) {
  const EaseInOutBezierWithHolds positive(0.4f, 0.25f, 0, 0);
  EXPECT_EQ(positive.P1.x, 0.0f);
  EXPECT_EQ(positive.P1.y, 0.4f);
  EXPECT_EQ(positive.P2.x, 1.0f);
  EXPECT_EQ(positive.P2.y, 0.75f);
  const EaseInOutBezierWithHolds negative(-0.4f, -0.25f, 0, 0);
  EXPECT_EQ(negative.P1.x, 0.4f);
  EXPECT_EQ(negative.P1.y, 0.0f);
  EXPECT_EQ(negative.P2.x, 0.75f);
  EXPECT_EQ(negative.P2.y, 1.0f);
}

// Without eases the span is y = x, so the remap is the linear stretch between the holds;
// with eases it stays monotonic, symmetric and within 0..100. Checked against a direct
// parametric sampling of the same Bezier.
TEST(EaseInOutBezierWithHoldsTest, RemapAgainstDirectSampling) {
  const EaseInOutBezierWithHolds linear(0, 0, 0.1f, 0.3f);
  for (float p = 11; p < 70; p += 3.7f) {
    EXPECT_NEAR(linear.RemapWithHolds(p), (p / 100 - 0.1f) / 0.6f * 100, 2e-3) << p;
  }
  const EaseInOutBezierWithHolds eased(0.7f, 0.7f, 0, 0);
  float previous = 0;
  for (int k = 1; k < 100; ++k) {
    const float value = eased.RemapWithHolds(static_cast<float>(k));
    EXPECT_GE(value, previous - 1e-3f) << k;
    EXPECT_NEAR(value + eased.RemapWithHolds(100.0f - k), 100.0f, 0.01f) << k;
    // Reference: the parameter t with y(t) = k / 100 by dense search, then x(t).
    auto bez = [](float a, float b, float c, float d, double t) {
      const double s = 1 - t;
      return s * s * s * a + 3 * t * s * s * b + 3 * t * t * s * c + t * t * t * d;
    };
    double best = 0;
    for (int i = 0; i <= 100000; ++i) {
      const double t = i / 100000.0;
      if (bez(eased.P0.y, eased.P1.y, eased.P2.y, eased.P3.y, t) >= k / 100.0) {
        best = bez(eased.P0.x, eased.P1.x, eased.P2.x, eased.P3.x, t);
        break;
      }
    }
    EXPECT_NEAR(value, best * 100, 0.02) << k;
    previous = value;
  }
}

}  // namespace
