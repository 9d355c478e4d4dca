// The item lists of the vector blur's "Vector Type" and "Base Map on" popups, shared by every
// filter that offers these controls.
#pragma once

namespace blurfamily {

inline constexpr const char* kVectorTypePopupStrings =
    "Natural|Constant Length|Perpendicular|Direction Center|Direction Fading|Natural with Offset|Constant with Offset";
inline constexpr const char* kMapChannelPopupStrings = "Red|Green|Blue|Alpha|Luminance|Lightness|Hue|Saturation";

}  // namespace blurfamily
