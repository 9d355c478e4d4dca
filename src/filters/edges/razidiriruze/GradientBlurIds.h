// The identifiers "KRV Razidiri Ruze" keeps its parameters under, the items of its popups the
// renderer and the filter tell apart, and the valid ranges damaged values are held to.
#pragma once

#include <cstdint>

namespace GradientBlurFilterNS {

inline constexpr int32_t kFilterID = 257;

inline constexpr uint32_t kGradientMode = 0x920001;
inline constexpr uint32_t kPosition1 = 0x920002;  // each point's y under the next identifier
inline constexpr uint32_t kPosition2 = 0x920004;
inline constexpr uint32_t kPosition3 = 0x920006;
inline constexpr uint32_t kPosition4 = 0x920008;
inline constexpr uint32_t kGradientCycle = 0x920019;
inline constexpr uint32_t kCyclePhase = 0x92001A;
inline constexpr uint32_t kGradientStretch = 0x92001B;
inline constexpr uint32_t kPos1BlurAmount = 0x92001C;
inline constexpr uint32_t kPos2BlurAmount = 0x92001D;
inline constexpr uint32_t kPos3BlurAmount = 0x92001E;
inline constexpr uint32_t kPos4BlurAmount = 0x92001F;
inline constexpr uint32_t kBlurAlpha = 0x920020;
inline constexpr uint32_t kCompositing = 0x920021;
inline constexpr uint32_t kLayerEdge = 0x920022;
inline constexpr uint32_t kBlurQuality = 0x920023;
inline constexpr uint32_t kBlurScale = 0x920024;
inline constexpr uint32_t kCyclingGroupStart = 0x920025;
inline constexpr uint32_t kCyclingGroupEnd = 0x920026;
inline constexpr uint32_t kGradientEase = 0x84002A;
inline constexpr uint32_t kApplyPixelChooser = 0x840026;
inline constexpr uint32_t kPreviewMode = 0x92008C;
inline constexpr uint32_t kOffset = 0x92008D;  // y under 0x92008E

// "Gradient Cycle" items.
inline constexpr int32_t kCycleNone = 0;
inline constexpr int32_t kCycleMirror = 1;
inline constexpr int32_t kCycleRepeat = 2;

// "Apply PixelChooser" items.
inline constexpr int32_t kPreEffect = 0;
inline constexpr int32_t kPostEffect = 1;
inline constexpr int32_t kPreAndPostEffect = 2;
inline constexpr int32_t kMultiplyBlurAmount = 3;
inline constexpr int32_t kReplaceGeometry = 4;

// "Preview Mode" items; any other value renders as Off.
inline constexpr int32_t kPreviewOff = 0;
inline constexpr int32_t kPreviewViewGradient = 1;
inline constexpr int32_t kPreviewMaskGradient = 2;

// The blur amounts' and "Blur Scale"'s valid ranges (percent for the scale).
inline constexpr float kBlurAmountMost = 200.0f;
inline constexpr float kBlurScaleMost = 1000.0f;

}  // namespace GradientBlurFilterNS
