// Glass Wipe's own parameter identifiers. The small ones collide with the standard
// descriptions, so the filter's description map starts empty.
#pragma once

#include <cstdint>

namespace GlassWipeFilterNS {

inline constexpr uint32_t kPresetHeaderRowID = 0x840013;  // row 1: id 1 is the Layer to Reveal
inline constexpr uint32_t kRevealLayerID = 1;             // "Layer to Reveal"
inline constexpr uint32_t kGradientLayerID = 2;           // "Gradient Layer"
inline constexpr uint32_t kOwnPercentDoneID = 3;          // "Percent Done", 0 to 100
inline constexpr uint32_t kDisplacementID = 4;            // "Displacement"
inline constexpr uint32_t kSmoothnessID = 5;              // "Smoothness"
inline constexpr uint32_t kChannelID = 0x860002;          // "Channel"

// The "Channel" items, GlassWipeMapChannel.
enum GlassWipeMapChannel : int32_t {
  kGlassWipeRed = 0,
  kGlassWipeGreen = 1,
  kGlassWipeBlue = 2,
  kGlassWipeAlpha = 3,
  kGlassWipeLuminance = 4,
  kGlassWipeLightness = 5,
  kGlassWipeHue = 6,
  kGlassWipeSaturation = 7,
};
inline constexpr const char* kChannelItems = "Red|Green|Blue|Alpha|Luminance|Lightness|Hue|Saturation";

// "Animation": "Auto|Pct. Done".
inline constexpr unsigned kPctDone = 1;

}  // namespace GlassWipeFilterNS
