// Resize, fit and centre: the source drawn stretched or moved over the destination.
#include <GL/gl.h>

#include <cmath>

#include "gl/draw/Clears.h"
#include "gl/draw/Formats.h"
#include "gl/draw/ImageMarshal.h"
#include "gl/draw/Primitives.h"
#include "gl/draw/TiledBuffer.h"
#include "gl/runtime/ClientImage.h"
#include "gl/runtime/PixelTypes.h"
#include "gl/state/BlendState.h"
#include "gl/state/Scopes.h"
#include "gl/state/TextureBinding.h"
#include "gl/texture/ImageTextures.h"

namespace OGL_KRV6_AE {

namespace {

// The source's pixels drawn unscaled at (dx, dy) in destination pixels; the rest of each tile
// transparent. (The tiled buffer's Write stretches an image over the tile and so cannot
// place a smaller one.)
void WriteMoved(const XIImage* source, XIImage* destination, float dx, float dy) {
  SubImageTexture texture(source);
  TiledBuffer tiles(destination);
  for (int tile = 0; tiles.Next(); ++tile) {
    ClearColorBuffer(Color::Transparent);
    PushBlendFunc replace(BlendFunc::Replace);
    Push<TextureBinding> binding;
    texture.Apply();
    sPlane.Draw(dx, dy, dx + float(source->GetWidth()), dy + float(source->GetHeight()), 0.0f);
    imageops::TileDone(tile);
  }
}

}  // namespace

void Resize(const XIImage* source, XIImage* destination) {
  if (IsMatchingFormat(source, destination)) {
    Copy(source, destination);
    return;
  }
  if (imageops::Marshal(destination, Resize, source, destination)) return;
  if (!IsValid(source) || !IsValid(destination)) return;
  const float sx = float(destination->GetWidth()) / float(source->GetWidth());
  const float sy = float(destination->GetHeight()) / float(source->GetHeight());
  SubImageTexture texture(source);
  TiledBuffer tiles(destination);
  for (int tile = 0; tiles.Next(); ++tile) {
    const Region r = tiles.GetCurrentTile();
    PushBlendFunc replace(BlendFunc::Replace);
    Push<TextureBinding> binding;
    // The tile's part of the source in fractional source pixels; the texture holds the whole
    // pixels around it and its matrix picks the part, so small sources stretch evenly.
    const float x0 = float(r.x) / sx, x1 = (float(r.x) + float(r.width)) / sx;
    const float y0 = float(r.y) / sy, y1 = (float(r.y) + float(r.height)) / sy;
    // One more pixel on each side for the linear filter's neighbours.
    const Region covered = Region(std::int32_t(std::floor(x0)) - 1, std::int32_t(std::floor(y0)) - 1,
                                  std::uint32_t(std::ceil(x1) - std::floor(x0)) + 2,
                                  std::uint32_t(std::ceil(y1) - std::floor(y0)) + 2) &
                           Region(std::uint32_t(source->GetWidth()), std::uint32_t(source->GetHeight()));
    texture.SetRegion(covered);
    texture.Apply();
    texture.SetTransform(x1 - x0, y1 - y0, x0 - float(covered.x), y0 - float(covered.y));
    sPlane.Draw(float(r.x), float(r.y), float(r.x) + float(r.width), float(r.y) + float(r.height), 0.0f);
    imageops::TileDone(tile);
  }
}

void FitInto(const XIImage* source, XIImage* destination) {
  if (imageops::Marshal(destination, FitInto, source, destination)) return;
  if (!IsValid(source) || !IsValid(destination)) return;
  const double sh = double(destination->GetHeight()) / double(source->GetHeight());
  const double sw = double(destination->GetWidth()) / double(source->GetWidth());
  const double s = sh < sw ? sh : sw;
  const long fittedWidth = long(double(source->GetWidth()) * s), fittedHeight = long(double(source->GetHeight()) * s);
  RGBAFloatBuffer fitted;
  if (!fitted.Resize(fittedWidth, fittedHeight, nullptr, 0)) return;
  Resize(source, &fitted);
  WriteMoved(&fitted, destination, 0.5f * float(destination->GetWidth() - fittedWidth),
             0.5f * float(destination->GetHeight() - fittedHeight));
}

void Center(const XIImage* source, XIImage* destination) {
  if (imageops::Marshal(destination, Center, source, destination)) return;
  if (!IsValid(source) || !IsValid(destination)) return;
  WriteMoved(source, destination, float(destination->GetWidth() - source->GetWidth()),
             float(destination->GetHeight() - source->GetHeight()));
}

}  // namespace OGL_KRV6_AE
