// A world of the build's pixels handed to the test host as a layer, and read back as a row of
// pixels, so that a filter rendered through the host and its renderer built on the world
// itself start from the same pixels and compare pixel for pixel.
#pragma once

#include <cstring>
#include <memory>
#include <vector>

#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "testhost/LayerSource.h"

namespace distorttest {

// The layer shows `world` as it stands; the world must outlive the renders.
inline testhost::LayerSource LayerOf(const PixWorld& world) {
  testhost::LayerSource layer;
  layer.mWidth = int32_t(world.GetWidth());
  layer.mHeight = int32_t(world.GetHeight());
  layer.mFill = [&world](int32_t, const PF_LRect& rect, PF_LayerDef& out) {
    const size_t bytes = size_t(rect.right - rect.left) * sizeof(Pix);
    for (int32_t y = rect.top; y < rect.bottom; ++y)
      std::memcpy(static_cast<char*>(out.data) + ptrdiff_t(y - rect.top) * out.rowbytes,
                  world.Line(y).pixels + rect.left, bytes);
  };
  return layer;
}

// Every pixel of the world, row after row.
inline std::vector<Pix> PixelsOf(const PixWorld& world) {
  std::vector<Pix> pixels;
  for (int y = 0; y < int(world.GetHeight()); ++y)
    pixels.insert(pixels.end(), world.Line(y).pixels, world.Line(y).pixels + world.GetWidth());
  return pixels;
}

}  // namespace distorttest
