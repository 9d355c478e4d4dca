#pragma once

#include <algorithm>
#include <cmath>

#include "image/BuildPixel.h"
#include "image/ImageView.h"
#include "image/PixWorld.h"

// Channel arithmetic of the whole-world utilities: they compute in fractions of full scale
// (exactly the channel values in the float build) and store back rounded and limited to
// 0 .. full scale in the integer builds.
namespace MapChannels {

using Channel = BuildTraits::Channel;
inline constexpr float kWhite = float(kBuildWhiteLevel);
inline constexpr bool kInteger = BuildTraits::kIsInteger;

inline float Unit(Channel c) {
  if constexpr (kInteger) return float(c) * (1.0f / kWhite);
  else return c;
}

inline Channel Store(float v) {
  if constexpr (kInteger) {
    if (!(v > 0.0f)) return 0;
    if (v >= 1.0f) return Channel(kBuildWhiteLevel);
    return Channel(v * kWhite + 0.5f);
  } else {
    return v;
  }
}

// The world's pixels when it holds this build's depth; empty otherwise.
inline ImageView PixelsOf(const PixWorld& world) {
  ImageView v = ViewOf(&world);
  return v.Holds(kBuildBitsPerPixel) && world.ImageBitDepth() == kBuildBitsPerPixel ? v : ImageView{};
}

// Rows and pixels two worlds share.
struct Overlap {
  ImageView src, dst;
  long rows = 0, pixels = 0;
};

inline Overlap OverlapOf(const PixWorld& source, const PixWorld& destination) {
  Overlap o{PixelsOf(source), PixelsOf(destination)};
  if (!o.src.HasPixels() || !o.dst.HasPixels()) return o;
  o.rows = std::min(o.src.height, o.dst.height);
  o.pixels = std::min(o.src.width, o.dst.width);
  return o;
}

// Calls f(src pixel, dst pixel) over the overlap.
template <typename F>
void ForEachPair(const PixWorld& source, const PixWorld& destination, F&& f) {
  const Overlap o = OverlapOf(source, destination);
  for (long y = 0; y < o.rows; ++y) {
    const Pix* s = o.src.PixelRow<Pix>(y);
    Pix* d = o.dst.PixelRow<Pix>(y);
    for (long x = 0; x < o.pixels; ++x) f(s[x], d[x]);
  }
}

// Calls f(pixel, x, y) over the world.
template <typename F>
void ForEachPixel(const PixWorld& world, F&& f) {
  const ImageView v = PixelsOf(world);
  for (long y = 0; y < v.height; ++y) {
    Pix* row = v.PixelRow<Pix>(y);
    for (long x = 0; x < v.width; ++x) f(row[x], x, y);
  }
}

}  // namespace MapChannels
