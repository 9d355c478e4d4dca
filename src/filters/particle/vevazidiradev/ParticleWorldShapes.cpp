// The six turning shapes of "KRV Vevazidi Radev": flat and solid shapes lit against the view,
// and the textured ones showing a piece of the layer. Every shape turns about the particle's
// screen point; the flat shapes and the solids are then laid flat on the screen (no
// perspective inside a shape), the textured ones keep their corners' depth for the texture
// mapping.
#include <cmath>

#include "draw/raster/DrawCompositing.h"
#include "draw/raster/Drawing.h"
#include "draw/raster/Guides.h"
#include "filters/particle/vevazidiradev/ParticleWorldPass.h"
#include "image/PixWorld.h"
#include "pixelops/rgbmix/FloatPixel.h"
#include "platform/math/Saturate.h"

namespace ParticleWorldFilterNS {

namespace {

using Corner = double[3];

// Shape tables in the shape's own coordinates; the size scales them.
constexpr double kPolygon[3][3] = {{0.886, 0.5, 0}, {-0.886, 0.5, 0}, {0, -1, 0}};
constexpr double kSquare[4][3] = {{1, 1, 0}, {-1, 1, 0}, {-1, -1, 0}, {1, -1, 0}};
// The textured square's corners in the order the texture fill takes them.
constexpr double kCard[4][3] = {{-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {-1, -1, 0}};

// Edge AB along x at z = −1, edge CD along y at z = +1.
struct TetraFace {
  double corner[3][3];
  double normal[3];
};
constexpr double kN = 0.894427, kM = 0.447214;
constexpr TetraFace kTetraFaces[4] = {
    {{{-1, 0, -1}, {1, 0, -1}, {0, 1, 1}}, {0, kN, -kM}},
    {{{-1, 0, -1}, {1, 0, -1}, {0, -1, 1}}, {0, -kN, -kM}},
    {{{-1, 0, -1}, {0, 1, 1}, {0, -1, 1}}, {-kN, 0, kM}},
    {{{1, 0, -1}, {0, 1, 1}, {0, -1, 1}}, {kN, 0, kM}},
};

// The shape kinds by "Particle Objects" item.
enum TurningKind : int32_t {
  kPolygonKind = 11,
  kSquareKind = 12,
  kTexturedPolygonKind = 13,
  kTexturedSquareKind = 14,
  kTetraHedronKind = 15,
  kCubyKind = 16,
};

// Corner v of a shape of size k turned by m about the screen point (x, y); the depth is dropped.
FX_D_2DPoint OnScreen(const FX_3D_Matrix& m, double k, const Corner& v, double x, double y) {
  return FX_D_2DPoint{m.m0 * k * v[0] + m.m3 * k * v[1] + m.m6 * k * v[2] + x,
                      m.m1 * k * v[0] + m.m4 * k * v[1] + m.m7 * k * v[2] + y};
}

// The same corner with its depth, for the texture fill.
FX_D_Point WithDepth(const FX_3D_Matrix& m, double k, const Corner& v, double x, double y) {
  const FX_D_2DPoint q = OnScreen(m, k, v, x, y);
  return FX_D_Point{q.x, q.y, m.m2 * k * v[0] + m.m5 * k * v[1] + m.m8 * k * v[2]};
}

FX_D_Point Turned(const FX_3D_Matrix& m, const Corner& n) {
  return FX_D_Point{m.m0 * n[0] + m.m3 * n[1] + m.m6 * n[2], m.m1 * n[0] + m.m4 * n[1] + m.m7 * n[2],
                    m.m2 * n[0] + m.m5 * n[1] + m.m8 * n[2]};
}

// False for an outline of no area (collinear or coincident corners). The polygon fill draws a
// thin line for those; a shape or face seen exactly edge-on covers nothing.
template <int N>
bool Covers(const FX_D_2DPoint (&q)[N]) {
  double twiceArea = 0.0;
  for (int i = 0; i < N; ++i) twiceArea += q[i].x * q[(i + 1) % N].y - q[(i + 1) % N].x * q[i].y;
  return twiceArea != 0.0;
}

// The outline of a shape of size k turned by m about (x, y), filled when it covers anything.
template <int N>
void Fill(const FX_3D_Matrix& m, double k, const double (&table)[N][3], double x, double y, const Pix& colour,
          const PixWorld& dest, ShortRect& clip, bool over) {
  FX_D_2DPoint q[N];
  for (int i = 0; i < N; ++i) q[i] = OnScreen(m, k, table[i], x, y);
  if (!Covers(q)) return;
  if constexpr (N == 3)
    FX_TriPoly(q[0], q[1], q[2], colour, dest, clip, over);
  else
    FX_FrPoly(q[0], q[1], q[2], q[3], colour, dest, clip, over);
}

// Lit by h: 384 per unit of h above 0.5 toward white, below it toward black; alpha kept.
Pix LitBy(const Pix& colour, double h) {
  if (h > 0.5) return FXDraw::FX_Lighten(colour, TruncateToInt32((h - 0.5) * 384.0));
  if (h < 0.5) return FXDraw::FX_Darken(colour, TruncateToInt32((0.5 - h) * 384.0));
  return colour;
}

// The light against the depth components of the three turned axes.
double FlatLight(const FX_3D_Matrix& m, const FX_D_Point& l) { return std::fabs(l.x * m.m2 + l.y * m.m5 + l.z * m.m8); }

// The lit face colour of a solid's face with normal n, or false when it faces away.
bool FaceColour(const FX_3D_Matrix& m, const Corner& n, const FX_D_Point& l, const Pix& colour, Pix& out) {
  const FX_D_Point t = Turned(m, n);
  if (t.z > 0.0) return false;
  out = LitBy(colour, (t.x * l.x + t.y * l.y + t.z * l.z + 1.0) * 0.5);
  return true;
}

}  // namespace

void ParticleWorldPass::DrawRotatingShape(const ShortRect& tile, const RasterParticle& p, const PWShapeInput& in) {
  // The still drawing at the screen point (x, y) with the rotation m and the colour.
  auto draw = [&](double x, double y, const FX_3D_Matrix& m, const PixFloat& colour) {
    const PixWorld& dest = *mDestination;
    ShortRect clip = tile;
    switch (p.objectKind) {
      case kPolygonKind: {
        const Pix lit = LitBy(FloatPixel::To(colour), FlatLight(m, in.light));
        Fill(m, in.s, kPolygon, x, y, lit, dest, clip, in.near);
        return;
      }
      case kSquareKind: {
        const Pix lit = LitBy(FloatPixel::To(colour), FlatLight(m, in.light));
        Fill(m, in.s, kSquare, x, y, lit, dest, clip, in.near);
        return;
      }
      case kTexturedPolygonKind:
      case kTexturedSquareKind: {
        if (p.source == nullptr || p.dest == nullptr) return;
        const int32_t W = int32_t(p.dest->GetWidth()), H = int32_t(p.dest->GetHeight());
        // The particle's birth point on the layer: world units scaled by the width about the centre.
        const float u = float((p.birthPos.x + 0.5) * double(W)), v = float(p.birthPos.y * double(W) + 0.5 * double(H));
        const int hq = mParams->mHighQuality;
        const float textureSize = float(p.maxSizePixels);
        if (p.objectKind == kTexturedPolygonKind) {
          FX_Draw3PPolytx(in.near, false, in.light, float(in.s), float(x), float(y), 0.0f, m, textureSize, u, v,
                          colour.alpha, W, H, *p.source, *p.dest, clip, hq, mResample.get(), 0);
          return;
        }
        // Drawn at the projected size r: the random size factor takes no part.
        if (textureSize == 0.0f || m.m8 == 0.0) return;
        const float k = float(in.r);
        const float scale = k / textureSize;
        const double X = float(x), Y = float(y);
        FX_D_Point c[4];
        for (int i = 0; i < 4; ++i) c[i] = WithDepth(m, k, kCard[i], X, Y);
        const FX_D_Point& l = in.light;
        const float light = float(std::fabs(m.m6 * l.x + m.m7 * l.y + m.m8 * l.z));
        FX_D_2DPoint anchor{u, v};
        FX_PolyTxFS(in.near, FX_D_Point{X, Y, 0.0}, c[0], c[1], c[2], c[3], m, scale, &anchor, light, colour.alpha, W,
                    H, *p.source, *p.dest, clip, hq, mResample.get());
        return;
      }
      case kTetraHedronKind:
        FX_DrawTetraH_PW(in.near, in.s, x, y, m, in.light, colour, dest, tile);
        return;
      case kCubyKind:
        FX_DrawCube_PW(in.near ? 1 : 0, in.s, x, y, m, in.light, colour, dest, tile);
        return;
      default:
        return;
    }
  };

  const bool sampled = in.samples != 0 && (in.moving || p.extraAngle != 0.0);
  if (!sampled) {
    draw(in.xn, in.yn, in.rotation, in.color);
    return;
  }
  const double dx = in.xp - in.xn, dy = in.yp - in.yn;
  const int32_t n = MotionSampleCount(std::sqrt(dx * dx + dy * dy), in.samples);
  for (int32_t k = 0; k < n; ++k) {
    const double g = double(k) / double(n), f = 1.0 - g;
    PixFloat colour = in.color;
    colour.alpha = float(double(colour.alpha) * MotionSampleWeight(k, n));
    const FX_3D_Matrix m = SetPolyRot(p, (f * p.age + g * p.agePrev) * p.extraAngle / 90.0);
    draw(f * in.xn + g * in.xp, f * in.yn + g * in.yp, m, colour);
  }
}

void ParticleWorldPass::FX_DrawCube_PW(uint8_t over, double size, double x, double y, const FX_3D_Matrix& rotation,
                                       const FX_D_Point& light, const PixFloat& colour, const PixWorld& destination,
                                       const ShortRect& tile) {
  const Pix base = FloatPixel::To(colour);
  ShortRect clip = tile;
  for (const FXDraw::CubeFace& f : FXDraw::kCubeFaces) {
    Pix lit;
    if (!FaceColour(rotation, f.normal, light, base, lit)) continue;
    Fill(rotation, size, f.corner, x, y, lit, destination, clip, over != 0);
  }
}

void ParticleWorldPass::FX_DrawTetraH_PW(bool over, double size, double x, double y, const FX_3D_Matrix& rotation,
                                         const FX_D_Point& light, const PixFloat& colour, const PixWorld& destination,
                                         const ShortRect& tile) {
  const Pix base = FloatPixel::To(colour);
  ShortRect clip = tile;
  for (const TetraFace& f : kTetraFaces) {
    Pix lit;
    if (!FaceColour(rotation, f.normal, light, base, lit)) continue;
    Fill(rotation, size, f.corner, x, y, lit, destination, clip, over);
  }
}

}  // namespace ParticleWorldFilterNS
