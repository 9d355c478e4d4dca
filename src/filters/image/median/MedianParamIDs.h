// The Median filter's parameter identifiers and popup items, shared by the filter and its renderer.
#pragma once

#include <cstdint>

namespace MedianFilterNS {

inline constexpr uint32_t kChannelsID = 0x7A00C0;
inline constexpr uint32_t kLockVerticalID = 0x7A00C1;
inline constexpr uint32_t kHorizontalID = 0x7A00C2;
inline constexpr uint32_t kVerticalID = 0x7A00C3;
inline constexpr uint32_t kApplyModeID = 0x840027;
inline constexpr uint32_t kApplyMixID = 0x840028;
inline constexpr uint32_t kBlendWithOriginalID = 0x74;
inline constexpr uint32_t kApplyPixelChooserID = 0x840026;

inline constexpr const char* kChannelsItems = "RGBA|RGB|Red|Green|Blue|Alpha";
inline constexpr const char* kApplyPixelChooserItems = "Bias|Blend|Bias and Blend|Bias and Reverse Blend";

// "Channels" items.
enum MedianChannels : int32_t {
  kChannelsRGBA = 0,
  kChannelsRGB = 1,
  kChannelsRed = 2,
  kChannelsGreen = 3,
  kChannelsBlue = 4,
  kChannelsAlpha = 5,
};

// "Apply Pixel Chooser" items: whether the chooser's map biases the medians' weights, blends
// the result with the source, or both.
enum MedianChooserUse : int32_t {
  kChooserBias = 0,
  kChooserBlend = 1,
  kChooserBiasAndBlend = 2,
  kChooserBiasAndReverseBlend = 3,
};

// The valid range of "Horizontal" and "Vertical", in layer pixels.
inline constexpr float kMaxRadius = 100.0f;

}  // namespace MedianFilterNS
