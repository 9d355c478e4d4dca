#pragma once

#include <algorithm>
#include <cmath>

#include "image/BuildPixel.h"

// Channel values of the build as fractions of full and back (rounded and limited to
// 0..full in the integer builds).
namespace ChannelFraction {

using Channel = PixelTraits<Pix>::Channel;
inline constexpr double kFull = double(BuildTraits::kWhiteLevel);

inline double Of(Channel v) { return double(v) / kFull; }

inline Channel ToChannel(double fraction) {
  if constexpr (BuildTraits::kIsInteger) return Channel(std::clamp(std::lround(fraction * kFull), 0L, long(kFull)));
  else return Channel(fraction);
}

}  // namespace ChannelFraction
