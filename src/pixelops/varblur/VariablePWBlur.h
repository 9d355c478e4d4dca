#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "pixelops/blur/PixWorldBlur.h"
#include "pixelops/maputil/RowJobs.h"
#include "pixelops/varblur/TableStorage.h"

// Blurs whose radius changes from pixel to pixel, answered in constant time from summed-area
// tables of the whole image built once by initialize(). The image sits in the tables at
// (Px, Py) with pads Px = Mx + 1, Py = My + 1 around it, so every query up to the maximum
// radii reads inside the tables. Colour is summed premultiplied and returned un-premultiplied
// by getBlur/getBlurPrecise. Outside the image is transparent, or the nearest edge pixel.
// The tables hold the premultiplied values in fixed point (2^-K), integrated in wrapping 64-bit
// integers: sums are then exact and associative, so the build splits into row bands on the job
// queue and every cell comes out the same whatever the split.
// After initialize() the object is read-only and may be queried from any thread.
class VariablePWBlur {
 public:
  // Throws -108 when the tables cannot be had. progress may be null.
  VariablePWBlur(PassProgress* progress, const PixWorld& image, int maxRadiusX, int maxRadiusY,
                 int transparentEdges);
  virtual ~VariablePWBlur();
  VariablePWBlur(const VariablePWBlur&) = delete;
  VariablePWBlur& operator=(const VariablePWBlur&) = delete;

  virtual void initialize() = 0;
  // Interpolated between integer radii, each limited to half its pad; un-premultiplied.
  virtual PixFloat getBlur(int x, int y, float rx, float ry) const;
  // One interpolation towards (a + 1, b + 1), radii limited to the whole pads.
  virtual PixFloat getBlurPrecise(int x, int y, float rx, float ry) const;
  // The premultiplied average (alpha, alpha x red, alpha x green, alpha x blue).
  virtual PixFloat getBlurInt(int x, int y, int rx, int ry) const = 0;

  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  int PadX() const { return mPadX; }
  int PadY() const { return mPadY; }
  int TableWidth() const { return mTableWidth; }
  int TableHeight() const { return mTableHeight; }

  // How many row bands initialize() spreads over the job queue (1: the calling thread only).
  // The tables do not depend on it.
  void SetGroupCount(int groups) { mGroupCount = groups < 1 ? 1 : groups; }
  int GroupCount() const { return mGroupCount; }
  // The fixed-point exponent K chosen by initialize().
  int FractionBits() const { return mFractionBits; }

 protected:
  // Allocates the Th x Tw cells of four values; throws -108 when they cannot be had.
  void AllocateTables();
  // Fills the tables with the quantised source integrated `integrations` times (1: box sums,
  // 2: the sums of box sums) along rows and down columns. K is chosen so that a query's sum
  // over at most `extent` cells (weights included) of the largest value stays below 2^61.
  void BuildTables(int integrations, double extent);
  const uint64_t* CellAt(int row, int column) const { return mTable + Cell(row, column); }
  void Progress(double fraction) const;
  // Queries keep positions inside the image so table reads stay in range.
  int ClampX(int x) const { return x < 0 ? 0 : (x >= mWidth ? (mWidth > 0 ? mWidth - 1 : 0) : x); }
  int ClampY(int y) const { return y < 0 ? 0 : (y >= mHeight ? (mHeight > 0 ? mHeight - 1 : 0) : y); }
  size_t Cell(int row, int column) const { return (size_t(row) * size_t(mTableWidth) + size_t(column)) * 4; }

  PassProgress* mProgress;
  int mWidth = 0, mHeight = 0;
  const uint8_t* mFirstRow = nullptr;  // row y at mFirstRow + y x mRowBytes (negative bottom-up)
  std::ptrdiff_t mRowBytes = 0;
  int mMaxRadiusX, mMaxRadiusY;
  int mPadX, mPadY;
  int mTableWidth, mTableHeight;
  float mHalfPadX, mHalfPadY;
  bool mTransparentEdges;
  int mGroupCount;
  int mFractionBits = 0;

 private:
  // The largest magnitude of a premultiplied source value (1 and up to 4 in the integer builds).
  double LargestValue() const;
  // The quantised premultiplied source (alpha, a x r, a x g, a x b) of table row ty in cells
  // 0 .. Tw-1 of out, with the edge rule; non-finite values count as 0.
  void QuantizedTableRow(int ty, uint64_t* out) const;
  // Runs body(group, first, end) over the row bands of 0 .. count-1.
  template <typename Body>
  void RunBands(int count, int groups, const Body& body) const;

  std::unique_ptr<TableStorage> mStorage;
  uint64_t* mTable = nullptr;
};

template <typename Body>
void VariablePWBlur::RunBands(int count, int groups, const Body& body) const {
  auto band = [&](int g) { body(g, int(long(count) * g / groups), int(long(count) * (g + 1) / groups)); };
  if (groups == 1) {
    band(0);
    return;
  }
  RowJobs::RunGroups(nullptr, groups, band);
}
