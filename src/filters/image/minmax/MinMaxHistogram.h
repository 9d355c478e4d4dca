// Scratch of one job group of a MinMax pass: the counters of a running histogram, and the
// per-channel results of one line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "filters/image/minmax/MinMaxBins.h"

namespace MinMaxFilterNS {

class MinMaxHistogram {
 public:
  // count counters, all 0.
  explicit MinMaxHistogram(std::size_t count) : mCount(count), mCounts(std::make_unique<uint32_t[]>(count)) {}

  std::size_t mCount;
  std::unique_ptr<uint32_t[]> mCounts;
};

// One line's results per channel, in the order red, green, blue, alpha.
class MinMaxChnLine {
 public:
  explicit MinMaxChnLine(std::size_t count);

  std::size_t mCount;
  std::unique_ptr<MinMaxChannelValue[]> mChannels[4];
};

}  // namespace MinMaxFilterNS
