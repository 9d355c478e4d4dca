/*
 * Gets pixel memory for the shadow images and places the source in a copy framed like the output.
 * Both allocating functions go through the pointer gShadowImageAllocator, so replacing it changes
 * them together; one reports failure as false, the other throws.
 */
#include "filters/perspective/common/ShadowImages.h"

#include "compat/MemoryHandles.h"
#include "pixelops/maputil/PixMapOffset.h"
#include "platform/streams/LException.h"

namespace shadow {

namespace {

// Not cleared: the source copy and the translation each write every pixel of their image.
bool AllocateNative(ShadowImage, PixWorld& image, const ShortRect& box) {
  const Rect bounds = ToToolboxRect(box);
  image.ReSize(&bounds);
  return image.GetBaseAddress() != nullptr;
}

}  // namespace

ShadowImageAllocator gShadowImageAllocator = AllocateNative;

bool AllocateImage(ShadowImage which, PixWorld& image, const ShortRect& box) {
  return gShadowImageAllocator(which, image, box);
}

void AllocateOrThrow(ShadowImage which, PixWorld& image, const ShortRect& box) {
  if (AllocateImage(which, image, box)) return;
  // MemError may be 0 although the allocator returned false, for instance when a replacement
  // allocator refused. The fallback keeps a failure from being thrown as error 0.
  const int error = MemError();
  LException::Throw(error != 0 ? error : -108);
}

void CopyIntoOutputFrame(const PixWorld& source, const PixWorld& output, std::pair<int32_t, int32_t> offset,
                         PixWorld& copy) {
  // The copy takes the output's box, not the source's, and must have its memory before the pixels
  // are written.
  AllocateOrThrow(ShadowImage::kSourceCopy, copy, output.Box());
  CopyOffsetPixMap(source, copy, LongPoint{offset.first, offset.second});
}

}  // namespace shadow
