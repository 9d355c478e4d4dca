// Channels as the shadow's line operations compute them: fractions of white in single
// precision. The integer builds read byte x 0.003921569 or word / 32768 and store the limited
// result rounded half away from zero; the float build stores its results unlimited.
#pragma once

#include <cstdint>

#include "image/BuildPixel.h"

namespace shadow {

using Channel = BuildTraits::Channel;

// A colour byte of a packed parameter in the build's channel units: the byte itself, its
// 16-bit form (255 is white, else b x 257 / 2) or b x 0.003921569.
inline Channel ColourUnits(uint8_t b) {
#if defined(KRV_BUILD_FLOAT)
  return float(b) * 0.003921569f;
#elif defined(KRV_BUILD_8BIT)
  return b;
#else
  return b == 255 ? Channel(32768) : Channel((unsigned(b) * 257u) >> 1);
#endif
}

// A channel as a fraction of white.
inline float ToFraction(Channel c) {
#if defined(KRV_BUILD_FLOAT)
  return c;
#elif defined(KRV_BUILD_8BIT)
  return float(c) * 0.003921569f;
#else
  return float(c) * 3.0517578125e-05f;
#endif
}

// A colour byte as a fraction of white, through its channel units.
inline float ColourFraction(uint8_t b) { return ToFraction(ColourUnits(b)); }

// A fraction held to 0..1, not a number as 0.
inline float HeldToUnit(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }

// A fraction stored in the build's channel.
inline Channel FromFraction(float v) {
#if defined(KRV_BUILD_FLOAT)
  return v;
#else
  return Channel(HeldToUnit(v) * float(BuildTraits::kWhite) + 0.5f);
#endif
}

}  // namespace shadow
