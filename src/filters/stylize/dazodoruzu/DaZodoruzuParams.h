// The parameters of "KRV Da. Zodoruzu" and their popup items.
#pragma once

#include <cstdint>

namespace DaZodoruzuFilterNS {

inline constexpr uint32_t kFlowLayerID = 0x7A0071;
inline constexpr uint32_t kFlowFromID = 0x7A0072;
inline constexpr uint32_t kSmoothnessID = 0x7A0073;
inline constexpr uint32_t kSampleAID = 0x7A0074;  // y under 0x7A0075
inline constexpr uint32_t kSampleBID = 0x7A0076;  // y under 0x7A0077
inline constexpr uint32_t kRevolveColorsID = 0x7A0078;
inline constexpr uint32_t kColorLoopID = 0x7A0079;
inline constexpr uint32_t kApplyPixelChooserID = 0x7A007A;

// "Flow From" items.
enum FlowFrom : int32_t { kFlowRed, kFlowGreen, kFlowBlue, kFlowAlpha, kFlowLuminance, kFlowLightness, kFlowHue,
                          kFlowSaturation };
// "Color Loop" items.
enum ColorLoop : int32_t { kLoopAB, kLoopBA, kLoopABA, kLoopBAB };
// "Apply PixelChooser" items: the chooser's weights as the flow, fading the flow toward the
// first or the last colour, or limiting the effect in the final mix.
enum ChooserUse : int32_t { kChooserFlow, kChooserFadeToA, kChooserFadeToB, kChooserBlend };

}  // namespace DaZodoruzuFilterNS
