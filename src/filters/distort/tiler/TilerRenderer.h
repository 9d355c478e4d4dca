#pragma once

#include <cstdint>

#include "image/PixWorld.h"
#include "image/render/BaseKRVDistortionRenderer.h"

class ChannelProcessMap;

// Repeats the source as an endless grid of tiles, each the whole source scaled by the tile
// scales, one tile's top-left corner on the centre point. Alternate tile columns or rows can
// be mirrored, odd checkers turned by 180 degrees or either checker colour cleared; at best
// quality the averaging box grows with the shrinking ("Softness" widens it further) and is
// kept inside the source. The result is mixed with the source by "Blend with Original".
class TilerRenderer : public BaseKRVDistortionRenderer {
 public:
  TilerRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                ChannelProcessMap* chooserMap);

  // The constructor's undistort fraction stays; the copy shortcut tests only mNoEffect.
  void Render();
  void RenderLine(uint32_t line) override;

  float mCenterX = 0.0f;  // destination pixels
  float mCenterY = 0.0f;
  float mInvTileWidth = 0.0f;  // one destination pixel in tile units
  float mInvTileHeight = 0.0f;
  bool mNoEffect = false;
  float mBoxHalfX = 0.5f;  // source pixels
  float mBoxHalfY = 0.5f;
  int32_t mFlipMode = 0;
  bool mMirrorColumns = false;
  bool mMirrorRows = false;
  bool mTurnOddTiles = false;
  int32_t mTransparency = 0;
  float mBlendWithOriginal = 0.0f;
};
