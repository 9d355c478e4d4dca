/*
 * Orders rectangle edges and converts coordinates to fixed point with 8 fraction bits: 1.5 becomes
 * 384.
 */
#include "image/ImageGeometry.h"

#include <utility>

void RectNormalize(Rect* rect) {
  if (!rect) return;
  if (rect->bottom < rect->top) std::swap(rect->top, rect->bottom);
  if (rect->right < rect->left) std::swap(rect->left, rect->right);
}

namespace {
int32_t ToFixed24(float value) {
  float scaled = value * 256.0f;
  // Only NaN differs from itself. It and out-of-range values are caught first because casting them
  // to an integer is undefined.
  if (!(scaled == scaled)) return 0;
  if (scaled >= 2147483520.0f) return INT32_MAX;  // largest float below 2^31
  if (scaled <= -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(scaled);
}
}  // namespace

Fixed24Point MakeFixed24Point(float x, float y) { return Fixed24Point{ToFixed24(y), ToFixed24(x)}; }
