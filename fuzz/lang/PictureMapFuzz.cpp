// Arbitrary bytes read as the picture bundle's contents. An even first byte makes the rest a
// picture name map, an odd one a picture file. A map never names a file outside its folder;
// a picture is either refused or whole, within the size limits, in rows of four bytes.
#include <cstdint>
#include <string>

#include "platform/pictures/PictureNameMap.h"
#include "platform/pictures/PngDecoder.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

void ReadMap(const uint8_t* data, size_t size) {
  const std::optional<PictureNameMap> map = ReadPictureNameMap(reinterpret_cast<const char*>(data), size);
  if (!map) return;
  for (const auto& entry : *map) {
    int number = 0;
    try {
      number = std::stoi(entry.first);
    } catch (...) {
      continue;
    }
    if (number < INT16_MIN || number > INT16_MAX) continue;
    const std::optional<std::string> name = PictureFileName(*map, static_cast<int16_t>(number));
    if (!name) continue;
    Check(!name->empty() && *name != "." && *name != ".." && name->find('/') == std::string::npos);
  }
}

void ReadPicture(const uint8_t* data, size_t size) {
  const auto picture = DecodePng(data, size);
  if (!picture) return;
  Check(picture->width > 0 && picture->height > 0);
  Check(picture->width <= static_cast<long>(kMaxPictureSide) && picture->height <= static_cast<long>(kMaxPictureSide));
  Check(picture->rowBytes == picture->width * 4);
  Check(picture->pixels.size() == static_cast<size_t>(picture->rowBytes) * static_cast<size_t>(picture->height));
  Check(picture->pixels.size() <= kMaxPictureBytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  if ((data[0] & 1) == 0) ReadMap(data + 1, size - 1);
  else ReadPicture(data + 1, size - 1);
  return 0;
}
