// The identifiers "KRV Veruz Oriz" keeps its parameters under, the items of its popups the
// renderer and the filter tell apart, and the defaults damaged values fall back to.
#pragma once

#include <cstdint>

namespace PowerRampFilterNS {

inline constexpr int32_t kFilterID = 258;

inline constexpr uint32_t kRampGeometry = 0x920001;
inline constexpr uint32_t kPosition1 = 0x920002;  // each point's y under the next identifier
inline constexpr uint32_t kPosition2 = 0x920004;
inline constexpr uint32_t kPosition3 = 0x920006;
inline constexpr uint32_t kPosition4 = 0x920008;
inline constexpr uint32_t kColor1 = 0x92000A;  // to kColor1 + 3
inline constexpr uint32_t kOpacity1 = 0x92000E;  // to kOpacity1 + 3
inline constexpr uint32_t kRampStyle = 0x920012;
inline constexpr uint32_t kNoiseAmount = 0x920013;
inline constexpr uint32_t kNoiseBlur = 0x920014;
inline constexpr uint32_t kNoiseFrequency = 0x920015;
inline constexpr uint32_t kNoiseChannel = 0x920016;
inline constexpr uint32_t kNoiseGroupStart = 0x920017;
inline constexpr uint32_t kNoiseGroupEnd = 0x920018;
inline constexpr uint32_t kRampCycle = 0x920019;
inline constexpr uint32_t kCyclePhase = 0x92001A;
inline constexpr uint32_t kRampStretch = 0x92001B;
inline constexpr uint32_t kCyclingGroupStart = 0x920025;
inline constexpr uint32_t kCyclingGroupEnd = 0x920026;
inline constexpr uint32_t kApplyPixelChooser = 0x840026;
inline constexpr uint32_t kApplyMode = 0x840029;
inline constexpr uint32_t kRampEase = 0x84002A;
inline constexpr uint32_t kPreviewMode = 0x92008C;
inline constexpr uint32_t kOffset = 0x92008D;  // y under 0x92008E
inline constexpr uint32_t kMixWithOriginal = 0x74;

// "Ramp Style" items; any other value renders as RGB.
inline constexpr int32_t kStyleRGB = 0;
inline constexpr int32_t kStyleRGBA = 1;
inline constexpr int32_t kStyleRGBAWithApplyModes = 2;
inline constexpr int32_t kStyleA = 3;

// "Ramp Cycle" items; any other value cycles as Repeat.
inline constexpr int32_t kCycleNone = 0;
inline constexpr int32_t kCycleMirror = 1;
inline constexpr int32_t kCycleRepeat = 2;

// "Apply PixelChooser" items.
inline constexpr int32_t kPostMask = 0;
inline constexpr int32_t kReplaceGeometry = 1;

// "Noise Channel" item that adds no noise.
inline constexpr int32_t kNoiseChannelNone = 0;

// The default positions (fractions of the layer) a point that is not a number falls back to.
inline constexpr float kDefaultPositionX[4] = {0.2f, 0.4f, 0.6f, 0.8f};
inline constexpr float kDefaultPositionY = 0.5f;
inline constexpr float kDefaultOffset = 0.5f;

}  // namespace PowerRampFilterNS
