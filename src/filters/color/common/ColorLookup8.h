// The float table read on eight pixels' vectors, for the colour filters' AVX2 row loops. Only
// for functions compiled for AVX2 (the includer's target attribute or pragma) and chosen after
// CpuHasAvx2().
#pragma once

#if defined(KRV_BUILD_FLOAT)

#include <immintrin.h>

#include "image/BuildPixel.h"
#include "image/PixelPlanes8.h"

#include "platform/cpu/Avx2Begin.h"

namespace colorlut {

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

// Quarters 0, 2, 1, 3 of v.
[[gnu::always_inline]] inline __m256 OrderQuarters(__m256 v) {
  return _mm256_castpd_ps(_mm256_permute4x64_pd(_mm256_castps_pd(v), 0xD8));
}

// Read at eight positions, the entries gathered. Without FMA the products and the sum are
// rounded apart, as in the scalar read.
[[gnu::always_inline]] inline __m256 Read8(const float* table, const Positions8& at) {
  // Entries i and i + 1 side by side are one 64-bit element: four pairs a gather.
  const auto* pairs = reinterpret_cast<const long long*>(table);
  const __m256 first = _mm256_castsi256_ps(_mm256_i32gather_epi64(pairs, _mm256_castsi256_si128(at.index), 4));
  const __m256 last = _mm256_castsi256_ps(_mm256_i32gather_epi64(pairs, _mm256_extracti128_si256(at.index, 1), 4));
  // Within each half: the lower entries of pixels 0, 1, 4, 5 and 2, 3, 6, 7; reordered by quarters.
  const __m256 low = OrderQuarters(_mm256_shuffle_ps(first, last, 0x88));
  const __m256 high = OrderQuarters(_mm256_shuffle_ps(first, last, 0xDD));
  return _mm256_add_ps(_mm256_mul_ps(at.lower, low), _mm256_mul_ps(at.upper, high));
}

}  // namespace colorlut

#include "platform/cpu/Avx2End.h"

#endif
