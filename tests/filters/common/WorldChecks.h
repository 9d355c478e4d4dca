// Whole-image checks the renderer tests share: two worlds alike bit for bit, and a float
// world without a channel that is not a finite number (the integer builds always are).
#pragma once

#include <cmath>
#include <cstring>

#include "image/BuildPixel.h"
#include "image/PixWorld.h"

namespace worldchecks {

inline bool SameBits(const PixWorld& a, const PixWorld& b) {
  for (int y = 0; y < a.Height(); ++y)
    if (std::memcmp(a.Line(y).pixels, b.Line(y).pixels, sizeof(Pix) * size_t(a.GetWidth())) != 0) return false;
  return true;
}

inline bool AllFinite(const PixWorld& w) {
  if constexpr (BuildTraits::kIsInteger) return true;
  for (int y = 0; y < w.Height(); ++y)
    for (int x = 0; x < w.GetWidth(); ++x) {
      const Pix& p = w.Line(y).pixels[x];
      if (!std::isfinite(p.alpha) || !std::isfinite(p.red) || !std::isfinite(p.green) || !std::isfinite(p.blue))
        return false;
    }
  return true;
}

}  // namespace worldchecks
