/*
 * Derives a host layer's depth, white level and row validity from its stated pixel format.
 */
#include "image/XIImageAE.h"

long XIImageAE::GetBitDepth() const { return mLayer ? 8L * PF_PixelFormatBytes(mLayer->pixel_format) : 0; }

long XIImageAE::GetWhiteLevel() const {
  if (!mLayer) return 0;
  switch (mLayer->pixel_format) {
    case PF_PixelFormat_ARGB32: return 255;
    case PF_PixelFormat_ARGB64: return 32768;
    case PF_PixelFormat_ARGB128: return 1;
    default: return 0;
  }
}

bool XIImageAE::HasUsableRows() const {
  if (!mLayer || !mLayer->data || mLayer->width <= 0 || mLayer->height <= 0) return false;
  long bytes = PF_PixelFormatBytes(mLayer->pixel_format);
  // At 8 bytes per pixel, 100 pixels need rowbytes of at least 800; negative rowbytes fail too.
  return bytes > 0 && long(mLayer->rowbytes) >= long(mLayer->width) * bytes;
}
