/*
 * Keeps two column spans per row and, on request, a grid of fixed-point source points. Negative
 * sizes become zero, and the span setters ignore rows out of range. CorrectFields must run after
 * the spans and points are filled.
 */
#include "resample/records/FixedDistortionMap.h"

#include <algorithm>

FixedDistortionMap::FixedDistortionMap(bool fields, int width, int height, bool, bool, int32_t quality, bool,
                                       bool storePoints)
    : mFields(fields),
      mFieldsCopy(fields),
      mWidth(std::max(width, 0)),
      mHeight(std::max(height, 0)),
      mQuality(quality),
      mFirstSpans(static_cast<size_t>(mHeight)),
      mSecondSpans(static_cast<size_t>(mHeight)) {
  if (storePoints) mPoints.resize(static_cast<size_t>(mWidth) * mHeight);
}

FixedDistortionMap::~FixedDistortionMap() = default;

void FixedDistortionMap::SetLineBounds(int row, int left, int right) {
  if (row < 0 || row >= mHeight) return;
  mFirstSpans[row] = Span{true, left, right};
}

void FixedDistortionMap::SetLineUnused(int row) {
  if (row < 0 || row >= mHeight) return;
  // Only the flag is cleared; left and right keep their old values.
  mFirstSpans[row].used = false;
}

void FixedDistortionMap::CorrectFields() {
  if (!mFields || mPoints.empty()) return;
  for (int row = 0; row < mHeight; ++row) {
    const Span& span = mFirstSpans[row];
    if (!span.used) continue;
    const int first = std::max(span.left, 0), last = std::min(span.right, mWidth - 1);
    // Halves the vertical coordinate in place, so a second call would halve it again: 1280 becomes
    // 640.
    for (int column = first; column <= last; ++column) Point(row, column).v >>= 1;
  }
}
