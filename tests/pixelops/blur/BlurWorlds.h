#pragma once

#include "BlurReference.h"
#include "image/PixWorld.h"

// Worlds of random pixels for the blur object tests.
namespace BlurWorlds {

inline Pix& At(const PixWorld& w, long x, long y) { return w.Line(int(y)).pixels[x]; }

inline PixWorld RandomWorld(int w, int h, unsigned seed, bool opaque) {
  PixWorld world(w, h);
  TestImage<Pix> image(w, h);
  BlurReference::FillRandom(image, seed, opaque);
  for (long y = 0; y < h; ++y)
    for (long x = 0; x < w; ++x) At(world, x, y) = image.At(x, y);
  return world;
}

}  // namespace BlurWorlds
