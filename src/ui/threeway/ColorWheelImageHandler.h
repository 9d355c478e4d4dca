// The process-wide cache of the colour wheels' picture: one image at the size and picture
// (plain or turned wheel) last asked for, shared by every wheel, made again when either
// changes. The image keeps the build's pixels; the widgets draw it through ArgbCopy.
#pragma once

#include <memory>

#include "image/PixWorld.h"
#include "platform/pixels/PixelTypes.h"

class FilterShell;

class ColorWheelImageHandler {
 public:
  ColorWheelImageHandler() = default;
  virtual ~ColorWheelImageHandler() = default;
  ColorWheelImageHandler(const ColorWheelImageHandler&) = delete;
  ColorWheelImageHandler& operator=(const ColorWheelImageHandler&) = delete;

  // The picture scaled to size x size; null when it cannot be loaded or scaled. The
  // background colour does not change the picture.
  const PixWorld* GetWheelImage(int size, int pictureID, FilterShell* shell, PixFloat background);

  // Drops the image (the module's ordered teardown at global setdown).
  void Finalize();

  int GetPictureID() const { return mPictureID; }
  // How many times a picture was loaded, for checking the cache.
  int GetLoadCount() const { return mLoads; }

 private:
  std::unique_ptr<PixWorld> mImage;
  int mPictureID = -1;
  int mLoads = 0;
};
