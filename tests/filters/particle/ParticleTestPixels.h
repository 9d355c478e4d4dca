// A render's pixels in reading order, and whether two renders hold the same bits: the farm
// checks of the particle renderers.
#pragma once

#include <cstring>
#include <vector>

#include "image/BuildPixel.h"
#include "image/PixWorld.h"

namespace particletest {

inline std::vector<Pix> PixelsOf(const PixWorld& world) {
  std::vector<Pix> v;
  for (int y = 0; y < int(world.GetHeight()); ++y)
    for (int x = 0; x < int(world.GetWidth()); ++x) v.push_back(world.Line(y).pixels[x]);
  return v;
}

inline bool SameBits(const std::vector<Pix>& a, const std::vector<Pix>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::memcmp(&a[i], &b[i], sizeof(Pix)) != 0) return false;
  return true;
}

}  // namespace particletest
