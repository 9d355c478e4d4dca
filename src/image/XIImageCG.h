#pragma once

#include <cstddef>
#include <memory>

#include "image/XIImage.h"

// A decoded picture as an image decoder hands it over: rows of pixels with their layout.
struct DecodedPicture {
  enum class Alpha { kNone, kFirst, kPremultipliedFirst, kLast, kPremultipliedLast, kOther };
  long width = 0;
  long height = 0;
  long bitsPerPixel = 0;
  long rowBytes = 0;
  Alpha alpha = Alpha::kOther;
  const void* bytes = nullptr;
  std::size_t byteCount = 0;
};

// A read-only image over a private copy of a decoded picture's bytes. A picture whose
// geometry does not fit its bytes gives an empty image (no pixels, width and height 0).
class XIImageCG : public XIImage {
 public:
  explicit XIImageCG(const DecodedPicture* picture);
  XIImageCG(const XIImageCG&) = delete;
  XIImageCG& operator=(const XIImageCG&) = delete;
  ~XIImageCG() override = default;

  bool IsReadOnly() const override { return true; }
  long GetWidth() const override { return mWidth; }
  long GetHeight() const override { return mHeight; }
  long GetRowBytes() const override { return mRowBytes; }
  void* GetBaseAddress() const override { return mPixels.get(); }
  long GetColorSpace() const override { return mColorSpace; }
  long GetBitDepth() const override { return mBitsPerPixel; }
  long GetWhiteLevel() const override { return mWhiteLevel; }
  bool IsBottomUp() const override { return false; }
  void* GetNative() const override { return nullptr; }

 private:
  std::unique_ptr<unsigned char[]> mPixels;
  long mBitsPerPixel = 32;
  long mRowBytes = 0;
  long mWidth = 0;
  long mHeight = 0;
  long mColorSpace = kColorSpaceAlphaFirst;
  long mWhiteLevel = 0;
};
