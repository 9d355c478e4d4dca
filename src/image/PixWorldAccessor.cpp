/*
 * Turns a world's image into the start pointer, size and signed row step of its sampler.
 */
#include "image/PixWorldAccessor.h"

#include <climits>

#include "image/ImageView.h"

namespace {
PixelSampler<Pix> SamplerFor(const XIImage* image) {
  ImageView v = ViewOf(image);
  // The sampler takes 32-bit sizes, so a larger view reads as empty instead of being cut by the
  // casts.
  if (!v.Holds(kBuildBitsPerPixel) || v.width > INT32_MAX || v.height > INT32_MAX || v.rowBytes > INT32_MAX)
    return PixelSampler<Pix>();
  if (image->IsBottomUp())
    return PixelSampler<Pix>(v.Row(v.height - 1), int32_t(v.width), int32_t(v.height), -int32_t(v.rowBytes));
  return PixelSampler<Pix>(v.base, int32_t(v.width), int32_t(v.height), int32_t(v.rowBytes));
}
}  // namespace

PixWorldAccessor::PixWorldAccessor(const PixWorld& world) : PixelSampler<Pix>(SamplerFor(world.GetImage())) {}
