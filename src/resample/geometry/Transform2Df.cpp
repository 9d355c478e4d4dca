/*
 * Supplies the identity matrix and appends a rotation to a transform; the translation row is
 * turned along with the others, so an existing offset swings about the origin too.
 */
#include "resample/geometry/Transform2Df.h"

#include <cmath>

Matrix2Df::Matrix2Df() : m{{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}} {}

Transform2Df Transform2Df::rotate(float angle) const {
  const float s = std::sin(angle);
  const float c = std::cos(angle);
  Transform2Df r;
  for (int i = 0; i < 3; ++i) {
    r.m[i][0] = c * m[i][0] + s * m[i][1];
    r.m[i][1] = -s * m[i][0] + c * m[i][1];
    r.m[i][2] = i == 2 ? 1.0f : 0.0f;
  }
  return r;
}
