#pragma once

#include <cstdint>

#include "image/PixWorld.h"
#include "image/render/BaseKRVDistortionRenderer.h"

class ChannelProcessMap;

// Pushes every pixel's sample point along its offset from each of two knots, by a factor that
// is largest at the knot and falls off with the square of the distance; with "Wrap Edges" the
// points are folded back into the layer mirror-wise. At best quality the sample is a box
// average whose size grows with the factors, and the fold keeps the box inside the layer.
class FloMotionRenderer : public BaseKRVDistortionRenderer {
 public:
  FloMotionRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                    ChannelProcessMap* chooserMap);

  // Reads "Undistort" again and renders every row: there is no copy shortcut.
  void Render();
  void RenderLine(uint32_t line) override;
  // The output pixel at (x, y) = (column times the pixel aspect, row), whose chooser weight is
  // `weight` (1 without the chooser).
  void ShiftImage(float x, float y, Pix* out, float weight) const;

  int32_t mMaxColumn = 0;
  int32_t mMaxRow = 0;
  float mDiagonal = 0.0f;  // full-resolution pixels
  float mInvDownsampleX = 1.0f;
  float mInvDownsampleY = 1.0f;
  float mDownsampleX = 1.0f;
  float mDownsampleY = 1.0f;
  float mFalloffConstant = 0.0f;
  float mKnot1X = 0.0f;  // destination pixels, horizontally times the pixel aspect
  float mKnot1Y = 0.0f;
  float mKnot1Strength = 0.0f;
  float mKnot2X = 0.0f;
  float mKnot2Y = 0.0f;
  float mKnot2Strength = 0.0f;
  float mAntiAliasFactor = 0.25f;
  int32_t mWrapEdges = 0;
};
