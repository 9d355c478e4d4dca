// The 3840 x 2160 RGBA float frames the benchmarks share.
#pragma once

#include <cstdint>
#include <random>

#include "image/PixWorld.h"

namespace krvbench {

// Mostly opaque, with a random alpha in one column of five, and random colour: the
// convolution benchmarks' frame.
inline void FillUhdRgbaImage(PixWorld& image) {
  std::mt19937 rng(1);
  std::uniform_real_distribution<float> u(0.0f, 1.0f);
  for (int y = 0; y < image.GetHeight(); ++y) {
    PixFloat* row = reinterpret_cast<PixFloat*>(static_cast<uint8_t*>(image.GetBaseAddress()) + y * image.GetRowBytes());
    for (int x = 0; x < image.GetWidth(); ++x) row[x] = PixFloat{{x % 97 < 80 ? 1.0f : u(rng), u(rng), u(rng), u(rng)}};
  }
}

// An opaque float frame of random colour: the source the resampling benchmarks share.
inline void FillOpaqueRandomImage(PixWorld& image) {
  std::mt19937 random(1);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (int y = 0; y < image.GetHeight(); ++y) {
    PixFloat* row = image.Line(y).pixels;
    for (int x = 0; x < image.GetWidth(); ++x) row[x] = PixFloat{{1.0f, unit(random), unit(random), unit(random)}};
  }
}

// A float frame of random colour and random alpha.
inline void FillRandomImage(PixWorld& image) {
  std::mt19937 random(1);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (int y = 0; y < image.GetHeight(); ++y) {
    PixFloat* row = image.Line(y).pixels;
    for (int x = 0; x < image.GetWidth(); ++x) row[x] = PixFloat{{unit(random), unit(random), unit(random), unit(random)}};
  }
}

}  // namespace krvbench
