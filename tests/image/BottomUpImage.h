#pragma once

#include <vector>

#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "image/XIImage.h"

// An image of the build's pixels whose rows are stored from the bottom up (logical row y is
// memory row height - 1 - y), each followed by `padding` unused pixels.
class BottomUpImage : public XIImage {
 public:
  BottomUpImage(long w, long h, long padding = 0)
      : mWidth(w), mHeight(h), mStride(w + padding), mPixels(size_t(mStride * h), Pix::Transparent) {}
  // The pixels of an upright world, stored bottom up.
  BottomUpImage(const PixWorld& upright, long padding)
      : BottomUpImage(upright.GetWidth(), upright.GetHeight(), padding) {
    for (long y = 0; y < mHeight; ++y)
      for (long x = 0; x < mWidth; ++x) Logical(x, y) = upright.Line(int(y)).pixels[x];
  }
  bool IsReadOnly() const override { return false; }
  long GetWidth() const override { return mWidth; }
  long GetHeight() const override { return mHeight; }
  long GetRowBytes() const override { return mStride * long(sizeof(Pix)); }
  void* GetBaseAddress() const override { return const_cast<Pix*>(mPixels.data()); }
  long GetColorSpace() const override { return kColorSpaceAlphaFirst; }
  long GetBitDepth() const override { return kBuildBitsPerPixel; }
  long GetWhiteLevel() const override { return kBuildWhiteLevel; }
  bool IsBottomUp() const override { return true; }
  void* GetNative() const override { return nullptr; }
  Pix& Logical(long x, long y) { return mPixels[size_t((mHeight - 1 - y) * mStride + x)]; }

 private:
  long mWidth, mHeight, mStride;
  std::vector<Pix> mPixels;
};
