#pragma once

// The small interface through which the suite reaches every image: a block of pixel rows.

// Colour-space codes of GetColorSpace.
inline constexpr long kColorSpaceAlphaFirst = 32;        // the native order of every image
inline constexpr long kColorSpaceNoAlpha = 24;
inline constexpr long kColorSpaceAlphaLast = 0x52474241;  // 'RGBA'

class XIImage {
 public:
  virtual ~XIImage() = default;
  virtual bool IsReadOnly() const = 0;
  virtual long GetWidth() const = 0;
  virtual long GetHeight() const = 0;
  virtual long GetRowBytes() const = 0;
  virtual void* GetBaseAddress() const = 0;  // first byte of row 0, null without storage
  virtual long GetColorSpace() const = 0;
  virtual long GetBitDepth() const = 0;  // bits per pixel
  virtual long GetWhiteLevel() const = 0;
  virtual bool IsBottomUp() const = 0;
  virtual void* GetNative() const = 0;
};

// Storage the suite owns and shares by reference count. The count starts at 0; whoever
// adopts the object counts the first reference, and RemoveRef deletes it at 0.
class XIImageAlloc : public XIImage {
 public:
  virtual long AddRef() = 0;
  virtual long RemoveRef() = 0;
  virtual long SetBottomUp(bool bottomUp) = 0;
  virtual long SetColorSpace(long code) = 0;
  virtual long Alloc(long depth, long width, long height) = 0;
  virtual void Cache() = 0;
  virtual void DeInterlace(bool odd) = 0;
};

// Rotates each pixel's four channels (c0, c1, c2, c3) to (c3, c0, c1, c2) in place, with the
// channel width of the image's depth (32-bit words at 128 bits, 16-bit words at 64, bytes at
// 32; other depths are left alone). Always returns 0.
long ConvertBARGtoNativeInPlace(const XIImage* image);
