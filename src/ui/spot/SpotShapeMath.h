// Small vector helpers of the spot geometry, kept inline: the distance queries run per pixel.
#pragma once

#include <cmath>

#include "ui/spot/SpotShape.h"

namespace SpotShapeMath {

// Coincidence, angle and tangent tolerance: the float epsilon.
inline constexpr float kEps = 1.1920929e-7f;
// Vectors this short or shorter are left unnormalised.
inline constexpr float kNormaliseMin = 1e-7f;

inline float Length(float x, float y) { return std::sqrt(x * x + y * y); }

// The unit vector of (x, y) with flag 1, or (x, y) itself with flag 0 when too short.
inline SpotDir Direction(float x, float y) {
  const float length = Length(x, y);
  if (length > kNormaliseMin) return SpotDir{x / length, y / length, 1.0f};
  return SpotDir{x, y, 0.0f};
}

template <class A, class B>
inline float Dot(const A& a, const B& b) {
  return a.x * b.x + a.y * b.y;
}

template <class A>
inline SpotXY Perpendicular(const A& d) {
  return SpotXY{-d.y, d.x};
}

inline SpotXY Negated(const SpotXY& v) { return SpotXY{-v.x, -v.y}; }

}  // namespace SpotShapeMath
