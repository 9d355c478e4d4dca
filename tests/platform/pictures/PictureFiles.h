#pragma once
// Pictures and name maps written at run time for the picture tests.
#include <png.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace picturetest {

// An 8-bit picture of the given libpng format (PNG_FORMAT_RGBA, _RGB, _GRAY, _GA) encoded
// by libpng's own writer; pixels are rows of that format's channels.
inline std::vector<uint8_t> EncodePng(uint32_t width, uint32_t height, uint32_t format, const std::vector<uint8_t>& pixels) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = format;
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
  std::vector<uint8_t> bytes(size);
  if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr)) bytes.clear();
  bytes.resize(size);
  return bytes;
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

inline std::string NameMapText(const std::vector<std::pair<std::string, std::string>>& entries) {
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
  for (const auto& [key, name] : entries) text += "\t<key>" + key + "</key>\n\t<string>" + name + "</string>\n";
  return text + "</dict>\n</plist>\n";
}

// The repository's own pictures, beside the tests in the source tree.
inline std::filesystem::path CommittedPictures() {
  return std::filesystem::path(KRV_SOURCE_DIR) / "resources" / "pictures";
}

}  // namespace picturetest
