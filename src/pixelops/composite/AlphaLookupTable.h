#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "image/BuildPixel.h"

// Index of a fraction 0..1 into a table of (steps + 1) entries: out-of-range values and
// NaN land on the table's ends (NaN on 0) instead of reading outside it.
inline int ClampedTableIndex(float fraction, int steps) {
  if (!(fraction > 0.0f)) return 0;
  if (fraction >= 1.0f) return steps;
  return int(fraction * float(steps));
}

// Alpha scaled by an opacity (0..256, 256 full), looked up instead of multiplied per pixel.
// Float: 8193 entries over alpha 0..1, entry i = i / 8192 * opacity / 256.
// 8-bit: 256 entries, entry i = round(i * opacity / 256); at opacity exactly 256 the
// entries from 128 on are i + 1, so that alpha 255 reaches 256 (full, a plain copy).
// 16-bit: 8193 entries indexed by alpha / 4, entry i = round(4 i * opacity / 256).
// Integer entries are not limited: a weight at or above full copies the top.
class AlphaLookupTable {
 public:
  static constexpr int kFloatSteps = 8192;
  using Channel = PixelTraits<Pix>::Channel;

  AlphaLookupTable() = default;
  virtual ~AlphaLookupTable() = default;

  void Fill(float opacity);
  bool IsFilled() const { return !mEntries.empty(); }

#if defined(KRV_BUILD_FLOAT)
  float Alpha(float alpha) const { return mEntries[size_t(ClampedTableIndex(alpha, kFloatSteps))]; }
#elif defined(KRV_BUILD_8BIT)
  int32_t Alpha(Channel alpha) const { return mEntries[size_t(alpha)]; }
#else
  // Channels above full (not a valid 16-bit pixel) read the last entry.
  int32_t Alpha(Channel alpha) const { return mEntries[size_t(std::min(alpha >> 2, 8192))]; }
#endif

 private:
#if defined(KRV_BUILD_FLOAT)
  std::vector<float> mEntries;
#else
  std::vector<int32_t> mEntries;
#endif
};
