#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "image/BuildPixel.h"

// The sums of one area-sampled pixel. The float build sums coverage in square pixels and
// channels as fractions. The integer builds sum exactly: coverage in 1/65536 square pixel
// (column coverage times row coverage, each 0..256), alpha and channels in levels, unsigned
// 64-bit, which holds a 257 x 257 pixel footprint of any 16-bit values.
#if defined(KRV_BUILD_FLOAT)
using ResampleSum = float;
#else
using ResampleSum = uint64_t;
#endif

struct WeightedPixel {
  ResampleSum red = 0;
  ResampleSum green = 0;
  ResampleSum blue = 0;
  ResampleSum alpha = 0;   // coverage x alpha over the source pixels inside
  ResampleSum area = 0;    // coverage of the whole footprint, outside parts included
  ResampleSum weight = 0;  // coverage x alpha: the divisor of the colour sums

  // Adds other scaled by a row coverage (a fraction in the float build, 0..256 otherwise).
  void AddScaled(const WeightedPixel& other, ResampleSum rowCoverage) {
#if defined(KRV_BUILD_FLOAT)
    red += other.red * rowCoverage;
    green += other.green * rowCoverage;
    blue += other.blue * rowCoverage;
    alpha += other.alpha * rowCoverage;
    area += other.area * rowCoverage;
    weight += other.weight * rowCoverage;
#else
    red += other.red * rowCoverage;
    green += other.green * rowCoverage;
    blue += other.blue * rowCoverage;
    alpha += other.alpha * rowCoverage;
    area += other.area * rowCoverage;
    weight += other.weight * rowCoverage;
#endif
  }
};

// The mean of alpha over the exact box sampled by the alpha estimates, in 1/65536 square pixel.
struct WeightedAlpha {
  float total = 0.0f;
};

// The pixel of filled sums: transparent without weight or area; otherwise the colour sums
// over the weight (straight colour) and the alpha sum over the area, at most full.
inline Pix FinishWeightedPixel(const WeightedPixel& s) {
  if (!(s.weight > 0) || !(s.area > 0)) return Pix::Transparent;
  Pix out;
#if defined(KRV_BUILD_FLOAT)
  const float inverse = 1.0f / s.weight;
  if (inverse <= std::numeric_limits<float>::max()) {
    out.red = s.red * inverse;
    out.green = s.green * inverse;
    out.blue = s.blue * inverse;
  } else {  // a weight so small that its inverse overflows
    out.red = s.red / s.weight;
    out.green = s.green / s.weight;
    out.blue = s.blue / s.weight;
  }
  out.alpha = std::min(s.alpha / s.area, 1.0f);
#else
  using Channel = BuildTraits::Channel;
  constexpr uint64_t kChannelMax = std::numeric_limits<Channel>::max();
  auto divide = [](uint64_t sum, uint64_t by, uint64_t limit) {
    return static_cast<Channel>(std::min<uint64_t>(sum / by + (sum % by >= by - by / 2 ? 1 : 0), limit));
  };
  out.red = divide(s.red, s.weight, kChannelMax);
  out.green = divide(s.green, s.weight, kChannelMax);
  out.blue = divide(s.blue, s.weight, kChannelMax);
  out.alpha = divide(s.alpha, s.area, uint64_t(kBuildWhiteLevel));
#endif
  return out;
}
