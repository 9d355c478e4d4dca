// How this build's channel values fall into the running histograms' bins and come back out,
// and how the two window sizes of a fractional radius are blended.
#pragma once

#include <cstdint>

#include "image/BuildPixel.h"

namespace MinMaxFilterNS {

using MinMaxChannelValue = BuildTraits::Channel;

// 16 fine bins per coarse bin; 257 coarse bins hold values up to a little above full scale.
inline constexpr int32_t kCoarseShift = 4;
inline constexpr int32_t kFinePerCoarse = 1 << kCoarseShift;
inline constexpr int32_t kCoarseBins = 257;
inline constexpr int32_t kFineBins = kFinePerCoarse * kCoarseBins;
inline constexpr int32_t kTopBin = kFineBins - 1;

#if defined(KRV_BUILD_FLOAT)
// Full scale 1.0 is bin 4096. Values the normaliser does not reach (alpha, non-finite samples)
// are held to the histogram: below 0 and NaN in bin 0, above it in the top bin.
inline int32_t BinOf(float v) {
  const float x = v * 4096.0f + 0.5f;
  if (!(x > 0.0f)) return 0;
  if (x >= float(kTopBin)) return kTopBin;
  return int32_t(x);
}
inline float ValueOfBin(int32_t q) { return float(q) * (1.0f / 4096.0f); }
#elif defined(KRV_BUILD_8BIT)
inline int32_t BinOf(uint8_t v) { return v; }
inline uint8_t ValueOfBin(int32_t q) { return uint8_t(q); }
#else
// Eight levels a bin; 16-bit words above full scale are held to the top bin.
inline int32_t BinOf(uint16_t v) {
  const int32_t q = v >> 3;
  return q < kTopBin ? q : kTopBin;
}
inline uint16_t ValueOfBin(int32_t q) { return uint16_t(q * 8); }
#endif

// The integer builds' blend weight of the wide window, in 1024ths.
inline int32_t BlendWeight(float fraction) {
  if (!(fraction > 0.0f)) return 0;
  if (fraction >= 1.0f) return 1024;
  return int32_t(fraction * 1024.0f);
}

// narrow + (wide - narrow) x fraction; the integer builds round up in 1024ths.
inline MinMaxChannelValue BlendWidths(MinMaxChannelValue narrow, MinMaxChannelValue wide, float fraction,
                                      int32_t weight) {
#if defined(KRV_BUILD_FLOAT)
  (void)weight;
  return narrow + (wide - narrow) * fraction;
#else
  (void)fraction;
  return MinMaxChannelValue((int32_t(narrow) * (1024 - weight) + int32_t(wide) * weight + 1023) >> 10);
#endif
}

}  // namespace MinMaxFilterNS
