#include "pixelops/convolve/TwoDInterior.h"

// Only the float build sums in float; the integer builds keep their integer sums.
#if defined(KRV_BUILD_FLOAT)

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include <cstdint>
#include <limits>
#include "platform/cpu/CpuFeatures.h"
#define KRV_TWOD_AVX2 1
#define KRV_AVX2 __attribute__((target("avx2,fma")))
#endif

namespace TwoDInterior {

#if defined(KRV_TWOD_AVX2)

namespace {

constexpr float kLimit = 1e6f;
// Pixels of one block: eight registers of two pixels keep eight independent sums in flight.
constexpr long kBlock = 16;

// Lanes 0..3 (the first pixel) or all eight.
KRV_AVX2 inline __m256i PixelMask(bool pair) {
  return pair ? _mm256_set1_epi32(-1) : _mm256_setr_epi32(-1, -1, -1, -1, 0, 0, 0, 0);
}

KRV_AVX2 inline __m256 Clean(__m256 v) {
  v = _mm256_and_ps(v, _mm256_cmp_ps(v, v, _CMP_ORD_Q));
  return _mm256_min_ps(_mm256_max_ps(v, _mm256_set1_ps(-kLimit)), _mm256_set1_ps(kLimit));
}

// (a, r, g, b) → (a, a·r, a·g, a·b) for both pixels.
KRV_AVX2 inline __m256 Premultiply(__m256 v) {
  return _mm256_blend_ps(_mm256_mul_ps(v, _mm256_permute_ps(v, 0)), v, 0x11);
}

// Alpha sums below the smallest normal float count as clear: their reciprocal would overflow.
KRV_AVX2 inline __m256 Positive(__m256 alphaSums) {
  return _mm256_cmp_ps(alphaSums, _mm256_set1_ps(std::numeric_limits<float>::min()), _CMP_GE_OQ);
}

// One pixel pair of the better-alpha finish, one division for both forms: alpha over the
// divisor, colours over the alpha sum.
KRV_AVX2 inline __m256 FinishPremultiplied(__m256 s, __m256 divisor) {
  const __m256 alphaSum = _mm256_permute_ps(s, 0);
  const __m256 quotient = _mm256_div_ps(s, _mm256_blend_ps(alphaSum, divisor, 0x11));
  return _mm256_and_ps(quotient, Positive(alphaSum));
}

// Four pixel pairs of the better-alpha finish, in place: their eight alpha sums gathered in
// one register take two divisions instead of four.
KRV_AVX2 inline void FinishPremultipliedFour(__m256* s, __m256 divisor) {
  // Lane k of each half: the alpha sum of register k's pixel in that half.
  const __m256 alphaSums =
      _mm256_shuffle_ps(_mm256_shuffle_ps(s[0], s[1], 0x00), _mm256_shuffle_ps(s[2], s[3], 0x00), 0x88);
  const __m256 positive = Positive(alphaSums);
  const __m256 inverse = _mm256_and_ps(_mm256_div_ps(_mm256_set1_ps(1.0f), alphaSums), positive);
  const __m256 alpha = _mm256_and_ps(_mm256_div_ps(alphaSums, divisor), positive);
  s[0] = _mm256_blend_ps(_mm256_mul_ps(s[0], _mm256_permute_ps(inverse, 0x00)), _mm256_permute_ps(alpha, 0x00), 0x11);
  s[1] = _mm256_blend_ps(_mm256_mul_ps(s[1], _mm256_permute_ps(inverse, 0x55)), _mm256_permute_ps(alpha, 0x55), 0x11);
  s[2] = _mm256_blend_ps(_mm256_mul_ps(s[2], _mm256_permute_ps(inverse, 0xAA)), _mm256_permute_ps(alpha, 0xAA), 0x11);
  s[3] = _mm256_blend_ps(_mm256_mul_ps(s[3], _mm256_permute_ps(inverse, 0xFF)), _mm256_permute_ps(alpha, 0xFF), 0x11);
}

KRV_AVX2 inline __m256 FinishOpaque(__m256 s, __m256 inverse) {
  return _mm256_blend_ps(_mm256_mul_ps(s, inverse), _mm256_set1_ps(1.0f), 0x11);
}

template <bool kPremultiplied>
KRV_AVX2 inline __m256 Finish(__m256 s, __m256 divisor, __m256 inverse) {
  if constexpr (kPremultiplied) return FinishPremultiplied(s, divisor);
  else return FinishOpaque(s, inverse);
}

// The sums of the pixel pair at x (its first pixel alone unless pair).
KRV_AVX2 inline __m256 SumPair(const Tap* taps, int tapCount, long x, __m256i mask) {
  __m256 s = _mm256_setzero_ps();
  for (int t = 0; t < tapCount; ++t)
    s = _mm256_fmadd_ps(_mm256_broadcast_ss(&taps[t].weight), _mm256_maskload_ps(taps[t].from + 4 * x, mask), s);
  return s;
}

template <bool kPremultiplied>
KRV_AVX2 void SumSpanAvx2(const Tap* taps, int tapCount, long count, float divisorValue, float* out, bool stream) {
  const __m256 divisor = _mm256_set1_ps(divisorValue);
  const __m256 inverse = _mm256_set1_ps(1.0f / divisorValue);
  long x = 0;
  // Streaming stores need 32-byte alignment: a first pixel on a 16-byte boundary goes alone.
  stream = stream && (reinterpret_cast<uintptr_t>(out) & 15) == 0;
  if (stream && (reinterpret_cast<uintptr_t>(out) & 31) != 0 && count > 0) {
    const __m256i mask = PixelMask(false);
    _mm256_maskstore_ps(out, mask, Finish<kPremultiplied>(SumPair(taps, tapCount, 0, mask), divisor, inverse));
    x = 1;
  }
  for (; x + kBlock <= count; x += kBlock) {
    __m256 s[kBlock / 2];
    for (__m256& v : s) v = _mm256_setzero_ps();
    for (int t = 0; t < tapCount; ++t) {
      const float* from = taps[t].from + 4 * x;
      const __m256 w = _mm256_broadcast_ss(&taps[t].weight);
      for (long k = 0; k < kBlock / 2; ++k) s[k] = _mm256_fmadd_ps(w, _mm256_loadu_ps(from + 8 * k), s[k]);
    }
    if constexpr (kPremultiplied)
      for (long k = 0; k < kBlock / 2; k += 4) FinishPremultipliedFour(s + k, divisor);
    else
      for (__m256& v : s) v = FinishOpaque(v, inverse);
    for (long k = 0; k < kBlock / 2; ++k) {
      if (stream) _mm256_stream_ps(out + 4 * x + 8 * k, s[k]);
      else _mm256_storeu_ps(out + 4 * x + 8 * k, s[k]);
    }
  }
  if (stream) _mm_sfence();
  // The last pixels two at a time, an odd one alone.
  for (; x < count; x += 2) {
    const __m256i mask = PixelMask(x + 2 <= count);
    _mm256_maskstore_ps(out + 4 * x, mask, Finish<kPremultiplied>(SumPair(taps, tapCount, x, mask), divisor, inverse));
  }
}

KRV_AVX2 inline __m256 Converted(__m256 v, bool premultiplied) {
  v = Clean(v);
  return premultiplied ? Premultiply(v) : v;
}

KRV_AVX2 void ConvertRowAvx2(const float* in, long count, bool premultiplied, float* out) {
  long x = 0;
  for (; x + 2 <= count; x += 2) _mm256_storeu_ps(out + 4 * x, Converted(_mm256_loadu_ps(in + 4 * x), premultiplied));
  // Masked stores are slow on some processors: only for an odd last pixel.
  if (x < count) {
    const __m256i mask = PixelMask(false);
    _mm256_maskstore_ps(out + 4 * x, mask, Converted(_mm256_maskload_ps(in + 4 * x, mask), premultiplied));
  }
}

}  // namespace

bool Available() { return CpuHasAvx2Fma(); }

void ConvertRow(const PixFloat* in, long count, bool premultiplied, float* out) {
  ConvertRowAvx2(reinterpret_cast<const float*>(in), count, premultiplied, out);
}

void SumSpan(const Tap* taps, int tapCount, long count, bool premultiplied, float divisor, PixFloat* out,
             bool stream) {
  float* to = reinterpret_cast<float*>(out);
  if (premultiplied) SumSpanAvx2<true>(taps, tapCount, count, divisor, to, stream);
  else SumSpanAvx2<false>(taps, tapCount, count, divisor, to, stream);
}

#else

bool Available() { return false; }
void ConvertRow(const PixFloat*, long, bool, float*) {}
void SumSpan(const Tap*, int, long, bool, float, PixFloat*, bool) {}

#endif

}  // namespace TwoDInterior

#endif
