// Scratch of one job group of a MinMax pass: the running histogram of one channel's bins over
// a window, and the per-channel results of one line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "filters/image/minmax/MinMaxBins.h"

namespace MinMaxFilterNS {

// A count per fine bin; the coarse level above it (16 fine bins each) is kept as bits: which
// fine bins of each coarse bin are occupied, and which coarse bins are, so that the next
// occupied bin is found with a few bit scans instead of a walk over empty bins.
class MinMaxHistogram {
 public:
  // Empty.
  MinMaxHistogram();

  void Add(int32_t q) {
    ++mCounts[q];
    const int32_t k = q >> kCoarseShift;
    mFineBits[k] = uint16_t(mFineBits[k] | (1u << (q & (kFinePerCoarse - 1))));
    mCoarseBits[k >> 6] |= uint64_t(1) << (k & 63);
  }
  void Remove(int32_t q) {
    const uint32_t left = --mCounts[q];
    const int32_t k = q >> kCoarseShift;
    const uint16_t fine = uint16_t(mFineBits[k] & ~(uint32_t(left == 0) << (q & (kFinePerCoarse - 1))));
    mFineBits[k] = fine;
    mCoarseBits[k >> 6] &= ~(uint64_t(fine == 0) << (k & 63));
  }
  // The highest occupied bin in the coarse bin of `from` or below, scanning down; the lowest
  // in it or above, scanning up. The histogram must hold a bin there.
  int32_t ScanDown(int32_t from) const;
  int32_t ScanUp(int32_t from) const;

  static constexpr std::size_t kCount = std::size_t(kFineBins);

 private:
  static constexpr int32_t kCoarseWords = (kCoarseBins + 63) / 64;
  // A window holds at most an image extent plus two pixels (at most 32769): 16 bits suffice,
  // and keep four channels' counts in the first-level cache together.
  std::unique_ptr<uint16_t[]> mCounts;
  std::unique_ptr<uint16_t[]> mFineBits;
  uint64_t mCoarseBits[kCoarseWords] = {};
};

// One line's results per channel, in the order red, green, blue, alpha.
class MinMaxChnLine {
 public:
  explicit MinMaxChnLine(std::size_t count);

  std::size_t mCount;
  std::unique_ptr<MinMaxChannelValue[]> mChannels[4];
};

}  // namespace MinMaxFilterNS
