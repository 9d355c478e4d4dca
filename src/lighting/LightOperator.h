// The light apply modes' operators: a light colour combined with a base pixel, shared by the
// light objects and the spot light's per-pixel functions.
#pragma once

#include "image/BuildPixel.h"
#include "pixelops/blend/BlendModePixel.h"
#include "pixelops/blend/PixelApplyMode.h"

namespace lightop {

constexpr bool IsColourMode(int m) { return m >= kApplyHue && m <= kApplyLuminosity; }

#if !defined(KRV_BUILD_FLOAT)
// The light's colour modes re-centre their offsets with the 0.3 / 0.59 / 0.11 weights and do
// not limit the saturation scale, unlike the integer blend modes, so the integer builds work
// them through the float forms.
inline constexpr float kChannelScale = float(BuildTraits::kWhite);

inline PixFloat ToFloat(const Pix& p) {
  return PixFloat{{float(p.alpha) / kChannelScale, float(p.red) / kChannelScale, float(p.green) / kChannelScale,
                   float(p.blue) / kChannelScale}};
}

inline BuildTraits::Channel ToChannel(float v) {
  if (!(v > 0.0f)) return 0;
  if (v >= 1.0f) return BuildTraits::kWhite;
  return BuildTraits::Channel(v * kChannelScale + 0.5f);
}
#endif

// p holds the light colour and receives mode M's result over base; Normal leaves p. Only the
// colour channels are meaningful afterwards.
template <int M>
inline void Combine(const Pix& base, Pix& p) {
  if constexpr (M == kApplyNormal) {
    return;
  } else if constexpr (IsColourMode(M) && BuildTraits::kIsInteger) {
#if !defined(KRV_BUILD_FLOAT)
    const PixFloat b = ToFloat(base);
    PixFloat t = ToFloat(p);
    StdRand unused;
    BlendModePixel::Apply<PixFloat, M>(b, t, unused);
    p.red = ToChannel(t.red);
    p.green = ToChannel(t.green);
    p.blue = ToChannel(t.blue);
#endif
  } else {
    StdRand unused;
    BlendModePixel::Apply<Pix, M>(base, p, unused);
  }
}

}  // namespace lightop
