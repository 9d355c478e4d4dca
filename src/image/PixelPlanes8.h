// Eight float pixels as one vector per channel, for AVX2 row loops. Only for functions compiled
// for AVX2 (the includer's target attribute or pragma) and chosen after CpuHasAvx2().
#pragma once

#if defined(KRV_BUILD_FLOAT)

#include <immintrin.h>

#include "image/BuildPixel.h"

#include "platform/cpu/Avx2Begin.h"

struct Planes8 {
  __m256 alpha, red, green, blue;
};

// The lane operations the row loops over planes spell out most.
[[gnu::always_inline]] inline __m256 Splat(float v) { return _mm256_set1_ps(v); }
template <int kPredicate>
[[gnu::always_inline]] inline __m256 Cmp(__m256 a, __m256 b) {
  return _mm256_cmp_ps(a, b, kPredicate);
}
// where ? b : a
[[gnu::always_inline]] inline __m256 Pick(__m256 a, __m256 b, __m256 where) { return _mm256_blendv_ps(a, b, where); }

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

// Lanes back into pixels: u[0] holds pixels 0 and 4, u[1] 1 and 5, u[2] 2 and 6, u[3] 3 and 7.
[[gnu::always_inline]] inline void PlanesToPixels8(const Planes8& q, __m256 u[4]) {
  const __m256 s0 = _mm256_unpacklo_ps(q.alpha, q.red), s1 = _mm256_unpackhi_ps(q.alpha, q.red);
  const __m256 s2 = _mm256_unpacklo_ps(q.green, q.blue), s3 = _mm256_unpackhi_ps(q.green, q.blue);
  u[0] = _mm256_shuffle_ps(s0, s2, 0x44);
  u[1] = _mm256_shuffle_ps(s0, s2, 0xEE);
  u[2] = _mm256_shuffle_ps(s1, s3, 0x44);
  u[3] = _mm256_shuffle_ps(s1, s3, 0xEE);
}

// The inverse: lane n into pixel p[n].
[[gnu::always_inline]] inline void StorePlanes8(const Planes8& q, Pix* p) {
  __m256 u[4];
  PlanesToPixels8(q, u);
  float* o = &p[0].alpha;
  _mm256_storeu_ps(o, _mm256_permute2f128_ps(u[0], u[1], 0x20));
  _mm256_storeu_ps(o + 8, _mm256_permute2f128_ps(u[2], u[3], 0x20));
  _mm256_storeu_ps(o + 16, _mm256_permute2f128_ps(u[0], u[1], 0x31));
  _mm256_storeu_ps(o + 24, _mm256_permute2f128_ps(u[2], u[3], 0x31));
}

// StorePlanes8 past the caches, for pixels at 16-byte aligned addresses; the writer fences
// (_mm_sfence) before anything else reads them.
[[gnu::always_inline]] inline void StreamPlanes8(const Planes8& q, Pix* p) {
  __m256 u[4];
  PlanesToPixels8(q, u);
  float* o = &p[0].alpha;
  for (int n = 0; n < 4; ++n) {
    _mm_stream_ps(o + 4 * n, _mm256_castps256_ps128(u[n]));
    _mm_stream_ps(o + 16 + 4 * n, _mm256_extractf128_ps(u[n], 1));
  }
}

#include "platform/cpu/Avx2End.h"

#endif
