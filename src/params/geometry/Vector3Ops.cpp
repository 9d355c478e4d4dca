/*
 * Scales a vector to length 1; a zero or NaN length returns it unchanged.
 */
#include "params/geometry/Vector3Ops.h"

#include <cmath>

Vector3 NormalisedIfLong(const Vector3& v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  if (!(length > 0.0f)) return v;
  return Vector3{v.x / length, v.y / length, v.z / length};
}
