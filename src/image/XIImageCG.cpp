/*
 * Turns a decoded picture into an image with its own pixel copy. The constructor translates the
 * layout, has Fits check the geometry against the bytes supplied, then copies whole rows, padding
 * included. Pixels are not converted, so readers must heed the reported depth and colour space.
 */
#include "image/XIImageCG.h"

#include <cstring>
#include <new>

namespace {
long WhiteLevelForDepth(long bitsPerPixel) {
  switch (bitsPerPixel) {
    case 8:
    case 24:
    case 32: return 255;
    // Full 16-bit range, unlike Pix64, whose white is 32768.
    case 64: return 65535;
    default: return 1;
  }
}

long ColorSpaceFor(DecodedPicture::Alpha alpha) {
  switch (alpha) {
    case DecodedPicture::Alpha::kNone: return kColorSpaceNoAlpha;
    case DecodedPicture::Alpha::kLast:
    case DecodedPicture::Alpha::kPremultipliedLast: return kColorSpaceAlphaLast;
    default: return kColorSpaceAlphaFirst;
  }
}

// Rows that fit: positive sizes, rows long enough for the width, all bytes present.
bool Fits(const DecodedPicture& p) {
  if (p.width <= 0 || p.height <= 0 || p.bitsPerPixel <= 0 || p.bitsPerPixel > 128 || !p.bytes) return false;
  if (p.width > 1000000 || p.height > 1000000) return false;
  // Rounds bits up to whole bytes: 10 pixels of 1 bit need (10 + 7) / 8 = 2.
  long rowNeed = (p.width * p.bitsPerPixel + 7) / 8;
  if (p.rowBytes < rowNeed) return false;
  unsigned long long total = static_cast<unsigned long long>(p.rowBytes) * static_cast<unsigned long long>(p.height);
  return total <= p.byteCount;
}
}  // namespace

XIImageCG::XIImageCG(const DecodedPicture* picture) {
  if (!picture) return;
  // Set before the check, so a rejected picture still reports its layout.
  mBitsPerPixel = picture->bitsPerPixel;
  mWhiteLevel = WhiteLevelForDepth(picture->bitsPerPixel);
  mColorSpace = ColorSpaceFor(picture->alpha);
  if (!Fits(*picture)) return;
  std::size_t bytes = static_cast<std::size_t>(picture->rowBytes) * static_cast<std::size_t>(picture->height);
  mPixels.reset(new (std::nothrow) unsigned char[bytes]);
  if (!mPixels) return;
  std::memcpy(mPixels.get(), picture->bytes, bytes);
  // Set last, so a failed check or allocation leaves the sizes 0.
  mRowBytes = picture->rowBytes;
  mWidth = picture->width;
  mHeight = picture->height;
}
