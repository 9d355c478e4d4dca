/*
 * Vector arithmetic for lengths, angles and Euler angles in degrees. The Euler methods work
 * component by component through two helpers that account for the 360 degree wrap.
 */
#include "gl/state/Vectors.h"

#include <cmath>

namespace OGL_KRV6_AE {

p2f p2f::normalize() const {
  // The vector must not be zero: dividing by a length of 0 gives NaN components.
  const float length = std::sqrt(x * x + y * y);
  return p2f(x / length, y / length);
}

float p2f::rad(const p2f& o) const {
  const float a = std::sqrt(x * x + y * y);
  const float b = std::sqrt(o.x * o.x + o.y * o.y);
  const float d = (x / a) * (o.x / b) + (y / a) * (o.y / b);
  // NaN fails both comparisons, so a zero vector on either side also returns 0.
  if (d >= -1.0f && d <= 1.0f) return static_cast<float>(std::acos(static_cast<double>(d)));
  return 0.0f;
}

p3f::p3f(const p4f& v) : x(v.x), y(v.y), z(v.z), tag(-1) {}

p3f& p3f::operator=(const p4f& v) {
  x = v.x;
  y = v.y;
  z = v.z;
  tag = -1;
  return *this;
}

p3f p3f::normalize() const {
  const float length = std::sqrt(x * x + y * y + z * z);
  return p3f(x / length, y / length, z / length);
}

namespace {
float WrappedDifference(float a, float b) {
  float e = std::fabs(a - b);
  // 350 and 10 differ by 340, which becomes 20. The result lies in 0 to 180 only for angles at
  // most 360 apart.
  if (e > 180.0f) e = 360.0f - e;
  return e;
}

float TowardOctave(float a, float reference) {
  // 350 with reference 10 becomes -10. A gap of exactly 180 stays, and only one step is taken, so
  // 800 against 0 gives 440.
  if (a - reference > 180.0f) return a - 360.0f;
  if (reference - a > 180.0f) return a + 360.0f;
  return a;
}
}  // namespace

float p3f::euler_distance_sq(const p3f& o) const {
  const float ex = WrappedDifference(x, o.x);
  const float ey = WrappedDifference(y, o.y);
  const float ez = WrappedDifference(z, o.z);
  return ex * ex + ey * ey + ez * ez;
}

p3f p3f::closest_deg_octave(const p3f& o) const {
  p3f result = *this;
  result.x = TowardOctave(x, o.x);
  result.y = TowardOctave(y, o.y);
  result.z = TowardOctave(z, o.z);
  return result;
}

}  // namespace OGL_KRV6_AE
