// Writes an image as a PNG a person can open into the snapshots folder beside the test
// program (the encoder is the test host's).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "image/PixWorld.h"
#include "image/PixelTraits.h"
#include "testhost/PngEncoder.h"

namespace snapshot {

inline std::filesystem::path Folder() { return testhost::png::SnapshotFolder(); }

// RGBA rows, 8 bits per channel, from the world's build pixels.
inline std::filesystem::path Write(const PixWorld& world, const std::string& name) {
  const uint32_t w = static_cast<uint32_t>(world.GetWidth()), h = static_cast<uint32_t>(world.GetHeight());
  std::vector<uint8_t> rgba;
  rgba.reserve(size_t{w} * h * 4);
  for (uint32_t y = 0; y < h; ++y) {
    const Pix* row = world.Line(static_cast<int>(y)).pixels;
    for (uint32_t x = 0; x < w; ++x) {
      const float white = static_cast<float>(PixelTraits<Pix>::kWhite);
      for (float c : {float(row[x].red), float(row[x].green), float(row[x].blue), float(row[x].alpha)}) {
        const float v = c / white;
        rgba.push_back(static_cast<uint8_t>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.0f + 0.5f));
      }
    }
  }
  return testhost::png::WriteSnapshot(name, w, h, rgba);
}

}  // namespace snapshot
