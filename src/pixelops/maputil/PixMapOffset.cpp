/*
 * Walks every destination pixel and pairs it with the pixel of another world that an integer
 * offset brings over it, or with null where that world has none; the two operations are lambdas
 * that decide what null means.
 */
#include "pixelops/maputil/PixMapOffset.h"

#include "pixelops/maputil/MapChannels.h"

using namespace MapChannels;

namespace {

// Calls f(dst pixel, other pixel or null) for every destination pixel.
template <typename F>
void ForEachShifted(const PixWorld& other, const PixWorld& dst, LongPoint offset, F&& f) {
  const ImageView o = PixelsOf(other), d = PixelsOf(dst);
  const long ox = offset.h, oy = offset.v;
  for (long y = 0; y < d.height; ++y) {
    Pix* row = d.PixelRow<Pix>(y);
    // With oy = 3, row 5 reads row 2 of the other world, and rows 0 to 2 get a negative sy and so
    // null pixels.
    const long sy = y - oy;
    const bool rowInside = sy >= 0 && sy < o.height;
    const Pix* srcRow = rowInside ? o.PixelRow<Pix>(sy) : nullptr;
    for (long x = 0; x < d.width; ++x) {
      const long sx = x - ox;
      f(row[x], rowInside && sx >= 0 && sx < o.width ? &srcRow[sx] : nullptr);
    }
  }
}

}  // namespace

void MaskOffsetPixMap(const PixWorld& mask, const PixWorld& dst, LongPoint offset) {
  ForEachShifted(mask, dst, offset, [](Pix& d, const Pix* m) {
    if (!m) d.alpha = 0;
    else if constexpr (kInteger) d.alpha = Store(Unit(d.alpha) * Unit(m->alpha));
    else d.alpha *= m->alpha;
  });
}

void CopyOffsetPixMap(const PixWorld& src, const PixWorld& dst, LongPoint offset) {
  ForEachShifted(src, dst, offset, [](Pix& d, const Pix* s) { d = s ? *s : Pix::Transparent; });
}
