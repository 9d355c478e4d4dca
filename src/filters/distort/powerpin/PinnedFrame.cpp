#include "filters/distort/powerpin/PinnedFrame.h"

#include <cmath>

namespace powerpin {

namespace {

// floor(min) and floor(max) of four positions, each the product of a pin fraction and the
// layer size formed in single precision, as the renderer places the pins.
struct Bounds {
  double low, high;
};

Bounds FlooredBounds(float size, float a, float b, float c, float d) {
  const double positions[4] = {double(a * size), double(b * size), double(c * size), double(d * size)};
  double low = NAN, high = NAN;
  for (double p : positions) {
    low = std::fmin(low, p);
    high = std::fmax(high, p);
  }
  auto bounded = [](double v) {
    if (!std::isfinite(v)) return 0.0;
    return std::fmax(-kFarthestBound, std::fmin(kFarthestBound, std::floor(v)));
  };
  return {bounded(low), bounded(high)};
}

}  // namespace

PinnedFrame FrameAroundPins(int32_t width, int32_t height, const float pins[8]) {
  const Bounds x = FlooredBounds(float(width), pins[0], pins[2], pins[4], pins[6]);
  const Bounds y = FlooredBounds(float(height), pins[1], pins[3], pins[5], pins[7]);
  PinnedFrame frame;
  frame.width = int32_t(x.high - x.low);
  frame.height = int32_t(y.high - y.low);
  if (frame.width < kSmallestSide) frame.width = kSmallestSide;
  if (frame.height < kSmallestSide) frame.height = kSmallestSide;
  frame.originX = int32_t(-x.low);
  frame.originY = int32_t(-y.low);
  return frame;
}

}  // namespace powerpin
