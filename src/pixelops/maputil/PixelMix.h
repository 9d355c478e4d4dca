// The mixes of one pixel back toward its source, inline so that a pass which mixes as it
// writes (the fused blurs) makes exactly the pixels the whole-image mixes make.
#pragma once

#include <algorithm>

#include <smmintrin.h>

#include "pixelops/maputil/MapChannels.h"

namespace PixelMix {

// The weight the result keeps for a mix amount (256 is the source): f = 1 - amount / 256.
inline float ResultWeight(float amount) { return 1.0f - amount / 256.0f; }

// Premultiplied, so a transparent side contributes no colour; f within 0 .. 1.
inline void MixAlphaAware(const Pix& s, Pix& d, float f) {
  using namespace MapChannels;
#if defined(KRV_BUILD_FLOAT)
  {
    // The float channels need no rounding: the three colours in the lanes of one register,
    // each lane the operations of the channel-by-channel form below.
    const __m128 sv = _mm_loadu_ps(&s.alpha), dv = _mm_loadu_ps(&d.alpha);
    const float sa = s.alpha, da = d.alpha;
    const float a = sa + (da - sa) * f;
    if (a != 0.0f) {
      const __m128 sp = _mm_mul_ps(sv, _mm_set1_ps(sa));
      const __m128 dp = _mm_mul_ps(dv, _mm_set1_ps(da));
      const __m128 mixed = _mm_add_ps(sp, _mm_mul_ps(_mm_sub_ps(dp, sp), _mm_set1_ps(f)));
      _mm_storeu_ps(&d.alpha, _mm_blend_ps(_mm_mul_ps(mixed, _mm_set1_ps(1.0f / a)), _mm_set_ss(a), 1));
    } else {
      d.alpha = a;
    }
    return;
  }
#endif
  const float sa = Unit(s.alpha), da = Unit(d.alpha);
  const float a = sa + (da - sa) * f;
  if (a != 0.0f) {
    const float inv = 1.0f / a;
    auto mix = [&](auto sc, auto dc) {
      const float sp = Unit(sc) * sa;
      return Store((sp + (Unit(dc) * da - sp) * f) * inv);
    };
    d.red = mix(s.red, d.red);
    d.green = mix(s.green, d.green);
    d.blue = mix(s.blue, d.blue);
  }
  d.alpha = Store(a);
}

// Every channel straight; limitAlpha (f outside 0 .. 1) keeps the alpha result in 0 .. 1.
inline void MixNoComposite(const Pix& s, Pix& d, float f, bool limitAlpha) {
  using namespace MapChannels;
  auto mix = [f](auto sc, auto dc) { return Unit(sc) + (Unit(dc) - Unit(sc)) * f; };
  float a = mix(s.alpha, d.alpha);
  if (limitAlpha) a = std::clamp(a, 0.0f, 1.0f);
  d.alpha = Store(a);
  d.red = Store(mix(s.red, d.red));
  d.green = Store(mix(s.green, d.green));
  d.blue = Store(mix(s.blue, d.blue));
}

}  // namespace PixelMix
