// DivadevoDorezidOZPass::RenderParticle: what each particle kind hands the drawing
// primitives. (x, y) is the present position, (tx, ty) the trail's far end, s = size factor
// × size in pixels.
#include <cmath>
#include <cstdlib>

#include "draw/raster/DrawCompositing.h"
#include "draw/raster/Drawing.h"
#include "draw/raster/Guides.h"
#include "draw/raster/TexSphereParams.h"
#include "filters/particle/divadevodorezidoz/DivadevoDorezidOZEngine.h"
#include "filters/particle/common/ParticleLensRows.h"
#include "filters/particle/divadevodorezidoz/DivadevoDorezidOZPass.h"
#include "image/PixWorld.h"
#include "image/PixWorldAccessor.h"
#include "pixelops/rgbmix/FloatPixel.h"
#include "platform/math/Saturate.h"

namespace KRVDivadevoDorezidOZFilterNS {

namespace {

// A model-space point or direction. The shapes below span -1 to 1 about their centre, so Placed's
// factor s is half a side in pixels.
struct Vertex {
  double x, y, z;
};

// The flat shapes lie in z = 0, so their normal is the model's z axis; once turned, its depth is
// simply r.m8, which the callers use as the facing value.
constexpr Vertex kTriangle[3] = {{1, 1, 0}, {-1, 1, 0}, {0, -1, 0}};
constexpr Vertex kSquare[4] = {{1, 1, 0}, {-1, 1, 0}, {-1, -1, 0}, {1, -1, 0}};
// The same four corners as kSquare, walked in the opposite direction from (-1, 1). The textured
// square uses this order and the plain one uses kSquare.
constexpr Vertex kCardSquare[4] = {{-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {-1, -1, 0}};

// The normal is stored, not computed from the corners, so a changed corner needs its normal
// changed by hand.
struct TetraFace {
  Vertex corner[3];
  Vertex normal;
};
// Two components of 0.7071 give a normal of length 1, which keeps z * z in Shaded within 0 to 1.
constexpr double kR = 0.7071;
constexpr TetraFace kTetra[4] = {
    {{{-1, 0, -1}, {1, 0, -1}, {0, 1, 1}}, {0, kR, -kR}},
    {{{-1, 0, -1}, {1, 0, -1}, {0, -1, 1}}, {0, -kR, -kR}},
    {{{-1, 0, -1}, {0, 1, 1}, {0, -1, 1}}, {-kR, 0, kR}},
    {{{1, 0, -1}, {0, 1, 1}, {0, -1, 1}}, {kR, 0, kR}},
};

constexpr Vertex VertexOf(const double (&v)[3]) { return {v[0], v[1], v[2]}; }

// Only the z row of the turn. Applied to a face normal it gives the facing: positive towards the
// viewer, 0 edge-on, negative away.
double DepthOf(const FX_3D_Matrix& r, const Vertex& v) { return r.m2 * v.x + r.m5 * v.y + r.m8 * v.z; }

// The vertex scaled by s, turned and placed at (x, y).
FX_D_2DPoint Placed(const FX_3D_Matrix& r, const Vertex& v, double s, double x, double y) {
  return {x + s * (r.m0 * v.x + r.m3 * v.y + r.m6 * v.z), y + s * (r.m1 * v.x + r.m4 * v.y + r.m7 * v.z)};
}
// The depth is scaled by s but has no offset, so it is relative to the particle's centre, matching
// the z of 0 in the textured kinds' origin.
FX_D_Point Placed3(const FX_3D_Matrix& r, const Vertex& v, double s, double x, double y) {
  const FX_D_2DPoint q = Placed(r, v, s, x, y);
  return {q.x, q.y, s * DepthOf(r, v)};
}

// A face seen with facing z: lightened toward the viewer, darkened edge-on.
Pix Shaded(const Pix& c, double z) {
  // Squaring drops the sign, so a flat shape seen from behind is shaded like its front. Facing 1
  // lightens by 192, facing 0 darkens by 192, and 0.8 gives 0.64 and lightens by 53.
  const double b = z * z;
  if (b > 0.5) return FXDraw::FX_Lighten(c, TruncateToInt32((b - 0.5) * 384.0));
  if (b < 0.5) return FXDraw::FX_Darken(c, TruncateToInt32((0.5 - b) * 384.0));
  return c;
}

// Pixels to fixed point with 8 fraction bits, cut towards zero: 1.5 becomes 384.
int32_t Fixed8(double v) { return TruncateToInt32(256.0 * v); }

// The lens and advanced kinds as the textured sphere's modes.
using LensRow = ParticleLensRow;

}  // namespace

// Fills the block for one lens or advanced particle. On false, b is untouched and must not be
// drawn. On true it borrows band, raster and the pass's own objects, so it must be used before
// they go away. The row lights are left to the caller.
bool DivadevoDorezidOZPass::LensBlock(ShortRect& band, PixWorldAccessor& raster, float resolutionScale,
                                      const ParticleRec& p, SDrawTexSphereParams& b) const {
  const float s = p.sizeFactor * p.size;
  LensRow row;
  switch (p.kind) {
    case kLensConvex:
    case kLensConcave:
    case kLensFade:
    case kLensDarkenFade:
    // The kinds run without a gap from kLensConvex (19) to kLensBubble (23), giving rows 0 to 4;
    // the table has to keep that order.
    case kLensBubble: row = kParticleLensRows[p.kind - kLensConvex]; break;
    // RenderParticle sends only the two advanced kinds here; their row comes from the particle's
    // own popup values instead of the table.
    default:
      // "Light Style" and "Opacity Shape" outside their items draw nothing.
      if (p.lightStyle < 0 || p.lightStyle > 3 || p.opacityShape < 0 || p.opacityShape > 4) return false;
      row = {p.kind == kAdvancedSphere ? 3 : 1, 1.0f, p.lightStyle, p.lightIntensity, p.opacityShape};
      break;
  }
  const DivadevoDorezidOZParams& q = *mParams;
  b.clip = &band;
  b.texture = const_cast<PixWorld*>(mSource);
  b.destination = const_cast<PixWorld*>(mDestination);
  b.resampler = mResampler.get();
  b.accessor = &raster;
  b.over = true;
  // The radius takes the single resolution factor while the centre is divided by each axis's own
  // scale.
  b.radius = resolutionScale * s;
  b.x = p.x / q.mScaleX;
  b.y = p.y / q.mScaleY;
  ApplyLensRow(row, b);
  // Opacity travels apart from the colour, which is why the flat colour below has an alpha of 1.
  b.opacity = p.colour.alpha;
  b.smooth = q.mHighQuality;
  b.scaleX = q.mScaleX, b.scaleY = q.mScaleY;
  b.unitX = q.mInverseScaleX, b.unitY = q.mInverseScaleY;
  b.lookBlend = 0.0f, b.lookX = 0.0f, b.lookY = 0.0f;
  b.light = mLight.get();
  PixFloat flat{{1.0f, 0.0f, 0.0f, 0.0f}};
  // Only the advanced sphere shows the particle's colour; for every lens the flat colour stays
  // black.
  if (p.kind == kAdvancedSphere) flat = PixFloat{{1.0f, p.colour.red, p.colour.green, p.colour.blue}};
  b.colour = FloatPixel::To(flat);
  return true;
}

// Draws one particle into one band. Each primitive is given the band as its clip, because every
// band walks the same particles and a shape may cross several of them.
void DivadevoDorezidOZPass::RenderParticle(ShortRect& band, int, PixWorldAccessor& raster, float resolutionScale,
                                           const ParticleRec& p, BandLights& lights) {
  const PixWorld& dest = *mDestination;
  const Pix c = FloatPixel::To(p.colour);
  const float s = p.sizeFactor * p.size;
  const double x = p.x, y = p.y, tx = p.trailX, ty = p.trailY;
  // Called only by the kinds that turn. Travel adds the same spin to the X and Y angles and leaves
  // Z alone: travel time 30 with direction 90 adds 30 to both.
  auto rotation = [&p] {
    const double spin = double(p.travelTime) * double(p.direction) / 90.0;
    return JE_Set_Rot(double(p.rotationX) + spin, double(p.rotationY) + spin, double(p.rotationZ));
  };

  switch (p.kind) {
    // The lines take the particle's alpha unrounded, so the integer builds round each pixel's
    // weighted alpha once (the float build draws exactly as with the colour's own alpha).
    case kPixel: {
      // Both ends are cut to whole pixels, unlike the antialiased kind, which keeps the fractions.
      const FX_L_2DLine line{TruncateToInt32(x), TruncateToInt32(y), TruncateToInt32(tx), TruncateToInt32(ty)};
      FX_SComp_Line_Fade(line, dest, &band, c, p.colour.alpha * float(BuildTraits::kWhite), false);
      return;
    }
    case kAntialiasedPixel:
      FX_SLineAAComp(FX_D_2DLine{x, y, tx, ty}, dest, &band, c, p.colour.alpha * float(BuildTraits::kWhite), true);
      return;
    case kStar:
      FX_DrawStar(p.x, p.y, 4.0f * s, c, dest, band, true);
      return;
    case kDrop: {
      const int32_t x1 = Fixed8(x), y1 = Fixed8(y), x2 = Fixed8(tx), y2 = Fixed8(ty);
      // The flag tells whether the drop has a trail. It compares the fixed-point ends, so 10.001
      // and 10.003, both 2560, count as standing still.
      SubDrawDrop(Fixed8(s), x1, y1, x2, y2, x1 != x2 || y1 != y2, c, dest, band);
      return;
    }
    case kShadedSphere:
      SDrawSphere(s, p.x, p.y, c, dest, band, true);
      return;
    case kFadedSphere:
      SDrawSphereFade(s, p.x, p.y, c, dest, band, true, false);
      return;
    case kShadedFadedSphere:
      SDrawSphereDarkenFade(s, p.x, p.y, c, dest, band, true, false);
      return;
    case kBubble:
      SDrawBubble(s, p.x, p.y, c, dest, band, true);
      return;
    case kMotionPolygon:
      // The width is built from the size before the frame's unit is applied: birth size 1, change
      // 0.5 and factor 1 give 0.3.
      FX_DrawMotionPoly(FX_D_2DLine{x, y, tx, ty}, (p.birthSize + p.sizeChange) * p.sizeFactor * 0.2f, c, dest, band);
      return;
    case k3DPolygon: {
      const FX_3D_Matrix r = rotation();
      // No facing test here: a flat polygon is drawn from both sides.
      FX_TriPoly(Placed(r, kTriangle[0], s, x, y), Placed(r, kTriangle[1], s, x, y), Placed(r, kTriangle[2], s, x, y),
                 Shaded(c, r.m8), dest, band, true);
      return;
    }
    case k3DSquares: {
      const FX_3D_Matrix r = rotation();
      FX_FrPoly(Placed(r, kSquare[0], s, x, y), Placed(r, kSquare[1], s, x, y), Placed(r, kSquare[2], s, x, y),
                Placed(r, kSquare[3], s, x, y), Shaded(c, r.m8), dest, band, true);
      return;
    }
    case kCuby: {
      const FX_3D_Matrix r = rotation();
      // The guides' cube: six faces, each four corners and its outward normal.
      for (const FXDraw::CubeFace& f : FXDraw::kCubeFaces) {
        const double z = DepthOf(r, VertexOf(f.normal));
        // Faces turned away are skipped. The cube is convex, so the remaining faces do not overlap
        // and need no sorting or depth buffer.
        if (z < 0.0) continue;
        FX_FrPoly(Placed(r, VertexOf(f.corner[0]), s, x, y), Placed(r, VertexOf(f.corner[1]), s, x, y),
                  Placed(r, VertexOf(f.corner[2]), s, x, y), Placed(r, VertexOf(f.corner[3]), s, x, y), Shaded(c, z),
                  dest, band, true);
      }
      return;
    }
    case kTetraHedrons: {
      const FX_3D_Matrix r = rotation();
      for (const TetraFace& f : kTetra) {
        const double z = DepthOf(r, f.normal);
        // The same rule as for the cube: the solid is convex, so the visible faces can be drawn in
        // any order.
        if (z < 0.0) continue;
        FX_TriPoly(Placed(r, f.corner[0], s, x, y), Placed(r, f.corner[1], s, x, y), Placed(r, f.corner[2], s, x, y),
                   Shaded(c, z), dest, band, true);
      }
      return;
    }
    case kKR:
      FX_DrawKR(double(s), x, y, rotation(), c, dest, band);
      return;
    case kTexturedPoly:
    case kTexturedSquare: {
      const FX_3D_Matrix r = rotation();
      // The larger end size in pixels is the reference for the texture scale: sizes 1 and 4 with
      // unit 40 give 160, so a particle of 80 gets scale 0.5. Two zero sizes would divide by zero,
      // hence the return.
      const float largest = std::fmax(p.birthSize, p.deathSize) * p.sizeUnit;
      if (largest == 0.0f) return;
      const float scale = s / largest;
      const double n = r.m8;
      // Exactly edge-on, the polygon covers no area.
      if (n == 0.0) return;
      const FX_D_Point origin{x, y, 0.0};
      // The texture is anchored at the birth position, not at the present one.
      FX_D_2DPoint anchor{double(p.birthX), double(p.birthY)};
      const int hq = mParams->mHighQuality ? 1 : 0;
      // Both sides are lit alike, in proportion to the facing itself and not to its square as in
      // Shaded.
      const float light = float(std::fabs(n));
      if (p.kind == kTexturedPoly) {
        FX_PolyTx(true, origin, Placed3(r, kTriangle[0], s, x, y), Placed3(r, kTriangle[1], s, x, y),
                  Placed3(r, kTriangle[2], s, x, y), r, scale, &anchor, light, p.colour.alpha, dest.GetWidth(),
                  dest.GetHeight(), *mSource, dest, band, hq, mResampler.get());
      } else {
        FX_PolyTxFS(true, origin, Placed3(r, kCardSquare[0], s, x, y), Placed3(r, kCardSquare[1], s, x, y),
                    Placed3(r, kCardSquare[2], s, x, y), Placed3(r, kCardSquare[3], s, x, y), r, scale,
                    &anchor, light, p.colour.alpha, dest.GetWidth(), dest.GetHeight(), *mSource, dest, band, hq,
                    mResampler.get());
      }
      return;
    }
    case kLensConvex:
    case kLensConcave:
    case kLensFade:
    case kLensDarkenFade:
    case kLensBubble:
    case kAdvancedSphere:
    case kAdvancedLens: {
      SDrawTexSphereParams b;
      if (!LensBlock(band, raster, resolutionScale, p, b)) return;
      // Must follow LensBlock, which settles the shading mode; only mode 3 asks for the band's row
      // lights.
      if (b.shadingMode == 3) b.rowLights = RowLights(band, lights);
      SDrawTexSphere(b);
      return;
    }
    // WalkBatch already drops every kind that KindFlags does not name, and all the named ones have
    // a case above.
    default:
      return;
  }
}

}  // namespace KRVDivadevoDorezidOZFilterNS
