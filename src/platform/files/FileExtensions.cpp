/*
 * Holds the two shared sets of file type codes, pictures and sound, and the lookup in them.
 */
#include "platform/files/FileExtensions.h"

#include <algorithm>

namespace {

FileExtensions MakeImages() {
  FileExtensions images;
  images.FindAllGIComponents();
  return images;
}

}  // namespace

int32_t FileExtensions::FindAllGIComponents() {
  // Interface pictures are decoded from PNG only.
  mCodes = {MakeFourCharCode("PNGf")};
  return 0;
}

bool FileExtensions::Contains(uint32_t code) const {
  return std::find(mCodes.begin(), mCodes.end(), code) != mCodes.end();
}

const FileExtensions FileExtensions::Images = MakeImages();
// Codes compare as whole numbers, so case and the padding space count: "MP3 " and "Mp3 " are two
// different entries.
const FileExtensions FileExtensions::Audio = {MakeFourCharCode("AIFF"), MakeFourCharCode("WAVE"),
                                              MakeFourCharCode("MP3 "), MakeFourCharCode("Mp3 ")};
