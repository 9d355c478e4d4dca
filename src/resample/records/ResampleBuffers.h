#pragma once

#include <vector>

#include "image/BuildPixel.h"
#include "platform/math/Geometry.h"

// The line buffers of one resample task: the current and the next row of corner points, and
// per light (at most three) its light values, a second line of them at best quality (the
// same line otherwise) and a line of opaque black pixels; with lights, the source rows and
// columns (floats) of the lit face's line.
class ResampleBuffer {
 public:
  static constexpr int kMaxLights = 3;

  ResampleBuffer(int width, int lights, bool best);

  Fixed24Point* CurrentRow() { return mCurrentRow.data(); }
  Fixed24Point* NextRow() { return mNextRow.data(); }
  void SwapRows() { mCurrentRow.swap(mNextRow); }
  int Lights() const { return mLights; }
  float* LightValues(int light) { return mLightValues[light].data(); }
  float* SecondLightValues(int light) {
    return mBest ? mSecondLightValues[light].data() : mLightValues[light].data();
  }
  Pix* LightPixels(int light) { return mLightPixels[light].data(); }
  float* FaceLine(int which) { return mFaceLines[which].data(); }

 private:
  int mLights;
  bool mBest;
  std::vector<Fixed24Point> mCurrentRow;
  std::vector<Fixed24Point> mNextRow;
  std::vector<float> mLightValues[kMaxLights];
  std::vector<float> mSecondLightValues[kMaxLights];
  std::vector<Pix> mLightPixels[kMaxLights];
  std::vector<float> mFaceLines[2];
};

// The current and the next row of corner points of every face (at most 16).
class MotionBlurResampleBuffer {
 public:
  static constexpr int kMaxFaces = 16;

  MotionBlurResampleBuffer(int faces, int width);
  virtual ~MotionBlurResampleBuffer();

  int Faces() const { return mFaces; }
  Fixed24Point* CurrentRow(int face) { return mCurrentRows[face].data(); }
  Fixed24Point* NextRow(int face) { return mNextRows[face].data(); }
  void SwapRows(int face) { mCurrentRows[face].swap(mNextRows[face]); }

 private:
  int mFaces;
  std::vector<Fixed24Point> mCurrentRows[kMaxFaces];
  std::vector<Fixed24Point> mNextRows[kMaxFaces];
};
