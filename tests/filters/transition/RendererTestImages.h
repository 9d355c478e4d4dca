// The images the transitions' renderer tests run on: a picture whose pixels vary in every
// channel, and the check that no channel came out as not a number.
#pragma once

#include <cmath>

#include "image/BuildPixel.h"
#include "image/PixWorld.h"

namespace transitiontest {

inline PixWorld Picture(int w, int h) {
  PixWorld world(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Pix& p = world.Line(y).pixels[x];
      const double white = double(kBuildWhiteLevel);
      p.alpha = decltype(p.alpha)(white * (0.5 + 0.5 * ((x + y) % 2)));
      p.red = decltype(p.red)(white * (x % 5) / 4);
      p.green = decltype(p.green)(white * (y % 3) / 2);
      p.blue = decltype(p.blue)(white / 2);
    }
  return world;
}

inline bool Defined(const PixWorld& world) {
  for (int y = 0; y < int(world.GetHeight()); ++y)
    for (int x = 0; x < int(world.GetWidth()); ++x) {
      const Pix& p = world.Line(y).pixels[x];
      if (std::isnan(float(p.alpha)) || std::isnan(float(p.red)) || std::isnan(float(p.green)) ||
          std::isnan(float(p.blue)))
        return false;
    }
  return true;
}

}  // namespace transitiontest
