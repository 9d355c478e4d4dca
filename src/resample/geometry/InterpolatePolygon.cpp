/*
 * Blends two point arrays index by index; out may be a or b itself, and t outside 0 to 1
 * extrapolates.
 */
#include "resample/geometry/InterpolatePolygon.h"

void InterpolatePolygon(const Vector2* a, const Vector2* b, Vector2* out, float t, int count) {
  const double u = t;
  for (int i = 0; i < count; ++i) {
    out[i].x = static_cast<float>(a[i].x * (1.0 - u) + b[i].x * u);
    out[i].y = static_cast<float>(a[i].y * (1.0 - u) + b[i].y * u);
  }
}
