/*
 * Binds the round particle shapes to this build's pixels: each call intersects the caller's clip
 * rectangle with the image and passes the shape's numbers through unchanged, so the templates do
 * all the geometry and compositing.
 */
#include "draw/raster/Drawing.h"
#include "draw/raster/RoundShapes.h"
#include "draw/raster/WorldSurface.h"

using FXDraw::SurfaceOf;

void SDrawSphere(float radius, float x, float y, Pix colour, const PixWorld& world, ShortRect& clip, bool over) {
  FXDraw::SDrawSphere(radius, x, y, colour, SurfaceOf(world, &clip), over);
}

void SDrawSphereFade(float radius, float x, float y, Pix colour, const PixWorld& world, ShortRect& clip, bool over,
                     bool steepFade) {
  FXDraw::SDrawSphereFade(radius, x, y, colour, SurfaceOf(world, &clip), over, steepFade);
}

void SDrawSphereDarkenFade(float radius, float x, float y, Pix colour, const PixWorld& world, ShortRect& clip,
                           bool over, bool curvedFade) {
  FXDraw::SDrawSphereDarkenFade(radius, x, y, colour, SurfaceOf(world, &clip), over, curvedFade);
}

void SDrawBubble(float radius, float x, float y, Pix colour, const PixWorld& world, ShortRect& clip, bool over) {
  FXDraw::SDrawBubble(radius, x, y, colour, SurfaceOf(world, &clip), over);
}

void FX_DrawStar(float x, float y, float radius, Pix colour, const PixWorld& world, ShortRect& clip, bool over) {
  // The radius comes after the centre here but before it in the sphere calls; all three are
  // floats, so a mixed-up order still compiles.
  FXDraw::FX_DrawStar(x, y, radius, colour, SurfaceOf(world, &clip), over);
}

void SubDrawDrop(int diameter, int x, int y, int tx, int ty, bool streak, Pix colour, const PixWorld& world,
                 ShortRect& clip) {
  // These integers carry 8 fraction bits: a diameter of 640 means 2.5 pixels, and whole-pixel
  // values must be multiplied by 256 first.
  FXDraw::SubDrawDrop(diameter, x, y, tx, ty, streak, colour, SurfaceOf(world, &clip));
}
