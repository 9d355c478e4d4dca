#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/BezierSpline.h"

namespace {

const BezierSpline kStraight(Vector2{0, 0}, Vector2{1.0f / 3, 1.0f / 3}, Vector2{2.0f / 3, 2.0f / 3},
                             Vector2{1, 1});

TEST(BezierSplineTest, StraightCurveInterceptsAtItsValue) {
  for (double value : {0.0, 0.1, 0.5, 0.77, 1.0}) {
    double result = -1;
    ASSERT_TRUE(kStraight.InterceptVerticalD(value, result, 0, 1, true)) << value;
    EXPECT_NEAR(result, value, 2e-5) << value;
  }
  double half = -1;
  ASSERT_TRUE(kStraight.InterceptVerticalD(0.5, half, 0, 1, false));
  EXPECT_NEAR(half, 0.5, 1e-5);  // the bisection's tolerance on y, and y = x here
}

TEST(BezierSplineTest, ValueOutsideTheCurveLeavesResultAlone) {
  double result = 42;
  EXPECT_FALSE(kStraight.InterceptVerticalD(1.5, result, 0, 1, true));
  EXPECT_FALSE(kStraight.InterceptVerticalD(-0.5, result, 0, 1, false));
  EXPECT_EQ(result, 42);
}

// Against an independent reference: sample the curve densely, find where y crosses the
// value and read x there.
TEST(BezierSplineTest, MatchesDenseSamplingOfAnEaseCurve) {
  const BezierSpline ease(Vector2{0, 0}, Vector2{0, 0.8f}, Vector2{1, 0.3f}, Vector2{1, 1});
  auto point = [](const Vector2* p, double t, bool wantY) {
    const double s = 1 - t;
    auto c = [&](int i) { return wantY ? p[i].y : p[i].x; };
    return s * s * s * c(0) + 3 * t * s * s * c(1) + 3 * t * t * s * c(2) + t * t * t * c(3);
  };
  const Vector2 p[4] = {ease.Point(0), ease.Point(1), ease.Point(2), ease.Point(3)};
  for (double value = 0.05; value < 1.0; value += 0.1) {
    double reference = -1;
    for (int k = 0; k < 200000; ++k) {
      const double t0 = k / 200000.0, t1 = (k + 1) / 200000.0;
      if ((point(p, t0, true) - value) * (point(p, t1, true) - value) <= 0) {
        reference = point(p, t0, false);
        break;
      }
    }
    double result = -1;
    ASSERT_TRUE(ease.InterceptVerticalD(value, result, 0, 1, true)) << value;
    EXPECT_NEAR(result, reference, 1e-4) << value;
  }
}

// With the range check a root whose x falls outside [low, high] is skipped for the next.
TEST(BezierSplineTest, RangeCheckSkipsRootsWhoseXIsOutside) {
  // y rises and falls (two parameters give y = 0.5); x runs from 2 down to 0.5.
  const BezierSpline loop(Vector2{2, 0}, Vector2{2, 1}, Vector2{0.5f, 1}, Vector2{0.5f, 0});
  double unchecked = -1, checked = -1;
  ASSERT_TRUE(loop.InterceptVerticalD(0.5, unchecked, 0, 1, false));
  ASSERT_TRUE(loop.InterceptVerticalD(0.5, checked, 0, 1, true));
  EXPECT_GT(unchecked, 1.0);
  EXPECT_GE(checked, 0.0);
  EXPECT_LE(checked, 1.0);
}

}  // namespace
