#pragma once

#include <cstdint>

#include "image/PixWorld.h"
#include "image/render/BaseKRVDistortionRenderer.h"

class ChannelProcessMap;
struct GraphData;

// Tears the picture open along the segment from Point A to Point B: the pixels on each side
// of the line are pushed away from it by their side's split, scaled by the curve at their
// place along the segment and a falloff across the line, and the pixels the opening uncovers
// turn transparent. Pixels whose projection misses the segment keep the source.
class Split2Renderer : public BaseKRVDistortionRenderer {
 public:
  // The curve is the caller's and must outlive the renderer.
  Split2Renderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                 ChannelProcessMap* chooserMap, const GraphData& curve);

  // The source where the undistort fraction is about 1 or nothing opens, else every row.
  void Render();
  void RenderLine(uint32_t line) override;

  // The curve at t along the segment (0 at A, 1 at B), interpolated between its entries.
  float CurveAt(float t) const;

  bool mNoEffect = false;
  float mAx = 0.0f, mAy = 0.0f;  // destination pixels
  float mLength = 0.0f, mInverseLength = 0.0f;
  float mUx = 0.0f, mUy = 0.0f;                  // the unit vector from A to B
  float mUxOverL = 0.0f, mUyOverL = 0.0f;        // the same over the length
  float mS1 = 0.0f, mS2 = 0.0f;                  // opening per side in lengths
  float mShift1 = 0.0f, mShift2 = 0.0f;          // s1 L and -s2 L, pixels
  float mBox1X = 0.0f, mBox1Y = 0.0f;            // |s1 uy|, |s1 ux|
  float mBox2X = 0.0f, mBox2Y = 0.0f;            // |s2 uy|, |s2 ux|
  const GraphData& mCurve;
};
