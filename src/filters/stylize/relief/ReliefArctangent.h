// The direction of a surface normal for rows of pixels: atan2 without branches, so a loop over
// a row vectorises. Within a few units in the last place of the library's single-precision
// atan2 for finite arguments, with its signs of zero: (-0, x < 0) gives -pi, (-0, x > 0) -0,
// (0, -0) pi.
#pragma once

#include <cmath>

namespace ThreeDReliefFilterNS {

// The constants of the arctangent below, for the forms that run it on vectors.
inline constexpr float kAtanPi = 3.14159265358979f, kAtanHalfPi = 1.57079632679490f,
                       kAtanQuarterPi = 0.78539816339745f;
inline constexpr float kAtanFoldAbove = 0.41421356f;  // tan(pi/8)
// The odd polynomial on -tan(pi/8) .. tan(pi/8): u + u z (((P0 z - P1) z + P2) z - P3), z = u^2.
inline constexpr float kAtanP[4] = {8.05374449538e-2f, 1.38776856032e-1f, 1.99777106478e-1f, 3.33329491539e-1f};

inline float RowAtan2(float y, float x) {
  constexpr float kPi = kAtanPi, kHalfPi = kAtanHalfPi, kQuarterPi = kAtanQuarterPi;
  const float ay = std::fabs(y), ax = std::fabs(x);
  const float hi = ax > ay ? ax : ay, lo = ax > ay ? ay : ax;
  // Every quotient is formed whatever is selected: a select of computed values vectorises
  // where a division under a condition does not.
  const float ratio = lo / hi;
  const float t = hi == 0.0f ? 0.0f : ratio;  // 0 .. 1; NaN stays NaN
  // atan on 0 .. 1: reduced about 1 above tan(pi/8), then the odd polynomial.
  const bool upper = t > kAtanFoldAbove;
  const float reduced = (t - 1.0f) / (t + 1.0f);
  const float u = upper ? reduced : t;
  const float z = u * u;
  const float p = (((kAtanP[0] * z - kAtanP[1]) * z + kAtanP[2]) * z - kAtanP[3]) * z * u + u;
  float a = (upper ? kQuarterPi : 0.0f) + p;
  a = ay > ax ? kHalfPi - a : a;
  a = std::signbit(x) ? kPi - a : a;
  return std::copysign(a, y);
}

}  // namespace ThreeDReliefFilterNS
