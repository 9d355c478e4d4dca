// The whole-image shortcuts of the distortion renderers and the per-pixel copy of pixels an
// effect leaves alone.
#pragma once

#include <algorithm>
#include <cmath>

#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "image/render/BaseKRVRenderer.h"

namespace distort {

// An undistort fraction this close to 1 shows the source unchanged. Tested in double; a NaN
// never passes.
inline bool UndistortShowsSource(float fraction) { return std::fabs(static_cast<double>(fraction) - 1.0) < 0.002; }

// The source into the destination, both anchored at the top left, on the area they share.
inline void CopySourceToDest(const BaseKRVRenderer& r) {
  if (r.mSource != nullptr && r.mDestination != nullptr) r.mSource->CopyTo(*r.mDestination);
}

inline void FillDestTransparent(const BaseKRVRenderer& r) {
  if (r.mDestination == nullptr) return;
  const ShortRect all{0, 0, static_cast<short>(r.mDstHeight), static_cast<short>(r.mDstWidth)};
  r.mDestination->Fill(all, Pix::Transparent);
}

// The columns of a destination row that have a source pixel at the same column and row:
// [0, count). 0 for a row beyond the source.
inline int SharedColumns(const BaseKRVRenderer& r, int row) {
  if (row < 0 || row >= r.mSrcHeight || r.mSrcFirstRow == nullptr) return 0;
  return std::min(r.mSrcWidth, r.mDstWidth);
}

// Destination row `row` of the renderer's destination.
inline Pix* DestRow(const BaseKRVRenderer& r, int row) {
  const PixLine line = r.mDestination->Line(row);
  return line.pixels;
}

}  // namespace distort
