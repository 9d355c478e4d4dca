// How far a pixel's sample reaches on the cylinder: the distances to the samples of the
// neighbouring rays, limited, then scaled to the sampling box's half-sizes.
#pragma once

#include <algorithm>
#include <cmath>

namespace cylinder {

// A footprint becomes a box of this many half-pixels.
inline constexpr float kBoxPerFootprint = 0.518798828125f;
inline constexpr float kLargestFootprint = 32.0f;
inline constexpr float kSmallestFootprint = 0.5f;
// Where a neighbour ray passes the cylinder by.
inline constexpr float kDefaultFootprint = 2.0f;

// The footprint across the surface, within its limits. One that is not finite (neighbour hits
// at huge distances near the silhouette) counts as the largest.
inline float AcrossFootprint(float f) {
  if (!std::isfinite(f)) return kLargestFootprint;
  return std::max(std::min(f, kLargestFootprint), kSmallestFootprint);
}

// The box half-height of the footprint along the axis; one that is not finite is the largest.
inline float AlongHalfSize(float f) {
  if (!std::isfinite(f) || f > kLargestFootprint) return kLargestFootprint * kBoxPerFootprint;
  if (f < kSmallestFootprint) return kSmallestFootprint * kBoxPerFootprint;
  return f * kBoxPerFootprint;
}

}  // namespace cylinder
