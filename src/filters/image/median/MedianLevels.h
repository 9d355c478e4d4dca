// The median's 256 levels in this build: a channel value quantised to its level, a pixel's
// weight in the colour medians (its alpha level, biased by the chooser's map), and a median
// level written back as a channel value.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "image/BuildPixel.h"
#include "pixelops/processmap/ProcessMap.h"

namespace MedianFilterNS {

// The smallest weight a pixel carries in the colour medians under the chooser's bias.
inline constexpr uint32_t kMinimumWeight = 5;

#if defined(KRV_BUILD_FLOAT)
// Below 0 (and NaN) level 0, from 1 on level 255.
inline uint32_t LevelOf(float v) {
  const float scaled = v * 255.0f;
  if (scaled >= 255.0f) return 255;
  return scaled > 0.0f ? uint32_t(scaled) : 0;
}
inline float ValueOf(uint32_t level) { return float(level) * 0.003921569f; }
#elif defined(KRV_BUILD_8BIT)
inline uint32_t LevelOf(uint8_t v) { return v; }
inline uint8_t ValueOf(uint32_t level) { return uint8_t(level); }
#else
// Values beyond full scale are held to level 255.
inline uint32_t LevelOf(uint16_t v) { return std::min<uint32_t>((uint32_t(v) * 32767u) >> 22, 255u); }
inline uint16_t ValueOf(uint32_t level) { return uint16_t((level * 65795u) >> 9); }
#endif

// The colour weight of a pixel of alpha level `alpha` where the chooser's map holds `cell`:
// full weight keeps the alpha, none gives the minimum weight, anything between the rounded
// product, at least the minimum (held to 255 where a cell lies above full).
inline uint32_t BiasedWeight(uint32_t alpha, MapCell cell) {
#if defined(KRV_BUILD_FLOAT)
  if (cell == 1.0f) return alpha;
  if (!(cell > 0.0f)) return kMinimumWeight;  // 0, below 0 and NaN
  const double rounded = std::floor(double(cell * float(alpha)) + 0.5);
  return std::max(uint32_t(std::min(rounded, 255.0)), kMinimumWeight);
#else
  const int64_t product = (int64_t(alpha) * int64_t(std::max<MapCell>(cell, 0))) >> 10;
  return std::max(uint32_t(std::min<int64_t>(product, 255)), kMinimumWeight);
#endif
}

}  // namespace MedianFilterNS
