// An 8 x 6 source picture for tests that need a render to run, not particular pixels.
#pragma once

#include <cstdint>

#include "testhost/LayerSource.h"

namespace filtertest {

inline testhost::LayerSource SmallPicture() {
  testhost::LayerSource layer;
  layer.mWidth = 8;
  layer.mHeight = 6;
  layer.mPixel = [](int32_t, int32_t x, int32_t y) { return PF_PixelFloat{1.0f, x / 7.0f, y / 5.0f, 0.5f}; };
  return layer;
}

}  // namespace filtertest
