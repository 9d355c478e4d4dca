#pragma once

#include <cstdint>

#include "image/PixWorld.h"
#include "image/render/BaseKRVDistortionRenderer.h"

class ChannelProcessMap;

// Shows the picture through a round lens: inside the disc every pixel samples a point pulled
// toward the centre (or pushed away) by the square of its distance; outside it is transparent.
// Also the engine of the lens wipe, which renders it on a key frame of its own without a map.
class LensRenderer : public BaseKRVDistortionRenderer {
 public:
  LensRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
               ChannelProcessMap* chooserMap);

  void Render();
  void RenderLine(uint32_t line) override;

  int32_t mNegativeConvergence = 0;
  float mLensCenterX = 0.0f;  // destination pixels, horizontally times the pixel aspect
  float mLensCenterY = 0.0f;
  float mConvergenceFactor = 0.0f;
  float mLensRadiusSquared = 0.0f;
  float mLensRadius = 0.0f;
  float mBoxScale = 0.0f;
  float mRimWeightX = 1.0f;
  float mRimWeightY = 1.0f;
};
