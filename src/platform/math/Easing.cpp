/*
 * Shapes progress with two curves: a cubic reduced to its coefficients at construction, and a
 * Bezier span between two holds that is solved anew for each percentage.
 */
#include "platform/math/Easing.h"

#include <algorithm>
#include <cmath>

#include "platform/math/BezierSpline.h"

namespace {

// Turns an ease amount into an end slope: 1 gives 0, 0 gives 1, and -1 gives 1 / 0.51, about 1.96.
float EaseSlope(float amount) { return amount >= 0.0f ? 1.0f - amount : 1.0f / (0.5f * amount + 1.01f); }

}  // namespace

EaseInOutCubic::EaseInOutCubic(float easeIn, float easeOut) {
  const float s0 = EaseSlope(easeIn);
  const float s1 = EaseSlope(easeOut);
  k0 = 0.0f;
  k1 = s0;
  // k2 and k3 follow from y(1) = 1 and y'(1) = s1. With both amounts 1 the slopes are 0 and the
  // curve is 3t² - 2t³.
  k2 = 3.0f - 2.0f * s0 - s1;
  k3 = s0 + s1 - 2.0f;
}

EaseInOutBezierWithHolds::EaseInOutBezierWithHolds(float easeIn, float easeOut, float start,
                                                   float end)
    : P0{0.0f, 0.0f},
      P1(easeIn >= 0.0f ? Vector2{0.0f, easeIn} : Vector2{-easeIn, 0.0f}),
      P2(easeOut >= 0.0f ? Vector2{1.0f, 1.0f - easeOut} : Vector2{1.0f + easeOut, 1.0f}),
      P3{1.0f, 1.0f},
      holdStart(start),
      holdEnd(std::max(start, 1.0f - end)) {}

float EaseInOutBezierWithHolds::RemapWithHolds(float percentage) const {
  const auto x = static_cast<float>(static_cast<double>(percentage) * 0.01);
  if (std::isnan(x)) return 0.0f;
  if (x <= holdStart) return 0.0f;
  if (x >= holdEnd) return 100.0f;
  // Only x strictly between the holds gets here, so the divisor is positive even when the
  // constructor raised holdEnd to holdStart.
  const float u = (x - holdStart) / (holdEnd - holdStart);
  const BezierSpline span(P0, P1, P2, P3);
  double result = 0.0;
  // The progress u is looked up as the curve's y, and the answer is the x found there.
  if (!span.InterceptVerticalD(u, result, 0.0, 1.0, true)) return 0.0f;
  const float clamped = std::isnan(result) ? 1.0f : std::clamp(static_cast<float>(result), 0.0f, 1.0f);
  return clamped * 100.0f;
}
