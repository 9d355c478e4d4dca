/*
 * Fills an image with one colour, zeroing the bytes on the calling thread for transparent and
 * clearing tile by tile on the GL worker for other colours.
 */
#include <cstring>

#include "gl/draw/Clears.h"
#include "gl/draw/Formats.h"
#include "gl/draw/ImageMarshal.h"
#include "gl/draw/TiledBuffer.h"
#include "gl/runtime/ClientImage.h"

namespace OGL_KRV6_AE {

namespace imageops {
void (*sTileHook)(int) = nullptr;
}

void Clear(XIImage* image, Color color) {
  if (!IsValid(image)) return;
  const Color& none = Color::Transparent;
  // Handled before Marshal, which itself calls Clear with transparent after a failed run: that
  // clear must not need the worker again.
  if (color.r == none.r && color.g == none.g && color.b == none.b && color.a == none.a) {
    const long bytes = image->GetHeight() * image->GetRowBytes();
    if (bytes != 0 && image->GetBaseAddress() != nullptr) std::memset(image->GetBaseAddress(), 0, std::size_t(bytes));
    return;
  }
  if (imageops::Marshal(image, Clear, image, color)) return;
  TiledBuffer tiles(image);
  for (int tile = 0; tiles.Next(); ++tile) {
    ClearColorBuffer(color);
    imageops::TileDone(tile);
  }
}

}  // namespace OGL_KRV6_AE
