// The drawing surface of a world of this build's depth (empty for a world of another depth
// or without storage).
#pragma once

#include "draw/raster/DrawSurface.h"
#include "image/PixWorld.h"

namespace FXDraw {

inline ImageView ViewOfWorld(const PixWorld& world) {
  ImageView view = ViewOf(&world);
  view.bitsPerPixel = world.ImageBitDepth();
  return view;
}

inline DrawSurface<Pix> SurfaceOf(const PixWorld& world, const ShortRect* clip) {
  if (!clip) return DrawSurface<Pix>{};
  return SurfaceOf<Pix>(ViewOfWorld(world), *clip);
}

}  // namespace FXDraw
