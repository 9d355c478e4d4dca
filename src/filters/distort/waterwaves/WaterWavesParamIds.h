// The parameters the water waves renderer reads, shared by the three wave filters and the
// dissolve that builds the renderer on a key frame of its own.
#pragma once

#include <cstdint>

namespace WaterWavesFilterNS {

inline constexpr uint32_t kWaveCountID = 0x8E002E;
inline constexpr uint32_t kAmplitudeID = 0x8E002F;
inline constexpr uint32_t kSpeedID = 0x8E0030;
inline constexpr uint32_t kDirectionID = 0x8E0031;  // degrees
inline constexpr uint32_t kDirectionSpreadID = 0x8E0032;
inline constexpr uint32_t kWavelengthID = 0x8E0033;
inline constexpr uint32_t kWavelengthSpreadID = 0x8E0034;  // percent
inline constexpr uint32_t kSpotlightXID = 0x8E0035;        // fractions of the layer; Y follows
inline constexpr uint32_t kSpotlightYID = 0x8E0036;
inline constexpr uint32_t kSpotColorID = 0x8E0037;
inline constexpr uint32_t kSpotIntensityID = 0x8E0038;  // percent
inline constexpr uint32_t kManualFocusID = 0x8E0039;
inline constexpr uint32_t kSpotFocusID = 0x8E003A;  // popup
inline constexpr uint32_t kSpotWidthID = 0x8E003B;
inline constexpr uint32_t kTopColorID = 0x8E003C;
inline constexpr uint32_t kBottomColorID = 0x8E003D;
inline constexpr uint32_t kLeftColorID = 0x8E003E;
inline constexpr uint32_t kRightColorID = 0x8E003F;
inline constexpr uint32_t kReflectionsID = 0x8E0040;  // percent
inline constexpr uint32_t kAlphaFromWaveID = 0x8E0041;
inline constexpr uint32_t kRandomSeedID = 0x8E0042;
inline constexpr uint32_t kEdgeTreatmentID = 0x8E0044;  // popup
inline constexpr uint32_t kLightOnlyID = 0x8E0045;
inline constexpr uint32_t kViewTextureID = 0x8E00B1;  // popup

// "Edge Treatment" items.
inline constexpr int kEdgeRepeat = 0;
inline constexpr int kEdgeReflect = 1;
inline constexpr int kEdgeTransparent = 2;

// "View Texture" items.
inline constexpr int kTextureOff = 0;
inline constexpr int kTextureCombined = 1;
inline constexpr int kTextureIndependent = 2;

// "Spotlight Focus" items, Hard Edge to Manual.
inline constexpr int kFocusNormal = 2;
inline constexpr int kFocusManual = 5;
inline constexpr int kFocusItems = 6;

}  // namespace WaterWavesFilterNS
