#pragma once

#include <cstddef>
#include <cstdint>

#include "image/ImageGeometry.h"
#include "image/XIImage.h"

// The geometry of an image's storage as the pixel loops use it: taken once from the image,
// so the loops never call the image interface.
struct ImageView {
  uint8_t* base = nullptr;
  long rowBytes = 0;
  long width = 0;
  long height = 0;
  long bitsPerPixel = 0;

  bool HasPixels() const { return base && width > 0 && height > 0; }
  uint8_t* Row(long y) const { return base + static_cast<std::ptrdiff_t>(y) * rowBytes; }
  template <typename P>
  P* PixelRow(long y) const {
    return reinterpret_cast<P*>(Row(y));
  }
  // True when the storage holds pixels of this many bits in rows long enough for them.
  bool Holds(long bits) const {
    return HasPixels() && bitsPerPixel == bits && rowBytes >= width * (bits / 8);
  }
};

// The view of an image's storage (empty for null). Bottom-up images are not special here:
// row 0 is the first row in memory.
inline ImageView ViewOf(const XIImage* image) {
  ImageView v;
  if (!image) return v;
  v.base = static_cast<uint8_t*>(image->GetBaseAddress());
  v.rowBytes = image->GetRowBytes();
  v.width = image->GetWidth();
  v.height = image->GetHeight();
  v.bitsPerPixel = image->GetBitDepth();
  if (!v.base || v.width <= 0 || v.height <= 0 || v.rowBytes <= 0) v = ImageView{};
  return v;
}

// A rectangle in long coordinates clipped to an image: rows top..bottom-1, columns
// left..right-1; empty when bottom <= top or right <= left.
struct PixelSpan {
  long top = 0, left = 0, bottom = 0, right = 0;
  bool Empty() const { return bottom <= top || right <= left; }
};

inline PixelSpan ClipToImage(const ShortRect& r, long width, long height) {
  PixelSpan s;
  s.top = r.top > 0 ? r.top : 0;
  s.left = r.left > 0 ? r.left : 0;
  s.bottom = r.bottom < height ? r.bottom : height;
  s.right = r.right < width ? r.right : width;
  return s;
}
