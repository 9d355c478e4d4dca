/*
 * Loads the wheel picture from a resource, scales it when its width differs from the size asked
 * for, and keeps the one result in mImage for later calls.
 */
#include "ui/threeway/ColorWheelImageHandler.h"

#include "platform/pictures/StResPicture.h"
#include "shell/FilterShell.h"

const PixWorld* ColorWheelImageHandler::GetWheelImage(int size, int pictureID, FilterShell* shell, PixFloat) {
  // The cache owns the returned image, so a call with another size or picture, or Finalize, ends
  // the life of pointers given out earlier.
  if (mImage != nullptr && (mImage->GetWidth() != size || mPictureID != pictureID)) Finalize();
  if (mImage != nullptr) return mImage.get();
  if (size <= 0) return nullptr;
  std::unique_ptr<PixWorld> picture(StResPicture::CreatePixWorldFromResource(pictureID));
  if (picture == nullptr) return nullptr;
  ++mLoads;
  mPictureID = pictureID;
  if (picture->GetWidth() == size) {
    mImage = std::move(picture);
    return mImage.get();
  }
  auto scaled = std::make_unique<PixWorld>(size, size);
  // A failure from here on leaves mImage null, so the next call loads the picture again and raises
  // mLoads again.
  if (scaled->GetBaseAddress() == nullptr) return nullptr;
  try {
    scaled->CopyFrame(shell != nullptr ? shell->GetHost() : nullptr, *picture);
  } catch (...) {
    return nullptr;  // no resampler: the wheel shows no picture
  }
  mImage = std::move(scaled);
  return mImage.get();
}

void ColorWheelImageHandler::Finalize() {
  mImage.reset();
  mPictureID = -1;
}
