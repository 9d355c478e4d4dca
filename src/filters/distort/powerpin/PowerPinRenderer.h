#pragma once

#include <cstdint>

#include "filters/distort/powerpin/PinEdgeLine.h"
#include "image/PixWorld.h"
#include "image/render/BaseKRVDistortionRenderer.h"

class ChannelProcessMap;
namespace distort {
struct DistortRow;
}

// Draws the layer into the quadrilateral of four pins (the pin mode), or spreads the pinned
// region of the source over the frame (the bilinear mode, "Unstretch"). Also the engine of
// the pin wipe, which builds it on a key frame of its own with no chooser map.
class PowerPinRenderer : public BaseKRVDistortionRenderer {
 public:
  enum Edge { kTop, kRight, kBottom, kLeft };

  PowerPinRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                   ChannelProcessMap* chooserMap, int32_t offsetX, int32_t offsetY);

  void Render();
  void RenderLine(uint32_t line) override;

  struct EdgeDistances {
    float top, right, bottom, left;
  };
  // The signed distances of layer position (x, y) from the four edges; false as soon as one
  // exceeds 1.5 pixels (tested top, right, bottom, left).
  bool DistancesWithin(float x, float y, EdgeDistances& d) const;
  // The pin mode's source point of layer position (x, y), before the undistort blend; false
  // when the position lies more than 1.5 pixels outside the quadrilateral.
  bool MapPinned(float x, float y, float& xs, float& ys) const;
  // The bilinear mode's source point of destination pixel (column, row).
  void MapUnstretched(int column, int row, float& xs, float& ys) const;

  bool mUnstretch = false;
  bool mApplyUndistort = false;
  int32_t mOffsetX = 0, mOffsetY = 0;
  float mSourceWidth = 0.0f, mSourceHeight = 0.0f;
  float mInvSourceWidth = 0.0f, mInvSourceHeight = 0.0f;
  PinPoint mPinTopLeft, mPinTopEdge, mPinLeftEdge, mPinRightEdge;
  PinEdgeLine mEdgeLine[4];
  float mLeftRightSum[2] = {0.0f, 0.0f};
  float mTopBottomSum[2] = {0.0f, 0.0f};

 private:
  void BuildPinMode(PinPoint tl, PinPoint tr, PinPoint bl, PinPoint br, float perspective);
  float RaisedFraction(const distort::DistortRow& row, int column) const;
  void RenderPinnedLine(uint32_t line);
  void RenderUnstretchedLine(uint32_t line);
};
