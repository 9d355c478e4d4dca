/*
 * Binds the solid polygon fills to this build's pixels, each limited to the part of the clip
 * rectangle that lies inside the image.
 */
#include "draw/raster/Drawing.h"
#include "draw/raster/LogoShape.h"
#include "draw/raster/WorldSurface.h"

using FXDraw::SurfaceOf;

void FX_TriPoly(FX_D_2DPoint p1, FX_D_2DPoint p2, FX_D_2DPoint p3, Pix colour, const PixWorld& world, ShortRect& clip,
                bool over) {
  FXDraw::FX_TriPoly(p1, p2, p3, colour, SurfaceOf(world, &clip), over);
}

void FX_FrPoly(FX_D_2DPoint p1, FX_D_2DPoint p2, FX_D_2DPoint p3, FX_D_2DPoint p4, Pix colour, const PixWorld& world,
               ShortRect& clip, bool over) {
  // Corner order matters: for a square, swapping p2 and p3 makes two edges cross.
  FXDraw::FX_FrPoly(p1, p2, p3, p4, colour, SurfaceOf(world, &clip), over);
}

void FX_DrawKR(double size, double x, double y, FX_3D_Matrix m, Pix colour, const PixWorld& world, ShortRect& clip) {
  FXDraw::FX_DrawKR(size, x, y, m, colour, SurfaceOf(world, &clip));
}
