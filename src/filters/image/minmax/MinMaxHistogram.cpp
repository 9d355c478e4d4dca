#include "filters/image/minmax/MinMaxHistogram.h"

#include <algorithm>

namespace MinMaxFilterNS {

void MinMaxHistogram::Clear() { std::fill(mCounts.get(), mCounts.get() + mCount, 0u); }

MinMaxChnLine::MinMaxChnLine(std::size_t count) : mCount(count) {
  for (auto& channel : mChannels) channel = std::make_unique<MinMaxChannelValue[]>(count);
}

}  // namespace MinMaxFilterNS
