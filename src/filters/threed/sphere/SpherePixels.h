// The sphere's per-pixel steps in the build's pixel form: alpha fades, the noise grey and the
// reflection's mix. Float works in fractions; the integer builds truncate to whole levels.
#pragma once

#include <algorithm>
#include <cstdint>

#include "filters/threed/common/LevelShading.h"
#include "image/BuildPixel.h"

namespace KRVSphereFilterNS {

using Channel = BuildTraits::Channel;
inline constexpr float kFull = static_cast<float>(kBuildWhiteLevel);

inline bool Clear(const Pix& p) { return p.alpha == Channel(0); }
inline bool Opaque(const Pix& p) { return !(p.alpha < Channel(kBuildWhiteLevel)); }

// alpha * factor held to 0..full.
inline void ScaleAlpha(Pix& p, float factor) {
  if constexpr (BuildTraits::kIsInteger) {
    const int32_t a = levelshading::WholeLevel(static_cast<float>(p.alpha) * factor);
    p.alpha = Channel(std::clamp<int32_t>(a, 0, int32_t(kBuildWhiteLevel)));
  } else {
    p.alpha = std::clamp(p.alpha * factor, 0.0f, 1.0f);
  }
}

// The rim's fade: the alpha times e in (0, 1].
inline void FadeAlpha(Pix& p, float e) {
  if constexpr (BuildTraits::kIsInteger) p.alpha = Channel(levelshading::WholeLevel(static_cast<float>(p.alpha) * e));
  else p.alpha *= e;
}

// The opaque grey of a noise value about -1 to 1; the integer builds round to the nearest level.
inline Pix NoiseGrey(float noise) {
  Channel g;
  if constexpr (BuildTraits::kWhiteLevel == 255) {
    g = Channel(std::clamp<int32_t>(levelshading::WholeLevel(128.0f * noise + 127.5f), 0, 255));
  } else if constexpr (BuildTraits::kIsInteger) {
    g = Channel(std::clamp<int32_t>(levelshading::WholeLevel(16384.0f * noise + 16383.5f), 0, 32768));
  } else {
    g = std::clamp(0.5f * noise + 0.5f, 0.0f, 1.0f);
  }
  Pix p;
  p.alpha = Channel(kBuildWhiteLevel);
  p.red = p.green = p.blue = g;
  return p;
}

// p's colour moved toward c by `amount` (0 to 1); p's alpha stays. The integer builds round to
// the nearest level.
inline void MixColour(Pix& p, const Pix& c, float amount) {
  const float keep = 1.0f - amount;
  auto mix = [&](Channel& to, Channel from) {
    const float v = amount * static_cast<float>(from) + keep * static_cast<float>(to);
    if constexpr (BuildTraits::kIsInteger)
      to = Channel(std::clamp<int32_t>(levelshading::WholeLevel(v + 0.5f), 0, int32_t(kBuildWhiteLevel)));
    else to = v;
  };
  mix(p.red, c.red);
  mix(p.green, c.green);
  mix(p.blue, c.blue);
}

}  // namespace KRVSphereFilterNS
