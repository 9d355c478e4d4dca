#pragma once

#include <algorithm>
#include <vector>

#include <xmmintrin.h>

#include "pixelops/blur/BlurPassKernels.h"
#include "pixelops/blur/BlurPixelStages.h"

// Both passes of a blur over one tile of the image in one go: the horizontal results of the
// tile's rows stay in a small ring of rows (in cache) while the vertical sums run down its
// columns, so the image is read once and written once. Each tile is a stripe of columns, one
// horizontal segment wide, over a band of whole vertical segments; the segments restart their
// sums exactly as the two separate passes do, so the pixels are those of the two passes.
// Source and destination have the same size. Stages (BlurPixelStages) convert the source
// pixels as they are read and finish the pixels before they are written.
namespace BlurPasses {

struct FusedTile {
  long x0 = 0, x1 = 0;  // output columns
  long y0 = 0, y1 = 0;  // output rows
};

template <BlurShape kShape, typename P, typename Arith>
struct FusedPass {
  SplitRadius horizontal, vertical;
  Arith hArith, vArith;
  long vSegment = 0;
};

// Scratch a worker keeps from tile to tile (P the destination's pixels, S the source's).
template <typename Arith, typename P, BlurShape kShape, typename S = P>
struct FusedScratch {
  std::vector<typename Arith::Sample> samples;  // one source row, premultiplied
  std::vector<typename Arith::Sample> ring;     // horizontal results premultiplied, ring of rows
  std::vector<P> pixels;                        // and as pixels, where the arithmetic reads them
  std::vector<LineSums<kShape, Arith>> sums;    // vertical sums, one per column
  std::vector<P> finishing;                     // an output row the stages finish
  std::vector<S> loaded;                        // source rows the stages convert as they are read
};

// Four float lanes (alpha first) into a pixel: streamed past the cache when aligned.
inline void WriteLanes(PixFloat* target, __m128 value, bool aligned) {
  if (aligned)
    _mm_stream_ps(&target->alpha, value);
  else
    _mm_storeu_ps(&target->alpha, value);
}
// Alpha and red alone, streamed.
inline void WriteLanes(PixAlphaRed* target, __m128 value, bool) {
  _mm_stream_si64(reinterpret_cast<long long*>(target), _mm_cvtsi128_si64(_mm_castps_si128(value)));
}

// Only the integer triangle below radius 1 mixes its result with the pass's source pixel.
template <typename Arith>
inline constexpr bool kReadsSourcePixel = !kIsFloatArith<Arith>;

// Float pixels in float arithmetic: the horizontal result goes to the ring premultiplied
// straight from the sums, with the rounding a stored and reloaded pixel has.
template <typename Arith>
inline constexpr bool kStoredSamples = kIsFloatArith<Arith> &&
                                       !PixelTraits<typename Arith::Pixel>::kIsInteger;

// One output row of a tile in integer pixels (row y from column x), finished by the stages,
// then written.
template <typename P, typename Stages>
inline void FinishRow(const Stages& stages, long y, long x, P* row, const P* original, long columns, P* target) {
  stages.FinishRowAt(y, x, row, original, columns);
  std::copy(row, row + columns, target);
}

// The float pixels of one output row of a tile, finished by the stages where they finish,
// then written to the destination (streamed when aligned: it is not read again). The row is
// finished whole before it is written: a pixel reloaded right after its channels were stored
// one by one would wait for those stores.
template <typename P, typename Stages>
inline void FinishAndWriteRow(P* row, const Stages& stages, long y, long x, const P* original, long columns,
                              P* target) {
  stages.FinishRowAt(y, x, row, original, columns);
  const bool aligned = (reinterpret_cast<uintptr_t>(target) & 15) == 0;
  for (long c = 0; c < columns; ++c) WriteLanes(target + c, _mm_loadu_ps(&row[c].alpha), aligned);
}

// The float box with stored samples on 256-bit registers: the horizontal steps of kRows rows
// of a tile, their results premultiplied into the ring (out[b][x] for outputs x0 .. x1-1).
template <int kRows, typename P>
KRV_BLUR_AVX2 void BoxRowsWide(const FloatArith<P>& arith, const LineSums<BlurShape::kBox, FloatArith<P>>* first,
                               const typename FloatArith<P>::Sample* samples, long start, long whole, long width,
                               long loadEnd, long x0, long x1, typename FloatArith<P>::Sample* const* out,
                               const P* const* ahead, long lineMask) {
  // Copies the stores cannot reach, as far as the compiler knows: kept in registers.
  const FloatArith<P> steps = arith;
  typename FloatArith<P>::Sample* rows[kRows];
  __m256d sum[kRows], carry[kRows];
  for (int b = 0; b < kRows; ++b) {
    rows[b] = out[b];
    sum[b] = _mm256_load_pd(first[b].a.v);
    carry[b] = _mm256_load_pd(first[b].b.v);
  }
  for (long j = start;; ++j) {
    const auto* in = samples + std::min(j, width - 1) * kRows;
    const auto* leaving = samples + std::max(start, j - 2 * whole) * kRows;
    for (int b = 0; b < kRows; ++b) steps.BoxStepWide(sum[b], carry[b], in[b], leaving[b]);
    if ((j & lineMask) == 0 && j < loadEnd)
      for (int b = 0; b < kRows; ++b)
        if (ahead[b]) _mm_prefetch(reinterpret_cast<const char*>(ahead[b] + j), _MM_HINT_T1);
    const long x = j - whole;
    if (x < x0) continue;
    if constexpr (kRows == 4) {
      __m128 pixels[4];
      steps.template StoreLanes4<true>(sum, pixels);
      for (int b = 0; b < kRows; ++b) _mm_store_ps(rows[b][x].v, pixels[b]);
    } else {
      for (int b = 0; b < kRows; ++b)
        _mm_store_ps(rows[b][x].v, FloatArith<P>::Premultiply(steps.StoreLanesWide(sum[b])));
    }
    if (x + 1 >= x1) break;
  }
}

// Alpha and red of two lines' two-lane sums or samples, as the two halves of a register.
KRV_BLUR_AVX2 inline __m256d AlphaRedPair(const double* line0, const double* line1) {
  return _mm256_set_m128d(_mm_loadu_pd(line1), _mm_loadu_pd(line0));
}
KRV_BLUR_AVX2 inline __m256d AlphaRedPair(const float* line0, const float* line1) {
  const __m128d lo = _mm_load_sd(reinterpret_cast<const double*>(line0));
  return _mm256_cvtps_pd(_mm_castpd_ps(_mm_loadh_pd(lo, reinterpret_cast<const double*>(line1))));
}

// The float triangle summing alpha and red alone, with stored samples, on 256-bit registers:
// the horizontal steps of four rows of a tile, two rows to a register, their results
// premultiplied into the ring (out[b][x] for outputs x0 .. x1-1). S: the source's pixels.
template <typename S>
KRV_BLUR_AVX2 void TriangleRowsTwoLaneWide(const FloatArith<Pix, 2>& arith,
                                           const LineSums<BlurShape::kTriangle, FloatArith<Pix, 2>>* first,
                                           const FloatArith<Pix, 2>::Sample* samples, long start, long whole,
                                           long width, long loadEnd, long x0, long x1,
                                           FloatArith<Pix, 2>::Sample* const* out, const S* const* ahead,
                                           long lineMask) {
  using Sample = FloatArith<Pix, 2>::Sample;
  constexpr int kRows = 4;
  const FloatArith<Pix, 2> steps = arith;
  Sample* rows[kRows];
  for (int b = 0; b < kRows; ++b) rows[b] = out[b];
  __m256d s1[2], s2[2], t[2];
  for (int h = 0; h < 2; ++h) {
    s1[h] = AlphaRedPair(first[2 * h].a.v, first[2 * h + 1].a.v);
    s2[h] = AlphaRedPair(first[2 * h].b.v, first[2 * h + 1].b.v);
    t[h] = AlphaRedPair(first[2 * h].c.v, first[2 * h + 1].c.v);
  }
  for (long j = start;; ++j) {
    const StepSamples at = SamplesOfStep<BlurShape::kTriangle>(j, start, whole, width);
    const Sample* in = samples + at.in * kRows;
    const Sample* middle = samples + at.middle * kRows;
    const Sample* leaving = samples + at.out * kRows;
    for (int h = 0; h < 2; ++h)
      steps.TriStepPairs(s1[h], s2[h], t[h], AlphaRedPair(in[2 * h].v, in[2 * h + 1].v),
                         AlphaRedPair(middle[2 * h].v, middle[2 * h + 1].v),
                         AlphaRedPair(leaving[2 * h].v, leaving[2 * h + 1].v));
    if ((j & lineMask) == 0 && j < loadEnd)
      for (int b = 0; b < kRows; ++b)
        if (ahead[b]) _mm_prefetch(reinterpret_cast<const char*>(ahead[b] + j), _MM_HINT_T1);
    const long x = j - whole;
    if (x < x0) continue;
    steps.StoredSamplesOfPairs(t[0], t[1], rows, x);
    if (x + 1 >= x1) break;
  }
}

// Eight float pixels (alpha first) into the destination: streamed past the cache when aligned.
KRV_BLUR_AVX2 inline void WriteEight(PixFloat* target, const __m128 value[8], bool aligned) {
  for (int i = 0; i < 8; ++i) WriteLanes(target + i, value[i], aligned);
}

// The vertical step of one column: its sums, updated, and the new sum.
template <typename P>
KRV_BLUR_AVX2 inline __m256d BoxColumnStep(const FloatArith<P>& arith, LineSums<BlurShape::kBox, FloatArith<P>>& sums,
                                           const typename FloatArith<P>::Sample& in,
                                           const typename FloatArith<P>::Sample& leaving) {
  __m256d sum = _mm256_load_pd(sums.a.v), carry = _mm256_load_pd(sums.b.v);
  arith.BoxStepWide(sum, carry, in, leaving);
  _mm256_store_pd(sums.a.v, sum);
  _mm256_store_pd(sums.b.v, carry);
  return sum;
}

// One vertical step of every column of a tile; with a target row, its pixels are written
// (into the destination streamed past the cache when aligned: it is not read again; into a
// row the stages finish next, through the cache). With the original's pixels at the outputs
// (mixWith), each pixel is mixed toward them alpha-aware, keeping mixWeight of the blur, as
// it is written: the finish of stages that only mix, made on the registers.
template <typename P>
KRV_BLUR_AVX2 void BoxColumnsWide(const FloatArith<P>& arith, LineSums<BlurShape::kBox, FloatArith<P>>* sums,
                                  const typename FloatArith<P>::Sample* in,
                                  const typename FloatArith<P>::Sample* leaving, long columns, P* target,
                                  bool readNext, const P* mixWith = nullptr, float mixWeight = 1.0f) {
  const FloatArith<P> steps = arith;
  if (!target) {
    for (long c = 0; c < columns; ++c) BoxColumnStep(steps, sums[c], in[c], leaving[c]);
    return;
  }
  const bool aligned = !readNext && (reinterpret_cast<uintptr_t>(target) & 15) == 0;
  long c = 0;
  for (; c + 8 <= columns; c += 8) {
    __m256d sum[8];
    for (int i = 0; i < 8; ++i) sum[i] = BoxColumnStep(steps, sums[c + i], in[c + i], leaving[c + i]);
    __m128 value[8];
    steps.StoreLanes4(sum, value);
    steps.StoreLanes4(sum + 4, value + 4);
    if (mixWith) {
      __m256 original[4], mixed[4];
      for (int i = 0; i < 4; ++i) {
        original[i] = _mm256_loadu_ps(&mixWith[c + 2 * i].alpha);
        mixed[i] = _mm256_set_m128(value[2 * i + 1], value[2 * i]);
      }
      PixelMix::MixAlphaAwareEight(original, mixed, mixWeight);
      for (int i = 0; i < 4; ++i) {
        value[2 * i] = _mm256_castps256_ps128(mixed[i]);
        value[2 * i + 1] = _mm256_extractf128_ps(mixed[i], 1);
      }
    }
    WriteEight(target + c, value, aligned);
  }
  for (; c < columns; ++c) {
    __m128 value = steps.StoreLanesWide(BoxColumnStep(steps, sums[c], in[c], leaving[c]));
    if (mixWith) {
      P mixed;
      _mm_storeu_ps(&mixed.alpha, value);
      PixelMix::MixAlphaAware(mixWith[c], mixed, mixWeight);
      value = _mm_loadu_ps(&mixed.alpha);
    }
    WriteLanes(target + c, value, aligned);
  }
}

// P is the destination's pixel, S the source's: either may be alpha and red alone (PixAlphaRed)
// between two stages of two-lane float arithmetic; such an image is neither converted nor
// finished.
template <BlurShape kShape, typename P, typename Arith, typename Stages = NoPixelStages, typename S = P>
void RunFusedTile(const ImageView& dst, const ImageView& src, const FusedPass<kShape, P, Arith>& pass,
                  const FusedTile& tile, FusedScratch<Arith, P, kShape, S>& scratch, const Stages& stages = {}) {
  using Sample = typename Arith::Sample;
  // Copies the loops can keep in registers: the stores through the scratch could otherwise
  // change them, as far as the compiler knows.
  const Arith hArith = pass.hArith, vArith = pass.vArith;
  const long width = src.width, height = src.height;
  const long hWhole = pass.horizontal.whole, vWhole = pass.vertical.whole;
  const long columns = tile.x1 - tile.x0;
  if (columns <= 0 || tile.y1 <= tile.y0) return;
  const long hStart = VirtualStart(tile.x0, hWhole);
  const long loadEnd = std::min(width, tile.x1 + hWhole);
  // Rows j - 2R - 1 .. j of the vertical window, and a restart's rows, fit in 2R + 2.
  // The horizontal rows are made kRowBatch at a time, in lock step (their sums are
  // independent, so the steps overlap). Rows j - 2R - 1 .. j of the vertical window, a
  // restart's rows and a batch made ahead fit in 2R + 1 + kRowBatch; a ring as tall as the
  // image never overwrites a row, so a radius beyond the image asks for no more.
  constexpr long kRowBatch = 4;
  const long ringRows = std::min(2 * vWhole + 1 + kRowBatch, height);
  const long lastRow = std::min(height, tile.y1 + vWhole);  // rows the tile reads: below this
  constexpr bool kPixels = kReadsSourcePixel<Arith>;
  constexpr long kLineMask = std::max<long>(1, 64 / long(sizeof(S))) - 1;  // pixels per cache line - 1
  constexpr bool kCanWiden = kShape == BlurShape::kBox && kStoredSamples<Arith> && std::is_same_v<Arith, FloatArith<P>>;
  const bool wide = kCanWiden && UseWideKernels();
  constexpr bool kTwoLaneTriangleRows = kShape == BlurShape::kTriangle && kStoredSamples<Arith> &&
                                        std::is_same_v<Arith, FloatArith<Pix, 2>>;
  const bool twoLaneWide = kTwoLaneTriangleRows && UseWideKernels();
  constexpr bool kWholePixels = !std::is_same_v<P, PixAlphaRed>;
  const bool finishes = kWholePixels && stages.Finishes();
  const bool mixesOnly = finishes && stages.OnlyMixesAlphaAware();  // the wide box then mixes on registers
  scratch.samples.resize(size_t(width * kRowBatch));
  scratch.ring.resize(size_t(ringRows * columns));
  if (kPixels) scratch.pixels.resize(size_t(ringRows * columns));
  scratch.sums.resize(size_t(columns));
  if (finishes) scratch.finishing.resize(size_t(columns));
  P* finishing = scratch.finishing.data();
  const bool converts = stages.ConvertsOnLoad();
  if (converts) scratch.loaded.resize(size_t(width * kRowBatch));
  Sample* samples = scratch.samples.data();
  auto ringRow = [&](long y) { return scratch.ring.data() + (y % ringRows) * columns; };
  auto pixelRow = [&](long y) { return scratch.pixels.data() + (y % ringRows) * columns; };

  // The horizontal segments of kRows rows from y into the ring, premultiplied as the vertical
  // pass reads them (the two passes premultiply the stored intermediate the same way).
  auto horizontalRows = [&](auto rowsTag, long y) {
    constexpr int kRows = decltype(rowsTag)::value;
    const S* rows[kRows];
    Sample* out[kRows];
    P* outPixels[kRows];
    LineSums<kShape, Arith> sums[kRows];
    const S* ahead[kRows];
    for (int b = 0; b < kRows; ++b) {
      S* converted = nullptr;  // where the stages convert the row, if they do
      if (converts) converted = scratch.loaded.data() + b * width;
      rows[b] = stages.LoadRow(y + b, src.PixelRow<S>(y + b), hStart, loadEnd, converted);
      for (long x = hStart; x < loadEnd; ++x) samples[x * kRows + b] = Arith::Load(rows[b][x]);
      // The rows of the next batch are fetched while this one runs, a cache line per row every
      // few steps: a tile reads short spans of rows far apart, which the hardware does not
      // foresee, and a burst of fetches would stall on the full queue of misses.
      ahead[b] = y + kRows + b < lastRow ? src.PixelRow<S>(y + kRows + b) : nullptr;
      out[b] = ringRow(y + b) - tile.x0;
      outPixels[b] = kPixels ? pixelRow(y + b) - tile.x0 : nullptr;
      InitSums<kShape, P>(sums[b], samples[hStart * kRows + b], pass.horizontal, hArith);
    }
    if constexpr (kCanWiden) {
      if (wide) {
        BoxRowsWide<kRows, P>(hArith, sums, samples, hStart, hWhole, width, loadEnd, tile.x0, tile.x1, out, ahead,
                              kLineMask);
        return;
      }
    }
    if constexpr (kTwoLaneTriangleRows && kRows == 4) {
      if (twoLaneWide) {
        TriangleRowsTwoLaneWide<S>(hArith, sums, samples, hStart, hWhole, width, loadEnd, tile.x0, tile.x1, out,
                                   ahead, kLineMask);
        return;
      }
    }
    for (long j = hStart;; ++j) {
      const StepSamples at = SamplesOfStep<kShape>(j, hStart, hWhole, width);
      const Sample* in = samples + at.in * kRows;
      const Sample* middle = samples + at.middle * kRows;
      const Sample* leaving = samples + at.out * kRows;
      for (int b = 0; b < kRows; ++b) StepSums(sums[b], in[b], middle[b], leaving[b], hArith);
      if ((j & kLineMask) == 0 && j < loadEnd)
        for (int b = 0; b < kRows; ++b)
          if (ahead[b]) _mm_prefetch(reinterpret_cast<const char*>(ahead[b] + j), _MM_HINT_T1);
      const long x = j - hWhole;
      if (x < tile.x0) continue;
      for (int b = 0; b < kRows; ++b) {
        if constexpr (kStoredSamples<Arith>) {
          out[b][x] = hArith.StoredSample(Result(sums[b]));
        } else {
          P value;
          hArith.Store(Result(sums[b]), rows[b][x], value);
          out[b][x] = Arith::Load(value);
          if constexpr (kPixels) outPixels[b][x] = value;
        }
      }
      if (x + 1 >= tile.x1) break;
    }
  };
  long nextRow = VirtualStart(tile.y0, vWhole);
  auto rowsUpTo = [&](long y) {
    while (nextRow <= y) {
      if (nextRow + kRowBatch <= lastRow) {
        horizontalRows(std::integral_constant<int, int(kRowBatch)>{}, nextRow);
        nextRow += kRowBatch;
      } else {
        horizontalRows(std::integral_constant<int, 1>{}, nextRow++);
      }
    }
  };

  LineSums<kShape, Arith>* sums = scratch.sums.data();
  const P none{};
  for (long y0 = tile.y0; y0 < tile.y1; y0 += pass.vSegment) {
    const long y1 = std::min(y0 + pass.vSegment, tile.y1);
    const long vStart = VirtualStart(y0, vWhole);
    rowsUpTo(vStart);
    const Sample* first = ringRow(vStart);
    for (long c = 0; c < columns; ++c) InitSums<kShape, P>(sums[c], first[c], pass.vertical, vArith);
    for (long j = vStart;; ++j) {
      const StepSamples at = SamplesOfStep<kShape>(j, vStart, vWhole, height);
      rowsUpTo(at.in);
      const Sample* in = ringRow(at.in);
      const Sample* middle = kShape == BlurShape::kBox ? in : ringRow(at.middle);  // the box has none
      const Sample* out = ringRow(at.out);
      const long y = j - vWhole;
      // The original's pixels at the outputs, where the stages finish them.
      const P* original = finishes && y >= y0 ? stages.original.template PixelRow<P>(y) + tile.x0 : nullptr;
      if constexpr (kCanWiden) {
        if (wide) {
          P* target = y < y0 ? nullptr : dst.PixelRow<P>(y) + tile.x0;
          if (original && mixesOnly) {
            BoxColumnsWide<P>(vArith, sums, in, out, columns, target, false, original, stages.MixWeight());
          } else {
            BoxColumnsWide<P>(vArith, sums, in, out, columns, original ? finishing : target, original != nullptr);
            if (original) FinishAndWriteRow(finishing, stages, y, tile.x0, original, columns, target);
          }
          if (y + 1 >= y1) break;
          continue;
        }
      }
      if (y < y0) {
        for (long c = 0; c < columns; ++c) StepSums(sums[c], in[c], middle[c], out[c], vArith);
        continue;
      }
      P* target = dst.PixelRow<P>(y) + tile.x0;
      if constexpr (kPixels) {
        const P* centre = pixelRow(y);
        P* written = original ? finishing : target;
        for (long c = 0; c < columns; ++c) {
          StepSums(sums[c], in[c], middle[c], out[c], vArith);
          vArith.Store(Result(sums[c]), centre[c], written[c]);
        }
        if (original) FinishRow(stages, y, tile.x0, finishing, original, columns, target);
      } else if constexpr (kStoredSamples<Arith>) {
        if constexpr (kWholePixels) {
          if (original) {
            for (long c = 0; c < columns; ++c) {
              StepSums(sums[c], in[c], middle[c], out[c], vArith);
              _mm_storeu_ps(&finishing[c].alpha, vArith.StoreLanes(Result(sums[c])));
            }
            FinishAndWriteRow(finishing, stages, y, tile.x0, original, columns, target);
            if (y + 1 >= y1) break;
            continue;
          }
        }
        // The destination is not read again: aligned pixels bypass the cache, sparing the
        // fetch of each line before it is written over.
        const bool aligned = (reinterpret_cast<uintptr_t>(target) & 15) == 0;
        for (long c = 0; c < columns; ++c) {
          StepSums(sums[c], in[c], middle[c], out[c], vArith);
          WriteLanes(target + c, vArith.StoreLanes(Result(sums[c])), aligned);
        }
      } else {
        P* written = original ? finishing : target;
        for (long c = 0; c < columns; ++c) {
          StepSums(sums[c], in[c], middle[c], out[c], vArith);
          vArith.Store(Result(sums[c]), none, written[c]);
        }
        if (original) FinishRow(stages, y, tile.x0, finishing, original, columns, target);
      }
      if (y + 1 >= y1) break;
    }
  }
  if constexpr (kStoredSamples<Arith>) _mm_sfence();  // streamed pixels are visible before the tile ends
}

}  // namespace BlurPasses
