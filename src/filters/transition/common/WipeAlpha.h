// The alpha a pixel-chooser wipe leaves: the source alpha times the share of it that stays.
// The integer builds round to the nearest level and saturate at white.
#pragma once

#include <algorithm>

#include "image/BuildPixel.h"

namespace wipealpha {

// `share` is never a NaN here: the renderers settle such pixels before they scale.
template <class Channel>
inline Channel ScaleAlpha(Channel alpha, float share) {
  if constexpr (BuildTraits::kIsInteger) {
    const float scaled = float(alpha) * share + 0.5f;
    return Channel(std::clamp(scaled, 0.0f, float(BuildTraits::kWhite)));
  } else {
    return alpha * share;
  }
}

}  // namespace wipealpha
