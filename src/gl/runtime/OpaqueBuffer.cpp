/*
 * Gives an image its pixel storage, either borrowed from the caller or taken from the memory pool.
 * The overloads that take a format set the bit depth first and then go through the pointer
 * overload with null pixels, because the row bytes are figured from the bit depth. Borrowed pixels
 * leave mBlock null, which is how Finalize knows there is nothing to give back.
 */
#include "gl/runtime/OpaqueBuffer.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include "gl/draw/Formats.h"
#include "gl/runtime/MemoryPool.h"

namespace OGL_KRV6_AE {

namespace {
constexpr std::int64_t kLimit = 2147483647;
}  // namespace

OpaqueBuffer::~OpaqueBuffer() { Finalize(); }

void OpaqueBuffer::Finalize() {
  if (mBlock != nullptr) MemoryPool::Release(mBlock);
  mBlock = nullptr;
  mPixels = nullptr;
}

std::int64_t OpaqueBuffer::figureRowBytes(std::int64_t width, std::int64_t bitsPerPixel, std::int64_t alignmentBits) {
  if (alignmentBits <= 0) return 0;
  // Rounds a row up to whole alignment units: 3 pixels of 32 bits at 128 give (127 + 96) / 128 = 1
  // unit, 16 bytes, and 5 pixels give 2 units, 32 bytes.
  return ((alignmentBits - 1) + width * bitsPerPixel) / alignmentBits * alignmentBits / 8;
}

std::int64_t OpaqueBuffer::roundImageBytes(std::int64_t bytes) {
  // Coarse steps let images of slightly different size ask for the same block size, so a kept
  // block fits more often. 4194303 bytes round to 4194304, while 4194305 round to 8388608.
  const std::int64_t step = bytes > 4194303 ? 4194304 : 1048576;
  return (bytes + step - 1) / step * step;
}

void OpaqueBuffer::FinalizePool() { MemoryPool::Empty(); }

bool OpaqueBuffer::Resize(long width, long height, void* pixels, long rowBytes) {
  // The old block goes back first, so the pool can hand it out again for the new size.
  Finalize();
  mWidth = width;
  mHeight = height;
  if (pixels != nullptr) {
    mRowBytes = rowBytes != 0 ? rowBytes : figureRowBytes(width, mBitDepth, 128);
    mPixels = pixels;
    return false;
  }
  mRowBytes = figureRowBytes(width, mBitDepth, 128);
  if (width <= 0 || height <= 0 || mRowBytes <= 0 || mRowBytes > kLimit) return false;
  const std::int64_t bytes = mRowBytes * std::int64_t(height);
  if (bytes > kLimit) return false;
  const std::int64_t rounded = roundImageBytes(bytes);
  // Rounding can pass the limit by itself: 2147000000 bytes are within it but round to 2147483648,
  // which the 32-bit argument of Acquire cannot hold.
  if (rounded > kLimit) return false;
  MemoryBuffer* block = MemoryPool::Acquire(std::int32_t(rounded));
  if (block == nullptr || block->Data() == nullptr) {
    if (block != nullptr) MemoryPool::Release(block);
    return false;
  }
  mBlock = block;
  mPixels = block->Data();
  return true;
}

void OpaqueBuffer::SetInternalFormat(unsigned internalFormat) {
  unsigned format = 0, type = 0;
  GetColorSpaceFormat(internalFormat, format, type);
  int components = 0;
  switch (format) {
    case GL_DEPTH_COMPONENT:
    case GL_ALPHA:
    case GL_LUMINANCE:
      components = 1;
      break;
    case GL_RGB:
      components = 3;
      break;
    case GL_RGBA:
      components = 4;
      break;
    default:
      break;
  }
  // Bits per component and white level of each component type.
  static constexpr struct {
    unsigned type;
    int bits;
    std::int64_t white;
  } kTypes[] = {{GL_UNSIGNED_BYTE, 8, 255}, {GL_UNSIGNED_SHORT, 16, 65535}, {GL_FLOAT, 32, 1}, {GL_HALF_FLOAT_ARB, 16, 1}};
  // A type missing from the table, or a format without a component count, leaves the bit depth at
  // 0, and Resize then takes no block. GL_RGBA with GL_HALF_FLOAT_ARB gives 4 x 16 = 64.
  mBitDepth = 0;
  for (const auto& t : kTypes)
    if (t.type == type) {
      mBitDepth = components * t.bits;
      mWhiteLevel = t.white;
    }
  mColorSpace = internalFormat;
}

bool OpaqueBuffer::Resize(long width, long height, unsigned internalFormat) {
  SetInternalFormat(internalFormat);
  return Resize(width, height, nullptr, 0);
}

bool OpaqueBuffer::Resize(long width, long height, unsigned long colorSpace, long bitDepth, float whiteLevel) {
  SetFormat(colorSpace, bitDepth, std::int64_t(whiteLevel));
  return Resize(width, height, nullptr, 0);
}

bool OpaqueBuffer::Resize(const XIImage* image) {
  if (image == nullptr) {
    Finalize();
    return false;
  }
  unsigned format = 0, type = 0;
  float scale = 1.0f;
  GetColorSpaceFormat(image, format, type, scale);
  // The stored colour space becomes the answer of GetInternalFormat, not the image's own code.
  SetInternalFormat(GetInternalFormat(format, type));
  return Resize(image->GetWidth(), image->GetHeight(), nullptr, 0);
}

}  // namespace OGL_KRV6_AE
