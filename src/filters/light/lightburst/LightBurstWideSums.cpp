#include "filters/light/lightburst/LightBurstWideSums.h"

#if defined(KRV_BUILD_FLOAT)
#include <immintrin.h>

#include <cstdlib>
#include <mutex>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "platform/cpu/CpuFeatures.h"

namespace LightBurstFilterNS {

namespace {

constexpr size_t kHugePage = size_t(2) << 20;
std::mutex gSpareLock;
std::unique_ptr<float[], WeightedCopy::Free> gSpare;
size_t gSpareFloats = 0;

}  // namespace

WeightedCopy::WeightedCopy(size_t floats) {
  {
    const std::lock_guard<std::mutex> lock(gSpareLock);
    if (gSpare != nullptr && gSpareFloats >= floats) {
      mData = std::move(gSpare);
      mFloats = std::exchange(gSpareFloats, 0);
      return;
    }
  }
  // Rays read across many rows: large pages spare the address translations a miss each.
  const size_t bytes = (floats * sizeof(float) + kHugePage - 1) / kHugePage * kHugePage;
  mData.reset(static_cast<float*>(std::aligned_alloc(kHugePage, bytes)));
  if (mData == nullptr) return;
  mFloats = floats;
#if defined(MADV_HUGEPAGE)
  madvise(mData.get(), bytes, MADV_HUGEPAGE);
#endif
}

void WeightedCopy::Free::operator()(float* p) const { std::free(p); }

WeightedCopy::~WeightedCopy() {
  if (mData == nullptr) return;
  const std::lock_guard<std::mutex> lock(gSpareLock);
  gSpare = std::move(mData);
  gSpareFloats = mFloats;
}

bool WideBurstSumsFit(const ImageView& view) {
  return CpuHasAvx512() && CpuHasAvx2Fma() && __builtin_cpu_supports("avx512vl") && view.HasPixels() &&
         (double(view.height) * double(view.width) + 1.0) * 16.0 < 2147483648.0;
}

#include "platform/cpu/Avx512Begin.h"
// The sums multiply and add in one rounding, in all 32 vector registers.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("fma,avx512vl"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("fma,avx512vl")
#endif

namespace {

constexpr int64_t kBlock = 16;
constexpr int64_t kRun = 256;

template <bool kHalo>
void Weigh(const ImageView& view, long top, long bottom, float* out) {
  const __m512 zero = _mm512_setzero_ps(), one = _mm512_set1_ps(1.0f), two = _mm512_set1_ps(2.0f);
  const long width = view.width;
  for (long y = top; y < bottom; ++y) {
    const float* in = reinterpret_cast<const float*>(view.Row(y));
    float* row = out + y * width * 4;
    for (long x = 0; x < width; x += 4) {
      const long pixels = width - x < 4 ? width - x : 4;
      const __mmask16 present = __mmask16(0xFFFFu >> (16 - 4 * pixels));
      const __m512 p = _mm512_maskz_loadu_ps(present, in + 4 * x);
      __m512 w = _mm512_permute_ps(p, 0);
      if constexpr (kHalo) w = _mm512_max_ps(zero, _mm512_mul_ps(two, _mm512_min_ps(w, _mm512_sub_ps(one, w))));
      // NaN weights stay: they spoil the sums as they would sample by sample.
      const __mmask16 keep = _mm512_cmp_ps_mask(w, zero, _CMP_NLT_UQ);
      _mm512_mask_storeu_ps(row + 4 * x, present, _mm512_maskz_mul_ps(keep, w, _mm512_mask_mov_ps(p, 0x1111, one)));
    }
  }
}

}  // namespace

void WeighForFadedSums(bool halo, const ImageView& view, long top, long bottom, float* out) {
  if (halo) Weigh<true>(view, top, bottom, out);
  else Weigh<false>(view, top, bottom, out);
}

void SumFadedWeighted(const float* weighted, long width, int32_t zero, int64_t v, int64_t h, int32_t dv, int32_t dh,
                      float fade, int64_t count, float sums[4]) {
  const __m512i lane = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  const __m512i laneV = _mm512_mullo_epi32(lane, _mm512_set1_epi32(dv));
  const __m512i laneH = _mm512_mullo_epi32(lane, _mm512_set1_epi32(dh));
  const __m512i rowFloats = _mm512_set1_epi32(int32_t(width * 4)), zeros = _mm512_set1_epi32(zero);
  const __m128 eight = _mm_set1_ps(8.0f);
  // Eight sums on alternate samples keep the multiply-adds independent.
  __m128 sum[8], fades[8];
  for (int k = 0; k < 8; ++k) {
    sum[k] = _mm_setzero_ps();
    fades[k] = _mm_set1_ps(fade - float(k));
  }
  // The offsets of a run of samples are written first and read back well after, so that no
  // read waits on the write before it.
  alignas(64) int32_t at[kRun];
  for (int64_t done = 0; done < count; done += kRun) {
    const int64_t samples = count - done < kRun ? count - done : kRun;
    for (int64_t b = 0; b < samples; b += kBlock, v += kBlock * dv, h += kBlock * dh) {
      // Positions of samples inside the image fit 32 bits; the lanes past the last read the
      // zero pixel, so that every group of eight adds alike.
      const int64_t left = samples - b < kBlock ? samples - b : kBlock;
      const __m512i row = _mm512_srai_epi32(_mm512_add_epi32(_mm512_set1_epi32(int32_t(v)), laneV), 8);
      const __m512i column = _mm512_srai_epi32(_mm512_add_epi32(_mm512_set1_epi32(int32_t(h)), laneH), 8);
      const __m512i offset = _mm512_add_epi32(_mm512_mullo_epi32(row, rowFloats), _mm512_slli_epi32(column, 2));
      _mm512_store_si512(at + b, _mm512_mask_mov_epi32(zeros, __mmask16((1u << left) - 1u), offset));
    }
    // Read the offsets back from memory: extracting them from the vectors costs more.
    __asm__ volatile("" : : "r"(at) : "memory");
    for (int64_t j = 0; j < samples; j += 8)
      for (int k = 0; k < 8; ++k) {
        sum[k] = _mm_fmadd_ps(fades[k], _mm_loadu_ps(weighted + at[j + k]), sum[k]);
        fades[k] = _mm_sub_ps(fades[k], eight);
      }
  }
  const __m128 low = _mm_add_ps(_mm_add_ps(sum[0], sum[1]), _mm_add_ps(sum[2], sum[3]));
  const __m128 high = _mm_add_ps(_mm_add_ps(sum[4], sum[5]), _mm_add_ps(sum[6], sum[7]));
  _mm_storeu_ps(sums, _mm_add_ps(low, high));
}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#include "platform/cpu/Avx512End.h"

}  // namespace LightBurstFilterNS
#endif
