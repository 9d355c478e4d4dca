// The settings of one hair render as the pass reads them: read from the key frame by the
// renderer in one of two identifier sets (the current "KRV Vara" set, or the older set of its
// obsolete twin, which also switches the strand model to its older form), plus the sampling
// grid, the prepared maps and the lights.
#pragma once

#include <cstdint>

#include "platform/math/Geometry.h"
#include "platform/pixels/PixelTypes.h"

class AELights;
class Float32Map;
class PixWorld;
struct KRVLightParams;

namespace HairFilterNS {

// The current set.
inline constexpr uint32_t kDensityID = 0x810001;
inline constexpr uint32_t kLengthID = 0x810002;
inline constexpr uint32_t kThicknessID = 0x810003;
inline constexpr uint32_t kHairfallGroupID = 0x810004;
inline constexpr uint32_t kHairfallLayerID = 0x810005;
inline constexpr uint32_t kHairfallChannelID = 0x810006;
inline constexpr uint32_t kMapSmoothnessID = 0x810007;
inline constexpr uint32_t kRotationID = 0x810008;
inline constexpr uint32_t kSpreadingID = 0x810009;
inline constexpr uint32_t kHairfallGroupEndID = 0x81000A;
inline constexpr uint32_t kGravityGroupID = 0x81000B;
inline constexpr uint32_t kWeightID = 0x81000C;
inline constexpr uint32_t kGrowthStyleID = 0x81000D;
inline constexpr uint32_t kGravityDirectionID = 0x81000E;
inline constexpr uint32_t kUseWeightMapID = 0x81000F;
inline constexpr uint32_t kWeightLayerID = 0x810010;
inline constexpr uint32_t kWeightChannelID = 0x810011;
inline constexpr uint32_t kWeightSmoothnessID = 0x810012;
inline constexpr uint32_t kGravityGroupEndID = 0x810013;
inline constexpr uint32_t kCurlGroupID = 0x810014;
inline constexpr uint32_t kCurlStrengthID = 0x810015;
inline constexpr uint32_t kLoopsID = 0x810016;
inline constexpr uint32_t kLoopTighteningID = 0x810017;
inline constexpr uint32_t kCurlGroupEndID = 0x810018;
inline constexpr uint32_t kColorGroupID = 0x810019;
inline constexpr uint32_t kHairColorID = 0x81001A;
inline constexpr uint32_t kColorInheritanceID = 0x81001B;
inline constexpr uint32_t kOpacityID = 0x81001C;
inline constexpr uint32_t kColorGroupEndID = 0x81001D;
inline constexpr uint32_t kRandomnessGroupID = 0x81001E;
inline constexpr uint32_t kLengthRandomnessID = 0x81001F;
inline constexpr uint32_t kHairfallRandomnessID = 0x810020;
inline constexpr uint32_t kPositionRandomnessID = 0x810021;
inline constexpr uint32_t kRandomSeedID = 0x810022;
inline constexpr uint32_t kRandomnessGroupEndID = 0x810023;

// The obsolete twin's small identifiers.
namespace legacyids {
inline constexpr uint32_t kGrowthStyle = 1;
inline constexpr uint32_t kHairfallChannel = 2;
inline constexpr uint32_t kMapSmoothness = 3;
inline constexpr uint32_t kHairfallRandomness = 4;
inline constexpr uint32_t kLength = 5;
inline constexpr uint32_t kThickness = 6;
inline constexpr uint32_t kWeight = 7;
inline constexpr uint32_t kSpreading = 8;
inline constexpr uint32_t kDensity = 9;
inline constexpr uint32_t kHairColor = 10;
inline constexpr uint32_t kColorInheritance = 11;
inline constexpr uint32_t kOpacity = 12;
inline constexpr uint32_t kLightAngle = 13;
inline constexpr uint32_t kLightHeight = 14;
inline constexpr uint32_t kAmbient = 15;
inline constexpr uint32_t kDiffuse = 16;
inline constexpr uint32_t kSpecular = 17;
inline constexpr uint32_t kRoughness = 18;
}  // namespace legacyids

// "Base Hairfall on" and "Base Weight Map on", counted from 0.
enum HairMapChannel : int32_t {
  kHairRed = 0,
  kHairGreen,
  kHairBlue,
  kHairAlpha,
  kHairLuminance,
  kHairLightness,
  kHairHue,
  kHairSaturation,
};

// "Growth Style", counted from 0.
enum HairGrowthStyle : int32_t {
  kHeavy = 0,
  kLightDroopy,
  kLightStiff,
  kFloatingSmooth,
  kFloatingHooked,
  kConstant,
};

// The largest "Density" that counts: more is taken as this.
inline constexpr float kMostDensity = 10000.0f;

struct HairSettings {
  float mDensity = 0.0f;
  float mLength = 0.0f;
  float mThickness = 0.0f;
  const PixWorld* mHairfallSource = nullptr;
  Float32Map* mHairfallMap = nullptr;
  int32_t mHairfallChannel = kHairLuminance;
  float mHairfallSmoothness = 0.0f;
  float mRotation = 0.0f;  // radians
  float mSpreading = 0.0f;
  float mWeight = 0.0f;
  int32_t mGrowthStyle = kHeavy;
  float mGravityAngle = 0.0f;  // radians
  bool mUseWeightMap = false;
  const PixWorld* mWeightSource = nullptr;
  Float32Map* mWeightMap = nullptr;
  int32_t mWeightChannel = kHairLuminance;
  float mWeightSmoothness = 0.0f;
  float mCurlStrength = 0.0f;
  float mLoopAngle = 0.0f;  // radians, the whole curl's turn
  float mLoopExponent = 0.0f;
  PixFloat mHairColor{};  // alpha, red, green, blue as fractions
  Pix32 mHairColorBytes{};  // the parameter's bytes, for the builds' own levels
  float mOpacity = 0.0f;
  float mColorInheritance = 0.0f;
  float mLengthRandomness = 0.0f;
  float mPositionRandomness = 0.0f;
  float mHairfallRandomness = 0.0f;
  int32_t mSeed = 0;
  float mLegacyAmbient = 0.0f;
  float mLegacyDiffuse = 0.0f;
  float mLegacySpecular = 0.0f;
  float mLegacyShininess = 0.0f;
  const KRVLightParams* mLightParams = nullptr;
  bool mHighQuality = false;
  float mUnitScaleX = 1.0f;
  float mUnitScaleY = 1.0f;
  float mAspectScaleX = 1.0f;
  float mAspectScaleY = 1.0f;
  bool mLegacy = false;
  Vector3 mLegacyLightDir{0.0f, 0.0f, 0.0f};
  int32_t mColumns = 0;
  int32_t mRows = 0;
  float mStepX = 0.0f;
  float mStepY = 0.0f;
  const AELights* mHostLights = nullptr;
  float mDownsampleX = 1.0f;
  float mDownsampleY = 1.0f;
};

}  // namespace HairFilterNS
