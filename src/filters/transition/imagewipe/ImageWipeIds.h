// Image Wipe's own parameter identifiers.
#pragma once

#include <cstdint>

namespace ImageWipeFilterNS {

inline constexpr uint32_t kBorderSoftnessID = 0x710098;
inline constexpr uint32_t kAutoSoftnessID = 0x710099;
inline constexpr uint32_t kGradientSoftnessID = 0x71009A;
inline constexpr uint32_t kGradientLayerID = 0x71009B;
inline constexpr uint32_t kGradientChannelID = 0x71009C;
inline constexpr uint32_t kInverseGradientID = 0x71009D;
inline constexpr uint32_t kApplyPixelChooserID = 0x71009E;

// "Gradient Channel": "Red|Green|Blue|Alpha|Luminance|Lightness|Hue|Saturation".
enum GradientChannel : int32_t {
  kRed = 0,
  kGreen = 1,
  kBlue = 2,
  kAlpha = 3,
  kLuminance = 4,
  kLightness = 5,
  kHue = 6,
  kSaturation = 7,
};
// "Apply PixelChooser": "Mix with Original|Gradient".
enum ApplyPixelChooser : int32_t { kChooserMixes = 0, kChooserIsGradient = 1 };

// The largest "Border Softness" a render takes: the control's 2 and the most "Auto Softness"
// adds for percentages of 0 to 1.
inline constexpr float kLargestBorderSoftness = 2.5f;

}  // namespace ImageWipeFilterNS
