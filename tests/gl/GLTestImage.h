/*
 * Stands in for a client image where a test cares about the description and not the picture: the
 * getters answer straight from public fields.
 */
#pragma once

#include <vector>

#include "gl/runtime/ClientImage.h"

namespace gltest {

// A client image of a given description whose fields the tests set freely.
class TestImage : public XIImage {
 public:
  TestImage(long width, long height, long depth, long colorSpace = 32, long white = 255)
      : mWidth(width), mHeight(height), mDepth(depth), mRowBytes(width * depth / 8), mColorSpace(colorSpace),
        mWhite(white), mPixels(16) {}
  bool IsReadOnly() const override { return false; }
  long GetWidth() const override { return mWidth; }
  long GetHeight() const override { return mHeight; }
  long GetRowBytes() const override { return mRowBytes; }
  void* GetBaseAddress() const override { return mNoPixels ? nullptr : const_cast<char*>(mPixels.data()); }
  long GetColorSpace() const override { return mColorSpace; }
  long GetBitDepth() const override { return mDepth; }
  long GetWhiteLevel() const override { return mWhite; }
  bool IsBottomUp() const override { return mBottomUp; }
  void* GetNative() const override { return nullptr; }

  // mRowBytes is worked out once, in the constructor: 10 pixels of 32 bits give 40. Changing
  // mWidth or mDepth later leaves it as it was.
  long mWidth, mHeight, mDepth, mRowBytes, mColorSpace, mWhite;
  bool mNoPixels = false;
  bool mBottomUp = false;
  std::vector<char> mPixels;
};

}  // namespace gltest
