#pragma once

#include <cstdint>

#include "image/PixWorld.h"
#include "image/render/BaseKRVDistortionRenderer.h"

class ChannelProcessMap;

// The smear stroke: a pixel near the head samples the source shifted back along the trail
// toward "Smear From" by a weight that is 1 at the head and falls off smoothly across the
// stroke, ahead of the head and back along the trail. Positions are worked out in
// full-resolution square units.
class SmearRenderer : public BaseKRVDistortionRenderer {
 public:
  SmearRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                ChannelProcessMap* chooserMap);

  void Render();
  void RenderLine(uint32_t line) override;

  // Where destination pixel (x, y) samples before the undistort blend: its weight (0 outside
  // the stroke, where it keeps the source pixel), the shifted position in destination pixels
  // and the best-quality box half-sizes.
  struct Shift {
    float weight = 0.0f;
    float x = 0.0f, y = 0.0f;
    float halfWidth = 0.5f, halfHeight = 0.5f;
  };
  Shift ShiftAt(float x, float y) const;

  // No head travel, or no stroke width: the source shows unchanged.
  bool mNoEffect = false;
  float mHeadX = 0.0f;  // the head, full-resolution square units
  float mHeadY = 0.0f;
  float mTrailX = 0.0f;  // From - head: the shift of a pixel of weight 1
  float mTrailY = 0.0f;
  float mDirectionX = 0.0f;  // unit direction of travel, from From toward the head
  float mDirectionY = 0.0f;
  float mRadius = 0.0f;
  float mInverseRadius = 0.0f;
  float mInverseTrailReach = 0.0f;  // 1 / (radius + trail length)

 private:
  // The weight of a point at (q across, l along) of the stroke; 0 outside it.
  float StrokeWeight(float q, float l) const;
  // Best-quality box half-sizes from how the weight changes one unit right and one unit down.
  void BoxHalfSizes(float q, float l, float h, Shift& shift) const;
};
