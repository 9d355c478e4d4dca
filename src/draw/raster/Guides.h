// The 3-D guides drawn over a finished particle render through its camera: flat ribbons
// between 3-D points, the axis letters built from them, the translucent orientation cube and
// the ground grid. They write the whole image on the calling thread.
#pragma once

#include <cmath>
#include <vector>

#include "draw/raster/AALines.h"
#include "draw/raster/DrawTypes.h"

namespace FXDraw {

// The four corners of a ribbon of half-width `width` from p1 to p2, in fill order A, B, D, C:
// offset across the segment within the x-z plane, or along z for a segment along y.
inline void RibbonCorners(const FX_D_Point& p1, const FX_D_Point& p2, double width, FX_D_Point out[4]) {
  const double dx = p1.x - p2.x, dz = p1.z - p2.z, m = dx * dx + dz * dz;
  FX_D_Point o{0.0, 0.0, width};
  if (m != 0.0) o = FX_D_Point{width * (dz / std::sqrt(m)), 0.0, width * (-dx / std::sqrt(m))};
  out[0] = FX_D_Point{p1.x + o.x, p1.y + o.y, p1.z + o.z};  // A
  out[1] = FX_D_Point{p1.x - o.x, p1.y - o.y, p1.z - o.z};  // B
  out[2] = FX_D_Point{p2.x - o.x, p2.y - o.y, p2.z - o.z};  // D
  out[3] = FX_D_Point{p2.x + o.x, p2.y + o.y, p2.z + o.z};  // C
}

// Projects four corners and adds the screen offset; false when one lies at or behind the
// camera.
inline bool ProjectQuad(const CameraRec& camera, const FX_D_Point offset, const FX_D_Point in[4], FX_D_2DPoint out[4]) {
  for (int k = 0; k < 4; ++k) {
    if (!ProjectThroughCamera(camera, in[k], out[k])) return false;
    out[k].x += offset.x;
    out[k].y += offset.y;
  }
  return true;
}

// Receives every filled quadrilateral of the guides: fill(corners, colour, over).
template <typename P>
struct QuadFiller {
  const DrawSurface<P>& surface;
  void operator()(const FX_D_2DPoint q[4], const P& colour, bool over) const {
    FX_FrPoly(q[0], q[1], q[2], q[3], colour, surface, over);
  }
};

template <typename P, typename Fill>
void PolyLine(Fill&& fill, bool over, const FX_D_Point& offset, const FX_D_Point& p1, const FX_D_Point& p2, double width,
              const CameraRec& camera, const P& colour) {
  FX_D_Point corners[4];
  RibbonCorners(p1, p2, width, corners);
  FX_D_2DPoint screen[4];
  if (ProjectQuad(camera, offset, corners, screen)) fill(screen, colour, over);
}

// The letter of each non-zero axis component, on the side the component points to, with a
// short bar for a negative one.
template <typename P, typename Fill>
void DrawAxis(Fill&& fill, const FX_D_Point& offset, double size, const CameraRec& camera, const P& colour,
              const FX_D_Point& axis) {
  const double s = 0.6 * size, width = 0.125 * s;
  auto stroke = [&](FX_D_Point a, FX_D_Point b) { PolyLine(fill, true, offset, a, b, width, camera, colour); };
  if (axis.x != 0.0) {
    const double d = s * axis.x, e = 1.25 * d;
    stroke({e, -d, -d}, {e, d, d});
    stroke({e, d, -d}, {e, -d, d});
    if (axis.x < 0.0) stroke({e, 0, -d}, {e, 0, -0.7 * d});
  }
  if (axis.y != 0.0) {
    const double d = s * axis.y, e = 1.25 * d;
    stroke({-d, e, -d}, {0, e, 0});
    stroke({d, e, -d}, {0, e, 0});
    stroke({0, e, d}, {0, e, 0});
    if (axis.y < 0.0) stroke({d, e, 0}, {0.7 * d, e, 0});
  }
  if (axis.z != 0.0) {
    const double d = s * axis.z, e = 1.25 * d, p = axis.z > 0.0 ? d : -d, q = -p;
    stroke({p, -d, e}, {q, -d, e});
    stroke({q, -d, e}, {p, d, e});
    stroke({p, d, e}, {q, d, e});
    if (axis.z < 0.0) stroke({d, 0, e}, {0.7 * d, 0, e});
  }
}

struct CubeFace {
  double corner[4][3];
  double normal[3];
};

inline constexpr CubeFace kCubeFaces[6] = {
    {{{1, 1, 1}, {-1, 1, 1}, {-1, -1, 1}, {1, -1, 1}}, {0, 0, 1}},
    {{{1, 1, -1}, {-1, 1, -1}, {-1, -1, -1}, {1, -1, -1}}, {0, 0, -1}},
    {{{1, 1, 1}, {1, 1, -1}, {1, -1, -1}, {1, -1, 1}}, {1, 0, 0}},
    {{{-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}, {-1, -1, 1}}, {-1, 0, 0}},
    {{{1, 1, 1}, {1, 1, -1}, {-1, 1, -1}, {-1, 1, 1}}, {0, 1, 0}},
    {{{1, -1, 1}, {1, -1, -1}, {-1, -1, -1}, {-1, -1, 1}}, {0, -1, 0}},
};

// The half-transparent face colour (127 of 255 in the 8-bit build) and the opaque inverse
// for the letters; the colour's own alpha takes no part.
template <typename P>
inline void CubeColours(const P& colour, P& face, P& letter) {
  using C = typename PixelTraits<P>::Channel;
  constexpr C full = PixelTraits<P>::kWhite;
  face = colour;
  if constexpr (PixelTraits<P>::kIsInteger) face.alpha = C(full == 255 ? 127 : 16384);
  else face.alpha = 0.5f;
  letter.alpha = full;
  letter.red = C(full - colour.red);
  letter.green = C(full - colour.green);
  letter.blue = C(full - colour.blue);
}

// The cube at the origin, the same size on screen whatever the camera distance, lit from the
// right, top and front; faces toward the camera over the pixels with their letter, the others
// under them.
template <typename P, typename Fill>
void Box3D(Fill&& fill, const FX_D_Point& offset, double size, const CameraRec& camera, const P& colour) {
  const CamTransfer& c = *camera.now;
  if (!(c.c12 > 0.0)) return;
  const double h = size * c.c12 / c.c13;
  P faceColour, letterColour;
  CubeColours(colour, faceColour, letterColour);
  constexpr double k = 0.577350269189;
  for (const CubeFace& f : kCubeFaces) {
    const FX_D_Point n{f.normal[0], f.normal[1], f.normal[2]};
    const double nx = c.c3 * n.x + c.c6 * n.y + c.c9 * n.z, ny = c.c4 * n.x + c.c7 * n.y + c.c10 * n.z;
    const double nd = c.c5 * n.x + c.c8 * n.y + c.c11 * n.z;
    const double q = 0.5 * (1.0 + k * nx - k * ny - k * nd);
    P shaded = faceColour;
    if (q > 0.5) shaded = FX_Lighten(faceColour, int(TruncSat((q - 0.5) * 384.0)));
    else if (q < 0.5) shaded = FX_Darken(faceColour, int(TruncSat((0.5 - q) * 384.0)));
    FX_D_Point corners[4];
    for (int i = 0; i < 4; ++i) corners[i] = FX_D_Point{f.corner[i][0] * h, f.corner[i][1] * h, f.corner[i][2] * h};
    FX_D_2DPoint screen[4];
    if (!ProjectQuad(camera, offset, corners, screen)) return;  // the faces drawn so far stay
    const bool facing = nd <= -0.1;
    fill(screen, shaded, facing);
    if (facing) DrawAxis(fill, offset, h, camera, letterColour, n);
  }
}

// The 3-D segments of the grid: 2k + 1 lines each way (k = count / 2) spaced size / k apart
// in the plane across the axis `plane` (0 x, 1 y, 2 z) through the centre, each as two halves
// from the crossing line outward; a half whose far end or whose start lies at or behind the
// camera is left out.
inline std::vector<std::pair<FX_D_Point, FX_D_Point>> GridSegments(unsigned count, float size, int plane,
                                                                  const FX_D_Point& centre, const CameraRec& camera) {
  std::vector<std::pair<FX_D_Point, FX_D_Point>> segments;
  const long k = long(count / 2);
  if (k == 0 || plane < 0 || plane > 2) return segments;
  const float step = size / float(k);
  const double extent = double(step) * double(k);
  const FX_D_Point u = plane == 0 ? FX_D_Point{0, 0, 1} : FX_D_Point{1, 0, 0};
  const FX_D_Point v = plane == 1 ? FX_D_Point{0, 0, 1} : FX_D_Point{0, 1, 0};
  auto along = [](const FX_D_Point& p, const FX_D_Point& d, double t) {
    return FX_D_Point{p.x + t * d.x, p.y + t * d.y, p.z + t * d.z};
  };
  FX_D_2DPoint ignored;
  auto family = [&](const FX_D_Point& across, const FX_D_Point& direction) {
    for (long j = -k; j <= k; ++j) {
      const FX_D_Point p = along(centre, across, double(j) * double(step));
      if (!ProjectThroughCamera(camera, p, ignored)) continue;
      for (double sign : {1.0, -1.0}) {
        const FX_D_Point end = along(p, direction, sign * extent);
        if (ProjectThroughCamera(camera, end, ignored)) segments.emplace_back(p, end);
      }
    }
  };
  family(u, v);
  family(v, u);
  return segments;
}

template <typename P>
void DrawGrid(unsigned count, float size, int plane, const P& colour, const DrawSurface<P>& s, const FX_D_Point& centre,
              const CameraRec& camera) {
  for (const auto& [a, b] : GridSegments(count, size, plane, centre, camera)) {
    FX_D_2DPoint sa, sb;
    ProjectThroughCamera(camera, a, sa);
    ProjectThroughCamera(camera, b, sb);
    FX_SLineDAAComp(FX_D_2DLine{sa.x, sa.y, sb.x, sb.y}, colour, s, false);
  }
}

}  // namespace FXDraw
