/*
 * Serves pictures by resource number from a process-wide cache, loading from disk on a miss. The
 * constructor looks in sPictureMap first, then runs folder search, name map and PNG decoding, and
 * stores a success for later objects. With the cache disposed, each object loads a copy of its
 * own.
 */
#include "platform/pictures/StResPicture.h"

#include <optional>
#include <string>

#include "platform/pictures/PictureFolder.h"
#include "platform/pictures/PictureNameMap.h"
#include "platform/pictures/PngDecoder.h"

std::unique_ptr<StResPicture::PictureMap> StResPicture::sPictureMap = std::make_unique<StResPicture::PictureMap>();

namespace {

constexpr int32_t kParamErr = -50;

std::shared_ptr<const PictureImage> LoadPicture(int16_t resourceNumber) {
  const std::optional<std::string> folder = FindPictureResources();
  if (!folder) return nullptr;
  const std::optional<PictureNameMap> map = LoadPictureNameMap(*folder + "/" + kPictureNameMapFile);
  if (!map) return nullptr;
  const std::optional<std::string> name = PictureFileName(*map, resourceNumber);
  if (!name) return nullptr;
  return LoadPngFile(*folder + "/" + *name);
}

}  // namespace

StResPicture::StResPicture(int16_t resourceNumber, const void*) {
  if (sPictureMap) {
    // A number met for the first time gets an empty entry; a failed load is tried again.
    std::shared_ptr<const PictureImage>& cached = (*sPictureMap)[resourceNumber];
    // A picture shared with the cache turns the release flag off; it stays true after a failed or
    // uncached load.
    if (cached) {
      mImage = cached;
      mRelease = false;
      return;
    }
  }
  mImage = LoadPicture(resourceNumber);
  if (sPictureMap && mImage) {
    (*sPictureMap)[resourceNumber] = mImage;
    mRelease = false;
  }
}

// Dropping mImage gives up this object's reference whatever mRelease says.
StResPicture::~StResPicture() = default;

bool StResPicture::SetRelease(bool release) {
  const bool previous = mRelease;
  if (sPictureMap) mRelease = release;
  return previous;
}

bool StResPicture::GetPicBounds(Rect& bounds) const { return GetPictureRect(mImage.get(), &bounds) == 0; }

// Pictures still held by objects survive this; the others are freed with the map.
void StResPicture::DisposeCache() { sPictureMap.reset(); }

void StResPicture::CreateCache() {
  if (!sPictureMap) sPictureMap = std::make_unique<PictureMap>();
}

const PictureImage* StResPicture::CachedImage(int16_t resourceNumber) {
  if (!sPictureMap) return nullptr;
  const auto found = sPictureMap->find(resourceNumber);
  // The pointer carries no ownership: once the cache is disposed, it is valid only while some
  // object still holds the picture.
  return found == sPictureMap->end() ? nullptr : found->second.get();
}

int32_t GetPictureRect(const PictureImage* image, Rect* bounds) {
  if (image == nullptr || bounds == nullptr) return kParamErr;
  bounds->top = 0;
  bounds->left = 0;
  // DecodePng limits each side to 32767, the largest int16_t, so its images lose nothing in these
  // casts.
  bounds->bottom = static_cast<int16_t>(image->height);
  bounds->right = static_cast<int16_t>(image->width);
  return 0;
}
