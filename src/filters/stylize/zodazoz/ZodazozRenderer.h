// The kaleidoscope: every destination pixel asks a tile geometry where in the source it comes
// from. Two tile set-ups can be shown alone or blended by position; the position can be
// displaced, flipped and pulled back towards the pixel's own place ("Undistort"), and the
// pixel chooser's weights can modulate one of those three. Four outputs preview which part of
// the source forms the tile, two show one tile alone on transparency.
#pragma once

#include <cstdint>
#include <memory>

#include "filters/stylize/zodazoz/ZodazozGeometry.h"
#include "image/PixWorld.h"
#include "image/render/BaseKRVRenderer.h"

class ChannelProcessMap;
class ProcessMap;

namespace ZodazozFilterNS {

class ZodazozRenderer : public BaseKRVRenderer {
 public:
  // Source and destination have one size; the chooser map may be null.
  ZodazozRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& destination,
                  ChannelProcessMap* chooserMap);
  ~ZodazozRenderer() override;

  void Render();
  void RenderLine(uint32_t line) override;

  float mFootprint = 0.0f;
  ZodazozGeometry mGeometry1, mGeometry2;
  ZodazozInfo mInfo1, mInfo2;
  int32_t mOutputMode = 0;
  float mTileMix = 0.0f;
  bool mBlendTiles = false;
  // The chooser's weights in at most one role; borrowed.
  const ChannelProcessMap* mUndistortMap = nullptr;
  const ChannelProcessMap* mTileMixMap = nullptr;
  const ChannelProcessMap* mDisplaceMap = nullptr;
  float mDisplaceX = 0.0f, mDisplaceY = 0.0f;
  bool mFlipH = false, mFlipV = false;
  bool mSingleTile = false;
  bool mShowTileRegion = false, mOverSource = false, mOverOutput = false;
  // The previews' sampled cells (1) and, after the jobs, the region with its ring (−1).
  std::unique_ptr<ProcessMap> mCoverageMap, mBorderMap;

 private:
  // A tile set-up from its parameters, for a frame of the destination's size.
  ZodazozInfo MakeInfo(uint32_t centerID, uint32_t sizeID, uint32_t rotationID, uint32_t styleID,
                       uint32_t floatingID, uint32_t starCountID) const;
  void MarkCoverage(float x, float y);
  void ComposePreview();
};

}  // namespace ZodazozFilterNS
