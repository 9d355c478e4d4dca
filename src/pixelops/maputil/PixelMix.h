// The mixes of one pixel back toward its source, inline so that a pass which mixes as it
// writes (the fused blurs) makes exactly the pixels the whole-image mixes make.
#pragma once

#include <algorithm>

#include <immintrin.h>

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

#include "platform/cpu/Avx2Begin.h"
// The float build's MixAlphaAware on eight neighbouring pixels at once, on 256-bit registers
// of two pixels each (alpha first): every lane the operations of the one-pixel form in the
// same order, the division of 1 by a included, and where a is 0 the result's colours kept;
// so the bits are the same. The eight divisions take one instruction: the divider is what a
// pixel at a time waits for.
namespace MixEight {
// Lane 0 of each pixel of four pairs, as pixels 0 2 4 6 | 1 3 5 7.
inline __m256 Alphas(const __m256 p[4]) {
  return _mm256_shuffle_ps(_mm256_unpacklo_ps(p[0], p[1]), _mm256_unpacklo_ps(p[2], p[3]), 0x44);
}
// Pair kPair of the mix, given the eight a and 1 / a in the order Alphas gives.
template <int kPair>
inline __m256 Pair(__m256 s, __m256 d, __m256 weight, __m256 a, __m256 inverse) {
  constexpr int kSpread = kPair * 0x55;  // element kPair of each half, in every lane of the half
  const __m256 sa = _mm256_permute_ps(s, 0), da = _mm256_permute_ps(d, 0);
  const __m256 sp = _mm256_mul_ps(s, sa), dp = _mm256_mul_ps(d, da);
  const __m256 mixed = _mm256_add_ps(sp, _mm256_mul_ps(_mm256_sub_ps(dp, sp), weight));
  const __m256 colours = _mm256_mul_ps(mixed, _mm256_permute_ps(inverse, kSpread));
  const __m256 pairA = _mm256_permute_ps(a, kSpread);
  const __m256 partial = _mm256_cmp_ps(pairA, _mm256_setzero_ps(), _CMP_NEQ_UQ);  // a != 0, NaN included
  return _mm256_blend_ps(_mm256_blendv_ps(d, colours, partial), pairA, 0x11);
}
}  // namespace MixEight

// s and d: eight pixels as four pairs; d is mixed toward s.
[[gnu::always_inline]] inline void MixAlphaAwareEight(const __m256 s[4], __m256 d[4], float f) {
  const __m256 weight = _mm256_set1_ps(f);
  const __m256 sa = MixEight::Alphas(s), da = MixEight::Alphas(d);
  const __m256 a = _mm256_add_ps(sa, _mm256_mul_ps(_mm256_sub_ps(da, sa), weight));
  const __m256 inverse = _mm256_div_ps(_mm256_set1_ps(1.0f), a);
  d[0] = MixEight::Pair<0>(s[0], d[0], weight, a, inverse);
  d[1] = MixEight::Pair<1>(s[1], d[1], weight, a, inverse);
  d[2] = MixEight::Pair<2>(s[2], d[2], weight, a, inverse);
  d[3] = MixEight::Pair<3>(s[3], d[3], weight, a, inverse);
}
#include "platform/cpu/Avx2End.h"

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
