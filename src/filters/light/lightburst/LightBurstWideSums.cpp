#include "filters/light/lightburst/LightBurstWideSums.h"

#if defined(KRV_BUILD_FLOAT)
#include <immintrin.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <type_traits>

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

// A gather in progress, one vector a channel: a lane of channel c holds 4 rel + c, the index
// of its value among the floats of a run, until it is taken, then the value. Indices count
// modulo 32 floats (eight pixels), so the index of pixel rel also serves the eight pixels from
// pixel 8 on.
[[gnu::always_inline]] inline void StartGather(__m512i rel, __m512i gather[4]) {
  const __m512i index = _mm512_slli_epi32(rel, 2);
  for (int c = 0; c < 4; ++c) gather[c] = _mm512_add_epi32(index, _mm512_set1_epi32(c));
}

// Takes the lanes `take` of a gather from the eight pixels from `pixels` on.
[[gnu::always_inline]] inline void TakeEight(const float* pixels, __mmask16 take, __m512i gather[4]) {
  const __m512 p0 = _mm512_loadu_ps(pixels), p1 = _mm512_loadu_ps(pixels + 16);
  for (int c = 0; c < 4; ++c) gather[c] = _mm512_castps_si512(_mm512_mask2_permutex2var_ps(p0, gather[c], take, p1));
}

// Takes the lanes `take` of a gather from the sixteen pixels from `pixels` on.
[[gnu::always_inline]] inline void TakeSixteen(const float* pixels, __m512i rel, __mmask16 take,
                                               __m512i gather[4]) {
  const __mmask16 high = _mm512_mask_cmpge_epi32_mask(take, rel, _mm512_set1_epi32(8));
  TakeEight(pixels, take & __mmask16(~high), gather);
  TakeEight(pixels + 32, high, gather);
}

// The four channels of the lanes `take`, each from pixel rel (0 to 15) of the sixteen pixels
// from `pixels` on.
[[gnu::always_inline]] inline void TakeFromRun(const float* pixels, __m512i rel, __mmask16 take, __m512 channel[4]) {
  __m512i gather[4];
  StartGather(rel, gather);
  TakeSixteen(pixels, rel, take, gather);
  for (int c = 0; c < 4; ++c) channel[c] = _mm512_mask_mov_ps(channel[c], take, _mm512_castsi512_ps(gather[c]));
}

// One ray's position in 24.8 units kept in scalars: the run of pixels its lanes share starts
// at its pixel, held inside the row.
struct RunStart {
  int32_t v, h, dv, dh;
  int32_t Column(int32_t lastRun) const { return std::min(h >> 8, lastRun); }
};

// The samples of all lanes at one position along the rays: the pixels of the live lanes, read
// from runs of sixteen pixels of one row, each run opened by the first live lane left.
[[gnu::always_inline]] inline void TakeAnyRuns(const ImageView& view, __m512i row, __m512i column, __mmask16 live,
                                               int32_t lastRun, __m512 channel[4]) {
  const __m512i sixteen = _mm512_set1_epi32(16);
  for (__mmask16 left = live; left != 0;) {
    const __m512i lane = _mm512_set1_epi32(__builtin_ctz(left));
    const __m512i runRow = _mm512_permutexvar_epi32(lane, row);
    const int32_t y = _mm_cvtsi128_si32(_mm512_castsi512_si128(runRow));
    const int32_t x = std::min(_mm_cvtsi128_si32(_mm512_castsi512_si128(_mm512_permutexvar_epi32(lane, column))),
                               lastRun);
    const __m512i rel = _mm512_sub_epi32(column, _mm512_set1_epi32(x));
    const __mmask16 take =
        _mm512_mask_cmplt_epu32_mask(_mm512_mask_cmpeq_epi32_mask(left, row, runRow), rel, sixteen);
    TakeFromRun(reinterpret_cast<const float*>(view.Row(y)) + 4 * long(x), rel, take, channel);
    left &= __mmask16(~take);
  }
}

// kRuns 1: every lane's ray has the same vertical start and step, so all samples of a
// position lie in one row; 2: two such sets, lanes `second` in the other. The lanes of a row
// lie side by side, so one run of pixels serves them; positions where they do not, or where
// some lanes have no sample, take any runs. kAllLive: every lane has samples lo .. hi - 1.
template <bool kHalo, int kRuns, bool kAllLive>
void SumLaneRuns(const ImageView& view, const BurstLaneRays& rays, int32_t lo, int32_t hi, bool runsCover,
                 __mmask16 second, int secondLane, __m512 sums[4]) {
  const __m512i first = _mm512_loadu_si512(rays.first), last = _mm512_loadu_si512(rays.last);
  const __m512i dv = _mm512_loadu_si512(rays.dv), dh = _mm512_loadu_si512(rays.dh);
  const __m512i from = _mm512_set1_epi32(lo);
  // Positions wrap like 32-bit integers; inside the image they are exact.
  const __m512i v0 = _mm512_loadu_si512(rays.v);
  __m512i h = _mm512_add_epi32(_mm512_loadu_si512(rays.h), _mm512_mullo_epi32(from, dh));
  auto start = [&](int j) {
    return RunStart{int32_t(uint32_t(rays.v[j]) + uint32_t(lo) * uint32_t(rays.dv[j])),
                    int32_t(uint32_t(rays.h[j]) + uint32_t(lo) * uint32_t(rays.dh[j])), rays.dv[j], rays.dh[j]};
  };
  RunStart runA = start(0), runB = start(secondLane);
  __m512 fade = _mm512_sub_ps(_mm512_loadu_ps(rays.fade), _mm512_set1_ps(float(lo)));
  const __m512 zero = _mm512_setzero_ps(), one = _mm512_set1_ps(1.0f), two = _mm512_set1_ps(2.0f);
  const int32_t lastRun = int32_t(view.width) - 16;  // a run of sixteen pixels starts at most here
  // Of two runs, the one of eight lanes or fewer reads eight pixels: its lanes' pixels lie within
  // them unless the rays spread apart.
  const bool halfA = secondLane <= 8;
  __m512i limit = _mm512_set1_epi32(16);
  if constexpr (kRuns == 2)
    limit = _mm512_mask_mov_epi32(_mm512_set1_epi32(halfA ? 8 : 16), second, _mm512_set1_epi32(halfA ? 16 : 8));
  __m512i at = from;
  const __m512i oneIndex = _mm512_set1_epi32(1);
  __m512 channel[4] = {zero, zero, zero, zero};
  __m512 sw = sums[0], sr = sums[1], sg = sums[2], sb = sums[3];
  for (int32_t i = lo; i < hi; ++i) {
    const __mmask16 live =
        kAllLive ? __mmask16(0xFFFF) : _mm512_cmpge_epi32_mask(at, first) & _mm512_cmplt_epi32_mask(at, last);
    const __m512i column = _mm512_srai_epi32(h, 8);
    const int32_t xA = runA.Column(lastRun), xB = runB.Column(lastRun);
    __m512i runColumn = _mm512_set1_epi32(xA);
    if constexpr (kRuns == 2) runColumn = _mm512_mask_set1_epi32(runColumn, second, xB);
    const __m512i rel = _mm512_sub_epi32(column, runColumn);
    if (runsCover && live == 0xFFFF && _mm512_cmplt_epu32_mask(rel, limit) == 0xFFFF) {
      const float* rowA = reinterpret_cast<const float*>(view.Row(runA.v >> 8)) + 4 * long(xA);
      __m512i gather[4];
      StartGather(rel, gather);
      if constexpr (kRuns == 1) {
        TakeSixteen(rowA, rel, 0xFFFF, gather);
      } else {
        const float* rowB = reinterpret_cast<const float*>(view.Row(runB.v >> 8)) + 4 * long(xB);
        if (halfA) {
          TakeEight(rowA, __mmask16(~second), gather);
          TakeSixteen(rowB, rel, second, gather);
        } else {
          TakeSixteen(rowA, rel, __mmask16(~second), gather);
          TakeEight(rowB, second, gather);
        }
      }
      for (int c = 0; c < 4; ++c) channel[c] = _mm512_castsi512_ps(gather[c]);
    } else {
      // The rows of sample i, wrapping like the positions; seldom needed.
      const __m512i v = _mm512_add_epi32(v0, _mm512_mullo_epi32(_mm512_set1_epi32(i), dv));
      TakeAnyRuns(view, _mm512_srai_epi32(v, 8), column, live, lastRun, channel);
    }
    __m512 a = channel[0];
    if constexpr (kHalo) a = _mm512_max_ps(zero, _mm512_mul_ps(two, _mm512_min_ps(a, _mm512_sub_ps(one, a))));
    const __m512 w = _mm512_mul_ps(a, fade);
    const __mmask16 adds = _mm512_mask_cmp_ps_mask(live, w, zero, _CMP_NLT_UQ);  // a negative weight adds nothing
    sw = _mm512_mask_add_ps(sw, adds, sw, w);
    sr = _mm512_mask_add_ps(sr, adds, sr, _mm512_mul_ps(w, channel[1]));
    sg = _mm512_mask_add_ps(sg, adds, sg, _mm512_mul_ps(w, channel[2]));
    sb = _mm512_mask_add_ps(sb, adds, sb, _mm512_mul_ps(w, channel[3]));
    h = _mm512_add_epi32(h, dh);
    runA.v = int32_t(uint32_t(runA.v) + uint32_t(runA.dv));
    runA.h = int32_t(uint32_t(runA.h) + uint32_t(runA.dh));
    if constexpr (kRuns == 2) {
      runB.v = int32_t(uint32_t(runB.v) + uint32_t(runB.dv));
      runB.h = int32_t(uint32_t(runB.h) + uint32_t(runB.dh));
    }
    fade = _mm512_sub_ps(fade, one);
    if constexpr (!kAllLive) at = _mm512_add_epi32(at, oneIndex);
  }
  sums[0] = sw;
  sums[1] = sr;
  sums[2] = sg;
  sums[3] = sb;
}

template <bool kHalo>
void SumLanes(const ImageView& view, const BurstLaneRays& rays, float out[4][kBurstLanes]) {
  const __m512i first = _mm512_loadu_si512(rays.first), last = _mm512_loadu_si512(rays.last);
  const int32_t lo = _mm512_reduce_min_epi32(first), hi = _mm512_reduce_max_epi32(last);
  __m512 sums[4] = {_mm512_setzero_ps(), _mm512_setzero_ps(), _mm512_setzero_ps(), _mm512_setzero_ps()};
  if (lo < hi) {
    const bool allLive = _mm512_cmpeq_epi32_mask(first, _mm512_set1_epi32(lo)) == 0xFFFF &&
                         _mm512_cmpeq_epi32_mask(last, _mm512_set1_epi32(hi)) == 0xFFFF;
    // Lanes whose rays keep to lane 0's rows, then those that keep to the first other lane's.
    const __m512i v = _mm512_loadu_si512(rays.v), dv = _mm512_loadu_si512(rays.dv);
    auto sameRows = [&](int j) {
      return __mmask16(_mm512_cmpeq_epi32_mask(v, _mm512_set1_epi32(rays.v[j])) &
                       _mm512_cmpeq_epi32_mask(dv, _mm512_set1_epi32(rays.dv[j])));
    };
    const __mmask16 rowsA = sameRows(0);
    auto sum = [&](auto runs, bool runsCover, __mmask16 second, int secondLane) {
      constexpr int kRuns = decltype(runs)::value;
      if (allLive) SumLaneRuns<kHalo, kRuns, true>(view, rays, lo, hi, runsCover, second, secondLane, sums);
      else SumLaneRuns<kHalo, kRuns, false>(view, rays, lo, hi, runsCover, second, secondLane, sums);
    };
    if (rowsA == 0xFFFF) {
      sum(std::integral_constant<int, 1>{}, true, 0, 0);
    } else {
      const int secondLane = __builtin_ctz(__mmask16(~rowsA));
      const __mmask16 rowsB = sameRows(secondLane);
      sum(std::integral_constant<int, 2>{}, __mmask16(rowsA | rowsB) == 0xFFFF, rowsB, secondLane);
    }
  }
  // Back to (weight, red, green, blue) rows of sixteen lanes.
  for (int c = 0; c < 4; ++c) _mm512_storeu_ps(out[c], sums[c]);
}

// The count where a ray leaves the image: trunc(ahead / d + add).
inline __m512i Cut(__m512i ahead, __m512 d, float add) {
  return _mm512_cvttps_epi32(_mm512_add_ps(_mm512_div_ps(_mm512_cvtepi32_ps(ahead), d), _mm512_set1_ps(add)));
}

// The low and high 64-bit halves of each 128-bit lane of a and b, interleaved.
inline __m512 PairsLow(__m512 a, __m512 b) {
  return _mm512_castpd_ps(_mm512_unpacklo_pd(_mm512_castps_pd(a), _mm512_castps_pd(b)));
}
inline __m512 PairsHigh(__m512 a, __m512 b) {
  return _mm512_castpd_ps(_mm512_unpackhi_pd(_mm512_castps_pd(a), _mm512_castps_pd(b)));
}

}  // namespace

bool MakeBurstLaneRays(const BurstLaneSetup& setup, int32_t x0, int32_t y, const float shortening[kBurstLanes],
                       BurstLaneRays& rays, BurstLaneExtent& extent) {
  // Positions in 24.8 units and the cuts' products (size x n) stay inside 32 bits: images below
  // 2^15 pixels a side, counts below 2^15 and steps below 256 / density <= 1024 units.
  constexpr int32_t kSides = 1 << 15;
  if (setup.width >= kSides || setup.height >= kSides || y < 0 || x0 < 0 || !(setup.density >= 0.25f)) return false;
  constexpr int32_t kLimit = 1 << 22;
  const __m512i x = _mm512_add_epi32(_mm512_set1_epi32(x0),
                                     _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
  const __m512 xf = _mm512_cvtepi32_ps(x), yf = _mm512_set1_ps(float(y));
  const __m512 factor = _mm512_set1_ps(setup.rayLengthFactor), s = _mm512_loadu_ps(shortening);
  const __m512 dx = _mm512_mul_ps(_mm512_mul_ps(_mm512_sub_ps(xf, _mm512_set1_ps(setup.centerX)), factor), s);
  const __m512 dy = _mm512_mul_ps(_mm512_set1_ps((float(y) - setup.centerY) * setup.rayLengthFactor), s);
  // Finite and short: |d| < 2^22 pixels (false for NaN), a sample count below 2^15.
  const __m512 limit = _mm512_set1_ps(float(kLimit));
  if ((_mm512_cmp_ps_mask(_mm512_abs_ps(dx), limit, _CMP_LT_OQ) &
       _mm512_cmp_ps_mask(_mm512_abs_ps(dy), limit, _CMP_LT_OQ)) != 0xFFFF)
    return false;
  const __m512 dist = _mm512_add_ps(_mm512_sqrt_ps(_mm512_add_ps(_mm512_mul_ps(dx, dx), _mm512_mul_ps(dy, dy))),
                                    _mm512_set1_ps(0.00001f));
  const __m512 spaced = _mm512_mul_ps(dist, _mm512_set1_ps(setup.density));
  if (_mm512_cmp_ps_mask(spaced, _mm512_set1_ps(32000.0f), _CMP_LT_OQ) != 0xFFFF) return false;
  const __m512i two = _mm512_set1_epi32(2);
  const __m512i n = _mm512_add_epi32(
      _mm512_cvttps_epi32(_mm512_roundscale_ps(spaced, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC)), two);
  const __m512 nf = _mm512_cvtepi32_ps(n);
  const __m512 k = _mm512_div_ps(_mm512_set1_ps(256.0f), nf);
  const __m512i dv = _mm512_cvttps_epi32(_mm512_mul_ps(dy, k)), dh = _mm512_cvttps_epi32(_mm512_mul_ps(dx, k));
  // The cuts where the full ray leaves the image, measured from the pixel.
  const __m512 minusOne = _mm512_set1_ps(-1.0f);
  const __m512i minusN = _mm512_sub_epi32(_mm512_setzero_si512(), n);
  const __m512 endX = _mm512_add_ps(xf, dx), endY = _mm512_add_ps(yf, dy);
  const __mmask16 pastRight = _mm512_cmp_ps_mask(endX, _mm512_set1_ps(float(setup.width)), _CMP_GT_OQ);
  const __mmask16 pastLeft = __mmask16(~pastRight) & _mm512_cmp_ps_mask(endX, minusOne, _CMP_LT_OQ);
  const __mmask16 pastBottom = _mm512_cmp_ps_mask(endY, _mm512_set1_ps(float(setup.height)), _CMP_GT_OQ);
  const __mmask16 pastTop = __mmask16(~pastBottom) & _mm512_cmp_ps_mask(endY, minusOne, _CMP_LT_OQ);
  __m512i count = n;
  if (pastRight)
    count = _mm512_mask_mov_epi32(
        count, pastRight, Cut(_mm512_mullo_epi32(_mm512_sub_epi32(_mm512_set1_epi32(setup.width), x), n), dx, 1.0f));
  if (pastLeft) count = _mm512_mask_mov_epi32(count, pastLeft, Cut(_mm512_mullo_epi32(minusN, x), dx, 2.0f));
  if (pastBottom)
    count = _mm512_mask_min_epi32(count, pastBottom, count,
                                  Cut(_mm512_mullo_epi32(_mm512_set1_epi32(setup.height - y), n), dy, 1.0f));
  if (pastTop)
    count = _mm512_mask_min_epi32(count, pastTop, count, Cut(_mm512_mullo_epi32(minusN, _mm512_set1_epi32(y)), dy, 2.0f));
  // Nearest reads take rows and columns from -128 to size x 256 - 128 (24.8 units, exclusive).
  const __m512i v = _mm512_set1_epi32(y * 256), h = _mm512_slli_epi32(x, 8);
  const __m512i steps = _mm512_sub_epi32(count, _mm512_set1_epi32(1));
  const __m512i endV = _mm512_add_epi32(v, _mm512_mullo_epi32(steps, dv));
  const __m512i endH = _mm512_add_epi32(h, _mm512_mullo_epi32(steps, dh));
  const __m512i low = _mm512_set1_epi32(-128);
  const __m512i highV = _mm512_set1_epi32(setup.height * 256 - 128), highH = _mm512_set1_epi32(setup.width * 256 - 128);
  auto within = [&](__m512i p, __m512i high) {
    return __mmask16(_mm512_cmpge_epi32_mask(p, low) & _mm512_cmplt_epi32_mask(p, high));
  };
  const __mmask16 some = _mm512_cmpgt_epi32_mask(count, _mm512_setzero_si512());
  const __mmask16 inside = some & within(v, highV) & within(endV, highV) & within(h, highH) & within(endH, highH);
  // Lanes without samples are never live and lie outside the other lanes' range.
  _mm512_storeu_si512(rays.first,
                      _mm512_mask_mov_epi32(_mm512_set1_epi32(std::numeric_limits<int32_t>::max()), inside,
                                            _mm512_setzero_si512()));
  _mm512_storeu_si512(rays.last,
                      _mm512_mask_mov_epi32(_mm512_set1_epi32(std::numeric_limits<int32_t>::min()), inside, count));
  const __m512i half = _mm512_set1_epi32(128);
  _mm512_storeu_si512(rays.v, _mm512_add_epi32(v, half));
  _mm512_storeu_si512(rays.h, _mm512_add_epi32(h, half));
  _mm512_storeu_si512(rays.dv, dv);
  _mm512_storeu_si512(rays.dh, dh);
  _mm512_storeu_ps(rays.fade, nf);
  _mm512_storeu_ps(extent.dist, dist);
  _mm512_storeu_si512(extent.n, n);
  _mm512_storeu_si512(extent.count, count);
  extent.clipped = some & __mmask16(~inside);
  return true;
}

void FinishFadedLanes(const BurstLaneBoost& boost, const BurstLaneExtent& extent,
                      const float sums[4][kBurstLanes], float* out) {
  const __m512 zero = _mm512_setzero_ps(), one = _mm512_set1_ps(1.0f);
  const __m512 weight = _mm512_loadu_ps(sums[0]);
  const __m512 n = _mm512_cvtepi32_ps(_mm512_loadu_si512(extent.n));
  // The divisor takes n, not the cut count: rays cut at the edge come out fainter.
  const __m512 alpha = _mm512_div_ps(weight, _mm512_mul_ps(_mm512_mul_ps(n, _mm512_add_ps(n, one)), _mm512_set1_ps(0.5f)));
  const __mmask16 some = _mm512_cmp_ps_mask(alpha, zero, _CMP_GT_OQ);
  __m512 channel[4] = {_mm512_maskz_mov_ps(some, alpha), _mm512_set1_ps(boost.colour[1]),
                       _mm512_set1_ps(boost.colour[2]), _mm512_set1_ps(boost.colour[3])};
  for (int c = 1; c < 4; ++c)
    channel[c] = _mm512_mask_div_ps(channel[c], some, _mm512_loadu_ps(sums[c]), weight);
  // f = scale / (dist + scale) x boost + 1 multiplies the chosen channels, each held to 0 .. 1;
  // f = 1 leaves the pixel as it is.
  const __m512 scale = _mm512_set1_ps(boost.diagonalScale);
  const __m512 f = _mm512_add_ps(
      _mm512_mul_ps(_mm512_div_ps(scale, _mm512_add_ps(_mm512_loadu_ps(extent.dist), scale)), _mm512_set1_ps(boost.boost)),
      one);
  const __mmask16 boosted = some & _mm512_cmp_ps_mask(f, one, _CMP_NEQ_UQ);
  for (int c = 0; c < 4; ++c) {
    if (!(c == 0 ? boost.boostAlpha : boost.boostColour)) continue;
    const __m512 v = _mm512_mul_ps(channel[c], f);
    __m512 held = _mm512_maskz_mov_ps(_mm512_cmp_ps_mask(v, zero, _CMP_GT_OQ), v);
    held = _mm512_mask_mov_ps(held, _mm512_cmp_ps_mask(v, one, _CMP_GE_OQ), one);
    channel[c] = _mm512_mask_mov_ps(channel[c], boosted, held);
  }
  // Lanes of channels to pixels of four channels.
  const __m512 alphaRedLow = _mm512_unpacklo_ps(channel[0], channel[1]);
  const __m512 alphaRedHigh = _mm512_unpackhi_ps(channel[0], channel[1]);
  const __m512 greenBlueLow = _mm512_unpacklo_ps(channel[2], channel[3]);
  const __m512 greenBlueHigh = _mm512_unpackhi_ps(channel[2], channel[3]);
  // Pixels 4l + k of 128-bit lane l.
  const __m512 p0 = PairsLow(alphaRedLow, greenBlueLow), p1 = PairsHigh(alphaRedLow, greenBlueLow);
  const __m512 p2 = PairsLow(alphaRedHigh, greenBlueHigh), p3 = PairsHigh(alphaRedHigh, greenBlueHigh);
  const __m512 t0 = _mm512_shuffle_f32x4(p0, p1, 0x44), t1 = _mm512_shuffle_f32x4(p2, p3, 0x44);
  const __m512 t2 = _mm512_shuffle_f32x4(p0, p1, 0xEE), t3 = _mm512_shuffle_f32x4(p2, p3, 0xEE);
  _mm512_storeu_ps(out, _mm512_shuffle_f32x4(t0, t1, 0x88));
  _mm512_storeu_ps(out + 16, _mm512_shuffle_f32x4(t0, t1, 0xDD));
  _mm512_storeu_ps(out + 32, _mm512_shuffle_f32x4(t2, t3, 0x88));
  _mm512_storeu_ps(out + 48, _mm512_shuffle_f32x4(t2, t3, 0xDD));
}

void SumFadedNearestLanes(bool halo, const ImageView& view, const BurstLaneRays& rays,
                          float sums[4][kBurstLanes]) {
  if (halo) SumLanes<true>(view, rays, sums);
  else SumLanes<false>(view, rays, sums);
}

void SumFadedNearestWide(bool halo, const ImageView& view, int64_t v, int64_t h, int32_t dv, int32_t dh, float fade,
                         int64_t count, float sums[4]) {
  if (halo) Sum<true>(view, v, h, dv, dh, fade, count, sums);
  else Sum<false>(view, v, h, dv, dh, fade, count, sums);
}

#include "platform/cpu/Avx512End.h"

}  // namespace LightBurstFilterNS
#endif
