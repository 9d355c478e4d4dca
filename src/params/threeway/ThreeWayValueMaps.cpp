/*
 * Does the arithmetic between widget positions and record fields. Luma sliders work in a
 * coordinate of -1..1: a signed square makes the track finest around its middle, then two straight
 * segments scale the halves to 0..100 and 100..500, and the inverse undoes these steps in reverse.
 * The fine offset is added in that coordinate rather than in luma, so its effect grows away from
 * neutral.
 */
#include "params/threeway/ThreeWayValueMaps.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace threeway {

namespace {

constexpr double kLumaScale = 500.0;
constexpr double kLowestLuma = 0.1;

double SignOf(double value) { return value < 0.0 ? -1.0 : 1.0; }

}  // namespace

float ToField(double value) {
  // NaN needs its own test, since its comparisons are all false and clamp would pass it through.
  if (std::isnan(value)) return 0.0f;
  constexpr double kLargest = std::numeric_limits<float>::max();
  return static_cast<float>(std::clamp(value, -kLargest, kLargest));
}

double RadiusFromAmount(double amount) {
  // The negated test also catches NaN, which `amount <= 0.0` would let through to pow.
  if (!(amount > 0.0)) return 0.0;
  return std::pow(0.01 * amount, kRadiusExponent);
}

double AmountFromRadius(double radius) {
  if (!(radius > 0.0)) return 0.0;
  return 100.0 * std::pow(radius, kAmountExponent);
}

double LumaFromSliderCoordinate(double v) {
  // For v = 0.5, q is 0.625 and the luma 200; for v = -0.5, q is 0.375 and the luma 75. Both
  // segments give 100 at q = 0.5, so the curve has no jump.
  const double q = SignOf(v) * v * v * 0.5 + 0.5;
  if (q <= 0.5) return kLumaScale * 0.4 * q;
  return kLumaScale * ((q - 0.5) * 1.6 + 0.2);
}

double SliderCoordinateFromLuma(double luma) {
  const double m = luma / kLumaScale;
  // Luma 200 gives m = 0.4, p = 0.625 and c = 0.25, whose root is the coordinate 0.5 again.
  const double p = m > 0.2 ? (m - 0.2) * 0.625 + 0.5 : 2.5 * m;
  const double c = 2.0 * (p - 0.5);
  return SignOf(c) * std::sqrt(std::fabs(c));
}

double AbsoluteLuma(double stored, bool mid) { return mid ? stored : stored + 100.0; }

double StoredLuma(double absolute, bool mid) {
  if (mid) return absolute < kLowestLuma ? kLowestLuma : absolute;
  return absolute < kLowestLuma ? -99.9 : absolute - 100.0;
}

double LumaWithFine(double absolute, double fine) {
  // A full fine offset at luma 100 moves the coordinate from 0 to 0.06, which is a luma of 101.44.
  return LumaFromSliderCoordinate(SliderCoordinateFromLuma(absolute) + kFineTravel * fine);
}

double LumaSliderPosition(double absolute, double fine) {
  const double shifted = LumaWithFine(absolute, fine);
  if (shifted >= kLowestLuma) return SliderCoordinateFromLuma(shifted) * 0.5 + 0.5;
  // Lumas under the floor share one fixed position, about 0.00025, just off the track's end.
  const double c = -0.999;
  return SignOf(c) * std::sqrt(std::fabs(c)) * 0.5 + 0.5;
}

void InterpInRectangularCoordinates(float* hue, float* radius, float leftHue, float leftRadius, float rightHue,
                                    float rightRadius, float t) {
  constexpr double kRadiansPerDegree = 2.0 * std::numbers::pi / 360.0;
  const double x0 = leftRadius * std::cos(leftHue * kRadiansPerDegree);
  const double y0 = leftRadius * std::sin(leftHue * kRadiansPerDegree);
  const double x1 = rightRadius * std::cos(rightHue * kRadiansPerDegree);
  const double y1 = rightRadius * std::sin(rightHue * kRadiansPerDegree);
  // Hues 0 and 90 at radius 1 meet halfway at (0.5, 0.5): hue 45, radius about 0.707.
  const double x = x0 + (x1 - x0) * t;
  const double y = y0 + (y1 - y0) * t;
  *hue = ToField(std::atan2(y, x) / kRadiansPerDegree);
  *radius = ToField(std::hypot(x, y));
}

}  // namespace threeway
