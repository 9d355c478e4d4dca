#pragma once

#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "image/PixelSampler.h"

// The sampler renderers build over a world of the build's pixels. Row 0 is always the top
// row: a bottom-up image is read from its last row with negated row bytes. A world whose
// image is not at the build's depth reads as empty (every position outside).
class PixWorldAccessor : public PixelSampler<Pix> {
 public:
  explicit PixWorldAccessor(const PixWorld& world);
};
