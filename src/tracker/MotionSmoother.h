// Smooths one tracker's path over a range of parts: the steps between neighbouring positions
// are averaged with a truncated Gaussian (renormalised where the range cuts it) and the path
// is rebuilt by summing smoothed steps from the pinned end or ends. Built once per tracker and
// filter object from the smoothing values of that moment; immutable afterwards.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/math/Geometry.h"

class AEMotionTrackerFilter;

class MotionSmoother {
 public:
  // Reads every unsmoothed position of the range at once. Throws std::bad_alloc.
  MotionSmoother(AEMotionTrackerFilter* filter, float amount, float falloff, unsigned tracker);
  virtual ~MotionSmoother();
  MotionSmoother(const MotionSmoother&) = delete;
  MotionSmoother& operator=(const MotionSmoother&) = delete;

  // Vertical first; the unsmoothed position where smoothing does not apply.
  Vector2 GetSmoothedTrackerPosition(int64_t part);
  // Smoothed step j (between positions j and j + 1 of the range).
  Vector2 ConvolveDeltas(uint32_t step) const;

  int32_t KernelLength() const { return mKernelLength; }
  float Weight(int32_t offset) const { return mWeights[size_t(offset)]; }
  uint32_t RangeParts() const { return mNumParts; }
  uint32_t FirstPart() const { return mFirstPart; }
  uint32_t LastPart() const { return mLastPart; }

 private:
  AEMotionTrackerFilter* mFilter;
  float mAmount;
  float mFalloff;
  std::unique_ptr<Vector2[]> mPositions;
  std::unique_ptr<Vector2[]> mSteps;
  std::unique_ptr<Vector2[]> mSmoothedSteps;
  float mWeightThreshold = 0.01f;
  std::unique_ptr<float[]> mWeights;
  int32_t mKernelLength = 0;
  uint32_t mNumParts = 0;
  uint32_t mTracker;
  int32_t mLockMode = 0;
  uint32_t mFirstPart = 0;
  uint32_t mLastPart = 0;
};
