// The parameter identifiers of "KRV Daridar".
#pragma once

#include <cstdint>

namespace BubblesFilterNS {

// These identifiers name the controls of the bubble filter, and they run in table order from
// 0x8B0001 to 0x8B0029. A point takes two consecutive numbers, one for each coordinate, so a point
// constant is followed by a gap. ParticleFamily.cpp repeats some of the numbers as literals in its
// EZ-mode list, widgets, tracker targets and slider factors, so a number changed here must be
// changed there too.
inline constexpr uint32_t kBubbleAmountID = 0x8B0001;
inline constexpr uint32_t kBubbleSizeID = 0x8B0002;
inline constexpr uint32_t kSizeSpreadID = 0x8B0003;
inline constexpr uint32_t kDriftGroupID = 0x8B0004;
inline constexpr uint32_t kDriftSpeedID = 0x8B0005;
inline constexpr uint32_t kSpeedSpreadID = 0x8B0006;
inline constexpr uint32_t kDriftDirectionID = 0x8B0007;
inline constexpr uint32_t kDirectionSpreadID = 0x8B0008;
inline constexpr uint32_t kDriftGroupEndID = 0x8B0009;
inline constexpr uint32_t kWobbleGroupID = 0x8B000A;
inline constexpr uint32_t kWobbleAmplitudeID = 0x8B000B;
inline constexpr uint32_t kAmplitudeSpreadID = 0x8B000C;
inline constexpr uint32_t kWobbleFrequencyID = 0x8B000D;
inline constexpr uint32_t kFrequencySpreadID = 0x8B000E;
inline constexpr uint32_t kWobbleGroupEndID = 0x8B000F;
inline constexpr uint32_t kDeflectorGroupID = 0x8B0010;
inline constexpr uint32_t kForceID = 0x8B0011;
inline constexpr uint32_t kRadiusID = 0x8B0012;
inline constexpr uint32_t kPositionID = 0x8B0013;  // y: 0x8B0014
// The number jumps by two because the y half of the position holds 0x8B0014; no other control may
// take that value.
inline constexpr uint32_t kDeflectorGroupEndID = 0x8B0015;
inline constexpr uint32_t kReflectionGroupID = 0x8B0016;
inline constexpr uint32_t kReflectionTypeID = 0x8B0017;
inline constexpr uint32_t kReflectionAmountID = 0x8B0018;
inline constexpr uint32_t kReflectionSourceID = 0x8B0019;
inline constexpr uint32_t kPinPositionID = 0x8B001A;  // y: 0x8B001B
inline constexpr uint32_t kPinStrengthID = 0x8B001C;
inline constexpr uint32_t kInvertReflectionID = 0x8B001D;
inline constexpr uint32_t kReflectionGroupEndID = 0x8B001E;
inline constexpr uint32_t kTransparencyMapID = 0x8B001F;
inline constexpr uint32_t kBubbleOpacityID = 0x8B0020;
inline constexpr uint32_t kShadingTypeID = 0x8B0021;
inline constexpr uint32_t kShadingID = 0x8B0022;
inline constexpr uint32_t kRandomSeedID = 0x8B0023;
// The chooser group, 0x8B0024 to 0x8B0029, stays out of the EZ-mode list, which ends its own run
// at the random seed, 0x8B0023.
inline constexpr uint32_t kChooserGroupID = 0x8B0024;
inline constexpr uint32_t kMaskSourceID = 0x8B0025;
inline constexpr uint32_t kMaskResultID = 0x8B0026;
inline constexpr uint32_t kModifyBubbleSizeID = 0x8B0027;
inline constexpr uint32_t kModifyWobbleID = 0x8B0028;
inline constexpr uint32_t kChooserGroupEndID = 0x8B0029;

// "Reflection Type" and "Reflection Source" items.
inline constexpr uint32_t kReflectionDynamic = 2;
// BubblesParams::mReflectionSource uses the same 1 for Pinned.
inline constexpr uint32_t kReflectionPinned = 1;

}  // namespace BubblesFilterNS
