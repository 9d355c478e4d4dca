// The suite's logo shape: two block letters, K and R, as seven convex quadrilaterals in the
// plane z = 0, turned in 3-D and lit by how squarely each face looks at the viewer.
#pragma once

#include "draw/raster/PolygonFill.h"

namespace FXDraw {

// Four corners (x, y, z) in order around the outline, then the face normal, in design units
// about the drawing centre (80 units make the drawn size; y points down).
struct LogoFace {
  double corner[4][3];
  double normal[3];
};

inline constexpr LogoFace kLogoFaces[7] = {
    // K: stem, upper arm, lower arm (the lower arm starts on the upper arm's lower edge).
    {{{-36, -30, 0}, {-26, -30, 0}, {-26, 30, 0}, {-36, 30, 0}}, {0, 0, 1}},
    {{{-26, -8, 0}, {-12, -30, 0}, {-2, -30, 0}, {-26, 6, 0}}, {0, 0, 1}},
    {{{-20, -3, 0}, {-2, 30, 0}, {-13, 30, 0}, {-26, 6, 0}}, {0, 0, 1}},
    // R: stem, top bar with a slanted shoulder, the bowl's return to the stem, the leg.
    {{{4, -30, 0}, {14, -30, 0}, {14, 30, 0}, {4, 30, 0}}, {0, 0, 1}},
    {{{14, -30, 0}, {28, -30, 0}, {36, -22, 0}, {14, -22, 0}}, {0, 0, 1}},
    {{{26, -22, 0}, {36, -22, 0}, {22, 2, 0}, {14, 2, 0}}, {0, 0, 1}},
    {{{16, 2, 0}, {26, 2, 0}, {36, 30, 0}, {25, 30, 0}}, {0, 0, 1}},
};

// The shape `size` pixels across for the 80-unit design, turned by m (without perspective)
// and centred at (x, y); always composited over.
template <typename P>
void FX_DrawKR(double size, double x, double y, const FX_3D_Matrix& m, const P& colour, const DrawSurface<P>& s) {
  const double k = size / 80.0;
  for (const LogoFace& face : kLogoFaces) {
    const double nz = m.m2 * face.normal[0] + m.m5 * face.normal[1] + m.m8 * face.normal[2];
    if (nz == 0.0) continue;  // seen edge-on
    const double q = nz * nz;
    P faceColour = colour;
    if (q > 0.5) faceColour = FX_Lighten(colour, int(TruncSat((q - 0.5) * 384.0)));
    else if (q < 0.5) faceColour = FX_Darken(colour, int(TruncSat((0.5 - q) * 384.0)));
    FX_D_2DPoint p[4];
    for (int c = 0; c < 4; ++c) {
      const double cx = face.corner[c][0], cy = face.corner[c][1], cz = face.corner[c][2];
      p[c].x = m.m0 * k * cx + m.m3 * k * cy + m.m6 * k * cz + x;
      p[c].y = m.m1 * k * cx + m.m4 * k * cy + m.m7 * k * cz + y;
    }
    FX_FrPoly(p[0], p[1], p[2], p[3], faceColour, s, true);
  }
}

}  // namespace FXDraw
