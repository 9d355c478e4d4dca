#pragma once

#include <cmath>

// The normalisation and snapping steps shared by the angle functions and the Euler solver.
namespace OGL_KRV6_AE::anglesnap {

inline constexpr float kPi = 3.1415927f;
inline constexpr float kTwoPi = 6.2831855f;
inline constexpr float kHalfPi = 1.5707964f;
inline constexpr float kThreeHalfPi = 4.712389f;
inline constexpr float kTolerance = 1e-4f;

inline bool Near(float a, float b) { return std::fabs(a - b) < kTolerance; }

// Raises a negative value by 2 pi until it is not negative (very large magnitudes through the
// remainder, so the loop stays short); reduces a value of at least 2 pi by the remainder.
inline float NormaliseRadians(float a) {
  if (a < 0.0f) {
    if (a < -64.0f * kTwoPi) a = std::fmod(a, kTwoPi);
    while (a < 0.0f) a += kTwoPi;
  } else if (a >= kTwoPi) {
    a = std::fmod(a, kTwoPi);
  }
  return a;
}

inline float SnapRadians(float a) {
  if (Near(a, 0.0f) || Near(a, kTwoPi)) return 0.0f;
  if (Near(a, kThreeHalfPi)) return kThreeHalfPi;
  if (Near(a, kHalfPi)) return kHalfPi;
  if (Near(a, kPi)) return kPi;
  return a;
}

// pi - a, exact for the snapped values.
inline float Companion(float a) {
  if (a == 0.0f) return kPi;
  if (a == kThreeHalfPi) return -kHalfPi;
  if (a == kHalfPi) return kHalfPi;
  if (a == kPi) return 0.0f;
  return kPi - a;
}

inline float SnapDegrees(float a) {
  if (Near(a, 0.0f) || Near(a, 360.0f)) return 0.0f;
  if (Near(a, 270.0f)) return 270.0f;
  if (Near(a, 90.0f)) return 90.0f;
  if (Near(a, 180.0f)) return 180.0f;
  return a;
}

}  // namespace OGL_KRV6_AE::anglesnap
