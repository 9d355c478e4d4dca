// A lit-particle test's built-in light: a slanted white light with every term on and a little
// noise, so that a render that mixes up its rows' noise shows it.
#pragma once

#include <cstdint>

#include "image/BuildPixel.h"
#include "lighting/KRVLight.h"

namespace particletest {

inline KRVLightParams NoisyLight(uint32_t seed) {
  KRVLightParams light;
  light.mLightOn = true;
  light.mAmbient = 0.1f;
  light.mDiffuse = 1.0f;
  light.mSpecular = 0.5f;
  light.mSpecularPower = 50.0f;
  light.mColor = Pix{BuildTraits::kWhite, BuildTraits::kWhite, BuildTraits::kWhite, BuildTraits::kWhite};
  light.mNoiseScale = 0.05f / 32767.0f;
  light.mSeed = seed;
  light.mLightVector = {0.3f, -0.4f, 0.866f};
  return light;
}

}  // namespace particletest
