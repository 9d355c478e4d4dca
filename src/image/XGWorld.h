#pragma once

#include "image/ImageGeometry.h"
#include "image/XIImage.h"

// The image holder the suite passes around. It wraps one image; when that image is storage
// the suite allocated (an XIImageAlloc), the holder owns one counted reference to it.
// Invariant: either mAlloc is null (a foreign view, never counted or deleted by the
// holder) or mAlloc == mImage.
class XGWorld : public XIImage {
 public:
  XGWorld() = default;
  explicit XGWorld(const XIImage* image);
  explicit XGWorld(XIImageAlloc* alloc);
  XGWorld(const XGWorld& other);
  // Native storage of the build's depth and the rectangle's size (an empty holder for null).
  explicit XGWorld(const Rect* rect);
  XGWorld(int width, int height);
  ~XGWorld() override;

  XGWorld& operator=(const XGWorld& other);

  void SetImage(const XIImage* image);
  // Gives the holder native storage of the build's depth and the rectangle's size, reusing
  // its storage when the size is unchanged. True when the holder then has storage of that
  // size; never throws.
  bool ReSize(const Rect* rect);

  const XIImage* GetImage() const { return mImage; }
  long Height() const { return mImage ? mImage->GetHeight() : 0; }

  bool IsReadOnly() const override { return mImage ? mImage->IsReadOnly() : false; }
  long GetWidth() const override { return mImage ? mImage->GetWidth() : 0; }
  long GetHeight() const override { return mImage ? mImage->GetHeight() : 0; }
  long GetRowBytes() const override { return mImage ? mImage->GetRowBytes() : 0; }
  void* GetBaseAddress() const override { return mImage ? mImage->GetBaseAddress() : nullptr; }
  bool IsBottomUp() const override { return mImage ? mImage->IsBottomUp() : false; }
  // The holder answers the build's constants whatever it wraps; code that must know the
  // real depth of a wrapped image asks GetImage()->GetBitDepth().
  long GetColorSpace() const override { return kColorSpaceAlphaFirst; }
  long GetBitDepth() const override;
  long GetWhiteLevel() const override;
  void* GetNative() const override { return nullptr; }

  // The real bits per pixel of the wrapped image (0 without one).
  long ImageBitDepth() const { return mImage ? mImage->GetBitDepth() : 0; }

 private:
  void Release();
  void Adopt(XIImageAlloc* alloc);

  const XIImage* mImage = nullptr;
  XIImageAlloc* mAlloc = nullptr;
};
