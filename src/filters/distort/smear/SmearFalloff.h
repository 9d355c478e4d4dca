// How strongly a pixel of the smear stroke is dragged: a smooth step across the stroke and
// another along it, each 1 on the line through the head and 0 at the stroke's edge.
#pragma once

#include <cmath>

namespace smear {

// 1 - a²(3 - 2a): 1 at a = 0 falling smoothly to 0 at a = 1.
inline float SmoothFalloff(float a) { return 1.0f - a * a * (3.0f - 2.0f * a); }

// The weight across the stroke at signed distance q from its centre line; 0 (or below, where
// rounding takes it there) leaves the pixel alone.
inline float AcrossWeight(float q, float inverseRadius) {
  const float a = std::fabs(q) * inverseRadius;
  if (a == 0.0f) return 1.0f;
  if (a >= 1.0f) return 0.0f;
  return SmoothFalloff(a);
}

// The weight along the stroke at l from the head: positive l lies ahead, where the stroke ends
// within one radius; negative l along the trail, which reaches one radius beyond its start.
inline float AlongWeight(float l, float inverseRadius, float inverseTrailReach) {
  const float b = l >= 0.0f ? l * inverseRadius : -l * inverseTrailReach;
  if (b <= 0.0f) return 1.0f;
  if (b >= 1.0f) return 0.0f;
  return SmoothFalloff(b);
}

}  // namespace smear
