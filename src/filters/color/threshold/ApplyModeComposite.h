// The thresholded image laid over its source in one of the threshold filters' apply modes.
#pragma once

#include <cstdint>

class PixWorld;

namespace thresholdfamily {

inline constexpr uint32_t kApplyModeID = 0x840027;
inline constexpr uint32_t kApplyMixID = 0x840028;

// The "Apply Mode" items.
inline constexpr const char* kApplyModeItems =
    "Normal|Lighten|Darken|Multiply|Screen|Difference|Lighter|Darker|Scale Multiply|Scale Screen|"
    "Difference X 2|Difference X 4|Add|Subtract|Overlay|Soft Light|Hard Light|Hue|Saturation|Color|"
    "Lightness|Boost Expo 1|Boost Expo 2|Boost Eq Power +|Boost Eq Power -|Boost Bias|50 50 Mix";

// Lays dest (the thresholded source) over source into dest in the "Apply Mode" item's mode,
// weighted by "Apply Mix" (0 to 100). "Normal" lays nothing: the weight has no effect there.
void ComposeApplyMode(const PixWorld& source, const PixWorld& dest, int applyModeItem, float applyMix);

}  // namespace thresholdfamily
