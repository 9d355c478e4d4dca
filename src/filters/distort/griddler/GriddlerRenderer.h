#pragma once

#include <cstdint>

#include "image/PixWorld.h"
#include "image/render/BaseKRVDistortionRenderer.h"

class ChannelProcessMap;

// Cuts the layer into square tiles centred on the layer centre; each tile shows the image
// around its own centre scaled and turned. Cut tiles show only their own square, softened at
// the edges, and tiles grown past their cell overlap the right and lower neighbours.
// Lengths are full-resolution square pixels (layer space).
class GriddlerRenderer : public BaseKRVDistortionRenderer {
 public:
  enum Shortcut : int32_t { kRenderRows = 0, kClear = 1, kCopy = 2 };

  GriddlerRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                   ChannelProcessMap* chooserMap);

  void Render();
  void RenderLine(uint32_t line) override;

  int32_t mGridShortcut = kRenderRows;
  float mGridCenterX = 0.0f, mGridCenterY = 0.0f;
  float mSpanX = 0.0f, mSpanY = 0.0f;
  float mScaleH = 1.0f, mScaleV = 1.0f;
  float mTileSize = 2.0f;
  float mHalfTile = 1.0f;
  int32_t mCutTiles = 0;
  int32_t mOverlapNeighbours = 0;
  float mInvScaleH = 1.0f, mInvScaleV = 1.0f;
  float mTileLimitH = 0.0f, mTileLimitV = 0.0f;
  double mTileMatrix[4] = {1.0, 0.0, 0.0, 1.0};  // m00, m01, m10, m11
  float mNeighbourStep[8] = {};  // right, lower, left, upper: (dx, dy) of the source offset
  double mResampleHalfH = 0.5, mResampleHalfV = 0.5;

 private:
  void RenderPlainLine(uint32_t line);
  void RenderCutLine(uint32_t line);
};
