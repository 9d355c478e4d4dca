// The input record of the bubble renderer, filled by the filter for one frame; the renderer
// reads nothing else. Lengths are in full-resolution units: a position (u, v) lies at output
// pixel (u · mScaleX, v · mScaleY).
#pragma once

#include <cstdint>

#include "lighting/KRVLight.h"

class ChannelProcessMap;

namespace BubblesFilterNS {

// "Reflection Type" as the sphere drawer's texture modes, and "Transparency Map".
enum BubbleReflection : int32_t { kReflectInverse = 0, kReflectWorld = 1 };
enum BubbleShading : int32_t {
  kShadeNone = 0, kShadeLighten = 1, kShadeDarken = 2, kShadeStandard = 3, kShadeHostLights = 4
};
enum BubbleTransparency : int32_t {
  kTransparencyFlat = 0, kFadeIn = 1, kFadeInSharper = 2, kFadeOut = 3, kFadeOutSofter = 4
};

struct BubblesParams {
  float mBubbleAmount = 0.0f;      // the bubble count is 4 × this (legacy: this)
  float mWobbleAmplitude = 0.0f;   // units
  float mBubbleRadius = 0.0f;      // units
  float mDriftDistance = 0.0f;     // signed, units travelled since time 0
  float mWobblePhase = 0.0f;       // radians accumulated since time 0
  float mSizeSpread = 0.0f;        // fractions: 0.1 is ±10 %
  float mSpeedSpread = 0.0f;
  float mDriftAngle = 0.0f;        // radians; a bubble moves by (sin a, cos a) per unit of drift
  float mDirectionSpread = 0.0f;   // fraction of half a turn
  float mAmplitudeSpread = 0.0f;
  float mFrequencySpread = 0.0f;
  float mDeflectorForce = 0.0f;    // fraction
  float mDeflectorRadius = 0.0f;   // units
  float mDeflectorX = 0.0f;
  float mDeflectorY = 0.0f;
  int32_t mReflectionType = kReflectInverse;
  float mReflectionAmount = 0.0f;
  int32_t mReflectionSource = 0;   // 0 Floating, 1 Pinned; the pin acts through mPinStrength
  float mPinX = 0.0f;
  float mPinY = 0.0f;
  float mPinStrength = 0.0f;       // 0 to 1 toward the pin
  bool mInvertReflection = false;
  int32_t mTransparencyMap = kTransparencyFlat;
  float mOpacity = 1.0f;
  float mShading = 0.0f;
  int32_t mShadingType = kShadeNone;
  KRVLightParams mLight{};
  int32_t mRandomSeed = 0;
  bool mModifySize = false;        // the chooser weight at a bubble scales its radius
  bool mModifyWobble = false;      // ... and its wobble
  const ChannelProcessMap* mChooserMap = nullptr;
  bool mHighQuality = false;
  float mInvPixelAspect = 1.0f;
  float mFieldAspectY = 1.0f;
  float mDownsampleX = 1.0f;
  float mDownsampleY = 1.0f;
  float mScaleX = 1.0f;            // output pixels per unit
  float mScaleY = 1.0f;
  float mInvScaleX = 1.0f;
  float mInvScaleY = 1.0f;
  bool mLegacyMotion = false;      // the obsolete twin's motion model
};

}  // namespace BubblesFilterNS
