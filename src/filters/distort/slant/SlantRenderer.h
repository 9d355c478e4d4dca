#pragma once

#include <cstdint>

#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "image/render/BaseKRVDistortionRenderer.h"

class ChannelProcessMap;

// Leans the layer sideways over a horizontal floor line and stretches it vertically about
// that line; in matte mode only its silhouette shows, filled with the matte colour. The
// Slant Wipe builds it on its own key frame with no chooser map, so construction and Render
// need nothing else.
class SlantRenderer : public BaseKRVDistortionRenderer {
 public:
  SlantRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                ChannelProcessMap* chooserMap);

  void Render(bool matte);
  void RenderLine(uint32_t line) override;

  float mFloorY = 0.0f;       // destination row of the floor line
  float mSlantPerRow = 0.0f;  // source columns per destination row away from the floor
  float mInvHeight = 0.0f;
  float mBoxHalfX = 0.5f;  // best-quality box half-sizes before the undistort blend
  float mBoxHalfY = 0.5f;
  bool mDegenerate = false;  // a height of exactly 0 shows nothing
  Pix mMatteColor = Pix::Black;  // in the build's pixel type
  bool mMatte = false;
};
