// Layers for the tracking pass: a texture that moves a fixed amount per frame.
#pragma once

#include <memory>

#include "testhost/LayerSource.h"
#include "tracker/TrackerTexture.h"

namespace trackertest {

// Grey from a 0..255 picture whose content moves `right` and `down` pixels per frame of
// `frameTime` time units: at frame n, pixel (x, y) shows the picture at (x − n·right, y − n·down).
inline testhost::LayerSource MovingTextureLayer(std::shared_ptr<const Picture> picture, double right, double down,
                                                int32_t frameTime = 100) {
  testhost::LayerSource layer;
  layer.mWidth = picture->columns;
  layer.mHeight = picture->rows;
  layer.mPixel = [picture, right, down, frameTime](int32_t time, int32_t x, int32_t y) {
    const double n = double(time) / double(frameTime);
    const float v = picture->Sample(y - n * down, x - n * right) / 255.0f;
    return PF_PixelFloat{1.0f, v, v, v};
  };
  return layer;
}

}  // namespace trackertest
