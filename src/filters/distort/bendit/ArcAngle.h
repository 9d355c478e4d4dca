// The angle of (x, y) for y >= 0, in [0, pi]: atan2(y, x) to within a float's rounding, by a
// polynomial instead of the library's arc functions, which cost Bend It's row loop more than
// its sampling does.
#pragma once

#include <cmath>

namespace BendItFilterNS {

inline float ArcAngle(float y, float x) {
  constexpr float kHalfPi = 1.57079632679489662f, kPi = 3.14159265358979324f;
  const float ax = std::fabs(x);
  const bool steep = y > ax;
  const float lo = steep ? ax : y, hi = steep ? y : ax;
  const float t = hi > 0.0f ? lo / hi : 0.0f;
  // atan(t) / t as a polynomial in t^2 on [0, 1], within 2e-9 of it.
  const float u = t * t;
  float p = -1.701169973e-03f;
  p = p * u + 1.048764885e-02f;
  p = p * u - 3.035186404e-02f;
  p = p * u + 5.708955519e-02f;
  p = p * u - 8.349724925e-02f;
  p = p * u + 1.093234149e-01f;
  p = p * u - 1.426001608e-01f;
  p = p * u + 1.999807528e-01f;
  p = p * u - 3.333327629e-01f;
  p = p * u + 9.999999972e-01f;
  float angle = p * t;
  if (steep) angle = kHalfPi - angle;
  return x < 0.0f ? kPi - angle : angle;
}

}  // namespace BendItFilterNS
