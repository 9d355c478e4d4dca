#pragma once

#include <algorithm>
#include <cstdint>
#include <type_traits>

#if defined(__SSE4_1__)
#include <smmintrin.h>
#endif

#include "pixelops/blend/BlendMath.h"
#include "pixelops/blend/PixelApplyMode.h"

// Per-channel modes of the integer builds over a row taken as one flat array of channels:
// sixteen bytes (four 8-bit pixels, two 16-bit pixels) at a time, widened to the narrowest
// lanes that hold the arithmetic (16-bit lanes for bytes, 32-bit for words), with selects
// instead of branches, and the alpha lanes blended back from the top. Each gives exactly
// what the depth's BlendMath gives per pixel (the one-channel forms below are that
// arithmetic, for the row's tail and for targets without SSE4.1).
//
// The float build keeps its four-lane pixel form (BlendModePixel's FloatLanes): one pixel
// is one vector there already.
namespace ChannelRowKernels {

template <typename P, int M>
inline constexpr bool kHasRowKernel = !std::is_same_v<P, PixFloat> && (M == kApplyMultiply || M == kApplyOverlay);

// 8-bit: products of two bytes fit 16 bits, and every result lies within 0..255.
struct Byte {
  using C = uint8_t;
  static uint32_t Multiply(uint32_t b, uint32_t t) { return t == 255 ? b : (b * t) >> 8; }
  static uint32_t Overlay(uint32_t b, uint32_t t) {
    return b >= 128 ? 255 - (((255 - t) * (255 - b)) >> 7) : (b * t) >> 7;
  }
#if defined(__SSE4_1__)
  // Eight channels in 16-bit lanes.
  static __m128i Multiply(__m128i b, __m128i t) {
    const __m128i product = _mm_srli_epi16(_mm_mullo_epi16(b, t), 8);
    return _mm_blendv_epi8(product, b, _mm_cmpeq_epi16(t, _mm_set1_epi16(255)));
  }
  static __m128i Overlay(__m128i b, __m128i t) {
    const __m128i full = _mm_set1_epi16(255);
    const __m128i low = _mm_srli_epi16(_mm_mullo_epi16(b, t), 7);
    const __m128i high = _mm_sub_epi16(
        full, _mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(full, t), _mm_sub_epi16(full, b)), 7));
    return _mm_blendv_epi8(low, high, _mm_cmpgt_epi16(b, _mm_set1_epi16(127)));
  }
  template <typename F>
  static __m128i Sixteen(__m128i b, __m128i t, F f) {
    const __m128i low = f(_mm_cvtepu8_epi16(b), _mm_cvtepu8_epi16(t));
    const __m128i high = f(_mm_cvtepu8_epi16(_mm_srli_si128(b, 8)), _mm_cvtepu8_epi16(_mm_srli_si128(t, 8)));
    const __m128i alphaLanes = _mm_set1_epi32(0xFF);
    return _mm_blendv_epi8(_mm_packus_epi16(low, high), t, alphaLanes);
  }
#endif
};

// 16-bit: a channel may hold up to 65535. Multiply's product needs all 32 unsigned bits;
// Overlay's products stay within +-2^30. Results are limited to 0..32768 like every 16-bit
// result.
struct Word {
  using C = uint16_t;
  static uint32_t Multiply(uint32_t b, uint32_t t) { return std::min<uint32_t>((b * t) >> 15, 32768); }
  static uint32_t Overlay(int32_t b, int32_t t) {
    const int32_t v = b < 16384 ? (b * t) >> 14 : 32768 - (32768 - t) * (32768 - b) / 16384;
    return uint32_t(std::clamp(v, 0, 32768));
  }
#if defined(__SSE4_1__)
  // Four channels in 32-bit lanes.
  static __m128i Multiply(__m128i b, __m128i t) {
    return _mm_min_epu32(_mm_srli_epi32(_mm_mullo_epi32(b, t), 15), _mm_set1_epi32(32768));
  }
  static __m128i Overlay(__m128i b, __m128i t) {
    const __m128i full = _mm_set1_epi32(32768);
    const __m128i low = _mm_srai_epi32(_mm_mullo_epi32(b, t), 14);
    const __m128i screen = _mm_mullo_epi32(_mm_sub_epi32(full, t), _mm_sub_epi32(full, b));
    // screen / 16384 as a shift: it rounds a negative product down rather than toward zero,
    // but a negative product puts the result above 32768 either way, which the limit takes.
    const __m128i high = _mm_sub_epi32(full, _mm_srai_epi32(screen, 14));
    const __m128i v = _mm_blendv_epi8(high, low, _mm_cmplt_epi32(b, _mm_set1_epi32(16384)));
    return _mm_min_epi32(_mm_max_epi32(v, _mm_setzero_si128()), full);
  }
  template <typename F>
  static __m128i Sixteen(__m128i b, __m128i t, F f) {
    const __m128i low = f(_mm_cvtepu16_epi32(b), _mm_cvtepu16_epi32(t));
    const __m128i high = f(_mm_cvtepu16_epi32(_mm_srli_si128(b, 8)), _mm_cvtepu16_epi32(_mm_srli_si128(t, 8)));
    return _mm_blend_epi16(_mm_packus_epi32(low, high), t, 0x11);  // lanes 0 and 4: alpha
  }
#endif
};

template <typename P>
using DepthOf = std::conditional_t<std::is_same_v<P, Pix32>, Byte, Word>;

// out = mode(bottom, top) on R, G and B of count pixels, with top's alpha. out may be top,
// and bottom may be either.
template <typename P, int M>
void Apply(const P* bottom, const P* top, P* out, int count) {
  using D = DepthOf<P>;
  using C = typename D::C;
  using Lane = std::conditional_t<std::is_same_v<D, Byte>, uint32_t, int32_t>;
  static_assert(sizeof(P) == 4 * sizeof(C), "four channels per pixel, alpha first");
  int i = 0;
#if defined(__SSE4_1__)
  constexpr int kPixelsPerVector = int(16 / sizeof(P));
  for (; i + kPixelsPerVector <= count; i += kPixelsPerVector) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + i));
    const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + i));
    const __m128i r = D::Sixteen(b, t, [](__m128i bv, __m128i tv) {
      if constexpr (M == kApplyMultiply) return D::Multiply(bv, tv);
      else return D::Overlay(bv, tv);
    });
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), r);
  }
#endif
  for (; i < count; ++i) {
    const P b = bottom[i];
    P t = top[i];
    for (auto c : {&P::red, &P::green, &P::blue}) {
      if constexpr (M == kApplyMultiply) t.*c = C(D::Multiply(Lane(b.*c), Lane(t.*c)));
      else t.*c = C(D::Overlay(Lane(b.*c), Lane(t.*c)));
    }
    out[i] = t;
  }
}

}  // namespace ChannelRowKernels
