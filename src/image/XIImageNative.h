#pragma once

#include <atomic>
#include <cstddef>

#include "image/ImageGeometry.h"
#include "image/XIImage.h"

// Describes native storage the way a platform image object would: what GetNative returns.
// It lives exactly as long as the storage it describes.
struct NativeImageRecord {
  long width;
  long height;
  long bitsPerPixel;
  long rowBytes;
  void* data;
};

// Storage the suite allocates itself: zero-filled rows padded to 32 bits.
class XIImageNative : public XIImageAlloc {
 public:
  static constexpr long kMaxWidth = 16383;

  // Allocates through MakePix; a failed allocation leaves an image without storage (the
  // status is kept in GetAllocStatus), which callers test through GetBaseAddress.
  XIImageNative(long depth, long width, long height);
  XIImageNative(const XIImageNative&) = delete;
  XIImageNative& operator=(const XIImageNative&) = delete;
  ~XIImageNative() override;

  // Replaces the storage with a zero-filled block. Returns 0, or -50 for a zero or negative
  // depth or width, a zero height or a width above kMaxWidth (never silently clamped), or
  // -108 when the size does not fit or the block cannot be had. A negative height counts
  // as its absolute value. On failure the image has no storage and reads width and height 0.
  int MakePix(long depth, long width, long height);
  int GetAllocStatus() const { return mAllocStatus; }

  // Records an outside buffer's geometry; allocates nothing, creates no native record and
  // will not free the buffer.
  void Initialize(long width, long height, long rowBytes, void* baseAddress);
  long SetWhiteLevel(long level);

  bool IsReadOnly() const override { return mReadOnly; }
  long GetWidth() const override { return mWidth; }
  long GetHeight() const override { return mHeight; }
  long GetRowBytes() const override { return mRowBytes; }
  void* GetBaseAddress() const override { return mBaseAddress; }
  long GetColorSpace() const override { return mColorSpace; }
  long GetBitDepth() const override { return mBitsPerPixel; }
  long GetWhiteLevel() const override { return mWhiteLevel; }
  bool IsBottomUp() const override { return false; }
  void* GetNative() const override { return mNative; }

  long AddRef() override;
  long RemoveRef() override;
  long SetBottomUp(bool) override { return 0; }
  long SetColorSpace(long code) override;
  long Alloc(long depth, long width, long height) override;
  void Cache() override { RectNormalize(&mBounds); }
  void DeInterlace(bool) override {}
  // Whether the last MakePix or Alloc made new storage, which comes zeroed from the system:
  // asked straight after it, before anything writes the pixels.
  bool LastAllocMadeZeroedStorage() const { return mNewZeroedStorage; }

  const Rect& GetBounds() const { return mBounds; }

 private:
  void ReleaseStorage();

  NativeImageRecord* mNative = nullptr;
  long mBitsPerPixel = 0;
  long mRowBytes = 0;
  long mWidth = 0;
  long mHeight = 0;
  void* mBaseAddress = nullptr;
  bool mOwnsStorage = false;
  Rect mBounds{0, 0, 0, 0};
  bool mReadOnly = false;
  std::atomic<long> mRefCount{0};
  long mColorSpace = kColorSpaceAlphaFirst;
  long mWhiteLevel = 0;
  int mAllocStatus = 0;
  bool mNewZeroedStorage = false;  // MakePix's block, until an Alloc keeps the storage
};

// Frees a storage block; the release callback of the native image record.
void XIImageNative_ReleaseStorage(void* info, const void* data, unsigned long size);
