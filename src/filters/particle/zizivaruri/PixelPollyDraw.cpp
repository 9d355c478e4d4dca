// The drawing members of the shatter pass.
#include <cmath>

#include "draw/raster/PolygonFill.h"
#include "draw/raster/TexturedFill.h"
#include "draw/raster/WorldSurface.h"
#include "filters/particle/zizivaruri/PixelPollyPass.h"
#include "image/PixWorld.h"
#include "platform/math/Saturate.h"
#include "resample/area/AreaResample.h"

namespace PixelPollyFilterNS {

namespace {

// Piece-space corners in units of the piece's size; y grows downward.
constexpr FX_D_2DPoint kTriangles[2][3] = {{{1, 1}, {-1, 1}, {0, -1}}, {{0, 1}, {-1, -1}, {1, -1}}};
constexpr FX_D_2DPoint kFlatSquare[4] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
constexpr FX_D_2DPoint kTexturedSquareShape[4] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};

FX_D_Point Turned(const FX_3D_Matrix& m, const FX_D_2DPoint& e, float size, float x, float y, float z) {
  return PieceCorner(m, e, size, x, y, z);
}

// The brightness of a textured piece: the cube of its shade plus a half.
float Brightness(const FX_D_Point& light, const FX_3D_Matrix& m) {
  const float shade = float(light.x * m.m6 + light.y * m.m7 + light.z * m.m8);
  return shade * shade * shade + 0.5f;
}

}  // namespace

FX_D_Point PieceCorner(const FX_3D_Matrix& m, const FX_D_2DPoint& e, float size, float x, float y, float z) {
  const double ex = double(size) * e.x, ey = double(size) * e.y;
  return FX_D_Point{m.m0 * ex + m.m3 * ey + x, m.m1 * ex + m.m4 * ey + y, m.m2 * ex + m.m5 * ey + z};
}

std::span<const FX_D_2DPoint> PieceShape(int32_t objectType, int32_t flip) {
  switch (objectType) {
    case kPolygon:
    case kTexturedPolygon:
      return kTriangles[flip != 0];
    case kSquare:
      return kFlatSquare;
    case kTexturedSquare:
      return kTexturedSquareShape;
    default:
      return {};
  }
}

float SampleHalfSize(float scale, double m8) {
  const float t = std::fabs(float(double(scale) * m8));
  return t < 0.00782f ? 32.21931f : 0.25f + 0.25f / t;
}

template <int N>
void PixelPollyPass::FillFlat(const FX_D_2DPoint (&shape)[N], float size, float x, float y, const FX_3D_Matrix& m,
                              const Pix& colour, ShortRect& block) const {
  const PixelPollyParams& p = mParams;
  FX_D_2DPoint pts[N];
  for (int k = 0; k < N; ++k) {
    const FX_D_Point c = Turned(m, shape[k], size, x, y, 0.0f);
    pts[k] = FX_D_2DPoint{c.x * p.mScaleX, c.y * p.mScaleY};
  }
  FXDraw::FillConvexPolygon<Pix, N>(pts, colour, FXDraw::SurfaceOf(*mDestination, &block), true);
}

void PixelPollyPass::FX_Draw3Poly(int flip, float size, float x, float y, float, const FX_3D_Matrix& m,
                                  const Pix& colour, ShortRect& block) const {
  FillFlat(kTriangles[flip != 0], size, x, y, m, colour, block);
}

void PixelPollyPass::FX_Draw4Poly(float size, float x, float y, float, const FX_3D_Matrix& m, const Pix& colour,
                                  ShortRect& block) const {
  FillFlat(kFlatSquare, size, x, y, m, colour, block);
}

void PixelPollyPass::FX_Draw3PPolytx(int flip, FX_D_Point light, float size, float x, float y, float ez,
                                     const FX_3D_Matrix& m, float grid, float homeX, float homeY,
                                     ShortRect& block) const {
  if (m.m8 == 0.0) return;  // seen edge-on
  const FX_D_2DPoint(&shape)[3] = kTriangles[flip != 0];
  const FX_D_2DPoint home{homeX, homeY};
  FX_PolyTx(FX_D_Point{x, y, ez}, Turned(m, shape[0], size, x, y, ez), Turned(m, shape[1], size, x, y, ez),
            Turned(m, shape[2], size, x, y, ez), m, size / grid, &home, Brightness(light, m), block);
}

void PixelPollyPass::FX_Draw4Polytx(FX_D_Point light, float size, float x, float y, float ez, const FX_3D_Matrix& m,
                                    float grid, float homeX, float homeY, ShortRect& block) const {
  if (m.m8 == 0.0) return;
  const FX_D_2DPoint home{homeX, homeY};
  const auto& e = kTexturedSquareShape;
  FX_PolyTxFS(FX_D_Point{x, y, ez}, Turned(m, e[0], size, x, y, ez), Turned(m, e[1], size, x, y, ez),
              Turned(m, e[2], size, x, y, ez), Turned(m, e[3], size, x, y, ez), m, size / grid, &home,
              Brightness(light, m), block);
}

void PixelPollyPass::FX_PolyTx(FX_D_Point centre, FX_D_Point c1, FX_D_Point c2, FX_D_Point c3, const FX_3D_Matrix& m,
                               float scale, const FX_D_2DPoint* home, float brightness, ShortRect& block) const {
  const FX_D_Point corners[3] = {c1, c2, c3};
  FillTextured(centre, corners, m, scale, home ? *home : FX_D_2DPoint{}, brightness, block);
}

void PixelPollyPass::FX_PolyTxFS(FX_D_Point centre, FX_D_Point c1, FX_D_Point c2, FX_D_Point c3, FX_D_Point c4,
                                 const FX_3D_Matrix& m, float scale, const FX_D_2DPoint* home, float brightness,
                                 ShortRect& block) const {
  const FX_D_Point corners[4] = {c1, c2, c3, c4};
  FillTextured(centre, corners, m, scale, home ? *home : FX_D_2DPoint{}, brightness, block);
}

Pix PixelPollyPass::MatrxPoint(float u, float v, float, const FX_D_2DPoint* home, const FX_3D_Matrix& m,
                               float halfWidth, float halfHeight) const {
  const PixelPollyParams& p = mParams;
  const float w = float(-(double(u) * m.m6 + double(v) * m.m7) / m.m8);
  const double hx = home ? home->x : 0.0, hy = home ? home->y : 0.0;
  const float tx = float(double(float(u * m.m0 + v * m.m1 + w * m.m2)) + hx);
  const float ty = float(double(float(u * m.m3 + v * m.m4 + w * m.m5)) + hy);
  const float px = tx * p.mScaleX, py = ty * p.mScaleY;
  if (mResample) {
    Pix out;
    mResample->ResamplePix(px + 0.5f, py + 0.5f, halfWidth, halfHeight, out);
    return out;
  }
  const ImageView view = FXDraw::ViewOfWorld(*mSource);
  // Truncation toward zero: a position just left of or above the image still reads its
  // first pixel; anything else outside, or not a number, is transparent.
  if (!view.Holds(PixelTraits<Pix>::kBitsPerPixel) || !(px > -1.0f) || !(py > -1.0f) || !(px < float(view.width)) ||
      !(py < float(view.height)))
    return Pix{};
  return view.PixelRow<Pix>(long(TruncateToInt32(py)))[TruncateToInt32(px)];
}

template <int N>
void PixelPollyPass::FillTextured(const FX_D_Point& centre, const FX_D_Point (&corners)[N], const FX_3D_Matrix& m,
                                  float scale, const FX_D_2DPoint& home, float brightness, ShortRect& block) const {
  const PixelPollyParams& p = mParams;
  const float xs = p.mScaleX, ys = p.mScaleY;
  FX_D_2DPoint pts[N];
  for (int k = 0; k < N; ++k) pts[k] = FX_D_2DPoint{corners[k].x * xs, corners[k].y * ys};
  const FXDraw::DrawSurface<Pix> s = FXDraw::SurfaceOf(*mDestination, &block);
  FXDraw::ConvexOutline<N> outline;
  if (!outline.Prepare(pts, s)) return;
  const float half = SampleHalfSize(scale, m.m8);
  const int light = FXDraw::LightAmount(brightness);
  const float originX = float(centre.x) * xs, originY = float(centre.y) * ys;
  const float unitsX = p.mInverseScaleX, unitsY = p.mInverseScaleY;
  constexpr float kRoundingHalf = PixelTraits<Pix>::kIsInteger ? 0.5f : 0.0f;
  for (int64_t i = outline.r0; i <= outline.r1; ++i) {
    const float row = float(i);
    const float v = (row - originY) * unitsY / scale;
    Pix* line = &s.At(0, i);
    for (int64_t j = outline.c0; j <= outline.c1; ++j) {
      float uncovered = 0.0f;
      if (!FXDraw::EdgeCoverage(outline.e, float(j), row, uncovered)) continue;
      const float u = (float(j) - originX) * unitsX / scale;
      Pix c = FXDraw::Lit(MatrxPoint(u, v, scale, &home, m, half, half), light);
      if (uncovered > 0.0f) c = FXDraw::Weighted(c, 1.0f - uncovered, kRoundingHalf);
      FXDraw::Put<FXDraw::Form::kPlain>(line[j], c, true);
    }
  }
}

}  // namespace PixelPollyFilterNS
