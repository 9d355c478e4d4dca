#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "gl/runtime/ClientImage.h"

namespace gltest {

// A client image that owns its pixels: any description, rows of rowBytes (at least the
// packed width), zero-filled.
class PixelImage : public XIImage {
 public:
  PixelImage(long width, long height, long depth, long colorSpace, long white, bool bottomUp, long padding = 0)
      : mWidth(width), mHeight(height), mDepth(depth), mRowBytes(width * depth / 8 + padding),
        mColorSpace(colorSpace), mWhite(white), mBottomUp(bottomUp),
        mPixels(static_cast<std::size_t>(mRowBytes * height + 16), 0) {}
  bool IsReadOnly() const override { return false; }
  long GetWidth() const override { return mWidth; }
  long GetHeight() const override { return mHeight; }
  long GetRowBytes() const override { return mRowBytes; }
  void* GetBaseAddress() const override { return const_cast<std::uint8_t*>(mPixels.data()); }
  long GetColorSpace() const override { return mColorSpace; }
  long GetBitDepth() const override { return mDepth; }
  long GetWhiteLevel() const override { return mWhite; }
  bool IsBottomUp() const override { return mBottomUp; }
  void* GetNative() const override { return nullptr; }

  // Channel c of pixel (x, y) in memory order, row y as stored.
  template <class T>
  T& At(long x, long y, int c) {
    const long channels = mDepth / 8 / long(sizeof(T));
    return reinterpret_cast<T*>(mPixels.data() + y * mRowBytes)[x * channels + c];
  }
  template <class T>
  T At(long x, long y, int c) const {
    return const_cast<PixelImage*>(this)->At<T>(x, y, c);
  }

  long mWidth, mHeight, mDepth, mRowBytes, mColorSpace, mWhite;
  bool mBottomUp;
  std::vector<std::uint8_t> mPixels;
};

}  // namespace gltest
