/*
 * Keeps the weight cells together with each row's active flag and column span. Set and Fill update
 * all of them in step, while writes through Row and the threshold limiter change cell values only.
 */
#include "pixelops/mix/ProcessMapCells.h"

#include <algorithm>

// mCells and the row vectors are sized from mRows and mColumns, so those two members must stay
// declared ahead of them.
ProcessMapCells::ProcessMapCells(int height, int width, bool allRows)
    : SimpleMPRenderer(std::max(width, 0), std::max(height, 0), nullptr, false, nullptr, nullptr),
      mRows(std::max(height, 0)),
      mColumns(std::max(width, 0)),
      mCells(size_t(mRows) * size_t(mColumns), MapCell(0)),
      mActive(size_t(mRows), allRows ? 1 : 0),
      mSpanFirst(size_t(mRows), 0),
      mSpanEnd(size_t(mRows), allRows ? mColumns : 0) {}

void ProcessMapCells::Set(int y, int x, MapCell v) {
  if (y < 0 || y >= mRows || x < 0 || x >= mColumns) return;
  Row(y)[x] = v;
  // An inactive row's span is replaced, not widened, since its initial 0..0 would drag the start
  // to column 0. Setting x = 5 and then x = 2 gives 5..6, then 2..6.
  if (!mActive[size_t(y)]) {
    mActive[size_t(y)] = 1;
    mSpanFirst[size_t(y)] = x;
    mSpanEnd[size_t(y)] = x + 1;
    return;
  }
  mSpanFirst[size_t(y)] = std::min(mSpanFirst[size_t(y)], x);
  mSpanEnd[size_t(y)] = std::max(mSpanEnd[size_t(y)], x + 1);
}

void ProcessMapCells::Fill(MapCell v) {
  std::fill(mCells.begin(), mCells.end(), v);
  std::fill(mActive.begin(), mActive.end(), uint8_t(1));
  std::fill(mSpanFirst.begin(), mSpanFirst.end(), 0);
  std::fill(mSpanEnd.begin(), mSpanEnd.end(), mColumns);
}

void MixValuesWithThreshold(int32_t* values, const int32_t* reference, int32_t threshold, int count) {
  // Widened to 64 bits so that v + t and v - t cannot overflow.
  const int64_t t = threshold;
  for (int i = 0; i < count; ++i) {
    const int64_t v = values[i], r = reference[i];
    if (v + t < r) values[i] = int32_t(r - t);
    else if (r < v - t) values[i] = int32_t(r + t);
  }
}

void ProcessMapCells::MixWithThreshold(const ProcessMapCells& reference, int32_t threshold) {
#if defined(KRV_BUILD_FLOAT)
  (void)reference, (void)threshold;
#else
  const int rows = std::min(mRows, reference.mRows), width = std::min(mColumns, reference.mColumns);
  for (int y = 0; y < rows; ++y) MixValuesWithThreshold(Row(y), reference.Row(y), threshold, width);
#endif
}
