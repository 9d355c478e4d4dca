#include "filters/light/lightburst/LightBurstWideSums.h"

#if defined(KRV_BUILD_FLOAT)
#include <immintrin.h>

#include <algorithm>
#include <cstdlib>

#include "platform/cpu/CpuFeatures.h"

namespace LightBurstFilterNS {

bool WideBurstSumsFit(const ImageView& view) {
  return CpuHasAvx512() && view.HasPixels() && double(view.height) * double(std::labs(view.rowBytes)) < 2147483648.0;
}

#include "platform/cpu/Avx512Begin.h"

namespace {

constexpr int64_t kBlock = 16;

// The weighted sums of the four samples at `at` (fewer at the end), with fade weights `fade`.
template <bool kHalo>
[[gnu::always_inline]] inline void AddFour(const uint8_t* base, const int32_t* at, int64_t samples, __m512 fade,
                                           __m512& sum) {
  const __m512 zero = _mm512_setzero_ps(), one = _mm512_set1_ps(1.0f), two = _mm512_set1_ps(2.0f);
  auto pixel = [&](int64_t j) { return _mm_loadu_ps(reinterpret_cast<const float*>(base + at[j])); };
  __m512 p = _mm512_castps128_ps512(pixel(0));
  if (samples > 1) p = _mm512_insertf32x4(p, pixel(1), 1);
  if (samples > 2) p = _mm512_insertf32x4(p, pixel(2), 2);
  if (samples > 3) p = _mm512_insertf32x4(p, pixel(3), 3);
  __m512 a = _mm512_permute_ps(p, 0);
  if constexpr (kHalo) a = _mm512_max_ps(zero, _mm512_mul_ps(two, _mm512_min_ps(a, _mm512_sub_ps(one, a))));
  const __m512 w = _mm512_mul_ps(a, fade);
  const __mmask16 present = __mmask16(0xFFFFu >> (16 - 4 * samples));
  const __mmask16 adds = _mm512_mask_cmp_ps_mask(present, w, zero, _CMP_NLT_UQ);
  sum = _mm512_mask_add_ps(sum, adds, sum, _mm512_mul_ps(w, _mm512_mask_mov_ps(p, 0x1111, one)));
}

template <bool kHalo>
void Sum(const ImageView& view, int64_t v, int64_t h, int32_t dv, int32_t dh, float fadeFirst, int64_t count,
         float sums[4]) {
  const __m512i lane = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  const __m512i laneV = _mm512_mullo_epi32(lane, _mm512_set1_epi32(dv));
  const __m512i laneH = _mm512_mullo_epi32(lane, _mm512_set1_epi32(dh));
  const __m512i rowBytes = _mm512_set1_epi32(int32_t(view.rowBytes));
  // Sample 4g + l of a block lies in 128-bit lane l of group g.
  const __m512 step = _mm512_setr_ps(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3);
  __m512 fade = _mm512_sub_ps(_mm512_set1_ps(fadeFirst), step);
  const __m512 four = _mm512_set1_ps(4.0f), eight = _mm512_set1_ps(8.0f), twelve = _mm512_set1_ps(12.0f);
  const __m512 sixteen = _mm512_set1_ps(16.0f);
  __m512 sum[4] = {_mm512_setzero_ps(), _mm512_setzero_ps(), _mm512_setzero_ps(), _mm512_setzero_ps()};
  const uint8_t* base = view.base;
  alignas(64) int32_t offset[kBlock];
  for (int64_t done = 0; done < count; done += kBlock, v += kBlock * dv, h += kBlock * dh) {
    // Positions of samples inside the image fit 32 bits; the lanes past the last are not read.
    const __m512i row = _mm512_srai_epi32(_mm512_add_epi32(_mm512_set1_epi32(int32_t(v)), laneV), 8);
    const __m512i column = _mm512_srai_epi32(_mm512_add_epi32(_mm512_set1_epi32(int32_t(h)), laneH), 8);
    _mm512_store_si512(offset, _mm512_add_epi32(_mm512_mullo_epi32(row, rowBytes), _mm512_slli_epi32(column, 4)));
    const int64_t left = count - done;
    if (left >= kBlock) {
      AddFour<kHalo>(base, offset, 4, fade, sum[0]);
      AddFour<kHalo>(base, offset + 4, 4, _mm512_sub_ps(fade, four), sum[1]);
      AddFour<kHalo>(base, offset + 8, 4, _mm512_sub_ps(fade, eight), sum[2]);
      AddFour<kHalo>(base, offset + 12, 4, _mm512_sub_ps(fade, twelve), sum[3]);
    } else {
      for (int64_t g = 0; 4 * g < left; ++g) {
        AddFour<kHalo>(base, offset + 4 * g, std::min<int64_t>(4, left - 4 * g), fade, sum[g]);
        fade = _mm512_sub_ps(fade, four);
      }
    }
    fade = _mm512_sub_ps(fade, sixteen);
  }
  const __m512 all = _mm512_add_ps(_mm512_add_ps(sum[0], sum[1]), _mm512_add_ps(sum[2], sum[3]));
  const __m128 low = _mm_add_ps(_mm512_castps512_ps128(all), _mm512_extractf32x4_ps(all, 1));
  const __m128 high = _mm_add_ps(_mm512_extractf32x4_ps(all, 2), _mm512_extractf32x4_ps(all, 3));
  _mm_storeu_ps(sums, _mm_add_ps(low, high));
}

}  // namespace

void SumFadedNearestWide(bool halo, const ImageView& view, int64_t v, int64_t h, int32_t dv, int32_t dh, float fade,
                         int64_t count, float sums[4]) {
  if (halo) Sum<true>(view, v, h, dv, dh, fade, count, sums);
  else Sum<false>(view, v, h, dv, dh, fade, count, sums);
}

#include "platform/cpu/Avx512End.h"

}  // namespace LightBurstFilterNS
#endif
