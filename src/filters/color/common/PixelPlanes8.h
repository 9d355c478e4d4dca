// Eight float pixels as one vector per channel, and the float table read on such vectors, for
// the colour filters' AVX2 row loops. Only for functions compiled for AVX2 (the includer's
// target attribute or pragma) and chosen after CpuHasAvx2().
#pragma once

#if defined(KRV_BUILD_FLOAT)

#include <immintrin.h>

#include "image/BuildPixel.h"

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace colorlut {

struct Planes8 {
  __m256 alpha, red, green, blue;
};

// Pixels p[0] .. p[7], lane n holding pixel n.
[[gnu::always_inline]] inline Planes8 LoadPlanes8(const Pix* p) {
  // Pixels n and n + 4 share a register, so the channels come out in pixel order.
  auto pair = [p](int n) {
    return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(&p[n].alpha)), _mm_loadu_ps(&p[n + 4].alpha), 1);
  };
  const __m256 v0 = pair(0), v1 = pair(1), v2 = pair(2), v3 = pair(3);
  const __m256 t0 = _mm256_unpacklo_ps(v0, v1), t1 = _mm256_unpackhi_ps(v0, v1);
  const __m256 t2 = _mm256_unpacklo_ps(v2, v3), t3 = _mm256_unpackhi_ps(v2, v3);
  return {_mm256_shuffle_ps(t0, t2, 0x44), _mm256_shuffle_ps(t0, t2, 0xEE), _mm256_shuffle_ps(t1, t3, 0x44),
          _mm256_shuffle_ps(t1, t3, 0xEE)};
}

// The inverse: lane n into pixel p[n].
[[gnu::always_inline]] inline void StorePlanes8(const Planes8& q, Pix* p) {
  // u0 holds pixels 0 and 4, u1 1 and 5, u2 2 and 6, u3 3 and 7.
  const __m256 s0 = _mm256_unpacklo_ps(q.alpha, q.red), s1 = _mm256_unpackhi_ps(q.alpha, q.red);
  const __m256 s2 = _mm256_unpacklo_ps(q.green, q.blue), s3 = _mm256_unpackhi_ps(q.green, q.blue);
  const __m256 u0 = _mm256_shuffle_ps(s0, s2, 0x44), u1 = _mm256_shuffle_ps(s0, s2, 0xEE);
  const __m256 u2 = _mm256_shuffle_ps(s1, s3, 0x44), u3 = _mm256_shuffle_ps(s1, s3, 0xEE);
  float* o = &p[0].alpha;
  _mm256_storeu_ps(o, _mm256_permute2f128_ps(u0, u1, 0x20));
  _mm256_storeu_ps(o + 8, _mm256_permute2f128_ps(u2, u3, 0x20));
  _mm256_storeu_ps(o + 16, _mm256_permute2f128_ps(u0, u1, 0x31));
  _mm256_storeu_ps(o + 24, _mm256_permute2f128_ps(u2, u3, 0x31));
}

// PositionOf for eight inputs: maxps returns its second operand for NaN, as std::max(0.0f, v)
// does, and minps(c, 1) is std::min(c, 1.0f).
struct Positions8 {
  __m256i index;
  __m256 upper, lower;  // the weights of entries index + 1 and index
};

[[gnu::always_inline]] inline Positions8 PositionsOf8(__m256 v) {
  const __m256 one = _mm256_set1_ps(1.0f);
  const __m256 p = _mm256_mul_ps(_mm256_set1_ps(32768.0f), _mm256_min_ps(_mm256_max_ps(v, _mm256_setzero_ps()), one));
  const __m256i i = _mm256_cvttps_epi32(p);
  const __m256 upper = _mm256_sub_ps(p, _mm256_cvtepi32_ps(i));
  return {i, upper, _mm256_sub_ps(one, upper)};
}

// Read at eight positions, the entries gathered. Without FMA the products and the sum are
// rounded apart, as in the scalar read.
[[gnu::always_inline]] inline __m256 Read8(const float* table, const Positions8& at) {
  // Entries i and i + 1 side by side are one 64-bit element: four pairs a gather.
  const auto* pairs = reinterpret_cast<const long long*>(table);
  const __m256 first = _mm256_castsi256_ps(_mm256_i32gather_epi64(pairs, _mm256_castsi256_si128(at.index), 4));
  const __m256 last = _mm256_castsi256_ps(_mm256_i32gather_epi64(pairs, _mm256_extracti128_si256(at.index, 1), 4));
  // Within each half: the lower entries of pixels 0, 1, 4, 5 and 2, 3, 6, 7; reordered by quarters.
  auto order = [](__m256 v) { return _mm256_castpd_ps(_mm256_permute4x64_pd(_mm256_castps_pd(v), 0xD8)); };
  const __m256 low = order(_mm256_shuffle_ps(first, last, 0x88)), high = order(_mm256_shuffle_ps(first, last, 0xDD));
  return _mm256_add_ps(_mm256_mul_ps(at.lower, low), _mm256_mul_ps(at.upper, high));
}

}  // namespace colorlut

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#endif
