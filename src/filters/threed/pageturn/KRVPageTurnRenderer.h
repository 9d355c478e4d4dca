#pragma once

#include <cstdint>

#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "image/render/BaseKRVDistortionRenderer.h"

class ChannelProcessMap;

// Turns the page: beyond a fold line the layer is lifted and rolled back over a cylinder of
// radius R lying along the line. Seen straight down, a pixel at signed distance d from the
// line lies on the flat page (d >= 0, where the rolled-over paper lands back side up), on the
// curl (-R <= d < 0: the page going up under its back coming over) or where the page has left
// (d < -R). The back shows a second layer or the paper colour cut to the page's outline, and
// the curl's back is lit by a directional light. All geometry is in the layer frame.
class KRVPageTurnRenderer : public BaseKRVDistortionRenderer {
 public:
  KRVPageTurnRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                      ChannelProcessMap* map, const PixWorld* backFace);

  void Render();
  void RenderLine(uint32_t line) override;

  Pix mPaperColor{};
  float mNormalX = 0.0f;  // the fold's normal, pointing into the flat page
  float mNormalY = 0.0f;
  float mFoldX = 0.0f;  // a point of the fold line
  float mFoldY = 0.0f;
  float mLightTerm = 0.0f;  // cos(light - fold direction), squared with its sign
  float mRadius = 0.0f;
  float mInvRadius = 0.0f;
  float mHalfArc = 0.0f;  // pi R / 2
  float mArc = 0.0f;      // pi R
  int mRenderMode = 0;
  bool mUseBackLayer = false;
  const PixWorld* mBackWorld = nullptr;
  bool mDrawFront = true;
  float mLightIntensity = 0.0f;

 private:
  void Sample(bool back, float u, float v, float hw, float hh, Pix& out) const;
  // The back of the page at a layer-frame point.
  void BackPixel(float u, float v, float hw, float hh, Pix& out) const;
  void Light(Pix& p, float t, float d) const;
  void EdgeRamp(Pix& p, float d) const;
  void Curl(Pix& q, float x, float y, float d) const;
  void Flap(Pix& q, float x, float y, float d) const;
};
