// Tears the layer open along the segment from "Point A" to "Point B": both sides are pushed
// away from the segment's line, most at its middle and not at all at its ends, and the
// lens-shaped gap between them turns transparent. Pixels beyond the segment's ends, or one
// segment length or more from its line, keep the source.
#pragma once

#include <cstdint>

#include "image/PixWorld.h"
#include "image/render/BaseKRVDistortionRenderer.h"

class ChannelProcessMap;

namespace SplitFilterNS {

class SplitRenderer : public BaseKRVDistortionRenderer {
 public:
  SplitRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                ChannelProcessMap* chooserMap);

  // The source when the split changes nothing, else every row; no shortcut on "Undistort".
  void Render();
  void RenderLine(uint32_t line) override;

  // Destination pixels throughout.
  float mPointAX = 0.0f, mPointAY = 0.0f;
  float mAxisX = 0.0f, mAxisY = 0.0f;  // the unit vector from A to B
  float mAxisXOverLength = 0.0f, mAxisYOverLength = 0.0f;
  float mBoxGrowX = 0.0f, mBoxGrowY = 0.0f;  // how far the best-quality box grows across x and y
  float mSplitFraction = 0.0f;               // "Split" / 200
  float mSplitPixels = 0.0f;                 // the largest push
  float mLength = 0.0f;                      // |A - B|
  bool mNoEffect = false;                    // the settings leave the image unchanged
};

}  // namespace SplitFilterNS
