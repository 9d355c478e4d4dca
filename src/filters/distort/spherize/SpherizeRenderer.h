#pragma once

#include <cstdint>

#include "image/PixWorld.h"
#include "image/render/BaseKRVDistortionRenderer.h"

class ChannelProcessMap;

// Maps the picture inside an ellipse as if it lay on a sphere: the normalised radius goes
// through an arcsine, bulging for positive depths and pinching for negative ones. Outside the
// ellipse the source stays (or turns transparent with the clip); a thin rim fades or blends
// the edge. In wipe mode the undistort fraction also slides the centre to the middle of the
// frame and grows the ellipse until it encloses the frame.
class SpherizeRenderer : public BaseKRVDistortionRenderer {
 public:
  SpherizeRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                   ChannelProcessMap* chooserMap, bool wipeMode);

  // Every row, always: no copy shortcut, and the constructor's undistort fraction stays.
  void Render();
  void RenderLine(uint32_t line) override;

  bool mWipeMode = false;
  bool mClipToSphere = false;
  // A radius of 0 (or not a number) leaves no pixel inside the sphere.
  bool mNothingInside = false;
  float mRadiusX = 0.0f;  // full-resolution square units
  float mRadiusY = 0.0f;
  float mDepthExponent = 0.0f;  // signed: below 0 pinches
  float mDepthK = 0.0f;         // its magnitude
  float mAsinK = 0.0f;          // asin(k), the radius ratio's divisor
  int32_t mHalfWidth = 0;  // the destination's whole half sizes
  int32_t mHalfHeight = 0;
  float mOffsetX = 0.0f;  // the centre from the half sizes, full-resolution square units
  float mOffsetY = 0.0f;
  float mRimWidth = 0.0f;  // in normalised radius units
  float mInverseRimWidth = 0.0f;
  float mRimStart = 0.0f;
};
