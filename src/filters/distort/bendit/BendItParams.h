// What one Bend It render works from: the view scales, filled by the caller before the
// renderer is built, and the strip's geometry, which the renderer fills from the key frame.
#pragma once

#include <cstdint>

class Host;

namespace BendItFilterNS {

struct BendItParams {
  float mBend = 0.0f;  // "Bend" / 100, never closer to 0 than +0.0001
  float mStartX = 0.0f, mStartY = 0.0f;  // the start in layer space
  float mDirY = 0.0f, mDirX = 0.0f;      // unit direction from start to end
  float mInvBend = 0.0f;
  float mRadius = 0.0f;  // of the circle the strip is wrapped on, signed like mBend
  float mAbsRadius = 0.0f;
  float mHalfWidth = 0.0f;  // half the strip's width: length / pi
  float mArcRadius = 0.0f;
  float mLength = 0.0f;  // start to end in layer space
  int32_t mPrestart = 0;     // "Render Prestart": 0 None, 1 Static, 2 Bend, 3 Mirror
  int32_t mDistortMode = 0;  // "Distort": 0 Legal, else Extended
  bool mHighQuality = false;
  float mInvPixelAspect = 1.0f;
  float mFieldFactor = 1.0f;
  float mDownsampleX = 1.0f, mDownsampleY = 1.0f;
  float mToSourceX = 1.0f, mToSourceY = 1.0f;  // layer units to output pixels
  float mToLayerX = 1.0f, mToLayerY = 1.0f;

  // The view scales from the downsampling ratios, 1 / pixel aspect and the field factor.
  void SetScales(float downsampleX, float downsampleY, float invPixelAspect, float fieldFactor);
  // The same from what the host answers (all 1 without a host).
  void SetScales(Host* host);
};

}  // namespace BendItFilterNS
