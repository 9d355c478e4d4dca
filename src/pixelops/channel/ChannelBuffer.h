#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <type_traits>

#include "image/BuildPixel.h"
#include "image/ImageView.h"
#include "pixelops/channel/ChannelStorage.h"

class PixWorld;

// Frees the storage a buffer wraps when the buffer owns it but did not allocate it.
class BufferReleaser {
 public:
  virtual ~BufferReleaser() = default;
  virtual void release(void* data) = 0;
};

// The value range of a channel's samples: full scale and zero. Floats are fractions of 1,
// the integer builds' image channels count to 255 or 32768; int buffers get theirs from
// their owner (a matte's 1024).
template <typename T>
struct ChannelLimits {
  static constexpr int32_t kMaximum = std::is_same_v<T, uint8_t> ? 255 : std::is_same_v<T, uint16_t> ? 32768 : 1;
  static constexpr int32_t kMinimum = 0;
};

// A rectangle of one channel: either its own zeroed storage or someone else's rows.
template <typename T>
class TBuffer {
 public:
  // Rows are padded to this many bytes when the buffer allocates, so transposing writes can
  // fill whole cache lines.
  static constexpr long kRowAlignment = 64;

  TBuffer() = default;
  // Wraps storage the caller keeps alive; never freed here.
  TBuffer(int width, int height, void* data, int rowBytes)
      : mData(static_cast<T*>(data)), mRowBytes(rowBytes), mWidth(width), mHeight(height) {}
  // Owned storage of width x height samples, cleared; throws std::bad_alloc.
  TBuffer(int width, int height) { Allocate(width, height); }
  virtual ~TBuffer() { Release(); }
  TBuffer(const TBuffer&) = delete;
  TBuffer& operator=(const TBuffer&) = delete;

  T* data() const { return mData; }
  int rowBytes() const { return mRowBytes; }
  int width() const { return mWidth; }
  int height() const { return mHeight; }
  bool owned() const { return mOwned; }
  T* Row(long y) const {
    return reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(mData) + static_cast<std::ptrdiff_t>(y) * mRowBytes);
  }
  // The buffer as the row passes see it.
  ImageView View() const {
    ImageView v;
    if (!mData || mWidth <= 0 || mHeight <= 0) return v;
    v.base = reinterpret_cast<uint8_t*>(mData);
    v.rowBytes = mRowBytes;
    v.width = mWidth;
    v.height = mHeight;
    v.bitsPerPixel = long(sizeof(T) * 8);
    return v;
  }

  // Ownership of foreign storage: released through the releaser (or as an array) later.
  void Adopt(T* data, int width, int height, int rowBytes, BufferReleaser* releaser) {
    Release();
    mData = data;
    mWidth = width;
    mHeight = height;
    mRowBytes = rowBytes;
    mOwned = true;
    mAligned = false;
    mReleaser = releaser;
  }

 protected:
  void Allocate(int width, int height) {
    Release();
    if (width < 0 || height < 0) throw std::bad_alloc();
    const long row = (long(width) * long(sizeof(T)) + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
    if (row > std::numeric_limits<int32_t>::max()) throw std::bad_alloc();
    const size_t bytes = size_t(row) * size_t(height);
    void* block = AllocateChannelStorage(bytes);
    mData = static_cast<T*>(block);
    mRowBytes = int(row);
    mWidth = width;
    mHeight = height;
    mOwned = true;
    mAligned = true;
  }

  void Release() {
    if (mOwned && mData) {
      if (mReleaser)
        mReleaser->release(mData);
      else if (mAligned)
        FreeChannelStorage(mData);
      else
        delete[] mData;
    }
    mData = nullptr;
    mOwned = false;
  }

  T* mData = nullptr;
  int32_t mRowBytes = 0;
  int32_t mWidth = 0;
  int32_t mHeight = 0;
  int16_t mOriginV = 0;  // kept for the layout's sake; nothing reads them
  int16_t mOriginH = 0;
  bool mOwned = false;
  bool mAligned = false;
  BufferReleaser* mReleaser = nullptr;
};

// The build's image channel type: what storeColor, storeAlpha and copyAlpha exist for.
using BuildChannel = PixelTraits<Pix>::Channel;

// One channel with its value range. The integer passes clamp to the range; the triangle blur
// copies the destination's maximum into its work buffer.
template <typename T>
class ChannelBuffer : public TBuffer<T> {
 public:
  ChannelBuffer(int width, int height, void* data, int rowBytes) : TBuffer<T>(width, height, data, rowBytes) {}
  ChannelBuffer(int width, int height) : TBuffer<T>(width, height) {}

  int32_t maximum() const { return mMaximum; }
  int32_t minimum() const { return mMinimum; }
  void SetLimits(int32_t maximum, int32_t minimum) {
    mMaximum = maximum;
    mMinimum = minimum;
  }

  // Between the buffer and the build's images; defined for the build's channel type only.
  // Pixel (row i, column j) becomes opaque with colour × the buffer value (limited to full).
  void storeColor(const PixWorld& image, const Pix& colour) const;
  // The buffer centred in the image (a larger one cut to its centre) becomes its alpha,
  // limited to full; pixels outside the buffer get alpha 0.
  void storeAlpha(const PixWorld& image) const;
  // Buffer (i, j) = the alpha of image pixel (i, j) where both exist.
  void copyAlpha(const PixWorld& image);

 private:
  int32_t mMaximum = ChannelLimits<T>::kMaximum;
  int32_t mMinimum = ChannelLimits<T>::kMinimum;
};

template <>
void ChannelBuffer<BuildChannel>::storeColor(const PixWorld& image, const Pix& colour) const;
template <>
void ChannelBuffer<BuildChannel>::storeAlpha(const PixWorld& image) const;
template <>
void ChannelBuffer<BuildChannel>::copyAlpha(const PixWorld& image);
