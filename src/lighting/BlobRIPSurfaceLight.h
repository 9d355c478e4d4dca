// The refraction shader's surface light, inline: the shaders light every pixel
// with it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "image/BuildPixel.h"
#include "lighting/KRVLight.h"
#include "platform/math/Geometry.h"
#include "platform/math/Saturate.h"

namespace blobrip {

namespace surface {

using Traits = PixelTraits<Pix>;

// The integer builds' fixed-point unit of the surface light's factors and the
// shift back.
constexpr int64_t kFixedOne = Traits::kWhite == 255 ? 32768 : 8192;
constexpr int kFixedShift = Traits::kWhite == 255 ? 15 : 13;

inline int64_t Fixed(float factor) {
  return TruncateToInt32(double(factor * float(kFixedOne)));
}

// Channel times light colour, both in channel units.
inline int64_t LitProduct(int64_t q, int64_t l) {
  if constexpr (Traits::kWhite == 255) {
    const int64_t v = q * l + 128;
    return ((v >> 8) + v) >> 8;
  } else {
    return (q * l) >> 15;
  }
}

// The highlight's colour: the channel pulled toward white by the non-metallic
// share.
inline int64_t HighlightChannel(int64_t q, int64_t nonMetallic) {
  const int64_t room = std::max<int64_t>(int64_t(Traits::kWhite) - q, 0);
  if constexpr (Traits::kWhite == 255)
    return q + ((room * nonMetallic) >> 8);
  else
    return q + ((room * nonMetallic) >> 15);
}

}  // namespace surface

// The surface light's terms a (ambient), b (diffuse) and c (specular) at the
// pixel, with one noise step of the light; colour channels are replaced, alpha
// kept. Point lights are placed in layer units, so the pixel is scaled by
// invScale first.
[[gnu::always_inline]] inline void
LightBySurface(KRVLight &light, Pix &colour, const Vector3 &n, int x, int y,
               float invScaleX, float invScaleY, float a, float b, float c) {
  using Traits = surface::Traits;
  using Channel = Traits::Channel;
  const KRVLightParams &p = light.Params();
  Vector3 l = p.mLightVector;
  if (p.mLightType != 0) {
    l = {l.x - float(x) * invScaleX, l.y - float(y) * invScaleY, l.z};
    const float length = std::sqrt(l.x * l.x + l.y * l.y + l.z * l.z);
    if (length > 0.0f)
      l = {l.x / length, l.y / length, l.z / length};
  }
  float d = n.x * l.x + n.y * l.y + n.z * l.z, s = 0.0f;
  if (d < 0.0f) {
    d = 0.0f;
  } else if (c != 0.0f) {
    const Vector3 r{2.0f * d * n.x - l.x, 2.0f * d * n.y - l.y,
                    2.0f * d * n.z - l.z};
    const float rv =
        r.x * p.mViewVector.x + r.y * p.mViewVector.y + r.z * p.mViewVector.z;
    if (rv > 0.0f)
      s = light.mSpecularTable.At(rv);
  }
  const float z = light.NextNoise();

  if constexpr (Traits::kIsInteger) {
    Channel *channels[3] = {&colour.red, &colour.green, &colour.blue};
    const Channel lightColour[3] = {p.mColor.red, p.mColor.green,
                                    p.mColor.blue};
    const int64_t ambient = surface::Fixed(a + z),
                  diffuse = surface::Fixed(d * b + z),
                  highlight = surface::Fixed(s * c + z);
    constexpr int64_t cap = int64_t(Traits::kWhite) * surface::kFixedOne;
    for (int k = 0; k < 3; ++k) {
      const int64_t q = *channels[k], lc = lightColour[k];
      int64_t sum = q * ambient + surface::LitProduct(q, lc) * diffuse;
      if (s > 0.0f)
        sum += surface::LitProduct(
                   surface::HighlightChannel(q, int64_t(p.mNonMetallic)), lc) *
               highlight;
      sum = std::clamp<int64_t>(sum, 0, cap) >> surface::kFixedShift;
      *channels[k] = Channel(std::min<int64_t>(sum, Traits::kWhite));
    }
  } else {
#if defined(__SSE2__) && defined(KRV_BUILD_FLOAT)
    // The three channels at once, each lane rounded as the scalar steps below round it.
    const __m128 q = _mm_loadu_ps(&colour.alpha), lc = _mm_loadu_ps(&p.mColor.alpha);
    const __m128d az = _mm_set1_pd(double(a) + double(z));
    const __m128 low = _mm_cvtpd_ps(_mm_mul_pd(_mm_cvtps_pd(q), az));
    const __m128 high = _mm_cvtpd_ps(_mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(q, q)), az));
    __m128 v = _mm_add_ps(_mm_movelh_ps(low, high), _mm_mul_ps(_mm_mul_ps(q, lc), _mm_set1_ps(d * b + z)));
    if (s > 0.0f) {
      // max(0, 1 − q) answers 1 − q when that is not a number, as std::max(1 − q, 0) does.
      const __m128 room = _mm_max_ps(_mm_setzero_ps(), _mm_sub_ps(_mm_set1_ps(1.0f), q));
      const __m128 tint = _mm_add_ps(q, _mm_mul_ps(room, _mm_set1_ps(p.mNonMetallic)));
      v = _mm_add_ps(v, _mm_mul_ps(_mm_mul_ps(lc, tint), _mm_set1_ps(s * c + z)));
    }
    // Limited to 0..1, NaN 0 (max answers its second operand for a NaN); alpha kept.
    v = _mm_min_ps(_mm_max_ps(v, _mm_setzero_ps()), _mm_set1_ps(1.0f));
    _mm_storeu_ps(&colour.alpha, _mm_move_ss(v, q));
#else
    const auto lit = [&](float q, float lc) {
      float v = float(double(q) * (double(a) + double(z)));
      v += q * lc * (d * b + z);
      if (s > 0.0f) v += lc * (q + std::max(1.0f - q, 0.0f) * p.mNonMetallic) * (s * c + z);
      return v > 1.0f ? 1.0f : v > 0.0f ? v : 0.0f;
    };
    colour.red = lit(colour.red, p.mColor.red);
    colour.green = lit(colour.green, p.mColor.green);
    colour.blue = lit(colour.blue, p.mColor.blue);
#endif
  }
}

}  // namespace blobrip
