// User-interface pictures as images of the build's pixels. The decoded picture is wrapped as
// an 8-bit image, copied into new storage of the build's depth (so the cached picture is
// never touched) and turned from R, G, B, A into the native alpha-first order.
#include <cstdint>
#include <limits>
#include <memory>

#include "image/PixWorld.h"
#include "image/XIImageCG.h"
#include "platform/pictures/StResPicture.h"

namespace {

DecodedPicture Describe(const PictureImage& image) {
  DecodedPicture picture;
  picture.width = image.width;
  picture.height = image.height;
  picture.bitsPerPixel = PictureImage::kBitsPerPixel;
  picture.rowBytes = image.rowBytes;
  picture.alpha = DecodedPicture::Alpha::kLast;
  picture.bytes = image.pixels.data();
  picture.byteCount = image.pixels.size();
  return picture;
}

}  // namespace

PixWorld* StResPicture::CreatePixWorldFromResource(int resourceNumber) {
  if (resourceNumber < std::numeric_limits<int16_t>::min() || resourceNumber > std::numeric_limits<int16_t>::max()) {
    return nullptr;
  }
  StResPicture picture(static_cast<int16_t>(resourceNumber));
  const PictureImage* image = picture.GetImage();
  if (image == nullptr) return nullptr;
  const DecodedPicture decoded = Describe(*image);
  const XIImageCG store(&decoded);
  if (store.GetBaseAddress() == nullptr) return nullptr;
  const PixWorld eightBit(&store);

  auto world = std::make_unique<PixWorld>(static_cast<int>(store.GetWidth()), static_cast<int>(store.GetHeight()));
  if (world->GetBaseAddress() == nullptr) return nullptr;
#if defined(KRV_BUILD_FLOAT)
  world->Copy8toFloat(eightBit);
#elif defined(KRV_BUILD_16BIT)
  world->Copy8to16(eightBit);
#else
  world->Duplicate(eightBit);
#endif
  ConvertBARGtoNativeInPlace(world.get());
  return world.release();
}
