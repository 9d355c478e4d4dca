#pragma once

// The direct path of footprints that lie inside the source and touch at most 3 x 3 source
// pixels: the case of nearly every destination pixel of a warp, so it is inlined into the
// samplers, with the loops unrolled for the exact number of columns and rows touched. The
// coverages are formed once per axis and the sums stay in registers.
//
// The float sums are formed in the order of the general direct path (each row's pixels left
// to right, the row sum scaled by the row's coverage, rows top to bottom), so the results are
// those of the general path to within the rounding of the final division, with the same clear
// and opaque pixels: an opaque footprint's alpha is exactly 1 because its alpha sum and its
// area are exact. The integer sums are exact in any order.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__SSE4_1__)
#include <immintrin.h>
#endif

#include "image/BuildPixel.h"
#include "resample/area/WeightedPixel.h"

namespace smallfootprint {

// Samplers walk a line of positions in order, so the next footprints lie a little further
// along the same rows or one row up or down. The rows the footprint covers the hardware
// follows; the lines ahead in the row above it and the row below it are asked for here. A
// prefetch never faults, so addresses past the source are harmless; they are formed as
// integers.
constexpr std::ptrdiff_t kPrefetchAhead = 256;

template <int kRows>
inline void PrefetchAhead(const Pix* topLeft, std::ptrdiff_t stride) {
  const uintptr_t at = reinterpret_cast<uintptr_t>(topLeft) + kPrefetchAhead;
  __builtin_prefetch(reinterpret_cast<const void*>(at - stride));
  __builtin_prefetch(reinterpret_cast<const void*>(at + kRows * stride));
}

// The coverages (in 1/256 pixel) of the kCells cells that the span [s, e] touches: the first
// covered from s on, the last up to e (perhaps 0), the ones between wholly.
template <int kCells>
inline void TouchedCoverages(int32_t s, int32_t e, int32_t out[kCells]) {
  out[0] = 256 - (s & 255);
  for (int i = 1; i + 1 < kCells; ++i) out[i] = 256;
  out[kCells - 1] = e & 255;
}

#if defined(KRV_BUILD_FLOAT)

typedef float Lanes __attribute__((vector_size(16)));
typedef int32_t IntLanes __attribute__((vector_size(16)));

// (a, a·r, a·g, a·b) of one pixel times w; all zero when a is 0 (which also drops a colour
// that is not finite under a clear pixel).
inline Lanes Weighted(const PixFloat& p, float w) {
#if defined(__SSE4_1__)
  const __m128 v = _mm_loadu_ps(&p.alpha);
  const __m128 alpha = _mm_shuffle_ps(v, v, 0);
  const __m128 scale = _mm_mul_ps(_mm_blend_ps(alpha, _mm_set1_ps(1.0f), 1), _mm_set1_ps(w));
  const __m128 keep = _mm_cmpneq_ps(alpha, _mm_setzero_ps());
  return reinterpret_cast<Lanes>(_mm_and_ps(_mm_mul_ps(v, scale), keep));
#else
  Lanes v;
  std::memcpy(&v, &p, sizeof v);
  const Lanes scale = {w, v[0] * w, v[0] * w, v[0] * w};
  const Lanes alpha = {v[0], v[0], v[0], v[0]};
  const Lanes zero = {0.0f, 0.0f, 0.0f, 0.0f};
  const IntLanes keep = alpha != zero;
  return reinterpret_cast<Lanes>(reinterpret_cast<IntLanes>(v * scale) & keep);
#endif
}

// Weighted(p, 1) without the multiplication by 1, which changes no bit: the pixel of a cell
// the footprint covers whole.
inline Lanes WeightedWhole(const PixFloat& p) {
#if defined(__SSE4_1__)
  const __m128 v = _mm_loadu_ps(&p.alpha);
  const __m128 alpha = _mm_shuffle_ps(v, v, 0);
  const __m128 keep = _mm_cmpneq_ps(alpha, _mm_setzero_ps());
  return reinterpret_cast<Lanes>(_mm_and_ps(_mm_mul_ps(v, _mm_blend_ps(alpha, _mm_set1_ps(1.0f), 1)), keep));
#else
  return Weighted(p, 1.0f);
#endif
}

// The pixel of the sums (a, a·r, a·g, a·b) over the footprint's area, as FinishWeightedPixel
// forms it, without leaving the registers.
inline PixFloat Finish(Lanes total, float area) {
  const float weight = total[0];
  if (!(weight > 0) || !(area > 0)) return PixFloat::Transparent;
  // Both quotients in one division: each lane is rounded as a lone division would be.
  const Lanes numerators = {1.0f, weight, 1.0f, 1.0f}, divisors = {weight, area, 1.0f, 1.0f};
  const Lanes quotients = numerators / divisors;
  const float inverse = quotients[0];
  if (!(inverse <= std::numeric_limits<float>::max())) {
    WeightedPixel sum;
    sum.alpha = sum.weight = weight;
    sum.red = total[1];
    sum.green = total[2];
    sum.blue = total[3];
    sum.area = area;
    return FinishWeightedPixel(sum);
  }
  Lanes colour = total * inverse;
  colour[0] = std::min(quotients[1], 1.0f);
  PixFloat out;
  std::memcpy(&out, &colour, sizeof out);
  return out;
}

// The coverages (in pixels) of the first kCells cells from s >> 8 by the span [s, e] of at
// most kCells cells. From the first cell's start the span ends at end = e − 256·(s >> 8), so
// cell i covers clamp(end − 256·i, 0, 256), less the start offset in the first cell.
template <int kCells>
inline void CellCoverages(int32_t s, int32_t e, float out[kCells]) {
  static_assert(kCells == 2 || kCells == 3);
  if constexpr (kCells == 2) {
    out[0] = static_cast<float>(256 - (s & 255)) * (1.0f / 256.0f);
    out[1] = static_cast<float>(e & 255) * (1.0f / 256.0f);
  } else {
    const int32_t end = e - (s & ~255);
#if defined(__SSE4_1__)
    __m128i cover = _mm_sub_epi32(_mm_set1_epi32(end), _mm_setr_epi32(0, 256, 512, 768));
    cover = _mm_min_epi32(_mm_max_epi32(cover, _mm_setzero_si128()), _mm_set1_epi32(256));
    cover = _mm_sub_epi32(cover, _mm_setr_epi32(s & 255, 0, 0, 0));
    float lanes[4];
    _mm_storeu_ps(lanes, _mm_mul_ps(_mm_cvtepi32_ps(cover), _mm_set1_ps(1.0f / 256.0f)));
    for (int i = 0; i < 3; ++i) out[i] = lanes[i];
#else
    for (int i = 0; i < 3; ++i) {
      out[i] = static_cast<float>(std::clamp(end - 256 * i, 0, 256) - (i == 0 ? (s & 255) : 0)) * (1.0f / 256.0f);
    }
#endif
  }
}

// The pixel of the footprint [x0, x1] x [y0, y1], inside the source and at least one pixel
// wide and high, that touches kColumns columns and kRows rows (the last ones perhaps with
// coverage 0, as in the general path).
template <int kColumns, int kRows>
inline PixFloat MixInside(const PixFloat* const* rows, std::ptrdiff_t stride, int32_t x0, int32_t x1, int32_t y0,
                          int32_t y1) {
  const int32_t c0 = x0 >> 8, r0 = y0 >> 8;
  PrefetchAhead<kRows>(rows[r0] + c0, stride);
  float wx[kColumns], wy[kRows];
  CellCoverages<kColumns>(x0, x1, wx);
  CellCoverages<kRows>(y0, y1, wy);
  float rowArea = wx[0];
  for (int i = 1; i < kColumns; ++i) rowArea += wx[i];
  Lanes total = {0.0f, 0.0f, 0.0f, 0.0f};
  float area = 0.0f;
  for (int j = 0; j < kRows; ++j) {
    const PixFloat* row = rows[r0 + j] + c0;
    Lanes acc = Weighted(row[0], wx[0]);
    for (int i = 1; i < kColumns; ++i) acc += Weighted(row[i], wx[i]);
    total += acc * wy[j];
    area += rowArea * wy[j];
  }
  return Finish(total, area);
}

// The opaque form of MixInside, for footprints that touch 2 to 4 cells per axis: every pixel
// weighs as full alpha, so the sums are (coverage, coverage·r, coverage·g, coverage·b),
// formed in the order of the general opaque walk (row by row, cells left to right, cells and
// rows of coverage 0 left out) and finished as it finishes an inside footprint: colour times
// the inverse of the weight, alpha full. The results are the general path's bit for bit.
template <int kColumns, int kRows>
inline PixFloat MixOpaqueInside(const PixFloat* const* rows, std::ptrdiff_t stride, int32_t x0, int32_t x1,
                                int32_t y0, int32_t y1) {
  const int32_t c0 = x0 >> 8, r0 = y0 >> 8;
  PrefetchAhead<kRows>(rows[r0] + c0, stride);
  // The weight the sums reach is the footprint's area, a multiple of 1/65536 below 16 that
  // float holds exactly whatever the order: its inverse is formed first, beside the sums. The
  // area is at least one square pixel, so the inverse is finite.
  const float inverse = 1.0f / (float((x1 - x0) * (y1 - y0)) * (1.0f / 65536.0f));
  int32_t cx[kColumns], cy[kRows];
  TouchedCoverages<kColumns>(x0, x1, cx);
  TouchedCoverages<kRows>(y0, y1, cy);
  const float firstColumn = float(cx[0]) * (1.0f / 256.0f), lastColumn = float(cx[kColumns - 1]) * (1.0f / 256.0f);
  const float firstRow = float(cy[0]) * (1.0f / 256.0f), lastRow = float(cy[kRows - 1]) * (1.0f / 256.0f);
  // Only the last cell of an axis can have coverage 0; its product is masked to +0, which
  // leaves a sum started at +0 as skipping it would, also under a colour that is not finite.
  // Whole coverages multiply by 1, which changes nothing, and are left out.
  const int32_t keepColumn = -int32_t(cx[kColumns - 1] != 0), keepRow = -int32_t(cy[kRows - 1] != 0);
  const Lanes zero = {0.0f, 0.0f, 0.0f, 0.0f};
  auto opaque = [](const PixFloat& p) {
    Lanes v;
    std::memcpy(&v, &p, sizeof v);
    v[0] = 1.0f;
    return v;
  };
  auto masked = [](Lanes v, int32_t keep) { return reinterpret_cast<Lanes>(reinterpret_cast<IntLanes>(v) & keep); };
  auto rowSum = [&](const PixFloat* row) {
    Lanes acc = zero + opaque(row[0]) * firstColumn;
    for (int i = 1; i + 1 < kColumns; ++i) acc += opaque(row[i]);
    return acc + masked(opaque(row[kColumns - 1]) * lastColumn, keepColumn);
  };
  Lanes total = zero + rowSum(rows[r0] + c0) * firstRow;
  for (int j = 1; j + 1 < kRows; ++j) total += rowSum(rows[r0 + j] + c0);
  total += masked(rowSum(rows[r0 + kRows - 1] + c0) * lastRow, keepRow);
  Lanes colour = total * inverse;
  colour[0] = 1.0f;
  PixFloat out;
  std::memcpy(&out, &colour, sizeof out);
  return out;
}

#if defined(__SSE4_1__)

// (a, a·r, a·g, a·b) of one pixel times the coverage w, as Weighted forms it but without its
// clear-pixel mask: a clear pixel of finite colour adds zeros all the same, and one whose
// colour is not finite leaves sums that are not finite, which send the footprint to the
// general path. A coverage of 1 is left out (the product is the same).
[[gnu::always_inline]] inline __m128 AlphaScale(__m128 v) {
  return _mm_blend_ps(_mm_castsi128_ps(_mm_shuffle_epi32(_mm_castps_si128(v), 0)), _mm_set1_ps(1.0f), 1);
}
[[gnu::always_inline]] inline __m128 WeightedUnmasked(const PixFloat* p, __m128 w) {
  const __m128 v = _mm_loadu_ps(&p->alpha);
  return _mm_mul_ps(v, _mm_mul_ps(AlphaScale(v), w));
}
[[gnu::always_inline]] inline __m128 WeightedUnmasked(const PixFloat* p) {
  const __m128 v = _mm_loadu_ps(&p->alpha);
  return _mm_mul_ps(v, AlphaScale(v));
}

template <int kLane>
[[gnu::always_inline]] inline __m128 Broadcast(__m128 v) {
  return _mm_shuffle_ps(v, v, kLane * 0x55);
}

// The pixel of the sums (a, a·r, a·g, a·b) of an inside footprint with the edges (x0, x1,
// y0, y1); false when a sum is not finite or there is no weight.
[[gnu::always_inline]] inline bool FinishSmall(__m128 total, __m128i edges, PixFloat& out) {
  const __m128 spread = _mm_sub_ps(total, total);
  const __m128 bad = _mm_or_ps(_mm_cmpunord_ps(spread, spread), _mm_cmple_ss(total, _mm_setzero_ps()));
  if (_mm_movemask_ps(bad) != 0) return false;
  // Size in pixels per axis: (x1 − x0) / 256 in lane 0, (y1 − y0) / 256 in lane 2.
  const __m128 size = _mm_mul_ps(_mm_cvtepi32_ps(_mm_sub_epi32(_mm_shuffle_epi32(edges, 0xF5), edges)),
                                 _mm_set1_ps(1.0f / 256.0f));
  const __m128 area = _mm_mul_ss(size, _mm_movehl_ps(size, size));
  // (alpha / area, red / weight, green / weight, blue / weight), alpha at most 1.
  const __m128 divisors = _mm_move_ss(Broadcast<0>(total), area);
  const __m128 limits = _mm_setr_ps(1.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                                    std::numeric_limits<float>::infinity());
  _mm_storeu_ps(&out.alpha, _mm_min_ps(_mm_div_ps(total, divisors), limits));
  return true;
}

// The pixel of a footprint inside the source, at least one pixel wide and high, whose edges
// (x0, x1, y0, y1) touch kColumns columns and kRows rows (2 or 3 each), from the sums the
// general direct path forms, in its order: each row's pixels left to right, the row sum
// scaled by the row's coverage, rows top to bottom. A first cell is covered by
// 256 − (start & 255), a last one by end & 255 (perhaps 0, as in the general path), a middle
// one wholly. Coverages are multiples of 1/256 whose products and sums over 3 x 3 cells float
// holds exactly, so an opaque footprint's alpha sum equals its area. Channels are divided by
// the weight rather than multiplied by its inverse, which may differ from the general path in
// the last bit; the sums are the same. A footprint over clear pixels only is transparent.
// False for the general path (see FinishSmall).
template <int kColumns, int kRows>
[[gnu::always_inline]] inline bool MixSmallInside(const PixFloat* const* rows, std::ptrdiff_t stride, __m128i edges,
                                                  int32_t c0, int32_t r0, PixFloat& out) {
  const PixFloat* top = rows[r0] + c0;
  PrefetchAhead<kRows>(top, stride);
  // (first column, last column, first row, last row) coverages.
  const __m128i within = _mm_and_si128(edges, _mm_set1_epi32(255));
  const __m128i cover = _mm_add_epi32(_mm_setr_epi32(256, 0, 256, 0), _mm_sign_epi32(within, _mm_setr_epi32(-1, 1, -1, 1)));
  const __m128 w = _mm_mul_ps(_mm_cvtepi32_ps(cover), _mm_set1_ps(1.0f / 256.0f));
  const __m128 firstColumn = Broadcast<0>(w), lastColumn = Broadcast<1>(w);
  auto rowSum = [&](const PixFloat* row) {
    __m128 acc = WeightedUnmasked(row, firstColumn);
    if constexpr (kColumns == 3) acc = _mm_add_ps(acc, WeightedUnmasked(row + 1));
    return _mm_add_ps(acc, WeightedUnmasked(row + kColumns - 1, lastColumn));
  };
  __m128 total = _mm_mul_ps(rowSum(top), Broadcast<2>(w));
  if constexpr (kRows == 3) total = _mm_add_ps(total, rowSum(rows[r0 + 1] + c0));
  total = _mm_add_ps(total, _mm_mul_ps(rowSum(rows[r0 + kRows - 1] + c0), Broadcast<3>(w)));
  if (FinishSmall(total, edges, out)) return true;
  // A footprint over clear pixels only (the transparent parts of a layer, whatever colour
  // they hide) is transparent on the general path too: it has no weight there. Left to it
  // are the sums that are not finite or negative under some alpha.
  for (int j = 0; j < kRows; ++j) {
    const PixFloat* row = rows[r0 + j] + c0;
    for (int i = 0; i < kColumns; ++i)
      if (row[i].alpha != 0.0f) return false;
  }
  out = PixFloat::Transparent;
  return true;
}

#endif

#else

// Integer builds: coverages 0..256 per axis and exact 64-bit sums, as the general path forms
// them (the order of exact sums does not matter).
template <int kCells>
inline void CellCoverages(int32_t s, int32_t e, int32_t out[kCells]) {
  const int32_t end = e - (s & ~255);
  for (int i = 0; i < kCells; ++i) out[i] = std::clamp(end - 256 * i, 0, 256) - (i == 0 ? (s & 255) : 0);
}

template <int kColumns, int kRows>
inline Pix MixInside(const Pix* const* rows, std::ptrdiff_t stride, int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
  const int32_t c0 = x0 >> 8, r0 = y0 >> 8;
  PrefetchAhead<kRows>(rows[r0] + c0, stride);
  int32_t wx[kColumns], wy[kRows];
  CellCoverages<kColumns>(x0, x1, wx);
  CellCoverages<kRows>(y0, y1, wy);
  WeightedPixel sum;
  for (int j = 0; j < kRows; ++j) {
    const Pix* row = rows[r0 + j] + c0;
    uint64_t alpha = 0, red = 0, green = 0, blue = 0;
    for (int i = 0; i < kColumns; ++i) {
      const Pix& p = row[i];
      // An alpha above full (not a valid level) weighs as full, as in the general path.
      const uint64_t k = uint64_t(wx[i]) * std::min<uint64_t>(p.alpha, kBuildWhiteLevel);
      alpha += k;
      red += k * p.red;
      green += k * p.green;
      blue += k * p.blue;
    }
    sum.alpha += alpha * uint64_t(wy[j]);
    sum.red += red * uint64_t(wy[j]);
    sum.green += green * uint64_t(wy[j]);
    sum.blue += blue * uint64_t(wy[j]);
  }
  sum.weight = sum.alpha;
  sum.area = uint64_t(x1 - x0) * uint64_t(y1 - y0);
  return FinishWeightedPixel(sum);
}

// The opaque form, for footprints that touch 2 to 4 cells per axis: every pixel weighs as
// full alpha, and the footprint is finished as the general opaque walk finishes one inside the
// source (alpha full). The sums are exact, so their order does not matter.
template <int kColumns, int kRows>
inline Pix MixOpaqueInside(const Pix* const* rows, std::ptrdiff_t stride, int32_t x0, int32_t x1, int32_t y0,
                           int32_t y1) {
  const int32_t c0 = x0 >> 8, r0 = y0 >> 8;
  PrefetchAhead<kRows>(rows[r0] + c0, stride);
  int32_t wx[kColumns], wy[kRows];
  TouchedCoverages<kColumns>(x0, x1, wx);
  TouchedCoverages<kRows>(y0, y1, wy);
  WeightedPixel sum;
  for (int j = 0; j < kRows; ++j) {
    const Pix* row = rows[r0 + j] + c0;
    uint64_t red = 0, green = 0, blue = 0;
    for (int i = 0; i < kColumns; ++i) {
      const uint64_t k = uint64_t(wx[i]);
      red += k * row[i].red;
      green += k * row[i].green;
      blue += k * row[i].blue;
    }
    sum.red += red * uint64_t(wy[j]);
    sum.green += green * uint64_t(wy[j]);
    sum.blue += blue * uint64_t(wy[j]);
  }
  constexpr uint64_t kWhite = uint64_t(kBuildWhiteLevel);
  sum.red *= kWhite;
  sum.green *= kWhite;
  sum.blue *= kWhite;
  sum.area = uint64_t(x1 - x0) * uint64_t(y1 - y0);
  sum.alpha = sum.weight = sum.area * kWhite;
  Pix out = FinishWeightedPixel(sum);
  out.alpha = static_cast<BuildTraits::Channel>(kBuildWhiteLevel);
  return out;
}

#endif

}  // namespace smallfootprint
