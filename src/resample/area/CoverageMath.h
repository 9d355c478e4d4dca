#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "image/BuildPixel.h"
#include "resample/area/WeightedPixel.h"

// Helpers of the area accumulators: coverage in the build's sum units and the pixel rule.

// A coverage of k/256 along one axis: a fraction in the float build, k itself otherwise.
inline ResampleSum CoverageOf(int32_t k) {
#if defined(KRV_BUILD_FLOAT)
  return static_cast<float>(k) * (1.0f / 256.0f);
#else
  return k;
#endif
}

// start + length, held at the top of the 32-bit range.
inline int32_t SaturatedEnd(int32_t start, uint32_t length) {
  const int64_t end = int64_t(start) + int64_t(length);
  return end > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : int32_t(end);
}

// Adds a pixel of coverage c to the alpha, weight and colour sums (the caller adds the area).
// A pixel of alpha 0 adds nothing; the opaque form takes every alpha as full.
template <bool kOpaque>
inline void AddCoveredPixel(const Pix& p, ResampleSum c, WeightedPixel& s) {
  ResampleSum k;
  if constexpr (kOpaque) {
#if defined(KRV_BUILD_FLOAT)
    k = c;
#else
    k = c * kBuildWhiteLevel;
#endif
  } else {
    if (p.alpha == 0) return;
#if defined(KRV_BUILD_FLOAT)
    k = p.alpha == 1.0f ? c : c * p.alpha;
#else
    // An alpha above full (not a valid level) weighs as full, which keeps the sums in range.
    k = c * std::min<ResampleSum>(p.alpha, kBuildWhiteLevel);
#endif
  }
  s.alpha += k;
  s.weight += k;
  s.red += k * p.red;
  s.green += k * p.green;
  s.blue += k * p.blue;
}
