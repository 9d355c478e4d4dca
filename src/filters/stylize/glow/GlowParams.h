// The parameters of the glow, as the filter and the glow transition both store them.
#pragma once

#include <cstdint>

namespace GlowFilterNS {

inline constexpr uint32_t kGlowBasedOnID = 0x7A0092;
inline constexpr uint32_t kGlowThresholdID = 0x7A0093;
inline constexpr uint32_t kGlowRadiusID = 0x7A0094;
inline constexpr uint32_t kGlowIntensityID = 0x7A0095;
inline constexpr uint32_t kCompositeGlowID = 0x7A0096;
inline constexpr uint32_t kGlowOperationID = 0x7A0097;
inline constexpr uint32_t kGlowColorsID = 0x7A0098;
inline constexpr uint32_t kColorLoopingID = 0x7A0099;
inline constexpr uint32_t kColorLoopsID = 0x7A009A;
inline constexpr uint32_t kColorPhaseID = 0x7A009B;
inline constexpr uint32_t kMidpointID = 0x7A009C;
inline constexpr uint32_t kColorAID = 0x7A009D;
inline constexpr uint32_t kColorBID = 0x7A009E;
inline constexpr uint32_t kGlowBoostID = 0x7A00AB;
inline constexpr uint32_t kGlowAspectID = 0x84002C;
inline constexpr uint32_t kOperationMixID = 0x840028;
inline constexpr uint32_t kApplyPixelChooserID = 0x840026;

// "Glow Based On" items.
enum GlowBasedOn : int32_t { kBasedOnAlpha, kBasedOnColor, kBasedOnLightness, kBasedOnBrightness, kBasedOnRed,
                             kBasedOnGreen, kBasedOnBlue };
// "Composite Glow" items.
enum GlowComposite : int32_t { kCompositeOnTop, kCompositeBehind, kCompositeNone };
// "Glow Colors" items.
enum GlowColors : int32_t { kOriginalColors, kABColors };
// "Color Looping" items.
enum GlowLooping : int32_t { kSawtoothAB, kSawtoothBA, kTriangleABA, kTriangleBAB };
// "Apply PixelChooser" items.
enum GlowChooserMode : int32_t { kChooserBoost, kChooserBlur, kChooserFade, kChooserNormalize, kChooserBlend };

}  // namespace GlowFilterNS
