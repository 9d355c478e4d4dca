// Fading a pixel's alpha by a factor below 1, as the warps fade their edges: the float build
// multiplies, the integer builds truncate the product toward zero.
#pragma once

#include "image/BuildPixel.h"

namespace distort {

// Alpha times f (f < 1). A factor at or below 0, or one that is not a number, clears the
// alpha rather than converting it.
inline void FadeAlpha(Pix& p, float f) {
  if (!(f > 0.0f)) {
    p.alpha = 0;
    return;
  }
#if defined(KRV_BUILD_FLOAT)
  p.alpha *= f;
#else
  p.alpha = static_cast<BuildTraits::Channel>(static_cast<float>(p.alpha) * f);
#endif
}

}  // namespace distort
