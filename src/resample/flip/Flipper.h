#pragma once

#include <cstdint>
#include <vector>

#include "image/PixWorld.h"
#include "host/HostDependent.h"

// What a caller asks of Flipper. The two leading fields belong to the caller.
struct FlipperDataBlock {
  int64_t reserved0 = 0;
  int64_t reserved1 = 0;
  int32_t mode = 0;       // FlipMode
  float seamWidth = 0.0f;  // mirror modes: pixels of soft seam on each side of the axis
  // Mirror modes: 0 puts the axis at the centre, 1 at the edge opposite the kept side (the
  // whole image kept), -1 at the edge of the kept side.
  float axisPosition = 0.0f;
};

enum FlipMode : int32_t {
  kFlipLeftRight = 0,
  kFlipTopBottom = 1,
  kFlipHalfTurn = 2,
  kMirrorKeepLeft = 3,
  kMirrorKeepRight = 4,
  kMirrorKeepTop = 5,
  kMirrorKeepBottom = 6,
  kFlipModeCount = 7,
};

// Writes a flipped or mirrored copy of a source image into a destination of the same size
// (the two may be the same image). Mirrors reflect the kept side about an axis that may sit
// between pixels or at a sub-pixel position, and blend the two sides over a soft seam.
//
// Throws LException kParamErr for a mode outside 0..6 or images of different sizes, and the
// image memory error when a scratch row or copy cannot be had.
class Flipper : public HostDependent {
 public:
  static constexpr int32_t kParamErr = -50;

  Flipper(Host* host, const PixWorld& source, const PixWorld& dest, const FlipperDataBlock& data);

  void Render();
  void RenderHFlip();
  void RenderVFlip();
  void RenderHorizontalMirror(bool keepLeft);
  void RenderVerticalMirror(bool keepTop);

  // Mirror geometry, for callers and tests: the axis in pixel-centre coordinates, the whole
  // part of twice the axis, the sampling fraction in 256ths and the seam weights (the last
  // one is next to the axis).
  float Axis() const { return mAxis; }
  int DoubledAxis() const { return mDoubledAxis; }
  int SubPixelStep() const { return mSubPixelStep; }
  const std::vector<float>& SeamWeights() const { return mWeights; }
  bool ExactCentre() const { return mExactCentre; }

 private:
  // One output index along the mirrored axis as a weighted sum of up to three source
  // indices (-1: unused or outside the source, which counts as transparent).
  struct Tap {
    int index[3] = {-1, -1, -1};
    float weight[3] = {0, 0, 0};
  };
  void ComputeMirrorGeometry(int length, bool keepLow);
  std::vector<Tap> BuildTaps(int length, bool keepLow) const;
  const PixWorld& ReadableSource(PixWorld& copy) const;

  const PixWorld& mSource;
  const PixWorld& mDest;
  int32_t mMode;
  float mSeam;
  float mAxisPosition;
  float mAxis = 0.0f;
  int mDoubledAxis = 0;
  int mSubPixelStep = 0;
  std::vector<float> mWeights;
  bool mExactCentre = false;
};
