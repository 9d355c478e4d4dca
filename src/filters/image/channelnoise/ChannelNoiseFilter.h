// "KRV Channel Noise": random noise on the layer's red, green, blue and alpha channels, with a
// strength of its own for each.
#pragma once

#include <cstdint>
#include <span>

#include "filters/image/noise/NoiseFilterBase.h"

namespace ChannelNoiseFilterNS {

inline constexpr int32_t kFilterID = 251;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class ChannelNoiseFilter : public NoiseFilterBase {
 public:
  ChannelNoiseFilter();
};

}  // namespace ChannelNoiseFilterNS
