// Fills the output with copies of a tile taken from the layer, each turned or mirrored by the
// tile type and its place in the grid. Expand mode: the whole layer is the tile, kept at its
// place in an enlarged output, with optional blending across tile borders. Crop and Fill: a
// rectangle of the layer is the tile, repeated across the frame, its fractional seams mixed.
#pragma once

#include <cstdint>
#include <vector>

#include "draw/raster/DrawTypes.h"
#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "image/render/BaseKRVDistortionRenderer.h"

class ChannelProcessMap;

namespace ZidararaFilterNS {

class ZidararaRenderer : public BaseKRVDistortionRenderer {
 public:
  ZidararaRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& destination,
                   ChannelProcessMap* chooserMap);
  ~ZidararaRenderer() override;

  void Render();
  void RenderLine(uint32_t line) override;

  // Source position in `p` → its raw in-tile position in `inTile`, the position to sample in `p`.
  void TileThis(FX_L_2DPoint* p, FX_L_2DPoint* inTile) const;
  // One Expand-mode output pixel: the tile sample and the blend across the nearest borders.
  void Renderit(int32_t column, int32_t row, Pix& out) const;
  // One Crop and Fill sample for output position (column, row), before the seam mixing; fx, fy
  // receive the raw in-tile position.
  void CropSample(float column, float row, Pix& out, float& fx, float& fy) const;

  int32_t mTileType = 1;
  int32_t mSeed = 0;
  double mBlend = 0.0;
  bool mBlendOn = false;
  int32_t mTileWidth = 0, mTileHeight = 0;
  int32_t mTileWidthMinus1 = 0, mTileHeightMinus1 = 0;
  double mBlendX = 0.0, mBlendY = 0.0;
  double mInvBlendX = 0.0, mInvBlendY = 0.0;
  int32_t mOriginShiftX = 0, mOriginShiftY = 0;
  int32_t mMode = 0;
  float mCropLeft = 0, mCropTop = 0, mCropRight = 0, mCropBottom = 0;
  float mCropWidth = 0, mCropHeight = 0;
  float mCropWidthMinus1 = 0, mCropHeightMinus1 = 0;
  float mTilingOriginX = 0, mTilingOriginY = 0;
  bool mHardEdges = false;

 private:
  Pix ExpandSample(int32_t x, int32_t y) const;
  void RenderExpandRunsOfRow(int32_t row, Pix* out) const;
  void RenderBlendedRow(int32_t row, Pix* out) const;

  // The source position of in-tile (x, y) of a tile: (x + xx·x + yx·y, y + xy·x + yy·y).
  struct TileMap {
    int32_t x = 0, y = 0, xx = 0, xy = 0, yx = 0, yy = 0;
  };
  TileMap MapOfTile(int32_t column, int32_t row) const;

  // Per in-tile position of one direction: the smoothstep weight of the border blend, the
  // in-tile position of the mirrored pixel and its tile (−1, 0 or +1 from this one).
  struct BorderBlend {
    std::vector<double> weight;
    std::vector<int32_t> neighbour;
    std::vector<int8_t> tile;
  };
  static BorderBlend BlendAcross(int32_t size, double width, double inverse);
  BorderBlend mBorderBlendX, mBorderBlendY;
  Pix CropSampleAt(float x, float y) const;
  bool CropIsEmpty() const;
};

}  // namespace ZidararaFilterNS
