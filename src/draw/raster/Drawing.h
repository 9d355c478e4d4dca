// The drawing functions the particle and pattern filters call from their render tasks, in
// this build's pixels. Each writes only inside its clip rectangle (the caller's tile) and the
// image; coordinates that are not finite draw nothing. Compositing "over" puts the shape over
// the pixels, "under" puts it beneath them.
#pragma once

#include "draw/raster/DrawTypes.h"
#include "image/PixWorld.h"

// Anti-aliased lines, two pixels per step, over or under the pixels. Only the target is
// used; callers pass the same world as the source. 1 when the line was walked or its single
// point drawn.
int FX_SLineAAComp(FX_D_2DLine line, const PixWorld& source, const PixWorld& target, ShortRect* clip, Pix colour);
int FX_SLineAACompUnder(FX_D_2DLine line, const PixWorld& source, const PixWorld& target, ShortRect* clip, Pix colour);
// The same with the colour's channels at `alpha` (on the build's scale, fraction kept): each
// pixel's weighted alpha is truncated to the build's levels once, not twice.
int FX_SLineAAComp(FX_D_2DLine line, const PixWorld& target, ShortRect* clip, Pix colour, float alpha, bool over);
// A guide line, three pixels per step, clipped to the image less a one-pixel border.
int FX_SLineDAAComp(FX_D_2DLine line, const PixWorld& target, Pix colour, bool over);
// An unsmoothed line under the pixels whose alpha fades to 0 at the end.
int FX_SComp_Line_FadeUnder(FX_L_2DLine line, const PixWorld& source, const PixWorld& target, ShortRect* clip, Pix colour);
// The same walk and weights composited over the pixels.
int FX_SComp_Line_FadeOver(FX_L_2DLine line, const PixWorld& source, const PixWorld& target, ShortRect* clip, Pix colour);
// Either fading line with the colour's channels at `alpha`, as FX_SLineAAComp's form above.
int FX_SComp_Line_Fade(FX_L_2DLine line, const PixWorld& target, ShortRect* clip, Pix colour, float alpha, bool over);
// A motion-streak triangle: apex at the start, base through the end of half-width
// factor times the length, over the pixels.
void FX_DrawMotionPoly(FX_D_2DLine line, float factor, Pix colour, const PixWorld& target, ShortRect& clip);

// A triangle and a convex quadrilateral (corners in order around the outline) with a
// one-pixel anti-aliased fringe.
void FX_TriPoly(FX_D_2DPoint p1, FX_D_2DPoint p2, FX_D_2DPoint p3, Pix colour, const PixWorld& world, ShortRect& clip,
                bool over);
void FX_FrPoly(FX_D_2DPoint p1, FX_D_2DPoint p2, FX_D_2DPoint p3, FX_D_2DPoint p4, Pix colour, const PixWorld& world,
               ShortRect& clip, bool over);
// The logo shape, size pixels across, turned by m and centred at (x, y); over the pixels.
void FX_DrawKR(double size, double x, double y, FX_3D_Matrix m, Pix colour, const PixWorld& world, ShortRect& clip);

// Round particle shapes; the sphere family takes the radius first, the star last.
void SDrawSphere(float radius, float x, float y, Pix colour, const PixWorld& world, ShortRect& clip, bool over);
void SDrawSphereFade(float radius, float x, float y, Pix colour, const PixWorld& world, ShortRect& clip, bool over,
                     bool steepFade);
void SDrawSphereDarkenFade(float radius, float x, float y, Pix colour, const PixWorld& world, ShortRect& clip,
                           bool over, bool curvedFade);
void SDrawBubble(float radius, float x, float y, Pix colour, const PixWorld& world, ShortRect& clip, bool over);
void FX_DrawStar(float x, float y, float radius, Pix colour, const PixWorld& world, ShortRect& clip, bool over);
// A drop in 24.8 fixed point (diameter, centre, tail), optionally streaked to the tail;
// over the pixels.
void SubDrawDrop(int diameter, int x, int y, int tx, int ty, bool streak, Pix colour, const PixWorld& world,
                 ShortRect& clip);

class AreaResample;

// Textured triangle and quadrilateral: each covered pixel shows the source through the
// card's inverse rotation m and scale (output pixels per source pixel) about sourceCentre,
// lit by light (0.5 neutral), its alpha times opacity. width and height bound the fill; the
// source is read within its own size. useResample samples through resample, else the nearest
// pixel.
void FX_PolyTx(bool over, FX_D_Point origin, FX_D_Point c1, FX_D_Point c2, FX_D_Point c3, FX_3D_Matrix m, float scale,
               FX_D_2DPoint* sourceCentre, float light, float opacity, int width, int height, const PixWorld& source,
               const PixWorld& destination, ShortRect& clip, int useResample, AreaResample* resample);
void FX_PolyTxFS(bool over, FX_D_Point origin, FX_D_Point c1, FX_D_Point c2, FX_D_Point c3, FX_D_Point c4,
                 FX_3D_Matrix m, float scale, FX_D_2DPoint* sourceCentre, float light, float opacity, int width,
                 int height, const PixWorld& source, const PixWorld& destination, ShortRect& clip, int useResample,
                 AreaResample* resample);
// A triangle card size pixels about (x, y, z), turned by m, lit by the angle between its
// normal and the light direction, showing the source within sourceRadius of (sourceX, sourceY).
void FX_Draw3PPolytx(bool over, bool secondFace, FX_D_Point lightDirection, float size, float x, float y, float z,
                     FX_3D_Matrix m, float sourceRadius, float sourceX, float sourceY, float opacity, int width,
                     int height, const PixWorld& source, const PixWorld& destination, ShortRect& clip, int useResample,
                     AreaResample* resample, int shape);

// The 3-D guides, drawn after a render on the calling thread over the whole image through the
// camera now; the screen offset's x and y are added to every projected point.
// One ribbon of half-width `width` from p1 to p2, over or under.
void FX_PolyLine(const PixWorld& target, bool over, FX_D_Point offset, FX_D_Point p1, FX_D_Point p2, double width,
                 CameraRec* camera, Pix colour);
// The letters X, Y and Z of the non-zero components of axis, over the pixels.
void DrawAx(const PixWorld& target, FX_D_Point offset, double size, CameraRec* camera, Pix colour, FX_D_Point axis);
// The orientation cube at the origin with the letters of its faces toward the camera.
void FX_3DBox(const PixWorld& target, FX_D_Point offset, double size, CameraRec* camera, Pix colour);
// The grid of count / 2 lines each side of the centre, size across half, under the pixels.
void DrawGrid(unsigned count, float size, PWGridViewAxis plane, Pix colour, const PixWorld& target, FX_D_Point centre,
              CameraRec* camera);
