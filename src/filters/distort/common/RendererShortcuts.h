// The whole-image shortcuts of the distortion renderers and the per-pixel copy of pixels an
// effect leaves alone.
#pragma once

#include <algorithm>
#include <cmath>

#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "filters/common/ChooserWeight.h"
#include "filters/distort/common/SourceSampling.h"
#include "image/render/BaseKRVDistortionRenderer.h"
#include "image/render/KRVRenderProcess.h"
#include "params/BaseKeyFrame.h"

namespace distort {

// An undistort fraction this close to 1 shows the source unchanged. Tested in double; a NaN
// never passes.
inline bool UndistortShowsSource(float fraction) { return std::fabs(static_cast<double>(fraction) - 1.0) < 0.002; }

// The undistort fraction read again from the key frame (a percentage).
inline void ReadUndistortFraction(BaseKRVRenderer& r) {
  r.mMix = r.GetKeyFrame().GetParamValue(kParamMixPercent).Float() / 100.0f;
}

// Every destination row through RenderLine, on the worker tasks.
inline void RenderRows(BaseKRVRenderer& r) {
  KRVRenderProcess process(r.GetHost(), &r, false);
  process.Process();
}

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

// One destination row as RenderLine works on it: its pixels (null without storage), the
// chooser's weights along it, and the copy of the source pixel at the same place for the
// pixels an effect leaves alone (on the columns both images have; others stay as they are).
struct DistortRow {
  DistortRow(const BaseKRVDistortionRenderer& r, uint32_t line)
      : renderer(r), row(static_cast<int>(line)), out(DestRow(r, row)), shared(SharedColumns(r, row)),
        weights(r.mMap, row) {}

  void CopySource(int column) const {
    if (column < shared) out[column] = SourcePixel(renderer, column, row);
  }

  const BaseKRVRenderer& renderer;
  const int row;
  Pix* const out;
  const int shared;
  const familychooser::ChooserWeightRow weights;
};

// The renderers with the copy shortcut: the source when the fraction is about 1 or the
// settings change nothing, else the rows.
inline void CopyOrRenderRows(BaseKRVRenderer& r, bool noEffect) {
  if (UndistortShowsSource(r.mMix) || noEffect) CopySourceToDest(r);
  else RenderRows(r);
}

}  // namespace distort
