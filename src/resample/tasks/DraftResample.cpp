/*
 * Checks that a source can be read as the build's pixels and then tabulates its row addresses.
 */
#include "resample/tasks/DraftResample.h"

#include <cstdint>

#include "image/PixWorld.h"

DraftResample::DraftResample(const PixWorld& source) {
  const bool usable = source.GetBaseAddress() != nullptr && source.ImageBitDepth() == kBuildBitsPerPixel &&
                      source.GetWidth() > 0 && source.GetHeight() > 0 &&
                      source.GetRowBytes() >= source.GetWidth() * long(sizeof(Pix));
  // A rejected source leaves height and width at 0 and the table empty.
  if (!usable) return;
  height = static_cast<int>(source.GetHeight());
  width = static_cast<int>(source.GetWidth());
  rows.resize(static_cast<size_t>(height));
  const auto* base = static_cast<const uint8_t*>(source.GetBaseAddress());
  for (int y = 0; y < height; ++y) {
    // Rows are stepped in bytes, since a row may be longer than its pixels.
    rows[y] = reinterpret_cast<const Pix*>(base + static_cast<std::ptrdiff_t>(y) * source.GetRowBytes());
  }
}
