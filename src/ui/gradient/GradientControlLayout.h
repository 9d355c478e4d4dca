// Where the gradient control's parts lie, relative to its frame's top-left corner, and how
// model values become pixels and 16-bit colours without overflowing.
#pragma once

#include <cstdint>

#include "aesdk/mac_types.h"
#include "gl/Color.h"

namespace gradientui {

inline constexpr int16_t kControlWidth = 400;
inline constexpr int16_t kControlHeight = 73;
inline constexpr int32_t kBarLeft = 10;
inline constexpr int32_t kBarTop = 10;
inline constexpr int32_t kBarBottom = 29;
inline constexpr int32_t kMarkerTop = 34;
inline constexpr int32_t kMarkerBottom = 42;
inline constexpr int32_t kCaretTip = 30;
inline constexpr int32_t kButtonTop = 51;
inline constexpr int32_t kButtonBottom = 62;
inline constexpr int32_t kButtonCount = 7;
inline constexpr int32_t kPasteButton = 6;
inline constexpr int32_t kSwatchColumns = 45;
inline constexpr int32_t kSwatchRows = 6;
inline constexpr int kPresetGradientButtons[kSwatchRows] = {0, 1, 2, 3, 4, 5};

// Left and right (inclusive) columns of button j.
inline int32_t ButtonLeft(int j) { return j < 5 ? 10 + 48 * j : 270 + 48 * (j - 5); }
inline int32_t ButtonRight(int j) { return ButtonLeft(j) + 44; }

// trunc(bar * position), limited so that a stop far off the bar or a NaN (taken as 0) still
// gives a coordinate the drawing and hit tests can add to.
int32_t MarkerOffset(int32_t bar, float position);
// trunc(65535 * c) with c limited to 0..1 first; NaN gives 0.
uint16_t Component16(float c);
RGBColor ToRGB(const OGL_KRV6_AE::Color& c);

}  // namespace gradientui
