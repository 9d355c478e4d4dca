#pragma once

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
// Float: 8193 entries over alpha 0..1, entry i = i / 8192 * opacity / 256. Integer builds:
// one entry per channel value, entry v = round(v * opacity / 256) limited to full.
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
#else
  int32_t Alpha(Channel alpha) const { return mEntries[size_t(alpha)]; }
#endif

 private:
#if defined(KRV_BUILD_FLOAT)
  std::vector<float> mEntries;
#else
  std::vector<int32_t> mEntries;
#endif
};
