/*
 * Adapts line calls made with worlds and clip rectangles to the line templates, which work on a
 * surface of this build's pixels. The unnamed world in some signatures is ignored, so the pixels
 * composited with are the target's own. The templates' return values are passed back unchanged.
 */
#include "draw/raster/AALines.h"
#include "draw/raster/Drawing.h"
#include "draw/raster/WorldSurface.h"

using FXDraw::SurfaceOf;

int FX_SLineAAComp(FX_D_2DLine line, const PixWorld&, const PixWorld& target, ShortRect* clip, Pix colour) {
  return FXDraw::AALine(line, colour, SurfaceOf(target, clip), true);
}

int FX_SLineAACompUnder(FX_D_2DLine line, const PixWorld&, const PixWorld& target, ShortRect* clip, Pix colour) {
  return FXDraw::AALine(line, colour, SurfaceOf(target, clip), false);
}

int FX_SLineAAComp(FX_D_2DLine line, const PixWorld& target, ShortRect* clip, Pix colour, float alpha, bool over) {
  // The alpha travels beside the colour as a float, because storing it in an integer channel first
  // would lose its fraction before the per-pixel weight is applied.
  return FXDraw::AALine(line, colour, alpha, 0.5f, SurfaceOf(target, clip), over);
}

int FX_SLineDAAComp(FX_D_2DLine line, const PixWorld& target, Pix colour, bool over) {
  // With no clip argument this line can touch the whole image, so it does not suit a task that
  // owns just one tile.
  return FXDraw::FX_SLineDAAComp(line, colour, FXDraw::WholeSurfaceOf<Pix>(FXDraw::ViewOfWorld(target)), over);
}

int FX_SComp_Line_FadeUnder(FX_L_2DLine line, const PixWorld&, const PixWorld& target, ShortRect* clip, Pix colour) {
  return FXDraw::FX_SComp_Line_FadeUnder(line, colour, SurfaceOf(target, clip));
}

int FX_SComp_Line_FadeOver(FX_L_2DLine line, const PixWorld&, const PixWorld& target, ShortRect* clip, Pix colour) {
  return FXDraw::FX_SComp_Line_Fade(line, colour, SurfaceOf(target, clip), true);
}

int FX_SComp_Line_Fade(FX_L_2DLine line, const PixWorld& target, ShortRect* clip, Pix colour, float alpha, bool over) {
  return FXDraw::FX_SComp_Line_Fade(line, colour, alpha, 0.5f, SurfaceOf(target, clip), over);
}

void FX_DrawMotionPoly(FX_D_2DLine line, float factor, Pix colour, const PixWorld& target, ShortRect& clip) {
  FXDraw::FX_DrawMotionPoly(line, factor, colour, SurfaceOf(target, &clip));
}
