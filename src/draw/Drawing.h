// The drawing functions the particle and pattern filters call from their render tasks, in
// this build's pixels. Each writes only inside its clip rectangle (the caller's tile) and the
// image; coordinates that are not finite draw nothing. Compositing "over" puts the shape over
// the pixels, "under" puts it beneath them.
#pragma once

#include "draw/DrawTypes.h"
#include "image/PixWorld.h"

// Anti-aliased lines, two pixels per step, over or under the pixels. Only the target is
// used; callers pass the same world as the source. 1 when the line was walked or its single
// point drawn.
int FX_SLineAAComp(FX_D_2DLine line, const PixWorld& source, const PixWorld& target, ShortRect* clip, Pix colour);
int FX_SLineAACompUnder(FX_D_2DLine line, const PixWorld& source, const PixWorld& target, ShortRect* clip, Pix colour);
// A guide line, three pixels per step, clipped to the image less a one-pixel border.
int FX_SLineDAAComp(FX_D_2DLine line, const PixWorld& target, Pix colour, bool over);
// An unsmoothed line under the pixels whose alpha fades to 0 at the end.
int FX_SComp_Line_FadeUnder(FX_L_2DLine line, const PixWorld& source, const PixWorld& target, ShortRect* clip, Pix colour);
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

