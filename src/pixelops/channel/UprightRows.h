#pragma once

#include "image/ImageView.h"
#include "image/PixWorld.h"

// The build's pixels of an image with row 0 at the top whatever the storage order (a
// bottom-up image is walked from its last stored row); empty for an image of another depth.
inline ImageView UprightPixels(const PixWorld& image) {
  ImageView v = ViewOf(&image);
  if (!v.HasPixels() || !v.Holds(kBuildBitsPerPixel)) return ImageView{};
  if (image.IsBottomUp()) {
    v.base += (v.height - 1) * v.rowBytes;
    v.rowBytes = -v.rowBytes;
  }
  return v;
}
