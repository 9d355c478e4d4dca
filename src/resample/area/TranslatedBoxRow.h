// The one-pixel boxes of a run along one source line, as a translated layer samples them
// along a destination line. Every box of the run has the same rows and row coverages, so
// where a box lies inside the source and spans exactly one pixel each way (the case of nearly
// every sample) its pixel is the resampler's small-footprint pixel of those two rows, formed
// without ResamplePix's classification per sample: the same pixel
// ResamplePix(x + 0.5, y + 0.5, 0.5, 0.5) gives. Runs of four or eight neighbouring boxes are
// formed a channel to a register, each lane as the small-footprint path forms it. Every
// other box (across the border, rounded to another size, sums that are not finite or
// negative, a sparsely sampled source) goes to ResamplePix itself.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "image/BuildPixel.h"
#include "resample/area/AreaResample.h"
#include "resample/area/SmallFootprint.h"

namespace arearesample {

#if defined(KRV_BUILD_FLOAT) && defined(__SSE4_1__)
#define KRV_BOX_ROW_VECTOR 1
#endif

class TranslatedBoxRow {
 public:
  // The boxes centred on line y + 0.5 of the resampler's source; the resampler outlives the
  // row's use.
  void Start(const AreaResample& resampler, float y) {
    mResampler = &resampler;
    mY = y;
    mDirect = false;
    mMissesSource = false;
#if defined(__SSE4_1__)
    // Edges converted as ResamplePix converts them (a value that is not a number, or too far,
    // to the lowest integer): boxes wholly above or below the source are transparent there.
    const float centre = y + 0.5f;
    const int32_t top = _mm_cvttss_si32(_mm_set_ss((centre - 0.5f) * 256.0f));
    const int32_t bottom = _mm_cvttss_si32(_mm_set_ss((centre + 0.5f) * 256.0f));
    mMissesSource = bottom < 0 || top >= resampler.BoundBottom();
#endif
#if defined(KRV_BUILD_FLOAT) && !defined(KRV_BOX_ROW_VECTOR)
    return;  // the direct sums mirror the resampler's vector path
#endif
    if (resampler.GetSamplingMode() == kLayerSparse) return;  // the sparse probe decides first
    int32_t y0 = 0;
    if (!ExactPixelBox(y, resampler.BoundBottom(), y0)) return;
    const int32_t row = y0 >> 8;
    mRows[0] = resampler.Row(row);
    mRows[1] = resampler.Row(row + 1);
    mY0 = y0;
    mBoundRight = resampler.BoundRight();
    mTopCoverage = Coverage(256 - (y0 & 255));
    mBottomCoverage = Coverage(y0 & 255);
    mDirect = true;
  }

  // The box centred on column x + 0.5.
  [[gnu::always_inline]] void Sample(float x, Pix& out) const {
    int32_t x0 = 0;
    if (mDirect && ExactPixelBox(x, mBoundRight, x0) && Mix(x0, out)) return;
    Resample(x, out);
  }

  // The same through the resampler.
  void Resample(float x, Pix& out) const { mResampler->ResamplePix(x + 0.5f, mY + 0.5f, 0.5f, 0.5f, out); }

  bool Direct() const { return mDirect; }
  // Every box of the line lies above or below the source, so every sample is transparent.
  bool MissesSource() const { return mMissesSource; }
  int32_t BoundRight() const { return mBoundRight; }

  // The box's left (top) edge in 1/256 pixel as ResamplePix forms it, when the box lies inside
  // [0, bound) and spans exactly 256 steps: then it is not widened and touches two cells, the
  // second covered by the first one's offset. The edges are bounded as floats before they are
  // converted, so far positions and values that are not numbers never convert.
  [[gnu::always_inline]] static bool ExactPixelBox(float v, int32_t bound, int32_t& start) {
    const float centre = v + 0.5f;
    const float low = (centre - 0.5f) * 256.0f, high = (centre + 0.5f) * 256.0f;
    if (!(low >= 0.0f && high < static_cast<float>(bound))) return false;
    start = static_cast<int32_t>(low);
    const int32_t end = static_cast<int32_t>(high);
    return end - start == 256 && end < bound;
  }

#if defined(KRV_BOX_ROW_VECTOR)
  // ExactPixelBox for four positions: the lanes' starts, and a mask of the lanes that qualify;
  // `missing`, the lanes whose boxes lie wholly left or right of the source (transparent in
  // ResamplePix, whose conversion of the edges this is).
  [[gnu::always_inline]] static __m128i ExactPixelBoxes(__m128 v, int32_t bound, __m128i& start, __m128i& missing) {
    const __m128 centre = _mm_add_ps(v, _mm_set1_ps(0.5f));
    const __m128 low = _mm_mul_ps(_mm_sub_ps(centre, _mm_set1_ps(0.5f)), _mm_set1_ps(256.0f));
    const __m128 high = _mm_mul_ps(_mm_add_ps(centre, _mm_set1_ps(0.5f)), _mm_set1_ps(256.0f));
    const __m128 inRange = _mm_and_ps(_mm_cmpge_ps(low, _mm_setzero_ps()),
                                      _mm_cmplt_ps(high, _mm_set1_ps(static_cast<float>(bound))));
    start = _mm_cvttps_epi32(low);
    const __m128i end = _mm_cvttps_epi32(high);
    missing = _mm_or_si128(_mm_cmplt_epi32(end, _mm_setzero_si128()),
                           _mm_cmpgt_epi32(start, _mm_set1_epi32(bound - 1)));
    const __m128i exact = _mm_and_si128(_mm_cmpeq_epi32(_mm_sub_epi32(end, start), _mm_set1_epi32(256)),
                                        _mm_cmplt_epi32(end, _mm_set1_epi32(bound)));
    return _mm_and_si128(_mm_castps_si128(inRange), exact);
  }

  // The samples, as (alphas, reds, greens, blues), of the four boxes from the edges `start`
  // (in 1/256 pixel) that each qualify for ExactPixelBox and lie in the columns from `column`
  // one after the other; false where one of them would not be finished (a sum not finite, or
  // negative, or no weight). Each lane is formed as smallfootprint::MixSmallInside<2, 2>
  // forms its box.
  [[gnu::always_inline]] bool FourSamples(__m128i start, int32_t column, __m128 out[4]) const {
    Floats4 first, last;
    const Ints4 starts = reinterpret_cast<Ints4>(start);
    ColumnCoverages(starts, first, last);
    Floats4 top[4], bottom[4];
    RowSums(mRows[0] + column, first, last, reinterpret_cast<__m128*>(top));
    RowSums(mRows[1] + column, first, last, reinterpret_cast<__m128*>(bottom));
    Floats4* const total = reinterpret_cast<Floats4*>(out);
    Ints4 bad;
    Totals<Floats4, Ints4>(top, bottom, total, bad);
    if (_mm_movemask_ps(reinterpret_cast<__m128>(bad)) != 0) return false;
    Finish(total);
    return true;
  }

  // ExactPixelBoxes and FourSamples for eight boxes, where the processor has the wider
  // vectors: the same operations lane by lane.
  [[gnu::target("avx2"), gnu::always_inline]] static __m256i ExactPixelBoxes(__m256 v, int32_t bound, __m256i& start,
                                                                            __m256i& missing) {
    const __m256 centre = _mm256_add_ps(v, _mm256_set1_ps(0.5f));
    const __m256 low = _mm256_mul_ps(_mm256_sub_ps(centre, _mm256_set1_ps(0.5f)), _mm256_set1_ps(256.0f));
    const __m256 high = _mm256_mul_ps(_mm256_add_ps(centre, _mm256_set1_ps(0.5f)), _mm256_set1_ps(256.0f));
    const __m256 inRange = _mm256_and_ps(_mm256_cmp_ps(low, _mm256_setzero_ps(), _CMP_GE_OS),
                                         _mm256_cmp_ps(high, _mm256_set1_ps(static_cast<float>(bound)), _CMP_LT_OS));
    start = _mm256_cvttps_epi32(low);
    const __m256i end = _mm256_cvttps_epi32(high);
    missing = _mm256_or_si256(_mm256_cmpgt_epi32(_mm256_setzero_si256(), end),
                              _mm256_cmpgt_epi32(start, _mm256_set1_epi32(bound - 1)));
    const __m256i exact = _mm256_and_si256(_mm256_cmpeq_epi32(_mm256_sub_epi32(end, start), _mm256_set1_epi32(256)),
                                           _mm256_cmpgt_epi32(_mm256_set1_epi32(bound), end));
    return _mm256_and_si256(_mm256_castps_si256(inRange), exact);
  }

  [[gnu::target("avx2"), gnu::always_inline]] bool EightSamples(__m256i start, int32_t column, __m256 out[4]) const {
    Floats8 first, last;
    const Ints8 starts = reinterpret_cast<Ints8>(start);
    ColumnCoverages(starts, first, last);
    Floats8 top[4], bottom[4];
    RowSums(mRows[0] + column, first, last, reinterpret_cast<__m256*>(top));
    RowSums(mRows[1] + column, first, last, reinterpret_cast<__m256*>(bottom));
    Floats8* const total = reinterpret_cast<Floats8*>(out);
    Ints8 bad;
    Totals<Floats8, Ints8>(top, bottom, total, bad);
    if (_mm256_movemask_ps(reinterpret_cast<__m256>(bad)) != 0) return false;
    Finish(total);
    return true;
  }

#endif

 private:
#if defined(KRV_BOX_ROW_VECTOR)
  typedef float Floats4 __attribute__((vector_size(16)));
  typedef int32_t Ints4 __attribute__((vector_size(16)));
  typedef float Floats8 __attribute__((vector_size(32)));
  typedef int32_t Ints8 __attribute__((vector_size(32)));

  // The coverages (first column, last column) of boxes from the edges `start`.
  template <class F, class I>
  [[gnu::always_inline]] static void ColumnCoverages(const I& start, F& first, F& last) {
    const I offset = start & 255;
    last = __builtin_convertvector(offset, F) * (1.0f / 256.0f);
    first = __builtin_convertvector(256 - offset, F) * (1.0f / 256.0f);
  }

  // FourSamples and EightSamples from the row sums in the lanes of F (I its integers), the
  // same operations lane by lane: the rows scaled by their coverages and added into out, and
  // in bad the lanes that would not be finished: without weight, with a sum that is not finite, or
  // a colour sum with its sign bit.
  template <class F, class I>
  [[gnu::always_inline]] void Totals(const F top[4], const F bottom[4], F out[4], I& bad) const {
    for (int k = 0; k < 4; ++k) out[k] = top[k] * mTopCoverage + bottom[k] * mBottomCoverage;
    bad = out[0] <= 0.0f;
    for (int k = 0; k < 4; ++k) {
      const F spread = out[k] - out[k];
      bad |= spread != spread;
      if (k > 0) bad |= reinterpret_cast<I>(out[k]) < 0;
    }
  }

  // Good totals finished in place: the alpha held at 1 (no lane is a NaN), the colours divided
  // by it.
  template <class F>
  [[gnu::always_inline]] static void Finish(F total[4]) {
    for (int k = 1; k < 4; ++k) total[k] = total[k] / total[0];
    total[0] = total[0] < 1.0f ? total[0] : F{} + 1.0f;
  }

  // The row sums of four boxes of one row, the first from column 0 of `pixels`, as
  // (alphas, reds, greens, blues): the left pixels' (a·w, c·(a·w)) plus the right ones'.
  [[gnu::always_inline]] static void RowSums(const PixFloat* pixels, __m128 first, __m128 last, __m128 out[4]) {
    __m128 l0 = _mm_loadu_ps(&pixels[0].alpha), l1 = _mm_loadu_ps(&pixels[1].alpha);
    __m128 l2 = _mm_loadu_ps(&pixels[2].alpha), l3 = _mm_loadu_ps(&pixels[3].alpha);
    __m128 r0 = l1, r1 = l2, r2 = l3, r3 = _mm_loadu_ps(&pixels[4].alpha);
    _MM_TRANSPOSE4_PS(l0, l1, l2, l3);
    _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
    const __m128 leftWeight = _mm_mul_ps(l0, first), rightWeight = _mm_mul_ps(r0, last);
    out[0] = _mm_add_ps(leftWeight, rightWeight);
    out[1] = _mm_add_ps(_mm_mul_ps(l1, leftWeight), _mm_mul_ps(r1, rightWeight));
    out[2] = _mm_add_ps(_mm_mul_ps(l2, leftWeight), _mm_mul_ps(r2, rightWeight));
    out[3] = _mm_add_ps(_mm_mul_ps(l3, leftWeight), _mm_mul_ps(r3, rightWeight));
  }

  // Pixel 0 in the low half, pixel 4 in the high one.
  [[gnu::target("avx2"), gnu::always_inline]] static __m256 Pair(const PixFloat* pixels) {
    return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(&pixels[0].alpha)), _mm_loadu_ps(&pixels[4].alpha),
                                1);
  }
  // Four pairs of pixels as (alphas, reds, greens, blues), half by half.
  [[gnu::target("avx2"), gnu::always_inline]] static void Transpose(__m256 t0, __m256 t1, __m256 t2, __m256 t3,
                                                                   __m256 channels[4]) {
    const __m256 ar01 = _mm256_unpacklo_ps(t0, t1), gb01 = _mm256_unpackhi_ps(t0, t1);
    const __m256 ar23 = _mm256_unpacklo_ps(t2, t3), gb23 = _mm256_unpackhi_ps(t2, t3);
    channels[0] = _mm256_shuffle_ps(ar01, ar23, 0x44);
    channels[1] = _mm256_shuffle_ps(ar01, ar23, 0xEE);
    channels[2] = _mm256_shuffle_ps(gb01, gb23, 0x44);
    channels[3] = _mm256_shuffle_ps(gb01, gb23, 0xEE);
  }

  // RowSums for eight boxes: pixels 0 to 3 in the low halves, 4 to 7 in the high ones.
  [[gnu::target("avx2"), gnu::always_inline]] static void RowSums(const PixFloat* pixels, __m256 first, __m256 last,
                                                                 __m256 out[4]) {
    const __m256 p0 = Pair(pixels), p1 = Pair(pixels + 1), p2 = Pair(pixels + 2), p3 = Pair(pixels + 3);
    const __m256 p4 = Pair(pixels + 4);
    __m256 l[4], r[4];
    Transpose(p0, p1, p2, p3, l);
    Transpose(p1, p2, p3, p4, r);
    const __m256 leftWeight = _mm256_mul_ps(l[0], first), rightWeight = _mm256_mul_ps(r[0], last);
    out[0] = _mm256_add_ps(leftWeight, rightWeight);
    for (int k = 1; k < 4; ++k) out[k] = _mm256_add_ps(_mm256_mul_ps(l[k], leftWeight), _mm256_mul_ps(r[k], rightWeight));
  }
#endif

#if defined(KRV_BUILD_FLOAT)
  static float Coverage(int32_t steps) { return static_cast<float>(steps) * (1.0f / 256.0f); }
#else
  static uint64_t Coverage(int32_t steps) { return uint64_t(steps); }
#endif

  // The resampler's small-footprint pixel of the box from x0 on the line's two rows.
  [[gnu::always_inline]] bool Mix(int32_t x0, Pix& out) const {
    // The rows lie one after the other in the source (the prefetch reads the step).
    const std::ptrdiff_t stride = reinterpret_cast<const char*>(mRows[1]) - reinterpret_cast<const char*>(mRows[0]);
#if defined(KRV_BOX_ROW_VECTOR)
    return smallfootprint::MixSmallInside<2, 2>(mRows, stride, _mm_setr_epi32(x0, x0 + 256, mY0, mY0 + 256), x0 >> 8, 0,
                                                out);
#elif defined(KRV_BUILD_FLOAT)
    (void)x0, (void)out, (void)stride;
    return false;
#else
    out = smallfootprint::MixInside<2, 2>(mRows, stride, x0, x0 + 256, mY0 & 255, (mY0 & 255) + 256);
    return true;
#endif
  }

  const AreaResample* mResampler = nullptr;
  float mY = 0.0f;
  bool mDirect = false;
  bool mMissesSource = false;
  const Pix* mRows[2] = {nullptr, nullptr};  // the line's top and bottom source rows
  int32_t mY0 = 0;
  int32_t mBoundRight = 0;
#if defined(KRV_BUILD_FLOAT)
  float mTopCoverage = 0.0f, mBottomCoverage = 0.0f;
#else
  uint64_t mTopCoverage = 0, mBottomCoverage = 0;
#endif
};

}  // namespace arearesample
