#pragma once

#include <cstdint>

#include "gl/GLExport.h"
#include "gl/runtime/ClientImage.h"
#include "gl/runtime/Resource.h"

namespace OGL_KRV6_AE {

class MemoryBuffer;

// An image in main memory, bottom row first, whose pixels are borrowed from another image or
// taken from the memory pool. Finalize gives a pool block back and keeps size and format.
class KRV_GL_EXPORT OpaqueBuffer : public Resource, public XIImage {
 public:
  OpaqueBuffer() = default;
  ~OpaqueBuffer() override;
  OpaqueBuffer(const OpaqueBuffer&) = delete;
  OpaqueBuffer& operator=(const OpaqueBuffer&) = delete;

  void Finalize() override;
  void Dump() override {}

  bool IsReadOnly() const override { return false; }
  long GetWidth() const override { return long(mWidth); }
  long GetHeight() const override { return long(mHeight); }
  long GetRowBytes() const override { return long(mRowBytes); }
  void* GetBaseAddress() const override { return mPixels; }
  long GetColorSpace() const override { return long(mColorSpace); }
  long GetBitDepth() const override { return long(mBitDepth); }
  long GetWhiteLevel() const override { return long(mWhiteLevel); }
  bool IsBottomUp() const override { return true; }
  void* GetNative() const override { return nullptr; }

  // Borrows the pixels (row bytes 0: rows of a multiple of 16 bytes) and answers false, or
  // without pixels takes a pool block and answers true. A size past 2147483647 bytes, a
  // size of 0 or a bit depth of 0 leaves no pixels and answers false.
  bool Resize(long width, long height, void* pixels, long rowBytes);
  // The format of a GL internal format, then pool pixels.
  bool Resize(long width, long height, unsigned internalFormat);
  bool Resize(long width, long height, unsigned long colorSpace, long bitDepth, float whiteLevel);
  // The image's size and format with pool pixels (not copied); a null image only finalizes.
  bool Resize(const XIImage* image);

  // (alignment - 1 + width x bits), down to a multiple of the alignment, in bytes.
  static std::int64_t figureRowBytes(std::int64_t width, std::int64_t bitsPerPixel, std::int64_t alignmentBits);
  // Up to 4 MiB steps above 4194303 bytes, else 1 MiB steps.
  static std::int64_t roundImageBytes(std::int64_t bytes);
  static void FinalizePool();

  const MemoryBuffer* PoolBlock() const { return mBlock; }

 protected:
  void SetFormat(unsigned long colorSpace, std::int64_t bitDepth, std::int64_t whiteLevel) {
    mColorSpace = colorSpace;
    mBitDepth = bitDepth;
    mWhiteLevel = whiteLevel;
  }
  void SetInternalFormat(unsigned internalFormat);

 private:
  std::uint64_t mColorSpace = 34842;  // GL_RGBA16F
  std::int64_t mBitDepth = 16;
  std::int64_t mWhiteLevel = 1;
  std::int64_t mWidth = 0;
  std::int64_t mHeight = 0;
  std::int64_t mRowBytes = 0;
  void* mPixels = nullptr;
  MemoryBuffer* mBlock = nullptr;
};

}  // namespace OGL_KRV6_AE
