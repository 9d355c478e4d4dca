#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "image/BuildPixel.h"
#include "platform/math/Geometry.h"
#include "resample/area/AlphaProbe.h"
#include "resample/area/SmallFootprint.h"
#include "resample/area/WeightedPixel.h"
#include "shell/common/HostDependent.h"

class PixWorld;

// The source view every resampler samples, and exact area sampling over it.
//
// Positions and sizes are 24.8 fixed point: source pixel k covers [256k, 256k + 256). A
// footprint's colour is the coverage- and alpha-weighted mean of the source pixels it
// touches, with partial coverage at its edges; whatever lies outside the source rectangle
// counts as transparent area, so edges of mapped images come out anti-aliased.
//
// The accumulators and alpha estimates only read the source, so any number of threads may
// call them on one resampler. The cell mixer remembers the right edge of the cell it mixed
// last, so one resampler mixes the cells of one line at a time.
class BaseResample : public HostDependent {
 public:
  // Footprints wider or taller than this (25600 pixels) contribute nothing, and the
  // edge-aware walk accumulates at most kMaxWalkSize (256 pixels) in each direction.
  static constexpr uint32_t kMaxFootprint = 0x640000;
  static constexpr uint32_t kMaxWalkSize = 0x10000;

  // A source of another pixel depth (or without pixels) is sampled as an empty image.
  // lineLength is the destination line length; a second image replaces it with its width.
  BaseResample(Host* host, const PixWorld* source, const PixWorld* secondImage, bool ownsTables,
               uint32_t lineLength);
  ~BaseResample() override;
  BaseResample(const BaseResample&) = delete;
  BaseResample& operator=(const BaseResample&) = delete;

  // Remembers the vertical span of the first cell's left edge before a line is mixed.
  void ComputeFirstRightVSpan(Fixed24Point a, Fixed24Point b);

  // Adds the span [x, x + w) of one source row (row must be a source row).
  void AccumulatePixelSegmentEdge(const Pix* row, int32_t x, int32_t w, WeightedPixel& sum) const;
  // Adds the footprint [x, x + w) x [y, y + h), honouring the source alpha, or taking every
  // pixel inside as opaque. Parts outside the source add area only.
  void AccumulatePixelAreaEdge(int32_t x, uint32_t w, int32_t y, uint32_t h, WeightedPixel& sum) const;
  void AccumulateOpaquePixelAreaEdge(int32_t x, uint32_t w, int32_t y, uint32_t h, WeightedPixel& sum) const;

  // The pixel of the footprint [x0, x1] x [y0, y1]: classified against the source rectangle,
  // widened to at least one pixel, accumulated, finished. Footprints inside the source that
  // touch at most 3 x 3 pixels take an inlined direct path with the general path's results.
  Pix MixFootprint(int32_t x0, int32_t x1, int32_t y0, int32_t y1) const;
  // The same pixel through the general paths only (the reference of the small-footprint path).
  Pix MixFootprintGeneral(int32_t x0, int32_t x1, int32_t y0, int32_t y1) const;
  // Classifies the footprint against the source rectangle (inside tells whether it lies
  // wholly inside) and widens it to at least one pixel; false when it misses the source.
  bool PrepareFootprint(int32_t& x0, int32_t& x1, int32_t& y0, int32_t& y1, bool& inside) const;
  // The pixel of one mapped cell from its four corners (the cell's bounding box, its left edge
  // taken from the previous cell's right edge). Cells of a line go left to right.
  void MixPixelNoMotionBlurComposite(Fixed24Point topLeft, Fixed24Point topRight, Fixed24Point bottomLeft,
                                     Fixed24Point bottomRight, Pix& out);
  // The footprint of that cell, remembering its right edge for the next cell.
  void CellFootprint(Fixed24Point topLeft, Fixed24Point topRight, Fixed24Point bottomLeft, Fixed24Point bottomRight,
                     int32_t& x0, int32_t& x1, int32_t& y0, int32_t& y1);

  // Alpha coverage of the box [x0, x1) x [y0, y1), in 1/65536 square pixel (alpha as a
  // fraction of full).
  virtual void AccumulateAlphaPointsInSource(int32_t x0, int32_t x1, int32_t y0, int32_t y1,
                                             WeightedAlpha& sum) const;
  // Mean alpha of a large box estimated from a regular subset of its rows, columns or both.
  virtual float MixOneBigBoxAlphaSubSample(int32_t x0, int32_t x1, uint32_t w, int32_t y0, int32_t y1, uint32_t h,
                                           int32_t fullLeft, int32_t fullRight, int32_t fullTop,
                                           int32_t fullBottom) const;
  virtual float MixOneTallBoxAlphaSubSample(int32_t x0, int32_t x1, uint32_t w, int32_t y0, int32_t y1, uint32_t h,
                                            int32_t fullLeft, int32_t fullRight, int32_t fullTop,
                                            int32_t fullBottom) const;
  virtual float MixOneWideBoxAlphaSubSample(int32_t x0, int32_t x1, uint32_t w, int32_t y0, int32_t y1, uint32_t h,
                                            int32_t fullLeft, int32_t fullRight, int32_t fullTop,
                                            int32_t fullBottom) const;

  const PixWorld* GetSource() const { return mSource; }
  const PixWorld* GetSecondImage() const { return mSecondImage; }
  const Pix* Row(int32_t y) const { return mRows[y]; }
  const AlphaProbe* GetAlphaProbe() const { return mAlphaProbe.get(); }
  int32_t BoundLeft() const { return mBoundLeft; }
  int32_t BoundTop() const { return mBoundTop; }
  int32_t BoundRight() const { return mBoundRight; }
  int32_t BoundBottom() const { return mBoundBottom; }
  int32_t PixelWidth() const { return mPixelWidth; }
  int32_t PixelHeight() const { return mPixelHeight; }
  uint32_t LineLength() const { return mLineLength; }
  int32_t LineCount() const { return mLineCount; }
  uint32_t WideLimit() const { return mWideLimit; }
  uint32_t SubsampleUnit() const { return mSubsampleUnit; }
  int32_t SpanTop() const { return mSpanTop; }
  int32_t SpanBottom() const { return mSpanBottom; }
  bool IsOpaque() const { return mOpaque; }
  void SetOpaque(bool opaque) { mOpaque = opaque; }

 protected:
  template <bool kOpaque>
  void AccumulateSegment(const Pix* row, int32_t x, int32_t w, WeightedPixel& sum) const;
  template <bool kOpaque>
  void AccumulateArea(int32_t x, uint32_t w, int32_t y, uint32_t h, WeightedPixel& sum) const;
  // The direct path of a footprint wholly inside the source, and the edge-aware walk.
  Pix MixInside(int32_t x0, int32_t x1, int32_t y0, int32_t y1) const;
  Pix MixEdge(int32_t x0, int32_t x1, int32_t y0, int32_t y1) const;
  float AlphaFraction(int32_t row, int32_t column) const;

  const PixWorld* mSource = nullptr;
  const PixWorld* mSecondImage = nullptr;
  bool mOwnsTables = false;
  std::vector<const Pix*> mRows;
  std::ptrdiff_t mRowStride = 0;  // bytes from one source row to the next
  int32_t mBoundLeft = 0;
  int32_t mBoundTop = 0;
  int32_t mBoundRight = 0;
  int32_t mBoundBottom = 0;
  int32_t mLastRight = -1;
  int32_t mLastBottom = -1;
  uint32_t mLineLength = 0;
  int32_t mLineCount = -1;
  int32_t mPixelLeft = 0;
  int32_t mPixelTop = 0;
  int32_t mPixelWidth = 0;
  int32_t mPixelHeight = 0;
  int32_t mPixelRight = -1;
  int32_t mPixelBottom = -1;
  int32_t mSpanBottom = 0;
  int32_t mSpanTop = 0;
  std::unique_ptr<AlphaProbe> mAlphaProbe;
  uint32_t mWideLimit = 0;
  uint32_t mSubsampleUnit = 0;
  bool mOpaque = false;
};

// end − start of a footprint edge pair (end ≥ start), without signed overflow.
inline uint32_t FootprintSize(int32_t start, int32_t end) {
  return static_cast<uint32_t>(end) - static_cast<uint32_t>(start);
}

// Inline: the samplers call it once per destination pixel.
inline bool BaseResample::PrepareFootprint(int32_t& x0, int32_t& x1, int32_t& y0, int32_t& y1, bool& inside) const {
  inside = x1 < mBoundRight && x0 >= mBoundLeft && y1 < mBoundBottom && y0 >= mBoundTop;
  if (!inside && !(x1 >= mBoundLeft && x0 < mBoundRight && y1 >= mBoundTop && y0 < mBoundBottom)) return false;
  // Footprints narrower or lower than one pixel grow symmetrically to at least one pixel.
  // Sizes in unsigned arithmetic: a box between cells without a source point spans the
  // whole 32-bit range.
  if (FootprintSize(x0, x1) <= 255u) {
    const int32_t pad = (257 - (x1 - x0)) >> 1;
    x0 -= pad;
    x1 += pad;
    if (x0 < mBoundLeft || x1 >= mBoundRight) inside = false;
  }
  if (FootprintSize(y0, y1) <= 255u) {
    const int32_t pad = (257 - (y1 - y0)) >> 1;
    y0 -= pad;
    y1 += pad;
    if (y0 < mBoundTop || y1 >= mBoundBottom) inside = false;
  }
  return true;
}

inline Pix BaseResample::MixFootprint(int32_t x0, int32_t x1, int32_t y0, int32_t y1) const {
  bool inside = false;
  if (!PrepareFootprint(x0, x1, y0, y1, inside)) return Pix::Transparent;
  if (!inside) return MixEdge(x0, x1, y0, y1);
  // Cells touched per axis, less 2 (a widened footprint touches at least 2); a reversed
  // footprint, which no caller makes, wraps around and takes the general path.
  const uint32_t columns = uint32_t((x1 >> 8) - (x0 >> 8)) - 1u, rows = uint32_t((y1 >> 8) - (y0 >> 8)) - 1u;
  if (columns <= 1 && rows <= 1) {
    const Pix* const* table = mRows.data();
    switch (columns * 2 + rows) {
      case 0: return smallfootprint::MixInside<2, 2>(table, mRowStride, x0, x1, y0, y1);
      case 1: return smallfootprint::MixInside<2, 3>(table, mRowStride, x0, x1, y0, y1);
      case 2: return smallfootprint::MixInside<3, 2>(table, mRowStride, x0, x1, y0, y1);
      default: return smallfootprint::MixInside<3, 3>(table, mRowStride, x0, x1, y0, y1);
    }
  }
  return MixInside(x0, x1, y0, y1);
}
