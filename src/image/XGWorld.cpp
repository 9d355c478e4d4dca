/*
 * Keeps the wrapped image pointer and its counted reference in step through construction, copying,
 * assignment and resizing. Counted storage enters through Adopt or a direct AddRef, and Release
 * gives the reference back. A plain XIImage pointer is stored uncounted, so that image must
 * outlive the holder's use of it.
 */
#include "image/XGWorld.h"

#include <new>

#include "image/BuildPixel.h"
#include "image/XIImageNative.h"

XGWorld::XGWorld(const XIImage* image) : mImage(image) {}

XGWorld::XGWorld(XIImageAlloc* alloc) : mImage(alloc), mAlloc(alloc) {
  if (mAlloc) mAlloc->AddRef();
}

XGWorld::XGWorld(const XGWorld& other) : XIImage(), mImage(other.mImage), mAlloc(other.mAlloc) {
  if (mAlloc) mAlloc->AddRef();
}

XGWorld::XGWorld(const Rect* rect) {
  if (rect) Adopt(new XIImageNative(kBuildBitsPerPixel, long(rect->right) - rect->left, long(rect->bottom) - rect->top));
}

XGWorld::XGWorld(int width, int height) { Adopt(new XIImageNative(kBuildBitsPerPixel, width, height)); }

XGWorld::~XGWorld() { Release(); }

void XGWorld::Adopt(XIImageAlloc* alloc) {
  mImage = alloc;
  mAlloc = alloc;
  mAlloc->AddRef();
}

// Clears both members before RemoveRef, because that call may delete the object they pointed to.
void XGWorld::Release() {
  XIImageAlloc* alloc = mAlloc;
  mImage = nullptr;
  mAlloc = nullptr;
  if (alloc) alloc->RemoveRef();
}

void XGWorld::SetImage(const XIImage* image) {
  if (image == mImage) return;
  Release();
  mImage = image;
}

XGWorld& XGWorld::operator=(const XGWorld& other) {
  if (other.mImage == mImage) return *this;
  // Take the new reference before dropping ours, so a shared allocation never reaches 0.
  if (other.mAlloc) other.mAlloc->AddRef();
  Release();
  mImage = other.mImage;
  mAlloc = other.mAlloc;
  return *this;
}

long XGWorld::GetBitDepth() const { return kBuildBitsPerPixel; }
long XGWorld::GetWhiteLevel() const { return kBuildWhiteLevel; }

// A null rectangle asks for 0 by 0, which XIImageNative refuses, so the result is false.
bool XGWorld::ReSize(const Rect* rect) {
  long width = rect ? long(rect->right) - rect->left : 0;
  long height = rect ? long(rect->bottom) - rect->top : 0;
  // Resizing in place keeps the same object, so other holders that count it see the new size too.
  if (mAlloc && mAlloc->GetBitDepth() == kBuildBitsPerPixel)
    return mAlloc->Alloc(kBuildBitsPerPixel, width, height) == 0;
  if (mAlloc) Release();
  auto* fresh = new (std::nothrow) XIImageNative(kBuildBitsPerPixel, width, height);
  if (!fresh) {
    Release();
    return false;
  }
  Release();
  Adopt(fresh);
  return fresh->GetBaseAddress() != nullptr;
}
