// The snapshot of one frame of snow: what the snow renderer draws from. The caller builds it
// and sets the motion blur, the shutter's phase step and streak, the travel and the phase;
// the renderer's constructor fills the rest from the key frame.
#pragma once

#include <cstdint>

#include "image/BuildPixel.h"
#include "image/render/BaseGenericXYParams.h"

namespace SnowFilterNS {

// The valid range's most flakes ("Snow Amount" 32000 × 2.5); a larger count is cut to it.
inline constexpr float kMostFlakes = 80000.0f;
// The largest flake radius drawn, in pixels.
inline constexpr float kLargestRadius = 320.0f;

class SnowParams : public BaseGenericXYParams {
 public:
  SnowParams(Host* host, const PixWorld& destination);
  ~SnowParams() override;

  float mFlakeCount = 0.0f;
  float mAmplitude = 0.0f;    // sway in pixels at perspective factor 1
  float mFlakeSize = 0.0f;    // radius in pixels at perspective factor 1
  float mSourceDepth = 0.0f;  // the layer's plane, -W (nearest) to W (farthest)
  PixFloat mColor{{1.0f, 0.0f, 0.0f, 0.0f}};
  bool mMotionBlur = false;    // copies along the path; set by the caller
  float mPhaseStep = 0.0f;     // sway phase turned while the shutter is open; set by the caller
  float mStreakLength = 0.0f;  // pixels fallen while the shutter is open; set by the caller
  float mTravel = 0.0f;        // pixels fallen since time 0; set by the caller
  float mPhase = 0.0f;         // the common sway phase now; set by the caller
  int32_t mSeed = 0;
  bool mBestQuality = false;
  float mPerspective = 0.0f;
  float mDirection = 0.0f;     // fall direction in radians
  // White at this build's full scale with the opacity (rounded onto the integer scale).
  Pix mDrawColor{};
};

}  // namespace SnowFilterNS
