// The snapshot of one frame of rain: what the rain renderer draws from. The caller builds it,
// sets the travel, the streak length and (for a matte) the alpha-only flag; the renderer's
// constructor fills the rest from the key frame.
#pragma once

#include <cstdint>

#include "image/BuildPixel.h"
#include "image/render/BaseGenericXYParams.h"

namespace RainFilterNS {

// The valid range's most drops ("Rain Amount" 32000 × 5); a larger count is cut to it.
inline constexpr float kMostDrops = 160000.0f;

class RainParams : public BaseGenericXYParams {
 public:
  // The render geometry of the host's current render; the colour opaque black.
  RainParams(Host* host, const PixWorld& destination);
  ~RainParams() override;

  float mDropCount = 0.0f;    // drops 1, 2, … are drawn while their number is at most this
  float mAngle = 0.0f;        // "Rain Angle" ÷ 10
  float mSpread = 0.0f;       // "Angular Spread" ÷ 10
  float mDropWidth = 0.0f;    // pixels at perspective scale 1
  float mSourceDepth = 0.0f;  // the layer's plane in the box, 0 (nearest) to 50
  PixFloat mColor{{1.0f, 0.0f, 0.0f, 0.0f}};
  float mTravel = 0.0f;        // box units fallen since time 0; set by the caller
  float mStreakLength = 0.0f;  // box units fallen while the shutter is open; set by the caller
  int32_t mSeed = 0;
  float mPerspective = 0.0f;   // the viewer's distance from the box's front ÷ 25
  bool mAlphaOnly = false;     // the drops go into alpha only; set by the caller
  // The drop colour in this build's pixels: the float colour, or the "Color" bytes (8-bit) or
  // their 16-bit values with the opacity rounded onto the integer scale.
  Pix mDrawColor{};
};

}  // namespace RainFilterNS
