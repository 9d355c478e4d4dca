/*
 * Rebuilds every second row from the rows next to it, which belong to the other field. Those
 * neighbours are never written, so the work needs no copy of the image and row order does not
 * affect the result.
 */
#include "image/fields/FieldInterpolation.h"

#include <algorithm>
#include <cstring>

#include "image/PixelTraits.h"

namespace {

using Channel = PixelTraits<Pix>::Channel;

Channel Mean(Channel a, Channel b) {
#if defined(KRV_BUILD_FLOAT)
  return (a + b) * 0.5f;
#else
  return static_cast<Channel>((static_cast<uint32_t>(a) + b) >> 1);
#endif
}

}  // namespace

void FieldInterpolateInPlace(const PixWorld& world, bool field, const ShortRect* area) {
  const int32_t height = static_cast<int32_t>(world.GetHeight());
  const int32_t width = static_cast<int32_t>(world.GetWidth());
  // A single row has no neighbour to rebuild it from.
  if (height < 2 || width <= 0 || world.GetBaseAddress() == nullptr || world.IsReadOnly()) return;
  int32_t first = 0, end = height;
  if (area != nullptr) {
    first = std::max<int32_t>(area->top, 0);
    end = std::min<int32_t>(area->bottom, height);
  }
  const size_t rowSize = static_cast<size_t>(width) * sizeof(Pix);
  // With height 4 and field true, row 0 copies row 1 and row 2 becomes the mean of rows 1 and 3.
  // With field false, row 1 is the mean of rows 0 and 2, and row 3 copies row 2.
  for (int32_t y = first; y < end; ++y) {
    const bool even = (y & 1) == 0;
    if (even != field) continue;
    Pix* row = world.Line(y).pixels;
    if (y == 0) {
      std::memcpy(row, world.Line(1).pixels, rowSize);
    } else if (y == height - 1) {
      std::memcpy(row, world.Line(height - 2).pixels, rowSize);
    } else {
      const auto* above = reinterpret_cast<const Channel*>(world.Line(y - 1).pixels);
      const auto* below = reinterpret_cast<const Channel*>(world.Line(y + 1).pixels);
      auto* out = reinterpret_cast<Channel*>(row);
      for (int32_t i = 0; i < width * 4; ++i) out[i] = Mean(above[i], below[i]);
    }
  }
}
