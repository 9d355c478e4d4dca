// How the distortion renderers read the source at a mapped point: the area average of a box
// at best quality, else the pixel under the point.
#pragma once

#include <cstddef>
#include <cstdint>

#include "image/BuildPixel.h"
#include "image/render/BaseKRVRenderer.h"
#include "resample/area/AreaResample.h"

namespace distort {

// Source pixel (column, row) of the renderer's source; both must lie inside it.
inline const Pix& SourcePixel(const BaseKRVRenderer& r, int column, int row) {
  return reinterpret_cast<const Pix*>(r.mSrcFirstRow + static_cast<ptrdiff_t>(row) * r.mSrcRowStep)[column];
}

// The pixel under (x, y) when 0 <= x < width and 0 <= y < height, else transparent. The
// float position is bounded before it is converted, so a NaN or a far point never converts.
inline Pix NearestSourcePixel(const BaseKRVRenderer& r, float x, float y) {
  if (x >= 0.0f && x < r.mSrcWidthF && y >= 0.0f && y < r.mSrcHeightF)
    return SourcePixel(r, static_cast<int>(x), static_cast<int>(y));
  return Pix::Transparent;
}

// For renderers that truncate the position first and test the whole number: a position
// above -1 still reads column (row) 0. Bounded as floats with the limits that select the
// same pixels.
inline Pix TruncatedSourcePixel(const BaseKRVRenderer& r, float x, float y) {
  if (x > -1.0f && x < r.mSrcWidthF && y > -1.0f && y < r.mSrcHeightF)
    return SourcePixel(r, static_cast<int>(x), static_cast<int>(y));
  return Pix::Transparent;
}

// The sampling rule: at best quality the area average of the box of half-sizes (hw, hh)
// about the point (the resampler's pixels are centred on +0.5), else the nearest pixel.
inline void SampleSource(const BaseKRVRenderer& r, float x, float y, float hw, float hh, Pix& out) {
  if (r.mHighQuality && r.mResampler != nullptr) {
    r.mResampler->ResamplePix(x + 0.5f, y + 0.5f, hw, hh, out);
    return;
  }
  out = NearestSourcePixel(r, x, y);
}

// A one-source-pixel box.
inline void SampleSource(const BaseKRVRenderer& r, float x, float y, Pix& out) { SampleSource(r, x, y, 0.5f, 0.5f, out); }

}  // namespace distort
