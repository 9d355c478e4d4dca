// The YIQ conversions of one pixel, inline so that passes which convert as they read or
// write (the fused blurs) make exactly the pixels the whole-image conversions make.
#pragma once

#include <algorithm>
#include <cstdint>
#include <type_traits>

#include <immintrin.h>

#include "image/BuildPixel.h"
#include "pixelops/threshold/ColorConversion.h"

namespace ColorConversionPixel {

using Channel = BuildTraits::Channel;

inline constexpr float kWhite = float(kBuildWhiteLevel);
inline constexpr float kIScale = 0.83892614f;  // 1 / (2 x 0.596): I of -0.596 .. 0.596 onto 0 .. 1
inline constexpr float kQScale = 0.9560229f;   // 1 / (2 x 0.523)

inline float Dot(const float row[3], float a, float b, float c) { return row[0] * a + row[1] * b + row[2] * c; }

#if defined(KRV_BUILD_FLOAT)
inline float Limited(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Forward(float v) { return v; }  // forward results: Y unlimited, chroma limited above
inline float Inverse(float v) { return v; }  // inverse results are not limited
#else
// Forward results go to the nearest integer, inverse results are truncated; both limited.
inline Channel Limited(float v) { return Channel(std::clamp(long(v + 0.5f), 0L, long(kBuildWhiteLevel))); }
inline Channel Forward(float v) { return Limited(v); }
inline Channel Inverse(float v) { return Channel(std::clamp(long(v), 0L, long(kBuildWhiteLevel))); }
#endif

// `in` converted by the ColorConversionMode kMode into `out` (which may be `in`); alpha is
// copied.
template <int32_t kMode>
inline void ConvertPixelAs(const Pix& in, Pix& out) {
  using namespace ColorConversionTables;
  const float r = float(in.red), g = float(in.green), b = float(in.blue);
  out.alpha = in.alpha;
  if constexpr (kMode == kRGBtoYIQ) {
    out.red = Forward(Dot(RGBtoYIV[0], r, g, b));
    out.green = Limited((Dot(RGBtoYIV[1], r, g, b) + 0.596f * kWhite) * kIScale);
    out.blue = Limited((Dot(RGBtoYIV[2], r, g, b) + 0.523f * kWhite) * kQScale);
  } else if constexpr (kMode == kRGBtoYIQObsolete) {
    out.red = Forward(Dot(RGBtoYIV[0], r, g, b));
    out.green = Limited(Dot(RGBtoYIV[1], r, g, b) + 0.5f * kWhite);
    out.blue = Limited(Dot(RGBtoYIV[2], r, g, b) + 0.5f * kWhite);
  } else {
    static_assert(kMode == kYIQtoRGB || kMode == kYIQtoRGBObsolete);
    constexpr bool kCurrent = kMode == kYIQtoRGB;
    const float i = kCurrent ? 1.192f * g - 0.596f * kWhite : g - 0.5f * kWhite;
    const float q = kCurrent ? 1.046f * b - 0.523f * kWhite : b - 0.5f * kWhite;
    out.red = Inverse(Dot(YIVtoRGB[0], r, i, q));
    out.green = Inverse(Dot(YIVtoRGB[1], r, i, q));
    out.blue = Inverse(Dot(YIVtoRGB[2], r, i, q));
  }
}

#if defined(KRV_BUILD_FLOAT)
#include "platform/cpu/Avx2Begin.h"
// ConvertPixelAs<kMode> on two float pixels at once (each half of the register a pixel, alpha
// first): each lane the operations of the one-pixel form in the same order, the limits
// included, so the bits are the same.
namespace PairForms {
// Column k of a 3 x 3 matrix in the colour lanes of both pixels.
inline __m256 Column(const float m[3][3], int k) {
  return _mm256_setr_ps(0.0f, m[0][k], m[1][k], m[2][k], 0.0f, m[0][k], m[1][k], m[2][k]);
}
// The three dot products of each pixel: lane 1 + k is m[k][0] x + m[k][1] y + m[k][2] z.
inline __m256 Dots(const float m[3][3], __m256 x, __m256 y, __m256 z) {
  return _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(Column(m, 0), x), _mm256_mul_ps(Column(m, 1), y)),
                       _mm256_mul_ps(Column(m, 2), z));
}
// std::clamp(v, 0, 1) lane by lane, a NaN kept.
inline __m256 Limited(__m256 v) {
  return _mm256_max_ps(_mm256_setzero_ps(), _mm256_min_ps(_mm256_set1_ps(1.0f), v));
}
inline __m256 ColourLanes(float green, float blue) {
  return _mm256_setr_ps(0.0f, 0.0f, green, blue, 0.0f, 0.0f, green, blue);
}
}  // namespace PairForms

template <int32_t kMode>
[[gnu::always_inline]] inline __m256 ConvertPairAs(__m256 in) {
  using namespace ColorConversionTables;
  using namespace PairForms;
  __m256 out;
  if constexpr (kMode == kRGBtoYIQ || kMode == kRGBtoYIQObsolete) {
    const __m256 yiq = Dots(RGBtoYIV, _mm256_permute_ps(in, 0x55), _mm256_permute_ps(in, 0xAA),
                            _mm256_permute_ps(in, 0xFF));
    __m256 chroma;
    if constexpr (kMode == kRGBtoYIQ)
      chroma = _mm256_mul_ps(_mm256_add_ps(yiq, ColourLanes(0.596f * kWhite, 0.523f * kWhite)),
                             ColourLanes(kIScale, kQScale));
    else
      chroma = _mm256_add_ps(yiq, ColourLanes(0.5f * kWhite, 0.5f * kWhite));
    out = _mm256_blend_ps(Limited(chroma), yiq, 0x22);  // Y unlimited, chroma limited
  } else {
    static_assert(kMode == kYIQtoRGB || kMode == kYIQtoRGBObsolete);
    __m256 iq;
    if constexpr (kMode == kYIQtoRGB)
      iq = _mm256_sub_ps(_mm256_mul_ps(in, ColourLanes(1.192f, 1.046f)), ColourLanes(0.596f * kWhite, 0.523f * kWhite));
    else
      iq = _mm256_sub_ps(in, ColourLanes(0.5f * kWhite, 0.5f * kWhite));
    out = Dots(YIVtoRGB, _mm256_permute_ps(in, 0x55), _mm256_permute_ps(iq, 0xAA), _mm256_permute_ps(iq, 0xFF));
  }
  return _mm256_blend_ps(out, in, 0x11);  // alpha copied
}
#include "platform/cpu/Avx2End.h"
#endif

// Calls f with the mode as a compile-time constant; false, calling nothing, for other values.
template <typename F>
inline bool WithMode(int32_t mode, F&& f) {
  switch (mode) {
    case kRGBtoYIQ: f(std::integral_constant<int32_t, kRGBtoYIQ>{}); return true;
    case kYIQtoRGB: f(std::integral_constant<int32_t, kYIQtoRGB>{}); return true;
    case kRGBtoYIQObsolete: f(std::integral_constant<int32_t, kRGBtoYIQObsolete>{}); return true;
    case kYIQtoRGBObsolete: f(std::integral_constant<int32_t, kYIQtoRGBObsolete>{}); return true;
    default: return false;
  }
}

// The same with the mode given at run time; other modes leave `out` as it was (alpha copied).
inline void ConvertPixel(int32_t mode, const Pix& in, Pix& out) {
  if (!WithMode(mode, [&](auto m) { ConvertPixelAs<decltype(m)::value>(in, out); })) out.alpha = in.alpha;
}

}  // namespace ColorConversionPixel
