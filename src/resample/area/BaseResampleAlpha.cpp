// Alpha-only estimates of large boxes: exact coverage, and regular subsampling of rows,
// columns or both for boxes larger than the subsample unit.
#include <algorithm>
#include <cstdint>

#include "resample/area/BaseResample.h"

namespace {

// Coverage (0..256) of cell `cell` of the span [s, e) whose first and last cells are
// s >> 8 and e >> 8.
int32_t CellCoverage(int32_t cell, int32_t s, int32_t e) {
  // The span [300, 700) has cells 1 and 2, covered 256 - 44 = 212 and 700 - 512 = 188, which add
  // up to its length of 400. When e falls on a cell boundary the last cell gets 0.
  const int32_t first = s >> 8, last = e >> 8;
  if (first == last) return e - s;
  if (cell == first) return 256 - (s & 255);
  if (cell == last) return e & 255;
  return 256;
}

// ceil(size / unit), at least 1.
uint32_t SampleStep(uint32_t size, uint32_t unit) {
  if (unit == 0) return 1;
  // The sum is formed in 64 bits so that a size near the 32-bit limit cannot wrap. A size of 0
  // would give step 0 and a sampling loop that never advances, hence the floor of 1.
  return std::max<uint32_t>(1, static_cast<uint32_t>((uint64_t(size) + unit - 1) / unit));
}

// The number of samples a full span [fullFirst, fullLast] (in 24.8) holds with step m.
int64_t SampleCount(int32_t fullFirst, int32_t fullLast, uint32_t m) {
  // Matches the sampling loops, which start m >> 1 cells in and stop before the last cell: cells 0
  // to 10 with m = 4 are sampled at 2 and 6, and (10 + 4 - 1 - 2) / 4 = 2.
  const int64_t count = (int64_t(fullLast >> 8) - (fullFirst >> 8) + m - 1 - (m >> 1)) / int64_t(m);
  return std::max<int64_t>(count, 0);
}

// Sum and normaliser must be in the same units. An empty normaliser yields 0 instead of a division
// by zero, and a fully opaque box yields exactly 1.
float MeanOf(double sum, uint64_t normaliser) {
  if (sum == 0.0 || normaliser == 0) return 0.0f;
  if (sum == static_cast<double>(normaliser)) return 1.0f;
  return static_cast<float>(sum / static_cast<double>(normaliser));
}

}  // namespace

// Does no bounds check; the callers keep row and column within the mPixel limits, which are
// inclusive.
float BaseResample::AlphaFraction(int32_t row, int32_t column) const {
  const auto alpha = mRows[row][column].alpha;
#if defined(KRV_BUILD_FLOAT)
  return alpha;
#else
  return alpha == kBuildWhiteLevel ? 1.0f : static_cast<float>(alpha) / static_cast<float>(kBuildWhiteLevel);
#endif
}

// Adds to sum.total without resetting it, in units of 1/65536 pixel, and leaves normalising to the
// caller.
void BaseResample::AccumulateAlphaPointsInSource(int32_t x0, int32_t x1, int32_t y0, int32_t y1,
                                                 WeightedAlpha& sum) const {
  if (x1 < x0 || y1 < y0) return;
  const int32_t firstRow = std::max(y0 >> 8, mPixelTop), lastRow = std::min(y1 >> 8, mPixelBottom);
  const int32_t firstColumn = std::max(x0 >> 8, mPixelLeft), lastColumn = std::min(x1 >> 8, mPixelRight);
  for (int32_t r = firstRow; r <= lastRow; ++r) {
    const int32_t cy = CellCoverage(r, y0, y1);
    if (cy == 0) continue;
    for (int32_t c = firstColumn; c <= lastColumn; ++c) {
      const int32_t cx = CellCoverage(c, x0, x1);
      const float a = AlphaFraction(r, c);
      if (a == 0.0f || cx == 0) continue;
      // At most 256 * 256 = 65536, which float holds exactly.
      const float area = static_cast<float>(cx * cy);
      sum.total += a == 1.0f ? area : a * area;
    }
  }
}

// Samples rows at a regular step but weights the columns of a sampled row by their exact coverage.
float BaseResample::MixOneTallBoxAlphaSubSample(int32_t x0, int32_t x1, uint32_t /*w*/, int32_t y0, int32_t y1,
                                                uint32_t h, int32_t fullLeft, int32_t fullRight, int32_t fullTop,
                                                int32_t fullBottom) const {
  const uint32_t m = SampleStep(h, mSubsampleUnit);
  const int32_t firstColumn = std::max(x0 >> 8, mPixelLeft), lastColumn = std::min(x1 >> 8, mPixelRight);
  double sum = 0.0;
  // The grid starts from the unclipped y0, so clipping to the source does not shift the samples.
  // Rows outside are skipped one by one, and the 64-bit counter cannot overflow when the step is
  // added.
  for (int64_t r = int64_t(y0 >> 8) + (m >> 1); r < (y1 >> 8); r += m) {
    if (r < mPixelTop || r > mPixelBottom) continue;
    for (int32_t c = firstColumn; c <= lastColumn; ++c) {
      // A sampled row counts at full height, 256, even where the box covers it partly.
      const int32_t weight = CellCoverage(c, x0, x1) * 256;
      const float a = AlphaFraction(int32_t(r), c);
      if (a != 0.0f) sum += a == 1.0f ? double(weight) : double(a) * weight;
    }
  }
  // The normaliser comes from the full box, so parts of it that lie outside the source or the
  // given span lower the result as if transparent.
  const int64_t width = std::max<int64_t>(int64_t(fullRight) - fullLeft, 0);
  const uint64_t normaliser = uint64_t(SampleCount(fullTop, fullBottom, m)) * uint64_t(width) * 256u;
  return MeanOf(sum, normaliser);
}

// The tall case with the axes exchanged: columns are sampled, rows weighted exactly.
float BaseResample::MixOneWideBoxAlphaSubSample(int32_t x0, int32_t x1, uint32_t w, int32_t y0, int32_t y1,
                                                uint32_t /*h*/, int32_t fullLeft, int32_t fullRight, int32_t fullTop,
                                                int32_t fullBottom) const {
  const uint32_t m = SampleStep(w, mSubsampleUnit);
  const int32_t firstRow = std::max(y0 >> 8, mPixelTop), lastRow = std::min(y1 >> 8, mPixelBottom);
  double sum = 0.0;
  for (int64_t c = int64_t(x0 >> 8) + (m >> 1); c < (x1 >> 8); c += m) {
    if (c < mPixelLeft || c > mPixelRight) continue;
    for (int32_t r = firstRow; r <= lastRow; ++r) {
      const int32_t weight = CellCoverage(r, y0, y1) * 256;
      const float a = AlphaFraction(r, int32_t(c));
      if (a != 0.0f) sum += a == 1.0f ? double(weight) : double(a) * weight;
    }
  }
  const int64_t height = std::max<int64_t>(int64_t(fullBottom) - fullTop, 0);
  const uint64_t normaliser = uint64_t(SampleCount(fullLeft, fullRight, m)) * uint64_t(height) * 256u;
  return MeanOf(sum, normaliser);
}

// Ignores partial coverage at the edges: samples weigh the same 65536, so 3 opaque and 3 clear
// samples on a full grid of 6 give 0.5.
float BaseResample::MixOneBigBoxAlphaSubSample(int32_t x0, int32_t x1, uint32_t w, int32_t y0, int32_t y1, uint32_t h,
                                               int32_t fullLeft, int32_t fullRight, int32_t fullTop,
                                               int32_t fullBottom) const {
  const uint32_t rowStep = SampleStep(h, mSubsampleUnit);
  const uint32_t columnStep = SampleStep(w, mSubsampleUnit);
  double sum = 0.0;
  for (int64_t r = int64_t(y0 >> 8) + (rowStep >> 1); r < (y1 >> 8); r += rowStep) {
    if (r < mPixelTop || r > mPixelBottom) continue;
    for (int64_t c = int64_t(x0 >> 8) + (columnStep >> 1); c < (x1 >> 8); c += columnStep) {
      if (c < mPixelLeft || c > mPixelRight) continue;
      const float a = AlphaFraction(int32_t(r), int32_t(c));
      if (a != 0.0f) sum += a == 1.0f ? 65536.0 : double(a) * 65536.0;
    }
  }
  const uint64_t normaliser = uint64_t(SampleCount(fullTop, fullBottom, rowStep)) *
                              uint64_t(SampleCount(fullLeft, fullRight, columnStep)) * 65536u;
  return MeanOf(sum, normaliser);
}
