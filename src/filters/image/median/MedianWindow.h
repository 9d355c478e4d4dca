// The median's window in pixels of the rendered image, from the radii in layer pixels.
#pragma once

namespace MedianFilterNS {

struct MedianWindow {
  int width = 1, height = 1;  // odd, at least 1
  int radiusX = 0, radiusY = 0;
  int area = 1;
  bool identity = true;  // 1 x 1: the median is the source
};

// "Horizontal" and "Vertical" (held to 0..100, NaN as 0) become odd sizes 2r + 1, "Vertical"
// replaced by "Horizontal" under "Lock Vertical"; each is scaled by its render scale, held to
// the image and made odd, so that a size held to an even image grows one past it.
MedianWindow SizeWindow(float horizontal, float vertical, bool lockVertical, float scaleX, float scaleY,
                        int imageWidth, int imageHeight);

}  // namespace MedianFilterNS
