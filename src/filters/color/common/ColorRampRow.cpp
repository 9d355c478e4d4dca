/*
 * Turns each pixel's luminance into a colour read from three tables, optionally mixed back toward
 * the source. ReadRampRow gives whole groups of eight to the AVX2 loop, which transposes pixels
 * into channel vectors, reads the tables and transposes back. ReadRamp finishes the remaining 0 to
 * 7 pixels, or the whole row without AVX2, so a change to the arithmetic of one has to be made in
 * the other.
 */
#include "filters/color/common/ColorRampRow.h"

#if defined(KRV_BUILD_FLOAT)

#include <immintrin.h>

#include "filters/color/common/ColorLookupTable.h"
#include "platform/cpu/CpuFeatures.h"

namespace colorlut {

void ReadRamp(const float* red, const float* green, const float* blue, const Pix& in, Pix& out, bool mix, float keep) {
  const Pix p = in;
  const Position at = PositionOf(0.3f * p.red + 0.59f * p.green + 0.11f * p.blue);
  const float r = Read(red, at), g = Read(green, at), b = Read(blue, at);
  out.alpha = p.alpha;
  if (!mix) {
    out.red = r, out.green = g, out.blue = b;
    return;
  }
  // The difference is scaled by keep, so 0 leaves the ramp colour: with r = 0.8, a source of 0.4
  // and keep 0.5 the result is 0.6.
  out.red = r + (p.red - r) * keep;
  out.green = g + (p.green - g) * keep;
  out.blue = b + (p.blue - b) * keep;
}

namespace {

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

// Eight pixels a loop, the channels turned into one vector each and the entries gathered.
// maxps returns its second operand for NaN, as std::max(0.0f, v) does, and minps(c, 1) is
// std::min(c, 1.0f); AVX2 without FMA rounds products and sums apart, as the scalar read does.
long RampRowAvx2(const float* red, const float* green, const float* blue, const Pix* in, Pix* out, long width,
                 bool mix, float keep) {
  const __m256 kRed = _mm256_set1_ps(0.3f), kGreen = _mm256_set1_ps(0.59f), kBlue = _mm256_set1_ps(0.11f);
  const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.0f), steps = _mm256_set1_ps(32768.0f);
  const __m256 k = _mm256_set1_ps(keep);
  long x = 0;
  for (; x + 8 <= width; x += 8) {
    const Pix* p = in + x;
    // Pixels n and n + 4 share a register, so the channels come out in pixel order.
    auto pair = [p](int n) {
      // One load takes a whole pixel, which relies on alpha, red, green and blue being four
      // adjacent floats in that order.
      return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(&p[n].alpha)), _mm_loadu_ps(&p[n + 4].alpha), 1);
    };
    const __m256 v0 = pair(0), v1 = pair(1), v2 = pair(2), v3 = pair(3);
    // In the low half, t0 becomes A0 A1 R0 R1 and t1 G0 G1 B0 B1; t2 and t3 hold the same for
    // pixels 2 and 3.
    const __m256 t0 = _mm256_unpacklo_ps(v0, v1), t1 = _mm256_unpackhi_ps(v0, v1);
    const __m256 t2 = _mm256_unpacklo_ps(v2, v3), t3 = _mm256_unpackhi_ps(v2, v3);
    // 0x44 joins the first two lanes of each half and 0xEE the last two, giving A0 A1 A2 A3 and R0
    // R1 R2 R3, with pixels 4 to 7 in the high half.
    const __m256 a = _mm256_shuffle_ps(t0, t2, 0x44), r = _mm256_shuffle_ps(t0, t2, 0xEE);
    const __m256 g = _mm256_shuffle_ps(t1, t3, 0x44), b = _mm256_shuffle_ps(t1, t3, 0xEE);

    const __m256 y =
        _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(kRed, r), _mm256_mul_ps(kGreen, g)), _mm256_mul_ps(kBlue, b));
    const __m256 at = _mm256_mul_ps(steps, _mm256_min_ps(_mm256_max_ps(y, zero), one));
    // The clamp must come first: it keeps the value within 0..32768, where truncation rounds down
    // and the weights stay within 0..1.
    const __m256i i = _mm256_cvttps_epi32(at);
    const __m256 upper = _mm256_sub_ps(at, _mm256_cvtepi32_ps(i));
    const __m256 lower = _mm256_sub_ps(one, upper);
    auto read = [&](const float* t) {
      // Starting at t + 1 fetches each upper neighbour with the same indices. A luminance of 1 has
      // index 32768 and so touches entry 32769, which must exist although its weight is 0.
      const __m256 low = _mm256_i32gather_ps(t, i, 4), high = _mm256_i32gather_ps(t + 1, i, 4);
      return _mm256_add_ps(_mm256_mul_ps(lower, low), _mm256_mul_ps(upper, high));
    };
    __m256 ro = read(red), go = read(green), bo = read(blue);
    if (mix) {
      ro = _mm256_add_ps(ro, _mm256_mul_ps(_mm256_sub_ps(r, ro), k));
      go = _mm256_add_ps(go, _mm256_mul_ps(_mm256_sub_ps(g, go), k));
      bo = _mm256_add_ps(bo, _mm256_mul_ps(_mm256_sub_ps(b, bo), k));
    }
    // Back to pixels: u0 holds pixels 0 and 4, u1 1 and 5, u2 2 and 6, u3 3 and 7.
    const __m256 s0 = _mm256_unpacklo_ps(a, ro), s1 = _mm256_unpackhi_ps(a, ro);
    const __m256 s2 = _mm256_unpacklo_ps(go, bo), s3 = _mm256_unpackhi_ps(go, bo);
    const __m256 u0 = _mm256_shuffle_ps(s0, s2, 0x44), u1 = _mm256_shuffle_ps(s0, s2, 0xEE);
    const __m256 u2 = _mm256_shuffle_ps(s1, s3, 0x44), u3 = _mm256_shuffle_ps(s1, s3, 0xEE);
    float* o = &out[x].alpha;
    // 0x20 pairs the low halves, pixels 0 and 1, and 0x31 the high halves, pixels 4 and 5. All
    // eight pixels were loaded before the first store, so in and out may be the same row.
    _mm256_storeu_ps(o, _mm256_permute2f128_ps(u0, u1, 0x20));
    _mm256_storeu_ps(o + 8, _mm256_permute2f128_ps(u2, u3, 0x20));
    _mm256_storeu_ps(o + 16, _mm256_permute2f128_ps(u0, u1, 0x31));
    _mm256_storeu_ps(o + 24, _mm256_permute2f128_ps(u2, u3, 0x31));
  }
  return x;
}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

}  // namespace

void ReadRampRow(const float* red, const float* green, const float* blue, const Pix* in, Pix* out, long width,
                 bool mix, float keep) {
  long x = CpuHasAvx2() ? RampRowAvx2(red, green, blue, in, out, width, mix, keep) : 0;
  for (; x < width; ++x) ReadRamp(red, green, blue, in[x], out[x], mix, keep);
}

}  // namespace colorlut

#endif
