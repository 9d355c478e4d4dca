#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A decoded user-interface picture: rows of straight (unpremultiplied) 8-bit R, G, B, A,
// top row first. Shared by the picture cache and every holder; never changed once made.
struct PictureImage {
  static constexpr long kBitsPerPixel = 32;

  long width = 0;
  long height = 0;
  long rowBytes = 0;
  std::vector<uint8_t> pixels;  // rowBytes x height bytes
};
