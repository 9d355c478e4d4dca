// "KRV Noise": random noise on the layer's RGBA channels, on the components of its YIQ form
// or on its hue, lightness and saturation, chosen with "Channels", at one strength, changing
// from frame to frame.
#pragma once

#include <cstdint>
#include <span>

#include "filters/image/noise/NoiseFilterBase.h"

namespace NoiseFilterNS {

inline constexpr int32_t kFilterID = 254;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class NoiseFilter : public NoiseFilterBase {
 public:
  NoiseFilter();
};

}  // namespace NoiseFilterNS
