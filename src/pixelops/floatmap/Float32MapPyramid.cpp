#include <algorithm>
#include <cstring>

#include "pixelops/floatmap/Float32MapMPRenderer.h"

// The two-times pyramid filters of the float-map renderer: the (1, 4, 6, 4, 1) / 16 kernel
// taking every other sample, and the interleaving up-sampler (1, 6, 1) / 8 on even phases,
// (1, 1) / 2 on odd ones; vertically with twice the weights.
//
// Every read index is clamped into its map, so a sample before the first or past the last
// one repeats the edge: that also primes the up-sampling at any pad (its first even output
// takes the first sample for its missing left neighbour).
namespace {

inline float FiveTap(float l2, float l1, float c, float r1, float r2) {
  return 0.375f * c + 0.25f * (l1 + r1) + 0.0625f * (l2 + r2);
}

// The three-tap edge rule of the sub-sampling margins: (2 v0 + v1 + v2) / 4.
inline float EdgeTap(float v0, float v1, float v2) { return (2.0f * v0 + v1 + v2) / 4.0f; }

inline int Clamp(int64_t i, int last) { return int(std::clamp<int64_t>(i, 0, last)); }

}  // namespace

// ---- sub-sampling ----

bool Float32MapMPRenderer::RenderFilterAndSubSampleH(short mode) {
  mMode = mode;
  if (!PyramidMapsUsable() || SubSampleStart() >= mFirst.Columns()) return false;
  return Run(kSubSampleH, false);
}

// A row y into B row y from column s on: the filter centred on A columns s, s + 2, ... while
// the centre lies before A's right margin, once more centred one step further, and the rest
// of B's row the last value of A's row. Samples left of s repeat A[y][s]; samples past A's
// last column repeat it. B's columns left of s are not written.
void Float32MapMPRenderer::FilterAndSubSampleHMpStrip(const LongRect& strip) {
  const Float32Map& a = mFirst;
  Float32Map& b = *mSecond;
  const int columns = a.Columns(), last = columns - 1, s = SubSampleStart();
  const int64_t centreEnd = int64_t(columns) - mPad;
  const int outEnd = b.Columns();
  const int end = std::min({strip.bottom, a.Rows(), b.Rows()});
  for (int y = std::max(strip.top, 0); y < end; ++y) {
    const float* in = a.Row(y);
    float* out = b.Row(y);
    const auto at = [in, s, last](int64_t i) { return in[std::clamp<int64_t>(i, s, last)]; };
    const auto filtered = [&](int64_t c) { return FiveTap(at(c - 2), at(c - 1), at(c), at(c + 1), at(c + 2)); };
    int64_t n = 0;
    for (; s + 2 * n < centreEnd && s + n < outEnd; ++n) out[s + n] = filtered(s + 2 * n);
    if (s + n < outEnd) {
      out[s + n] = filtered(s + 2 * n);
      ++n;
    }
    std::fill(out + std::min<int64_t>(s + n, outEnd), out + outEnd, in[last]);
  }
}

// B's columns into A's rows from P/2 (P in the short mode) down, every other B row. Before the
// strips (on this thread): A's top-left P/2 × P corner and A's first and last P columns of the
// rows the strips write take the three-tap edge rule of B's first and last meaningful
// columns. After them: the row at A rows - P (A rows - P - 2 in the short mode) is repeated
// into every row below it.
bool Float32MapMPRenderer::RenderFilterAndSubSampleV(short mode) {
  mMode = mode;
  if (!PyramidMapsUsable()) return false;
  Float32Map& a = mFirst;
  const Float32Map& b = *mSecond;
  const int pad = mPad, rows = a.Rows(), columns = a.Columns();
  const int lastB = b.Rows() - 1, lastColumnB = b.Columns() - 1;
  const bool shortMode = mode == 1;
  const int top = shortMode ? pad : pad / 2, c = SubSampleStart();
  const int margin = std::min(pad, columns), rightMargin = std::max(columns - pad, 0);
  const auto edge = [&](int64_t y, int64_t x0, int step) {
    const float* row = b.Row(Clamp(y, lastB));
    return EdgeTap(row[Clamp(x0, lastColumnB)], row[Clamp(x0 + step, lastColumnB)],
                   row[Clamp(x0 + 2 * step, lastColumnB)]);
  };
  for (int y = 0; y < std::min(pad / 2, rows); ++y) std::fill_n(a.Row(y), margin, edge(y, 0, 1));
  for (int64_t k = 0; top + k < rows && 2 * k <= lastB; ++k) {
    float* out = a.Row(int(top + k));
    std::fill_n(out, margin, edge(2 * k, c, 1));
    std::fill(out + rightMargin, out + columns, edge(2 * k, int64_t(b.Columns()) - pad - 1, -1));
  }
  if (!Run(kSubSampleV, true)) return false;
  const int64_t repeated = int64_t(rows) - pad - (shortMode ? 2 : 0);
  if (repeated >= 0)
    for (int64_t y = repeated + 1; y < rows; ++y)
      std::memcpy(a.Row(int(y)), a.Row(int(repeated)), size_t(columns) * sizeof(float));
  return true;
}

// The columns between A's margins: A[top + k][x] (x shifted right by P in the short mode) is
// the filter down B's column centred on row 2k while 2k < B rows - 2, the rows above it the
// edge rule of B rows c .. c + 2.
void Float32MapMPRenderer::FilterAndSubSampleVMpStrip(const LongRect& strip) {
  Float32Map& a = mFirst;
  const Float32Map& b = *mSecond;
  const int pad = mPad, rows = a.Rows(), lastB = b.Rows() - 1;
  const bool shortMode = mMode == 1;
  const int top = shortMode ? pad : pad / 2, offset = shortMode ? pad : 0, c = SubSampleStart();
  const int first = std::max(strip.left, pad);
  const int end = int(std::min<int64_t>({strip.right, int64_t(a.Columns()) - pad, int64_t(b.Columns()) + offset}));
  if (first >= end) return;
  const auto source = [&](int64_t y) { return b.Row(Clamp(y, lastB)); };
  for (int y = 0; y < std::min(top, rows); ++y) {
    const float *r0 = source(c), *r1 = source(int64_t(c) + 1), *r2 = source(int64_t(c) + 2);
    float* out = a.Row(y);
    for (int x = first; x < end; ++x) out[x] = EdgeTap(r0[x - offset], r1[x - offset], r2[x - offset]);
  }
  for (int64_t k = 0; 2 * k < int64_t(lastB) - 1 && top + k < rows; ++k) {
    const float *l2 = source(2 * k - 2), *l1 = source(2 * k - 1), *m = source(2 * k);
    const float *r1 = source(2 * k + 1), *r2 = source(2 * k + 2);
    float* out = a.Row(int(top + k));
    for (int x = first; x < end; ++x) {
      const int i = x - offset;
      out[x] = FiveTap(l2[i], l1[i], m[i], r1[i], r2[i]);
    }
  }
}

// ---- up-sampling ----

bool Float32MapMPRenderer::RenderFilterAndUpSampleH() {
  if (!PyramidMapsUsable()) return false;
  return Run(kUpSampleH, false);
}

// Output k of the row has phase c = P/2 + k: an even phase is centred on A column c/2, an odd
// one lies between columns (c - 1)/2 and (c + 1)/2.
void Float32MapMPRenderer::FilterAndUpSampleH(const LongRect& strip) {
  const Float32Map& a = mFirst;
  Float32Map& b = *mSecond;
  const int half = mPad / 2, last = a.Columns() - 1, outColumns = b.Columns();
  const int end = int(std::min<int64_t>({strip.bottom, a.Rows(), int64_t(b.Rows()) + half}));
  for (int y = std::max(strip.top, half); y < end; ++y) {
    const float* in = a.Row(y);
    float* out = b.Row(y - half);
    const auto at = [in, last](int64_t i) { return in[Clamp(i, last)]; };
    for (int k = 0; k < outColumns; ++k) {
      const int64_t c = int64_t(half) + k;
      if ((c & 1) == 0) {
        const int64_t i = c / 2;
        out[k] = 0.125f * at(i - 1) + 0.75f * at(i) + 0.125f * at(i + 1);
      } else {
        const int64_t i = (c - 1) / 2;
        out[k] = 0.5f * (at(i) + at(i + 1));
      }
    }
  }
}

bool Float32MapMPRenderer::RenderFilterAndUpSampleV() {
  if (!PyramidMapsUsable()) return false;
  return Run(kUpSampleV, true);
}

// Output row j of A has phase j; the last P rows take B's last row as their incoming (lower)
// sample. The strip reaching A's right edge then clears the last value of every A row, the
// column no B column maps to once P/2 >= 1.
void Float32MapMPRenderer::FilterAndUpSampleV(const LongRect& strip) {
  Float32Map& a = mFirst;
  const Float32Map& b = *mSecond;
  const int half = mPad / 2, rows = a.Rows(), columns = a.Columns(), lastB = b.Rows() - 1;
  const int first = std::max(strip.left, half), end = std::min(strip.right, b.Columns());
  for (int j = 0; first < end && j < rows; ++j) {
    const bool even = (j & 1) == 0;
    const int64_t i = even ? j / 2 : (j - 1) / 2;
    const int64_t incoming = j >= int64_t(rows) - mPad ? lastB : i + 1;
    const float* mid = b.Row(Clamp(i, lastB));
    const float* low = b.Row(Clamp(incoming, lastB));
    float* out = a.Row(j);
    if (even) {
      const float* high = b.Row(Clamp(i - 1, lastB));
      for (int x = first; x < end; ++x) out[x - half] = 0.25f * high[x] + 1.5f * mid[x] + 0.25f * low[x];
    } else {
      for (int x = first; x < end; ++x) out[x - half] = mid[x] + low[x];
    }
  }
  if (strip.right >= columns)
    for (int y = 0; y < rows; ++y) a.Row(y)[columns - 1] = 0.0f;
}
