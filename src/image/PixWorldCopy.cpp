// Copies between worlds: block copies, depth-converting duplicates and channel copies.
#include <algorithm>
#include <climits>
#include <cstring>

#include "image/PixWorld.h"
#include "image/PixWorldServices.h"
#include "image/PixelKernels.h"

// LONG_MAX sets no limit of its own, so the images and the area decide how many rows are copied.
void PixWorld::CopyTo(const PixWorld& dst, const Rect* area) const { CopyRowsTo(dst, 0, LONG_MAX, area); }

// first and end count rows of the copied block, not of the source image, so a copy can be split
// into bands. With area->top at 10, row 0 of the block reads source row 10 and lands in row 0 of
// dst.
void PixWorld::CopyRowsTo(const PixWorld& dst, long first, long end, const Rect* area) const {
  ImageView src = ViewOf(GetImage());
  ImageView out = ViewOf(dst.GetImage());
  if (!src.HasPixels() || !out.HasPixels()) return;
  PixelSpan a{0, 0, src.height, src.width};
  if (area) {
    // An area starting above or left of the image is cut to it, and what remains still lands at
    // dst's top left corner, without a gap for the part cut away.
    a.top = std::max<long>(a.top, area->top);
    a.left = std::max<long>(a.left, area->left);
    a.bottom = std::min<long>(a.bottom, area->bottom);
    a.right = std::min<long>(a.right, area->right);
  }
  if (a.Empty()) return;
  // Lengths are in bytes, bounded by both the pixels of a row and its row bytes, so padding in dst
  // is not written. In a 32-bit image 64 pixels wide, a left edge of 10 skips 40 bytes and leaves
  // at most 216.
  long srcLength = std::min(src.width * src.bitsPerPixel / 8, src.rowBytes);
  long dstLength = std::min(out.width * out.bitsPerPixel / 8, out.rowBytes);
  long skip = a.left * src.bitsPerPixel / 8;
  long length = std::min({srcLength, dstLength, srcLength - skip});
  if (length <= 0) return;
  const long rows = std::min({a.bottom - a.top, out.height, end});
  // memmove allows for src and dst sharing storage, where a row may overlap itself.
  for (long i = std::max(first, 0L); i < rows; ++i)
    std::memmove(out.Row(i), src.Row(a.top + i) + skip, static_cast<std::size_t>(length));
}

void PixWorld::Duplicate(const PixWorld& src) const {
  ImageView in = ViewOf(src.GetImage());
  ImageView out = ViewOf(GetImage());
  if (!in.HasPixels() || !out.HasPixels() || in.base == out.base) return;
  // The nested calls turn both depths into pixel types, so each pairing of the three depths gets
  // its own loop. An unknown depth on either side copies nothing.
  PixelKernels::ForDepth(out.bitsPerPixel, [&](auto outTag) {
    using To = decltype(outTag);
    if (!out.Holds(PixelTraits<To>::kBitsPerPixel)) return;
    PixelKernels::ForDepth(in.bitsPerPixel, [&](auto inTag) {
      using From = decltype(inTag);
      if (in.Holds(PixelTraits<From>::kBitsPerPixel)) PixelKernels::ConvertOverlap<To, From>(out, in);
    });
  });
}

void PixWorld::CopyChannels(const PixWorld& src, unsigned mask) const {
  ImageView in = ViewOf(src.GetImage());
  ImageView out = ViewOf(GetImage());
  if (in.base == out.base) return;
  // Unlike Duplicate, this never converts: both images must be at the build's depth. Channels
  // outside the mask keep their values, and the use-alpha flag is not updated.
  if (!in.Holds(kBuildBitsPerPixel) || !out.Holds(kBuildBitsPerPixel)) return;
  PixelKernels::CopyChannels<Pix>(out, in, mask);
}

using namespace PixelKernels;
void PixWorld::DuplicateAlpha(const PixWorld& src) const { CopyChannels(src, kAlphaChannel); }
void PixWorld::DuplicateRed(const PixWorld& src) const { CopyChannels(src, kRedChannel); }
void PixWorld::DuplicateGreen(const PixWorld& src) const { CopyChannels(src, kGreenChannel); }
void PixWorld::DuplicateBlue(const PixWorld& src) const { CopyChannels(src, kBlueChannel); }
void PixWorld::DuplicateRedGreen(const PixWorld& src) const { CopyChannels(src, kRedChannel | kGreenChannel); }
void PixWorld::DuplicateRedBlue(const PixWorld& src) const { CopyChannels(src, kRedChannel | kBlueChannel); }
void PixWorld::DuplicateGreenBlue(const PixWorld& src) const { CopyChannels(src, kGreenChannel | kBlueChannel); }
void PixWorld::DuplicateColor(const PixWorld& src) const {
  CopyChannels(src, kRedChannel | kGreenChannel | kBlueChannel);
}

void PixWorld::Copy8toFloat(const PixWorld& src) const {
  ImageView in = ViewOf(src.GetImage());
  ImageView out = ViewOf(GetImage());
  // The sizes must be equal here; the overlap is not copied when they differ.
  if (!in.Holds(32) || !out.Holds(128) || in.width != out.width || in.height != out.height) return;
  for (long y = 0; y < out.height; ++y) {
    PixFloat* d = out.PixelRow<PixFloat>(y);
    const Pix32* s = in.PixelRow<Pix32>(y);
    for (long x = 0; x < out.width; ++x) {
      d[x].alpha = PixelConvert::EightToFloat(s[x].alpha);
      d[x].red = PixelConvert::EightToFloat(s[x].red);
      d[x].green = PixelConvert::EightToFloat(s[x].green);
      d[x].blue = PixelConvert::EightToFloat(s[x].blue);
    }
  }
}

#if !defined(KRV_BUILD_16BIT)
// Images of this build never have 16-bit pixels to hand out.
void PixWorld::Copy16ToFloat(PixFloat*, int, int, int) const {}
#endif

void PixWorld::CopyFrame(Host* host, const PixWorld& src) const {
  // Worlds of equal size need no resize service, so its absence only matters when the sizes
  // differ.
  if (src.GetWidth() == GetWidth() && src.GetHeight() == GetHeight()) {
    src.CopyTo(*this, nullptr);
    return;
  }
  auto resize = GetPixWorldServices().resizePixMap;
  if (!resize) throw kImageServiceMissingErr;
  resize(host, src, *this, false, false);
}
