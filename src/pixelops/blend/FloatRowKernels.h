#pragma once

#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KRV_FLOAT_ROWS_AVX2 1
#endif

#include "image/BuildPixel.h"
#include "pixelops/blend/BlendModePixel.h"
#include "pixelops/blend/PixelApplyMode.h"
#include "platform/cpu/CpuFeatures.h"

// Float rows of the per-channel modes that large blends spend their time in, two pixels per
// 256-bit vector where the processor has AVX2 (chosen when the row starts; the build itself
// targets a baseline without it). Each lane is the float arithmetic of BlendMath<PixFloat>
// in the same order, so a row gives bit for bit what BlendModePixel gives pixel by pixel;
// the row's ends and processors without AVX2 run that pixel form itself. Products and sums
// stay separate instructions (no fused multiply-add), as in the pixel form.
//
// A streamed row writes its result past the cache: a destination that is only written then
// costs no read of its old contents, a third of a blend's memory traffic. The caller orders
// the streamed stores (RowStreaming::Fence) before the rows are read again.
namespace FloatRowKernels {

template <int M>
inline constexpr bool kHasRowKernel = M == kApplyMultiply || M == kApplyScreen || M == kApplyOverlay;

#if defined(KRV_FLOAT_ROWS_AVX2)
#define KRV_AVX2_FN __attribute__((target("avx2"), always_inline)) inline

namespace Avx2 {

// t b where both lie within +0..1 (bits as unsigned numbers at most those of 1.0f), else
// the smaller: min_ps(b, t) is b < t ? b : t.
KRV_AVX2_FN __m256 Multiply(__m256 b, __m256 t) {
  const __m256i larger = _mm256_max_epu32(_mm256_castps_si256(b), _mm256_castps_si256(t));
  const __m256i one = _mm256_set1_epi32(0x3F800000);
  const __m256 inside = _mm256_castsi256_ps(_mm256_cmpeq_epi32(_mm256_min_epu32(larger, one), larger));
  return _mm256_blendv_ps(_mm256_min_ps(b, t), _mm256_mul_ps(t, b), inside);
}

// 1 - (1 - t)(1 - b) where both lie strictly between 0 and 1 (ordered comparisons, as the
// pixel form makes them), else the larger: max_ps(b, t) is b > t ? b : t.
KRV_AVX2_FN __m256 Screen(__m256 b, __m256 t) {
  const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.0f);
  const __m256 inside =
      _mm256_and_ps(_mm256_and_ps(_mm256_cmp_ps(t, zero, _CMP_GT_OQ), _mm256_cmp_ps(t, one, _CMP_LT_OQ)),
                    _mm256_and_ps(_mm256_cmp_ps(b, zero, _CMP_GT_OQ), _mm256_cmp_ps(b, one, _CMP_LT_OQ)));
  const __m256 screen = _mm256_sub_ps(one, _mm256_mul_ps(_mm256_sub_ps(one, t), _mm256_sub_ps(one, b)));
  return _mm256_blendv_ps(_mm256_max_ps(b, t), screen, inside);
}

// x limited to 0..1 with NaN passing through: min_ps(1, x) is 1 < x ? 1 : x, then
// max_ps(0, y) is 0 > y ? 0 : y.
KRV_AVX2_FN __m256 Clamped(__m256 x) {
  return _mm256_max_ps(_mm256_setzero_ps(), _mm256_min_ps(_mm256_set1_ps(1.0f), x));
}

// Both sides of the choice on clamped values, one select, then the two excesses added in
// the pixel form's order: (v + (t - t')) + (b - b').
KRV_AVX2_FN __m256 Overlay(__m256 b, __m256 t) {
  const __m256 one = _mm256_set1_ps(1.0f), two = _mm256_set1_ps(2.0f);
  const __m256 bc = Clamped(b), tc = Clamped(t);
  const __m256 low = _mm256_mul_ps(_mm256_mul_ps(two, bc), tc);
  const __m256 high =
      _mm256_sub_ps(one, _mm256_mul_ps(_mm256_mul_ps(two, _mm256_sub_ps(one, bc)), _mm256_sub_ps(one, tc)));
  const __m256 v = _mm256_blendv_ps(high, low, _mm256_cmp_ps(bc, _mm256_set1_ps(0.5f), _CMP_LT_OQ));
  return _mm256_add_ps(_mm256_add_ps(v, _mm256_sub_ps(t, tc)), _mm256_sub_ps(b, bc));
}

// Two pixels: the mode on all lanes, the top's alpha (lanes 0 and 4) blended back.
template <int M>
KRV_AVX2_FN __m256 Pair(__m256 b, __m256 t) {
  __m256 r;
  if constexpr (M == kApplyMultiply) r = Multiply(b, t);
  else if constexpr (M == kApplyScreen) r = Screen(b, t);
  else r = Overlay(b, t);
  return _mm256_blend_ps(r, t, 0x11);
}

template <bool Stream>
KRV_AVX2_FN void Store(float* to, __m256 v) {
  if constexpr (Stream) _mm256_stream_ps(to, v);
  else _mm256_storeu_ps(to, v);
}

// Pixels i..count-1 from i onward, out 32-byte aligned at i when streamed. Four pixels (a
// cache line of results) per step; both vectors are read before either is written, so out
// may be one of the inputs.
template <int M, bool Stream>
__attribute__((target("avx2"))) void Row(const PixFloat* bottom, const PixFloat* top, PixFloat* out, int i,
                                         int count) {
  const auto* b = reinterpret_cast<const float*>(bottom);
  const auto* t = reinterpret_cast<const float*>(top);
  auto* o = reinterpret_cast<float*>(out);
  for (; i + 4 <= count; i += 4) {
    const size_t f = size_t(i) * 4;
    const __m256 r0 = Pair<M>(_mm256_loadu_ps(b + f), _mm256_loadu_ps(t + f));
    const __m256 r1 = Pair<M>(_mm256_loadu_ps(b + f + 8), _mm256_loadu_ps(t + f + 8));
    Store<Stream>(o + f, r0);
    Store<Stream>(o + f + 8, r1);
  }
  if (i + 2 <= count) {
    const size_t f = size_t(i) * 4;
    Store<Stream>(o + f, Pair<M>(_mm256_loadu_ps(b + f), _mm256_loadu_ps(t + f)));
  }
}

inline bool Available() { return CpuHasAvx2(); }

}  // namespace Avx2
#undef KRV_AVX2_FN
#endif

// One pixel in the pixel form, written to out (streamed when asked; out 16-byte aligned).
template <int M, bool Stream>
inline void OnePixel(const PixFloat& bottom, const PixFloat& top, PixFloat& out) {
  StdRand unused;
  PixFloat r = top;
  BlendModePixel::Apply<PixFloat, M>(bottom, r, unused);
#if defined(KRV_FLOAT_ROWS_AVX2)
  if constexpr (Stream) {
    _mm_stream_ps(&out.alpha, _mm_loadu_ps(&r.alpha));
    return;
  }
#endif
  out = r;
}

// out = mode(bottom, top) on R, G and B of count pixels, with the top's alpha. out may be
// either input; it must not overlap them otherwise. A streamed row whose out is not 16-byte
// aligned is written the ordinary way.
template <int M, bool Stream>
void Apply(const PixFloat* bottom, const PixFloat* top, PixFloat* out, int count) {
  static_assert(kHasRowKernel<M>);
  if constexpr (Stream) {
    if ((reinterpret_cast<uintptr_t>(out) & 15) != 0) {
      Apply<M, false>(bottom, top, out, count);
      return;
    }
  }
  int i = 0;
#if defined(KRV_FLOAT_ROWS_AVX2)
  if (Avx2::Available()) {
    // A streamed row starts with one pixel when out sits half way into a 32-byte block.
    if (Stream && count > 0 && (reinterpret_cast<uintptr_t>(out) & 31) != 0) {
      OnePixel<M, Stream>(bottom[0], top[0], out[0]);
      i = 1;
    }
    Avx2::Row<M, Stream>(bottom, top, out, i, count);
    i = count - (count - i) % 2;
  }
#endif
  for (; i < count; ++i) OnePixel<M, Stream>(bottom[i], top[i], out[i]);
}

}  // namespace FloatRowKernels
