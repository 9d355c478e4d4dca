// Layers for the stylize filters' render-road tests: a picture whose channels all vary, and a
// sound layer whose tone rises and falls.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>

#include "testhost/LayerSource.h"

namespace stylizetest {

// A width x height picture: gradients in green and blue, a dim corner in red, alpha in steps.
inline testhost::LayerSource GradientPicture(int32_t width, int32_t height) {
  testhost::LayerSource layer;
  layer.mWidth = width;
  layer.mHeight = height;
  layer.mPixel = [width, height](int32_t, int32_t x, int32_t y) {
    return PF_PixelFloat{x + y < 6 ? 0.5f : 1.0f, float(x) / (width - 1), float(y) / (height - 1),
                         float((x * y) % 11) / 10.0f};
  };
  return layer;
}

// A 440 Hz tone whose level rises and falls over the seconds.
inline testhost::LayerSource RisingAndFallingTone() {
  testhost::LayerSource layer = testhost::SolidLayer(8, 8, {1, 1, 1, 1});
  layer.mAudio = [](double t, int) {
    const double envelope = 0.5 + 0.5 * std::sin(2.0 * std::numbers::pi * 0.25 * t);
    return float(envelope * std::sin(2.0 * std::numbers::pi * 440.0 * t));
  };
  return layer;
}

}  // namespace stylizetest
