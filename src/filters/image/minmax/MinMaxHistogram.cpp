/*
 * Finds the nearest occupied bin in two steps, first the coarse bin through the 64-bit words, then
 * the fine bin within it.
 */
#include "filters/image/minmax/MinMaxHistogram.h"

namespace MinMaxFilterNS {

MinMaxHistogram::MinMaxHistogram()
    : mCounts(std::make_unique<uint16_t[]>(kCount)), mFineBits(std::make_unique<uint16_t[]>(std::size_t(kCoarseBins))) {}

int32_t MinMaxHistogram::ScanDown(int32_t from) const {
  int32_t k = from >> kCoarseShift;
  int32_t word = k >> 6;
  // The coarse bins at or below k in its word.
  uint64_t bits = mCoarseBits[word] & (~uint64_t(0) >> (63 - (k & 63)));
  while (bits == 0 && word > 0) bits = mCoarseBits[--word];
  // Nothing found gives the lowest bin; the test also keeps zero from __builtin_clzll, whose
  // result is then undefined.
  if (bits == 0) return 0;
  k = word * 64 + 63 - __builtin_clzll(bits);
  // Bin 37 is bit 5 of coarse bin 2: 32 + 31 - 26 = 37. The whole coarse bin counts, so
  // ScanDown(33) can return 37.
  return (k << kCoarseShift) + 31 - __builtin_clz(uint32_t(mFineBits[k]));
}

int32_t MinMaxHistogram::ScanUp(int32_t from) const {
  int32_t k = from >> kCoarseShift;
  int32_t word = k >> 6;
  uint64_t bits = mCoarseBits[word] & (~uint64_t(0) << (k & 63));
  while (bits == 0 && word < kCoarseWords - 1) bits = mCoarseBits[++word];
  if (bits == 0) return kTopBin;
  k = word * 64 + __builtin_ctzll(bits);
  return (k << kCoarseShift) + __builtin_ctz(uint32_t(mFineBits[k]));
}

MinMaxChnLine::MinMaxChnLine(std::size_t count) : mCount(count) {
  for (auto& channel : mChannels) channel = std::make_unique<MinMaxChannelValue[]>(count);
}

}  // namespace MinMaxFilterNS
