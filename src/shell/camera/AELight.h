// One light of the host composition as the filter reads it, and the choice of lights the
// per-light lists take.
#pragma once

#include <cstdint>

#include "platform/math/Geometry.h"

// The filter's walk over the composition's lights for the per-light lists.
enum LightChoiceMode : int32_t {
  kLightChoiceEvery = 0,
  kLightChoiceVideoOn = 1,
  kLightChoiceVideoOff = 2,
  kLightChoiceFirstFromTop = 3,
  kLightChoiceFirstFromBottom = 4,
};

// Sixteen four-byte fields, every one 0 until the light is read.
class AELight {
 public:
  enum Type : int32_t { kPoint = 0, kSpot = 1, kShadowSpot = 2, kParallel = 3, kAmbient = 4 };

  int32_t mType = kPoint;  // a light of a type the host does not name stays a point light
  int32_t mIntensity = 0;  // percent, truncated
  float mAlpha = 0.0f;
  float mRed = 0.0f;
  float mGreen = 0.0f;
  float mBlue = 0.0f;
  float mConeAngle = 0.0f;    // degrees
  float mConeFeather = 0.0f;  // percent
  Vector3 mPosition;          // composition space
  Vector3 mPointOfInterest;
  float mShadowDiffusion = 0.0f;  // spots only
  float mShadowDarkness = 0.0f;   // spots only
};

static_assert(sizeof(AELight) == 16 * 4, "a light is sixteen four-byte fields");
