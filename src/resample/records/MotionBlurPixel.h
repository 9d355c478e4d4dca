#pragma once

#include <vector>

#include "image/BuildPixel.h"

// The accumulator of one pixel over the motion-blur positions: sums of alpha × channel, of
// alpha, and of alpha again as the divisor of the colours (channels in the build's levels).
struct MotionBlurPixel {
  float red = 0.0f;
  float green = 0.0f;
  float blue = 0.0f;
  float alpha = 0.0f;
  float weight = 0.0f;
};

// A line of accumulators. Every position counts equally: a pixel covered at k of n positions
// gets alpha k/n (times its sampled alpha) and the colour average of those positions.
class MotionBlurPixelLine {
 public:
  explicit MotionBlurPixelLine(int count);
  virtual ~MotionBlurPixelLine();

  int Count() const { return static_cast<int>(mPixels.size()); }
  MotionBlurPixel* Pixels() { return mPixels.data(); }
  void Reset();
  // Colours over the weight, alpha over n (transparent without weight or with n = 0).
  void MixDown(Pix* out, int n) const;
  // The same with alpha over 2^shift.
  void MixDownBinarySplit(Pix* out, int shift) const;

 private:
  void MixDownOver(Pix* out, float divisor) const;
  std::vector<MotionBlurPixel> mPixels;
};
