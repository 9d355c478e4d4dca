/*
 * Turns two radii in layer pixels into an odd window size in rendered pixels, then derives the
 * half sizes, area and identity flag from it.
 */
#include "filters/image/median/MedianWindow.h"

#include <algorithm>
#include <cmath>

#include "filters/image/median/MedianParamIDs.h"

namespace MedianFilterNS {

namespace {

float HeldRadius(float r) { return std::isnan(r) ? 0.0f : std::clamp(r, 0.0f, kMaxRadius); }

// roundf(size x scale), held to the image, made odd.
int ScaledSize(float size, float scale, int image) {
  const float scaled = std::roundf(size * scale);
  int n = 0;
  // Compared as floats before the cast, so int() meets only values below the image extent; a NaN
  // product fails both tests and ends as size 1.
  if (scaled >= float(image)) n = image;
  else if (scaled > 0.0f) n = int(scaled);
  // Odd sizes stay and even ones grow: radius 5 gives 11, scale 0.5 makes 5.5, rounded to 6, so 7.
  n = (n & ~1) + 1;
  return std::max(n, 1);
}

}  // namespace

MedianWindow SizeWindow(float horizontal, float vertical, bool lockVertical, float scaleX, float scaleY,
                        int imageWidth, int imageHeight) {
  const float w0 = float(2.0 * double(std::roundf(HeldRadius(horizontal))) + 1.0);
  const float h0 = lockVertical ? w0 : float(2.0 * double(std::roundf(HeldRadius(vertical))) + 1.0);
  MedianWindow window;
  window.width = ScaledSize(w0, scaleX, std::max(imageWidth, 0));
  window.height = ScaledSize(h0, scaleY, std::max(imageHeight, 0));
  window.radiusX = window.width / 2;
  window.radiusY = window.height / 2;
  window.area = window.width * window.height;
  window.identity = window.width == 1 && window.height == 1;
  return window;
}

}  // namespace MedianFilterNS
