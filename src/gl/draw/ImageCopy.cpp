/*
 * Copies one image into another, moving the bytes on the calling thread when the descriptions
 * match and otherwise drawing the source into the destination's tiles on the GL worker, which
 * converts the pixels.
 */
#include <cstring>

#include "gl/draw/Formats.h"
#include "gl/draw/ImageMarshal.h"
#include "gl/draw/TiledBuffer.h"
#include "gl/runtime/ClientImage.h"
#include "gl/state/BlendState.h"
#include "gl/texture/ImageTextures.h"

namespace OGL_KRV6_AE {

void Copy(const XIImage* source, XIImage* destination) {
  if (IsMatchingFormat(source, destination)) {
    // Identical descriptions: the bytes, on the calling thread.
    const long bytes = source->GetHeight() * source->GetRowBytes();
    // memmove, unlike memcpy, allows the two images to share or overlap their memory.
    if (bytes != 0) std::memmove(destination->GetBaseAddress(), source->GetBaseAddress(), std::size_t(bytes));
    return;
  }
  if (imageops::Marshal(destination, Copy, source, destination)) return;
  if (!IsValid(source) || !IsValid(destination)) return;
  TiledBuffer tiles(destination);
  for (int tile = 0; tiles.Next(); ++tile) {
    // Set for each tile before the write, so that the source's alpha does not blend it with the
    // tile's contents.
    BlendFunc::Replace.Apply();
    tiles.Write(source, 0, 0);
    imageops::TileDone(tile);
  }
}

void Test(const XIImage* source, XIImage* destination) {
  if (!IsValid(source) || !IsValid(destination)) return;
  // Not marshalled: off the worker the tiled buffer only clears the destination.
  const SubImageTexture unused(source);
  TiledBuffer tiles(destination);
  while (tiles.Next()) tiles.Write(source, 0, 0);
}

}  // namespace OGL_KRV6_AE
