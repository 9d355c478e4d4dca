/*
 * Fills triangles and quadrilaterals with a rotated, scaled source image. The public calls flatten
 * the corners to screen positions and pack the plane, scale, light and opacity into a card
 * mapping; the shared template then bounds the surface and chooses how source pixels are read. The
 * particle card call first builds its three corners from a unit shape, then goes through the
 * ordinary triangle call.
 */
#include "draw/raster/Drawing.h"
#include "draw/raster/TexturedFill.h"
#include "draw/raster/WorldSurface.h"
#include "resample/area/AreaResample.h"

namespace {

// The destination's surface, bounded also by the caller's width and height.
FXDraw::DrawSurface<Pix> TexturedSurface(const PixWorld& destination, ShortRect& clip, int width, int height) {
  FXDraw::DrawSurface<Pix> s = FXDraw::SurfaceOf(destination, &clip);
  // The limits can only shrink the rectangle. A width or height of zero or less leaves it empty,
  // so nothing is drawn.
  s.right = std::min<int64_t>(s.right, width);
  s.bottom = std::min<int64_t>(s.bottom, height);
  return s;
}

// N is deduced from the corner array, so triangles and quadrilaterals share this body.
template <int N>
void Textured(bool over, const FXDraw::CardMapping& card, FX_D_2DPoint (&corners)[N], const PixWorld& source,
              const PixWorld& destination, ShortRect& clip, int width, int height, int useResample,
              AreaResample* resample) {
  const FXDraw::DrawSurface<Pix> s = TexturedSurface(destination, clip, width, height);
  const ImageView view = FXDraw::ViewOfWorld(source);
  // Both the flag and the resampler are needed; a request without a resampler falls back to the
  // nearest pixel.
  if (useResample && resample) {
    FXDraw::FillTextured<Pix, N>(over, card, corners, s, [&](float u, float v, float footprint) {
      Pix out;
      // One footprint serves both axes, so the filter area is square even when the card is tilted.
      resample->ResamplePix(u + 0.5f, v + 0.5f, footprint, footprint, out);
      return out;
    });
  } else {
    FXDraw::FillTextured<Pix, N>(over, card, corners, s,
                                 [&](float u, float v, float) { return FXDraw::NearestSourcePixel<Pix>(view, u, v); });
  }
}

FXDraw::CardMapping Card(FX_D_Point origin, const FX_3D_Matrix& m, float scale, const FX_D_2DPoint* sourceCentre,
                         float light, float opacity) {
  FXDraw::CardMapping card;
  card.origin = origin;
  card.m = m;
  card.scale = scale;
  // A null centre keeps the mapping's default.
  if (sourceCentre) card.sourceCentre = *sourceCentre;
  card.light = light;
  card.opacity = opacity;
  return card;
}

}  // namespace

void FX_PolyTx(bool over, FX_D_Point origin, FX_D_Point c1, FX_D_Point c2, FX_D_Point c3, FX_3D_Matrix m, float scale,
               FX_D_2DPoint* sourceCentre, float light, float opacity, int width, int height, const PixWorld& source,
               const PixWorld& destination, ShortRect& clip, int useResample, AreaResample* resample) {
  // Corner depth is dropped because the outline is filled in screen space; the card's plane is
  // described to the fill by origin and m instead.
  FX_D_2DPoint corners[3] = {{c1.x, c1.y}, {c2.x, c2.y}, {c3.x, c3.y}};
  Textured(over, Card(origin, m, scale, sourceCentre, light, opacity), corners, source, destination, clip, width, height,
           useResample, resample);
}

void FX_PolyTxFS(bool over, FX_D_Point origin, FX_D_Point c1, FX_D_Point c2, FX_D_Point c3, FX_D_Point c4,
                 FX_3D_Matrix m, float scale, FX_D_2DPoint* sourceCentre, float light, float opacity, int width,
                 int height, const PixWorld& source, const PixWorld& destination, ShortRect& clip, int useResample,
                 AreaResample* resample) {
  FX_D_2DPoint corners[4] = {{c1.x, c1.y}, {c2.x, c2.y}, {c3.x, c3.y}, {c4.x, c4.y}};
  Textured(over, Card(origin, m, scale, sourceCentre, light, opacity), corners, source, destination, clip, width, height,
           useResample, resample);
}

void FX_Draw3PPolytx(bool over, bool secondFace, FX_D_Point lightDirection, float size, float x, float y, float z,
                     FX_3D_Matrix m, float sourceRadius, float sourceX, float sourceY, float opacity, int width,
                     int height, const PixWorld& source, const PixWorld& destination, ShortRect& clip, int useResample,
                     AreaResample* resample, int shape) {
  // Nearly equilateral triangles about the unit circle (0.886 across), or the square's
  // isosceles triangles.
  static constexpr double kCards[2][2][3][2] = {
      {{{0.886, 0.5}, {-0.886, 0.5}, {0, -1}}, {{0, 1}, {-0.886, -0.5}, {0.886, -0.5}}},
      {{{1, 1}, {-1, 1}, {0, -1}}, {{0, 1}, {-1, -1}, {1, -1}}},
  };
  // A zero radius would divide the scale by zero. A zero m8 means the card's normal has no depth
  // component: the card is edge-on and covers no area.
  if (sourceRadius == 0.0f || m.m8 == 0.0) return;
  const auto& face = kCards[shape != 0][secondFace ? 1 : 0];
  FX_D_Point corner[3];
  for (int k = 0; k < 3; ++k) {
    const double cx = face[k][0], cy = face[k][1];
    // The unit corners have z = 0, so m6 to m8 play no part. With an identity rotation, size 10
    // and centre (100, 50), the corner (0, -1) lands at (100, 40).
    corner[k] = FX_D_Point{m.m0 * size * cx + m.m3 * size * cy + x, m.m1 * size * cx + m.m4 * size * cy + y,
                           m.m2 * size * cx + m.m5 * size * cy + z};
  }
  // The card's normal is the rotated z axis (m6, m7, m8). The absolute value lights front and back
  // alike; for a unit light direction, 60 degrees off the normal gives 0.5, the neutral level.
  const float lightLevel = float(std::fabs(m.m6 * lightDirection.x + m.m7 * lightDirection.y + m.m8 * lightDirection.z));
  FX_D_2DPoint centre{sourceX, sourceY};
  // The scale makes sourceRadius source pixels span size output pixels: size 50 with radius 100
  // gives 0.5, a reduction to half.
  FX_PolyTx(over, FX_D_Point{x, y, z}, corner[0], corner[1], corner[2], m, size / sourceRadius, &centre, lightLevel,
            opacity, width, height, source, destination, clip, useResample, resample);
}
