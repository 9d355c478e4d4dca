// The three records that describe one light of the 3D layer path: where it stands and
// points, how it is applied, and its edge light. Plain records copied by value; positions
// are pixels of the destination, x right and y down, heights toward the viewer.
#pragma once

#include <cstdint>

#include "image/BuildPixel.h"

struct SpotLightDataBlock {
  float mTargetY = 0;
  float mTargetX = 0;
  float mLightY = 0;
  float mLightX = 0;
  float mLightHeight = 0;
  int32_t mLightType = 1;  // 0 point, 1 spot, 2 strip
  float mConeAngle = 0;    // full cone, degrees
  float mFalloffBias = 0;  // -1..1
  float mFalloffWidth = 0; // 0..1
  int32_t mQuality = 0;    // 0 best, 1 high, 2 draft
  float mScale = 0;
  bool mUnclampedCone = false;
  bool mPlacedIn3D = false;
  float mEyeX = 0;
  float mEyeY = 0;
  float mEyeDistance = 0;
  bool mTargetOnLayer = false;
  float mStripDirection = 0;  // degrees
  float mStripWidth = 0;      // fraction of the layer width
  bool mClipToCone = true;
};

struct LightApplyDataBlock {
  Pix mColor = Pix::Black;
  float mAmbient = 256;  // percent; 100 keeps the unlit image's brightness
  float mIntensity = 0;  // 0..256 = 0..100 %
  int32_t mMode = 0;     // light apply mode 0..22
  float mMix = 256;      // 0..256
  bool mAlphaFromLight = false;
  int32_t mLightSource = 0;
  float mAmbientCut = 0;  // percent
  float mSpecularAmount = 0;
  float mSpecularExponent = 0;
};

struct FindEdgesDataBlock {
  float mEdgeIntensity = 0;  // 0: no edge light
  float mEdgeWidth = 0;
  Pix mEdgeColor = Pix::Black;
  int32_t mEdgeMode = 0;  // 0 off, 2 takes its share out of the spot light, else adds
};

// A slot lights something when its intensity, specular amount or edge intensity is not 0.
inline bool LightInUse(const LightApplyDataBlock& apply, const FindEdgesDataBlock& edge) {
  return apply.mIntensity != 0 || apply.mSpecularAmount != 0 || edge.mEdgeIntensity != 0;
}
