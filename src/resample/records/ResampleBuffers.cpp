/*
 * Allocates a task's line buffers up front, so that moving on to the next line only swaps vectors.
 */
#include "resample/records/ResampleBuffers.h"

#include <algorithm>

ResampleBuffer::ResampleBuffer(int width, int lights, bool best)
    : mLights(std::clamp(lights, 0, kMaxLights)), mBest(best) {
  const size_t n = static_cast<size_t>(std::max(width, 0));
  // A line of n pixels has n + 1 corners, hence the extra entry.
  mCurrentRow.resize(n + 1);
  mNextRow.resize(n + 1);
  for (int i = 0; i < mLights; ++i) {
    mLightValues[i].resize(n);
    // Without best quality this stays empty, because SecondLightValues then returns the first
    // line.
    if (best) mSecondLightValues[i].resize(n);
    mLightPixels[i].assign(n, Pix::Black);
  }
  if (mLights != 0) {
    mFaceLines[0].resize(n + 1);
    mFaceLines[1].resize(n + 1);
  }
}

// Faces beyond kMaxFaces get no rows, and the row accessors do not check their index.
MotionBlurResampleBuffer::MotionBlurResampleBuffer(int faces, int width) : mFaces(std::clamp(faces, 0, kMaxFaces)) {
  const size_t n = static_cast<size_t>(std::max(width, 0)) + 1;
  for (int f = 0; f < mFaces; ++f) {
    mCurrentRows[f].resize(n);
    mNextRows[f].resize(n);
  }
}

MotionBlurResampleBuffer::~MotionBlurResampleBuffer() = default;
