// The weight of a point across a spot's border band, shared by the spot filters: 1 deep on the
// inner side of the band, falling linearly to 0 across it, 0 beyond. The band lies inside the
// outline, centred on it or outside it, as "Border Position" says.
#pragma once

#include <cmath>
#include <cstdint>

namespace SpotWeightDetail {
inline float Weight(float d, float b, int32_t borderPosition, float divisor) {
  if (!std::isfinite(d)) return 0.0f;
  float lo = -0.5f * b, hi = 0.5f * b;  // Centered, and any value not listed
  if (borderPosition == 0) lo = -b, hi = 0.0f;
  if (borderPosition == 2) lo = 0.0f, hi = b;
  const float w = d < lo ? 1.0f : (d > hi ? 0.0f : std::fabs(d - hi) / divisor);
  // A distance or border that is not finite (a damaged position or width) weighs nothing.
  return std::isfinite(w) ? w : 0.0f;
}
}  // namespace SpotWeightDetail

// d: the signed distance to the outline (negative inside); b: the border width.
inline float SpotWeight(float d, float b, int32_t borderPosition) {
  return SpotWeightDetail::Weight(d, b, borderPosition, b + 1e-9f);
}

// The form that divides by 1 for borders narrower than a pixel.
inline float SpotWeightAtLeastPixel(float d, float b, int32_t borderPosition) {
  return SpotWeightDetail::Weight(d, b, borderPosition, b < 1.0f ? 1.0f : b + 1e-9f);
}
