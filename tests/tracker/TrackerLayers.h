// Layers for the tracking pass: a texture that moves a fixed amount per frame.
#pragma once

#include <memory>

#include "testhost/LayerSource.h"
#include "tracker/TrackerTexture.h"

namespace trackertest {

// Where a picture lies in a layer: its top-left corner and the layer's size (0: the picture's).
struct TexturePlacement {
  int top = 0, left = 0, width = 0, height = 0;
};

// Grey from a 0..255 picture whose content moves `right` and `down` pixels per frame of
// `frameTime` time units: at frame n, pixel (x, y) shows the picture at (x − n·right, y − n·down)
// from its placement, mid grey beyond it (so the textured patch moves with its content).
inline testhost::LayerSource MovingTextureLayer(std::shared_ptr<const Picture> picture, double right, double down,
                                                TexturePlacement place = {}, int32_t frameTime = 100) {
  testhost::LayerSource layer;
  layer.mWidth = place.width > 0 ? place.width : picture->columns;
  layer.mHeight = place.height > 0 ? place.height : picture->rows;
  layer.mPixel = [picture, right, down, place, frameTime](int32_t time, int32_t x, int32_t y) {
    const double n = double(time) / double(frameTime);
    const double sy = y - n * down - place.top, sx = x - n * right - place.left;
    if (sy < 0 || sy >= picture->rows || sx < 0 || sx >= picture->columns) return PF_PixelFloat{1.0f, 0.5f, 0.5f, 0.5f};
    const float v = picture->Sample(sy, sx) / 255.0f;
    return PF_PixelFloat{1.0f, v, v, v};
  };
  return layer;
}

}  // namespace trackertest
