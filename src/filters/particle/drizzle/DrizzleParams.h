// What one frame of "KRV Zidizov" hands its renderer: the frame's scales and time, the drop
// lifetime in frames, the light, the seed, the chooser's weights with the switches that let
// them act, and the drops born in each past frame.
#pragma once

#include <cstdint>
#include <limits>

#include "image/render/FXTime.h"
#include "lighting/KRVLight.h"

class ChannelProcessMap;

namespace DrizzleFilterNS {

// The drops born in one past frame.
struct DrizzleBirthRecord {
  bool invalid = true;      // no drop was born in that frame
  float birthCount = 0.0f;  // drop attempts in that frame
  float waveNumber = 0.0f;  // ripple phase per unit of distance, radians
  float height = 0.0f;      // ripple height at birth
  float growth = 0.0f;      // ripple radius at the end of the lifetime
};

struct DrizzleParams {
  float mInvPixelAspect = 1.0f;
  float mFieldAspectY = 1.0f;
  float mDownsampleX = 1.0f;
  float mDownsampleY = 1.0f;
  bool mHighQuality = false;
  FX_Time mTime;
  float mFrameRatio = 1.0f;   // one frame in thirtieths of a second
  float mLifeFrames = 0.0f;   // never negative; its integer part counts the records of mBirths
  float mDisplacement = 0.0f;
  KRVLightParams mLight{};
  int32_t mRandomSeed = 0;
  // Entry i − 1: the drops born i frames before this one; null under one frame of lifetime.
  const DrizzleBirthRecord* mBirths = nullptr;
  const ChannelProcessMap* mChooserMap = nullptr;
  bool mModifyHeight = false;
  bool mModifyLighting = false;
  bool mModifyDisplacement = false;
  float mScaleX = 1.0f;  // image pixels per full-resolution unit
  float mScaleY = 1.0f;
  float mInvScaleX = 1.0f;
  float mInvScaleY = 1.0f;
};

// The birth records of a lifetime of `lifeFrames` frames: its integer part, 0 below one frame
// or for NaN, held at the largest count beyond.
inline int64_t BirthRecordCount(float lifeFrames) {
  if (!(lifeFrames >= 1.0f)) return 0;
  if (!(lifeFrames < 9.2e18f)) return std::numeric_limits<int64_t>::max();
  return int64_t(lifeFrames);
}

}  // namespace DrizzleFilterNS
