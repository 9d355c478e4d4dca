// How the passes of "KRV Wiggle Edges" read and store channels: fractions of white in, the
// build's channels out, rounded (+ 0.5) and limited to 0 .. white in the integer builds.
#pragma once

#include "image/BuildPixel.h"

namespace WiggleEdgesFilterNS {

inline constexpr float kWhite = float(BuildTraits::kWhite);
inline constexpr float kInverseWhite = 1.0f / kWhite;

// 0 .. 1; not a number reads as 0.
inline float Clamp01(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }

inline float Fraction(BuildTraits::Channel c) {
  if constexpr (BuildTraits::kIsInteger) return float(c) * kInverseWhite;
  else return c;
}

// A value on the build's channel scale: kept in the float build, rounded and limited in the
// integer builds (not a number as 0).
inline BuildTraits::Channel StoreLevel(float level) {
  if constexpr (BuildTraits::kIsInteger) {
    const float r = level + 0.5f;
    return BuildTraits::Channel(r > 0.0f ? (r < kWhite ? r : kWhite) : 0.0f);
  } else {
    return level;
  }
}

// A fraction of white in the build's channels (a float build value kept as it is).
inline BuildTraits::Channel StoreFraction(float v) {
  if constexpr (BuildTraits::kIsInteger) return StoreLevel(v * kWhite);
  else return v;
}

}  // namespace WiggleEdgesFilterNS
