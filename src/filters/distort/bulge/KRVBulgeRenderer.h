#pragma once

#include <cstdint>

#include "image/PixWorld.h"
#include "image/render/BaseKRVDistortionRenderer.h"

class ChannelProcessMap;

// Swells or pinches the picture inside an ellipse by a radial profile built from a Gaussian;
// outside the ellipse the source is copied.
class KRVBulgeRenderer : public BaseKRVDistortionRenderer {
 public:
  static constexpr int kProfileEntries = 502;

  KRVBulgeRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                   ChannelProcessMap* chooserMap);

  void Render();
  void RenderLine(uint32_t line) override;
  // Fills the profile from the height and the depth.
  void calcT();

  bool mNoEffect = false;
  float mBulgeAspect = 1.0f;  // height over width
  float mBulgeReach = 0.0f;   // the affected radius, four heights
  float mProfileStepFraction = 0.002f;
  float mBulgeProfile[kProfileEntries] = {};
  float mBulgeDepth = 0.0f;
  float mBulgeHeight = 0.0f;
  float mBulgeWidthRatio = 1.0f;  // width over height
  float mBulgeCenterX = 0.0f;     // from the layer centre, full-resolution square pixels
  float mBulgeCenterY = 0.0f;
  float mProfileStep = 0.0f;
};
