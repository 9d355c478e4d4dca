#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/pictures/PictureImage.h"

// Pictures are small widgets: larger files and images are refused before anything is
// allocated for them (a side fits the 16-bit rectangles the widgets use).
inline constexpr uint64_t kMaxPictureFileBytes = uint64_t{16} << 20;
inline constexpr uint32_t kMaxPictureSide = 32767;
inline constexpr uint64_t kMaxPictureBytes = uint64_t{64} << 20;

// The first image of a PNG file held in memory, as 8-bit RGBA; null for anything that is not
// a whole, readable PNG within the limits.
std::shared_ptr<const PictureImage> DecodePng(const uint8_t* data, size_t size);
// The same for a regular file of at most kMaxPictureFileBytes.
std::shared_ptr<const PictureImage> LoadPngFile(const std::string& path);
