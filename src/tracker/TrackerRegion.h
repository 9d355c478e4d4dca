// One region of the block matcher (the search area or the target patch): a copy of the frame
// map around it, with a margin of 2 above and left and 4 below and right, and the integral
// image of that copy, so every window sum costs four reads. Region coordinates count from
// the region's top-left corner, vertical first.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/math/Geometry.h"

class Float32Map;

class TrackerRegion {
 public:
  static constexpr int16_t kVPad = 2;
  static constexpr int16_t kHPad = 2;

  TrackerRegion();
  ~TrackerRegion();
  TrackerRegion(const TrackerRegion&) = delete;
  TrackerRegion& operator=(const TrackerRegion&) = delete;

  void SetBoundary(ShortPoint topLeft, ShortPoint bottomRight);
  // Takes the boundary as the valid one and derives the sizes and the extended rectangle.
  void SetValidBoundary();
  // Sizes the integral image and the work map for the extended rectangle (kept when the
  // size is unchanged); an empty extended rectangle frees both.
  void SetUpRegion();
  void StoreIntoSubFrameBuffer(const Float32Map* source, unsigned blur);
  // Copies the source under the extended rectangle (smoothed when blur is set) and builds
  // the integral image.
  void StoreIntoSubFrameBuffer(unsigned blur);

  // The sum over the inclusive rectangle p1..p2; 0 when it reaches outside the extended area.
  float GetPixel(ShortPoint p1, ShortPoint p2) const { return GetPixel(p1.v, p1.h, p2.v, p2.h); }
  float GetPixel(int top, int left, int bottom, int right) const {
    if (!mSumValid || !Inside(top, left, bottom, right)) return 0.0f;
    return Sum(bottom + kVPad, right + kHPad) - Sum(top + 1, right + kHPad) - Sum(bottom + kVPad, left + 1) +
           Sum(top + 1, left + 1);
  }
  // The integral image at (row, column) of the work map; the caller keeps inside
  // mExtHeight × mExtWidth.
  float Sum(int row, int column) const { return mSum[size_t(row) * size_t(mSumStride) + size_t(column)]; }
  // Whether a rectangle lies where GetPixel sums it.
  bool Inside(int top, int left, int bottom, int right) const {
    return top >= -1 && left >= -1 && bottom >= -kVPad && right >= -kHPad && bottom + kVPad < mExtHeight &&
           right + kHPad < mExtWidth;
  }
  bool IsEmpty() const { return mWidth <= 0 || mHeight <= 0 || mWorkMap == nullptr || !mSumValid; }

  const Float32Map* WorkMap() const { return mWorkMap.get(); }
  int16_t Width() const { return mWidth; }
  int16_t Height() const { return mHeight; }
  // The integer parts of the valid boundary: top, left, bottom, right.
  int ValidTop() const { return int(mValidBoundary[0]); }
  int ValidLeft() const { return int(mValidBoundary[1]); }
  int ValidBottom() const { return int(mValidBoundary[2]); }
  int ValidRight() const { return int(mValidBoundary[3]); }

 private:
  void FreeBuffers();

  std::unique_ptr<Float32Map> mWorkMap;
  std::unique_ptr<float[]> mSum;
  int32_t mSumStride = 0;
  int32_t mSumRows = 0;
  float mBoundary[4] = {};
  float mValidBoundary[4] = {};
  float mExtBoundary[4] = {};
  const Float32Map* mSourceMap = nullptr;
  int16_t mWidth = 0;
  int16_t mHeight = 0;
  int16_t mExtWidth = 0;
  int16_t mExtHeight = 0;
  bool mSumValid = false;
  ShortRect mExtRect;
};
