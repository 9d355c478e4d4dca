#include "filters/image/minmax/MinMaxHistogram.h"

namespace MinMaxFilterNS {

MinMaxChnLine::MinMaxChnLine(std::size_t count) : mCount(count) {
  for (auto& channel : mChannels) channel = std::make_unique<MinMaxChannelValue[]>(count);
}

}  // namespace MinMaxFilterNS
