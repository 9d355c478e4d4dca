/*
 * Weights and sums lines of four-float pixels, alpha first, for convolution passes. PrepareLine
 * bounds the samples and weights the colours, ConvolveAlong or ConvolveAcross adds up the taps,
 * and FinishLine turns sums into pixels; the first and the last need the same `better`, since it
 * decides what lane 0 holds. Each of these calls asks HasFma and then takes a vector loop or its
 * plain twin, and the two may differ in rounding. The one shared state is the switch behind
 * HasFma. Lines finished with `stream` need EndStreaming on the same thread before another thread
 * reads them.
 */
#include "pixelops/convolve/TapKernels.h"

#include <immintrin.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include "platform/cpu/CpuFeatures.h"

namespace TapKernels {

namespace {

// Loops compiled for AVX2 with fused multiply-add, run only where the processor has both.
#define KRV_TAPS_AVX2 __attribute__((target("avx2,fma")))

// scale[x] fills the low four lanes and scale[x + 1] the high four, one factor for each pixel of
// the pair.
KRV_TAPS_AVX2 inline __m256 ScalePair(const float* scale, long x) {
  return _mm256_set_m128(_mm_broadcast_ss(scale + x + 1), _mm_broadcast_ss(scale + x));
}

// Eight independent sums of eight floats: enough in flight to hide the multiply-add latency.
KRV_TAPS_AVX2 void AlongAvx2(const float* in, const float* taps, int count, long pixels, const float* scale,
                             float* out) {
  const long floats = pixels * 4;
  long j = 0;
  // Sixteen pixels a turn, then two, then one: 19 pixels are 76 floats, taken as 64 + 8 + 4.
  for (; j + 64 <= floats; j += 64) {
    __m256 s0 = _mm256_setzero_ps(), s1 = s0, s2 = s0, s3 = s0, s4 = s0, s5 = s0, s6 = s0, s7 = s0;
    const float* p = in + j;
    // Moving p by one pixel for each tap keeps every lane on its own channel; the loads overlap,
    // so they cannot all be aligned ones.
    for (int k = 0; k < count; ++k, p += 4) {
      const __m256 w = _mm256_broadcast_ss(taps + k);
      s0 = _mm256_fmadd_ps(w, _mm256_loadu_ps(p), s0);
      s1 = _mm256_fmadd_ps(w, _mm256_loadu_ps(p + 8), s1);
      s2 = _mm256_fmadd_ps(w, _mm256_loadu_ps(p + 16), s2);
      s3 = _mm256_fmadd_ps(w, _mm256_loadu_ps(p + 24), s3);
      s4 = _mm256_fmadd_ps(w, _mm256_loadu_ps(p + 32), s4);
      s5 = _mm256_fmadd_ps(w, _mm256_loadu_ps(p + 40), s5);
      s6 = _mm256_fmadd_ps(w, _mm256_loadu_ps(p + 48), s6);
      s7 = _mm256_fmadd_ps(w, _mm256_loadu_ps(p + 56), s7);
    }
    // The factors wait until the sums are done, one multiply per register: s0 holds pixels x and x
    // + 1, s7 holds x + 14 and x + 15.
    if (scale) {
      const long x = j / 4;
      s0 = _mm256_mul_ps(s0, ScalePair(scale, x)), s1 = _mm256_mul_ps(s1, ScalePair(scale, x + 2));
      s2 = _mm256_mul_ps(s2, ScalePair(scale, x + 4)), s3 = _mm256_mul_ps(s3, ScalePair(scale, x + 6));
      s4 = _mm256_mul_ps(s4, ScalePair(scale, x + 8)), s5 = _mm256_mul_ps(s5, ScalePair(scale, x + 10));
      s6 = _mm256_mul_ps(s6, ScalePair(scale, x + 12)), s7 = _mm256_mul_ps(s7, ScalePair(scale, x + 14));
    }
    _mm256_storeu_ps(out + j, s0), _mm256_storeu_ps(out + j + 8, s1);
    _mm256_storeu_ps(out + j + 16, s2), _mm256_storeu_ps(out + j + 24, s3);
    _mm256_storeu_ps(out + j + 32, s4), _mm256_storeu_ps(out + j + 40, s5);
    _mm256_storeu_ps(out + j + 48, s6), _mm256_storeu_ps(out + j + 56, s7);
  }
  for (; j + 8 <= floats; j += 8) {
    __m256 s = _mm256_setzero_ps();
    for (int k = 0; k < count; ++k) s = _mm256_fmadd_ps(_mm256_broadcast_ss(taps + k), _mm256_loadu_ps(in + j + 4 * k), s);
    if (scale) s = _mm256_mul_ps(s, ScalePair(scale, j / 4));
    _mm256_storeu_ps(out + j, s);
  }
  // A lone last pixel uses four lanes, since an eight-float load at the last tap would run past
  // the end of `in`.
  for (; j < floats; j += 4) {
    __m128 s = _mm_setzero_ps();
    for (int k = 0; k < count; ++k) s = _mm_fmadd_ps(_mm_broadcast_ss(taps + k), _mm_loadu_ps(in + j + 4 * k), s);
    if (scale) s = _mm_mul_ps(s, _mm_broadcast_ss(scale + j / 4));
    _mm_storeu_ps(out + j, s);
  }
}

// Two registers of each of the four outputs per line: the line's loads feed eight
// multiply-adds, so the pass runs at the multiply-add rate rather than the load rate.
KRV_TAPS_AVX2 void AcrossAvx2(const float* const* lines, const float* padded, int count, long floats,
                              float* const* out) {
  const int total = count + 3;
  const float* w = padded + 3;  // w[i - r]: the tap line i gives output r
  long j = 0;
  for (; j + 16 <= floats; j += 16) {
    __m256 a0 = _mm256_setzero_ps(), a1 = a0, b0 = a0, b1 = a0, c0 = a0, c1 = a0, d0 = a0, d1 = a0;
    for (int i = 0; i < total; ++i) {
      const float* p = lines[i] + j;
      // 64 floats is 256 bytes ahead; a prefetch past the end of a line does not fault.
      _mm_prefetch(reinterpret_cast<const char*>(p + 64), _MM_HINT_T0);
      const __m256 v0 = _mm256_loadu_ps(p), v1 = _mm256_loadu_ps(p + 8);
      __m256 t = _mm256_broadcast_ss(w + i);
      a0 = _mm256_fmadd_ps(t, v0, a0), a1 = _mm256_fmadd_ps(t, v1, a1);
      t = _mm256_broadcast_ss(w + i - 1);
      b0 = _mm256_fmadd_ps(t, v0, b0), b1 = _mm256_fmadd_ps(t, v1, b1);
      t = _mm256_broadcast_ss(w + i - 2);
      c0 = _mm256_fmadd_ps(t, v0, c0), c1 = _mm256_fmadd_ps(t, v1, c1);
      t = _mm256_broadcast_ss(w + i - 3);
      d0 = _mm256_fmadd_ps(t, v0, d0), d1 = _mm256_fmadd_ps(t, v1, d1);
    }
    _mm256_storeu_ps(out[0] + j, a0), _mm256_storeu_ps(out[0] + j + 8, a1);
    _mm256_storeu_ps(out[1] + j, b0), _mm256_storeu_ps(out[1] + j + 8, b1);
    _mm256_storeu_ps(out[2] + j, c0), _mm256_storeu_ps(out[2] + j + 8, c1);
    _mm256_storeu_ps(out[3] + j, d0), _mm256_storeu_ps(out[3] + j + 8, d1);
  }
  for (; j < floats; j += 4) {
    __m128 a = _mm_setzero_ps(), b = a, c = a, d = a;
    for (int i = 0; i < total; ++i) {
      const __m128 v = _mm_loadu_ps(lines[i] + j);
      a = _mm_fmadd_ps(_mm_broadcast_ss(w + i), v, a), b = _mm_fmadd_ps(_mm_broadcast_ss(w + i - 1), v, b);
      c = _mm_fmadd_ps(_mm_broadcast_ss(w + i - 2), v, c), d = _mm_fmadd_ps(_mm_broadcast_ss(w + i - 3), v, d);
    }
    _mm_storeu_ps(out[0] + j, a), _mm_storeu_ps(out[1] + j, b), _mm_storeu_ps(out[2] + j, c), _mm_storeu_ps(out[3] + j, d);
  }
}

// Two pixels per register; lane 0 of each half is alpha.
KRV_TAPS_AVX2 inline __m256 Sanitised(__m256 v) {
  // Only a not-a-number compares as unordered with itself, so the mask turns it into 0. This must
  // precede the limits: max would return its second operand, and the sample would become -1e6.
  v = _mm256_and_ps(v, _mm256_cmp_ps(v, v, _CMP_ORD_Q));
  return _mm256_min_ps(_mm256_max_ps(v, _mm256_set1_ps(-1.0e6f)), _mm256_set1_ps(1.0e6f));
}

// From a pixel (0.5, 0.8, 0.4, 0.2), better makes (0.5, 0.4, 0.2, 0.1); otherwise the result is
// (0, 0.8, 0.4, 0.2).
KRV_TAPS_AVX2 void PrepareAvx2(const float* in, long pixels, bool better, float* out) {
  const long floats = pixels * 4;
  const __m256 ones = _mm256_set1_ps(1.0f), colours = _mm256_setr_ps(0, 1, 1, 1, 0, 1, 1, 1);
  long j = 0;
  for (; j + 8 <= floats; j += 8) {
    const __m256 v = Sanitised(_mm256_loadu_ps(in + j));
    // (a, a*r, a*g, a*b): alpha times (1, r, g, b).
    const __m256 f = better ? _mm256_blend_ps(_mm256_permute_ps(v, 0x00), ones, 0x11) : colours;
    _mm256_storeu_ps(out + j, _mm256_mul_ps(v, f));
  }
  // An odd last pixel: the upper half of the widened register is undefined and is dropped by the
  // cast back.
  if (j < floats) {
    const __m128 v = _mm256_castps256_ps128(Sanitised(_mm256_castps128_ps256(_mm_loadu_ps(in + j))));
    const __m128 f = better ? _mm_blend_ps(_mm_permute_ps(v, 0x00), _mm_set1_ps(1.0f), 0x1) : _mm_setr_ps(0, 1, 1, 1);
    _mm_storeu_ps(out + j, _mm_mul_ps(v, f));
  }
}

// Sums (2, 1, 0.5, 0) with scale 0.25 become (0.5, 0.5, 0.25, 0) when better. The scale touches
// alpha alone there, since the divisor cancels out of the colour ratio.
KRV_TAPS_AVX2 inline __m256 FinishPair(__m256 s, __m256 scale, bool better) {
  const __m256 ones = _mm256_set1_ps(1.0f);
  if (!better) return _mm256_blend_ps(_mm256_mul_ps(s, scale), ones, 0x11);
  const __m256 alpha = _mm256_permute_ps(s, 0x00);
  const __m256 straight = _mm256_div_ps(s, alpha);  // colours / alpha sum; lane 0 becomes 1
  const __m256 p = _mm256_blend_ps(straight, _mm256_mul_ps(s, scale), 0x11);
  // An alpha sum of 0 has already been divided by, so the mask clears the whole pixel, infinities
  // and not-a-numbers included.
  return _mm256_and_ps(p, _mm256_cmp_ps(alpha, _mm256_setzero_ps(), _CMP_GT_OQ));
}

KRV_TAPS_AVX2 void FinishAvx2(const float* sums, const float* scale, bool perPixel, long pixels, bool better,
                              float* out, bool stream) {
  long x = 0;
  // _mm_stream_ps faults on an address that is not a multiple of 16. Such a line goes through the
  // ordinary stores below, and pairs are streamed as two halves because 32-byte alignment is not
  // checked.
  if (stream && (reinterpret_cast<uintptr_t>(out) & 15) == 0) {
    // Straight to memory: the line is not read again soon, and its old contents need not be
    // fetched first.
    for (; x + 2 <= pixels; x += 2) {
      const __m256 s = perPixel ? _mm256_set_m128(_mm_broadcast_ss(scale + x + 1), _mm_broadcast_ss(scale + x))
                                : _mm256_broadcast_ss(scale);
      const __m256 p = FinishPair(_mm256_loadu_ps(sums + 4 * x), s, better);
      _mm_stream_ps(out + 4 * x, _mm256_castps256_ps128(p));
      _mm_stream_ps(out + 4 * x + 4, _mm256_extractf128_ps(p, 1));
    }
  }
  for (; x + 2 <= pixels; x += 2) {
    const __m256 s = perPixel ? _mm256_set_m128(_mm_broadcast_ss(scale + x + 1), _mm_broadcast_ss(scale + x))
                              : _mm256_broadcast_ss(scale);
    _mm256_storeu_ps(out + 4 * x, FinishPair(_mm256_loadu_ps(sums + 4 * x), s, better));
  }
  if (x < pixels) {
    const __m256 s = _mm256_broadcast_ss(perPixel ? scale + x : scale);
    const __m256 p = FinishPair(_mm256_castps128_ps256(_mm_loadu_ps(sums + 4 * x)), s, better);
    _mm_storeu_ps(out + 4 * x, _mm256_castps256_ps128(p));
  }
}

#undef KRV_TAPS_AVX2

// Without fused multiply-add: four floats at a time, which the compiler keeps in vectors.
void AlongPlain(const float* in, const float* taps, int count, long pixels, const float* scale, float* out) {
  for (long x = 0; x < pixels; ++x) {
    float s[4] = {0, 0, 0, 0};
    const float* p = in + 4 * x;
    for (int k = 0; k < count; ++k, p += 4)
      for (int c = 0; c < 4; ++c) s[c] += taps[k] * p[c];
    const float f = scale ? scale[x] : 1.0f;
    for (int c = 0; c < 4; ++c) out[4 * x + c] = s[c] * f;
  }
}

void AcrossPlain(const float* const* lines, const float* padded, int count, long floats, float* const* out) {
  constexpr long kBlock = 16;
  const float* w = padded + 3;
  for (long j = 0; j < floats; j += kBlock) {
    // Sums stay in a local block of 16 floats and are written once complete; m shortens the last
    // block, so 20 floats go as 16 + 4.
    const long m = std::min(kBlock, floats - j);
    float s[kAcrossRows][kBlock] = {};
    for (int i = 0; i < count + 3; ++i)
      for (int r = 0; r < kAcrossRows; ++r)
        for (long e = 0; e < m; ++e) s[r][e] += w[i - r] * lines[i][j + e];
    for (int r = 0; r < kAcrossRows; ++r)
      for (long e = 0; e < m; ++e) out[r][j + e] = s[r][e];
  }
}

float Sample(float v) {
  // Only a not-a-number differs from itself, and min and max would let it through in this argument
  // order.
  v = v == v ? v : 0.0f;
  return std::min(std::max(v, -1.0e6f), 1.0e6f);
}

void PreparePlain(const float* in, long pixels, bool better, float* out) {
  for (long x = 0; x < pixels; ++x, in += 4, out += 4) {
    const float a = better ? Sample(in[0]) : 0.0f, f = better ? a : 1.0f;
    out[0] = a, out[1] = f * Sample(in[1]), out[2] = f * Sample(in[2]), out[3] = f * Sample(in[3]);
  }
}

void FinishPlain(const float* sums, const float* scale, bool perPixel, long pixels, bool better, float* out) {
  for (long x = 0; x < pixels; ++x, sums += 4, out += 4) {
    const float s = perPixel ? scale[x] : scale[0];
    if (!better) {
      out[0] = 1.0f, out[1] = sums[1] * s, out[2] = sums[2] * s, out[3] = sums[3] * s;
    } else if (sums[0] <= 0.0f) {
      // Tested before the division, so a zero alpha sum never becomes a divisor.
      out[0] = out[1] = out[2] = out[3] = 0.0f;
    } else {
      out[0] = sums[0] * s, out[1] = sums[1] / sums[0], out[2] = sums[2] / sums[0], out[3] = sums[3] / sums[0];
    }
  }
}

std::atomic<bool> sWideAllowed{true};

// The switch can only take the wide loops away; a true value does not force them on a processor
// without the instructions. Relaxed order is enough because no other data hangs on the flag.
bool HasFma() { return CpuHasAvx2Fma() && sWideAllowed.load(std::memory_order_relaxed); }

}  // namespace

void AllowWideVectorsForTesting(bool allowed) { sWideAllowed = allowed; }

void PrepareLine(const float* in, long pixels, bool better, float* out) {
  if (HasFma()) PrepareAvx2(in, pixels, better, out);
  else PreparePlain(in, pixels, better, out);
}

void FinishLine(const float* sums, const float* scale, bool perPixel, long pixels, bool better, float* out,
                bool stream) {
  if (HasFma()) FinishAvx2(sums, scale, perPixel, pixels, better, out, stream);
  else FinishPlain(sums, scale, perPixel, pixels, better, out);
}

// The fence orders the streamed stores of the calling thread only, so each thread that streamed
// has to call this itself.
void EndStreaming() { _mm_sfence(); }

void ConvolveAlong(const float* in, const float* taps, int count, long pixels, const float* scale, float* out) {
  if (HasFma()) AlongAvx2(in, taps, count, pixels, scale, out);
  else AlongPlain(in, taps, count, pixels, scale, out);
}

void ConvolveAcross(const float* const* lines, const float* padded, int count, long floats, float* const* out) {
  if (HasFma()) AcrossAvx2(lines, padded, count, floats, out);
  else AcrossPlain(lines, padded, count, floats, out);
}

}  // namespace TapKernels
