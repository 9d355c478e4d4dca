// The refraction shader's surface light, inline: the shaders light every pixel
// with it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>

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

// v limited to 0..1, 0 for NaN: the same as v > 1 ? 1 : v > 0 ? v : 0, without branches on the
// image's values (max answers its second operand for a NaN).
inline float Level(float v) {
#if defined(__SSE2__)
  return _mm_cvtss_f32(_mm_min_ss(_mm_max_ss(_mm_set_ss(v), _mm_setzero_ps()), _mm_set_ss(1.0f)));
#else
  return v > 1.0f ? 1.0f : v > 0.0f ? v : 0.0f;
#endif
}

// The lit channels, alpha kept, stored in one piece so that the pixel's next whole read is not
// held up by three narrow stores.
template <class P>
inline void SetColour(P& colour, float red, float green, float blue) {
#if defined(__SSE2__)
  if constexpr (std::is_same_v<P, PixFloat>) {
    _mm_storeu_ps(&colour.alpha, _mm_setr_ps(colour.alpha, red, green, blue));
    return;
  }
#endif
  colour.red = typename PixelTraits<P>::Channel(red);
  colour.green = typename PixelTraits<P>::Channel(green);
  colour.blue = typename PixelTraits<P>::Channel(blue);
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
    const auto lit = [&](float q, float lc) {
      float v = float(double(q) * (double(a) + double(z)));
      v += q * lc * (d * b + z);
      if (s > 0.0f)
        v += lc * (q + std::max(1.0f - q, 0.0f) * p.mNonMetallic) * (s * c + z);
      return surface::Level(v);
    };
    surface::SetColour(colour, lit(colour.red, p.mColor.red),
                       lit(colour.green, p.mColor.green),
                       lit(colour.blue, p.mColor.blue));
  }
}

}  // namespace blobrip
