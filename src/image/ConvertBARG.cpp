/*
 * Rotates the four channels of each pixel one place in the image's own storage, so 1 2 3 4 becomes
 * 4 1 2 3. Values are moved as raw bits, so unsigned words also serve for 128-bit pixels.
 */
#include <cstdint>

#include "image/ImageView.h"
#include "image/XIImage.h"

namespace {
template <typename Word>
void RotateChannels(const ImageView& view) {
  for (long y = 0; y < view.height; ++y) {
    Word* p = reinterpret_cast<Word*>(view.Row(y));
    for (long x = 0; x < view.width; ++x, p += 4) {
      // Saved first because the moves run from the end down and overwrite it.
      Word last = p[3];
      p[3] = p[2];
      p[2] = p[1];
      p[1] = p[0];
      p[0] = last;
    }
  }
}
}  // namespace

long ConvertBARGtoNativeInPlace(const XIImage* image) {
  ImageView view = ViewOf(image);
  // Missing pixels or rows too short for their width leave the image untouched.
  if (!view.HasPixels() || view.rowBytes < view.width * (view.bitsPerPixel / 8)) return 0;
  switch (view.bitsPerPixel) {
    case 128: RotateChannels<uint32_t>(view); break;
    case 64: RotateChannels<uint16_t>(view); break;
    case 32: RotateChannels<uint8_t>(view); break;
    default: break;
  }
  return 0;
}
