// The output frame "Resize Output" gives a corner-pinned layer: the bounding box of the four
// pins on whole pixels, with the layer's origin inside it.
#pragma once

#include <cstdint>

namespace powerpin {

struct PinnedFrame {
  int32_t width = 0, height = 0;
  // Where the layer's pixel (0, 0) lies in the output.
  int32_t originX = 0, originY = 0;
};

// Never below this many pixels a side.
inline constexpr int32_t kSmallestSide = 4;
// The bounds stay within the coordinates the host gives layers, so that pins far outside (or
// not numbers) cannot overflow the frame's integers.
inline constexpr double kFarthestBound = 30000.0;

// `pins` holds x then y of Top Left, Top Right, Bottom Left and Bottom Right, as fractions of
// the layer's `width` and `height`. Pins that are not numbers take no part in the box.
PinnedFrame FrameAroundPins(int32_t width, int32_t height, const float pins[8]);

}  // namespace powerpin
