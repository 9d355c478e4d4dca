// The per-frame record of the Veruz Oriz renderer: the ramp's sorted stops and their
// smoothed colours in full-resolution square pixels as the renderer prepared them from the
// key frame, and the chooser map the filter lends it for "Replace Geometry".
#pragma once

#include <cstdint>

#include "image/BuildPixel.h"
#include "image/render/BaseGenericXYParams.h"

class ChannelProcessMap;
class FilterShell;
class PixWorld;

namespace PowerRampFilterNS {

class PowerRampParams : public BaseGenericXYParams {
 public:
  PowerRampParams(FilterShell& filter, const PixWorld& destination);
  PowerRampParams(Host* host, const PixWorld& destination);
  ~PowerRampParams() override;
  PowerRampParams(const PowerRampParams&) = delete;
  PowerRampParams& operator=(const PowerRampParams&) = delete;

  float mStops[4] = {};        // along the ramp coordinate, ascending once prepared
  Pix mColors[4];              // straight colour, alpha the stop's opacity, in the stops' order
  float mSegmentScales[3] = {};  // 1 / length of the segments L1, L2, L3
  float mOrigin[2] = {};       // x, y of Position 1 after the offset
  int32_t mGeometry = 0;       // 0 linear, else radial
  int32_t mStyle = 0;          // "Ramp Style" item, 0 .. 3
  float mDirSin = 0.0f;        // the linear ramp's direction (0 for radial)
  float mDirCos = 0.0f;
  float mEase = 0.0f;          // -1 .. 1
  int32_t mCycle = 0;          // 0 None, 1 Mirror, else Repeat
  float mPhase = 0.0f;         // a ramp distance once prepared
  float mStretch = 1.0f;
  float mSpan = 0.0f;
  float mSpanScale = 0.0f;
  // Set by the filter before the renderer is built: the chooser's weights, not owned.
  const ChannelProcessMap* mChooserMap = nullptr;
  bool mUseChooserMap = false;  // "Replace Geometry"
  // Set by the filter for an opaque ramp in "Normal": the ramp pass writes the source's alpha,
  // which is what compositing it onto the source would give, bit for bit.
  bool mSourceAlpha = false;
};

}  // namespace PowerRampFilterNS
