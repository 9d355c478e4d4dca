// The input record of the ball renderer: what the renderer's constructor reads from the key
// frame (R) and what the filter fills before building it (F). Full-resolution units are
// pixels of the layer at full resolution with square pixels; (u, v) lies at output pixel
// (u · mScaleX, v · mScaleY).
#pragma once

#include <cstdint>

#include "lighting/KRVLight.h"

class ChannelProcessMap;

namespace BallActionFilterNS {

// The parameters of the ball field.
inline constexpr uint32_t kScatterID = 0x1;
inline constexpr uint32_t kRotationAxisID = 0x2;
inline constexpr uint32_t kRotationID = 0x3;
inline constexpr uint32_t kTwistPropertyID = 0x4;
inline constexpr uint32_t kTwistAngleID = 0x5;
inline constexpr uint32_t kGridSpacingID = 0x6;
inline constexpr uint32_t kBallSizeID = 0x7;
inline constexpr uint32_t kInstabilityID = 0x9;
inline constexpr uint32_t kPerspectiveID = 0x880006;
inline constexpr uint32_t kSizeRandomizationID = 0x880009;
inline constexpr uint32_t kRandomSeedID = 0x88000B;
inline constexpr uint32_t kLightingID = 0x88000C;
inline constexpr uint32_t kShadingID = 0x88000D;

// "Lighting": the popup's items, and the host lights that "Use Host Lights" puts in their place.
enum BallLighting : int32_t { kLightingNone = 0, kLightingSimple = 1, kLightingStandard = 2, kLightingHost = 3 };

// "Rotation Axis" and "Twist Property", as item numbers.
enum BallRotationAxis : int32_t {
  kAxisX = 0, kAxisY, kAxisZ, kAxisXY, kAxisXZ, kAxisYZ, kAxisXYZ, kAxisX15Z, kAxisXY15Z
};
enum BallTwistProperty : int32_t {
  kTwistX = 0, kTwistY, kTwistCenterX, kTwistCenterY, kTwistRadius, kTwistRandom, kTwistRed, kTwistGreen,
  kTwistBlue, kTwistBrightness, kTwistDiamond, kTwistRectangular, kTwistFastTop
};

struct BallActionParams {
  float mScatter = 0.0f;          // R: 1 scatters by up to 1/320 of the grid width per axis
  float mRotation = 0.0f;         // R: degrees
  float mTwistAngle = 0.0f;       // R: degrees over the twist index
  float mGridSpacing = 0.0f;      // R: ("Grid Spacing" + 1) × 2, full-resolution units
  float mInstability = 0.0f;      // R: degrees per random unit of the tumble
  float mBallSize = 0.0f;         // R: an eighth of the unscaled diameter
  int32_t mTwistProperty = 0;     // R
  int32_t mRotationAxis = 0;      // R
  float mSizeRandomization = 0.0f;  // R
  float mPerspective = 0.0f;      // R: camera distance in grid widths
  int32_t mLighting = 0;          // R: BallLighting
  float mShading = 0.0f;          // R: "Shading" × 0.02
  int32_t mRandomSeed = 0;        // R
  const ChannelProcessMap* mChooserMap = nullptr;  // F: weights per output pixel, or null
  bool mModifyBallSize = false;   // F
  bool mModifyScatter = false;    // F
  bool mModifyTwistAngle = false;  // F
  KRVLightParams mLight{};        // F
  bool mHighQuality = false;      // R
  float mInvPixelAspect = 1.0f;   // F
  float mFieldAspectY = 1.0f;     // F
  float mDownsampleX = 1.0f;      // F
  float mDownsampleY = 1.0f;      // F
  float mScaleX = 1.0f;           // F: output pixels per unit, horizontally
  float mScaleY = 1.0f;           // F
  float mInvScaleX = 1.0f;        // F
  float mInvScaleY = 1.0f;        // F
  // R: one cell per output pixel, the nearest surface drawn so far in 1/256 units (smaller
  // is nearer); owned by the renderer, which sets it back to null when it frees it.
  int32_t* mDepthBuffer = nullptr;
};

}  // namespace BallActionFilterNS
