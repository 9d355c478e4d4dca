#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "aesdk/mac_types.h"
#include "platform/pictures/PictureImage.h"

class PixWorld;

// A user-interface picture by its 16-bit resource number, from the picture bundle's name
// map, kept in one process-wide cache. Pictures are shared: the cache and every holder own
// a reference, so a picture stays valid for as long as anyone holds it, whatever the release
// flag says and whenever the cache goes. Used on the host's thread only; holds no lock.
class StResPicture {
 public:
  using PictureMap = std::map<int16_t, std::shared_ptr<const PictureImage>>;

  // The bundle argument is not used: pictures always come from the 16-bit module's bundle.
  explicit StResPicture(int16_t resourceNumber, const void* bundle = nullptr);
  ~StResPicture();
  StResPicture(const StResPicture&) = delete;
  StResPicture& operator=(const StResPicture&) = delete;

  // Sets whether this object releases its picture and returns the previous setting; without a
  // cache nothing changes.
  bool SetRelease(bool release);
  bool GetRelease() const { return mRelease; }
  // Top 0, left 0, bottom the height, right the width; false (bounds untouched) without one.
  bool GetPicBounds(Rect& bounds) const;
  const PictureImage* GetImage() const { return mImage.get(); }

  // Empties and removes the cache; later objects load and release their own pictures.
  static void DisposeCache();
  // An empty cache when there is none (a host that sets the suite up again after setdown).
  static void CreateCache();
  static bool HasCache() { return sPictureMap != nullptr; }
  // The cached picture of a number (null when it is not cached or failed to load).
  static const PictureImage* CachedImage(int16_t resourceNumber);

  // The picture as a new image of the build's pixels, owned by the caller; null without a
  // picture or storage. Defined by the depth-dependent image code.
  static PixWorld* CreatePixWorldFromResource(int resourceNumber);

  static std::unique_ptr<PictureMap> sPictureMap;

 private:
  std::shared_ptr<const PictureImage> mImage;
  bool mRelease = true;
};

// The bounds of a picture as GetPicBounds gives them: 0, or -50 without a picture or rectangle.
int32_t GetPictureRect(const PictureImage* image, Rect* bounds);
