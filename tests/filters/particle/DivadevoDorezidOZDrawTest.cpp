// The particle kinds of "KRV Divadevo Dorezid OZ" on a 64 × 48 frame: each kind's footprint
// equals a reference render that calls the drawing primitive directly with the arguments the
// kind is specified to pass, in the same order, in a whole band and in a narrow one; the
// textured sphere's block field by field; lit spheres shaded row by row whatever the banding;
// and the kinds that draw nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "draw/raster/DrawCompositing.h"
#include "draw/raster/Drawing.h"
#include "draw/raster/TexSphereParams.h"
#include "filters/particle/ParticleTestLights.h"
#include "filters/particle/divadevodorezidoz/DivadevoDorezidOZEngine.h"
#include "filters/particle/divadevodorezidoz/DivadevoDorezidOZPass.h"
#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "image/PixWorldAccessor.h"
#include "lighting/KRVLight.h"
#include "pixelops/rgbmix/FloatPixel.h"
#include "resample/area/AreaResample.h"

namespace {

using namespace KRVDivadevoDorezidOZFilterNS;

// All worlds, bands and pixel loops here share this size. A ShortRect is written top, left,
// bottom, right, so a whole-frame band is {0, 0, kH, kW}, with bottom and right exclusive.
constexpr int kW = 64, kH = 48;

// Opaque texture whose second channel ramps with x and third with y, so a texel read from the
// wrong place shows up as a wrong colour. Pixel (32, 12) holds 1, 0.5, 0.25, 0.5, alpha first.
std::unique_ptr<PixWorld> Gradient() {
  auto w = std::make_unique<PixWorld>(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      w->Line(y).pixels[x] = FloatPixel::To(PixFloat{{1.0f, float(x) / kW, float(y) / kH, 0.5f}});
  return w;
}

// Compares bit for bit with no tolerance, one row at a time, so that any padding after the kW
// pixels of a row doesn't count. Both worlds must be at least kW × kH.
bool Same(const PixWorld& a, const PixWorld& b) {
  for (int y = 0; y < kH; ++y)
    if (std::memcmp(a.Line(y).pixels, b.Line(y).pixels, sizeof(Pix) * kW) != 0) return false;
  return true;
}
// Counts pixels with any alpha at all. This equals the drawn footprint only because the worlds it
// is given start out transparent.
int Covered(const PixWorld& w) {
  int n = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) n += w.Line(y).pixels[x].alpha != 0;
  return n;
}

// One record serves all kinds, and tests change single fields of it. The positions are fractional,
// so truncating, rounding and keeping the fraction give different footprints.
ParticleRec Particle(int kind) {
  ParticleRec p;
  p.kind = kind;
  p.direction = -300;
  p.size = 3.0f;
  p.birthSize = 0.0625f, p.sizeChange = 0.4f, p.deathSize = 1.0f;
  p.sizeUnit = 2.6667f;
  p.x = 30.4f, p.y = 21.7f, p.trailX = 18.2f, p.trailY = 29.9f;
  p.colour = PixFloat{{0.8f, 0.9f, 0.6f, 0.2f}};
  p.birthX = 25.3f, p.birthY = 20.1f;
  p.sizeFactor = 1.3f;
  p.rotationX = 35.0f, p.rotationY = -60.0f, p.rotationZ = 120.0f;
  p.travelTime = 12.5f;
  p.opacityShape = 3;
  p.lightStyle = 3;
  p.lightIntensity = 0.6f;
  return p;
}

// The independent side: the primitives called as each kind is specified to call them.
struct V3 {
  double x, y, z;
};
FX_3D_Matrix RotationOf(const ParticleRec& p) {
  const double spin = double(p.travelTime) * p.direction / 90.0;
  return JE_Set_Rot(p.rotationX + spin, p.rotationY + spin, p.rotationZ);
}
// Turns a corner, scales it by s and moves it to the particle, dropping the turned z, so there is
// no perspective. Unturned with s = 3.9, corner (1, 1, 0) lands at (34.3, 25.6).
FX_D_2DPoint At(const FX_3D_Matrix& r, V3 v, double s, const ParticleRec& p) {
  return {p.x + s * (r.m0 * v.x + r.m3 * v.y + r.m6 * v.z), p.y + s * (r.m1 * v.x + r.m4 * v.y + r.m7 * v.z)};
}
// The textured primitives take 3D points, but the corners are already projected, so z is 0 and the
// tilt reaches them through the matrix instead.
FX_D_Point At3(const FX_3D_Matrix& r, V3 v, double s, const ParticleRec& p) {
  const FX_D_2DPoint q = At(r, v, s, p);
  return {q.x, q.y, 0.0};
}
// The z that At leaves out, for a face normal: neither scaled nor moved, so a unit normal gives -1
// to 1. Zero or more counts as facing the viewer. A flat kind's normal is (0, 0, 1), for which
// this is just r.m8.
double Depth(const FX_3D_Matrix& r, V3 n) { return r.m2 * n.x + r.m5 * n.y + r.m8 * n.z; }
// Squaring z shades a face and its reverse alike, which the flat kinds need because they are seen
// from both sides. A face square to the viewer has b = 1 and is lightened by 0.5 × 384 = 192; an
// edge-on one is darkened by 192; b = 0.5 leaves the colour alone.
Pix Face(Pix c, double z) {
  const double b = z * z;
  if (b > 0.5) return FXDraw::FX_Lighten(c, int(std::trunc((b - 0.5) * 384)));
  if (b < 0.5) return FXDraw::FX_Darken(c, int(std::trunc((0.5 - b) * 384)));
  return c;
}

void Reference(const ParticleRec& p, const PixWorld& src, const PixWorld& d, ShortRect band, bool hq,
               AreaResample* resample) {
  const Pix c = FloatPixel::To(p.colour);
  // 1.3 × 3 = 3.9 for the default record. It serves as a radius or half-width, so a square is 2s =
  // 7.8 pixels across.
  const float s = p.sizeFactor * p.size;
  const FX_3D_Matrix r = RotationOf(p);
  switch (p.kind) {
    // The lines with the particle's unrounded alpha (the float build: the colour's own).
    case kPixel:
      // The plain line runs between whole pixels, cut towards zero: (30.4, 21.7) to (18.2, 29.9)
      // becomes (30, 21) to (18, 29). The antialiased line below keeps the fractions.
      FX_SComp_Line_Fade({int(p.x), int(p.y), int(p.trailX), int(p.trailY)}, d, &band, c,
                         p.colour.alpha * float(BuildTraits::kWhite), false);
      break;
    case kAntialiasedPixel:
      FX_SLineAAComp({p.x, p.y, p.trailX, p.trailY}, d, &band, c, p.colour.alpha * float(BuildTraits::kWhite), true);
      break;
    case kStar: FX_DrawStar(p.x, p.y, 4 * s, c, d, band, true); break;
    case kDrop: {
      // The drop takes its coordinates in 256ths of a pixel, cut towards zero: 30.4 becomes 7782
      // and 21.7 becomes 5555.
      const int x1 = int(256 * p.x), y1 = int(256 * p.y), x2 = int(256 * p.trailX), y2 = int(256 * p.trailY);
      // The flag that tells whether the drop has length compares the ends after the cut to 256ths,
      // so ends that differ by less than one step can count as the same point.
      SubDrawDrop(int(256 * s), x1, y1, x2, y2, x1 != x2 || y1 != y2, c, d, band);
      break;
    }
    case kShadedSphere: SDrawSphere(s, p.x, p.y, c, d, band, true); break;
    case kFadedSphere: SDrawSphereFade(s, p.x, p.y, c, d, band, true, false); break;
    case kShadedFadedSphere: SDrawSphereDarkenFade(s, p.x, p.y, c, d, band, true, false); break;
    case kBubble: SDrawBubble(s, p.x, p.y, c, d, band, true); break;
    case kMotionPolygon:
      // The width ignores size and s: it comes from the birth size plus its change, here (0.0625 +
      // 0.4) × 1.3 × 0.2 = 0.12.
      FX_DrawMotionPoly({p.x, p.y, p.trailX, p.trailY}, (p.birthSize + p.sizeChange) * p.sizeFactor * 0.2f, c, d,
                        band);
      break;
    case k3DPolygon:
      // There is no facing test for the flat kinds, so a negative r.m8 still draws.
      FX_TriPoly(At(r, {1, 1, 0}, s, p), At(r, {-1, 1, 0}, s, p), At(r, {0, -1, 0}, s, p), Face(c, r.m8), d, band,
                 true);
      break;
    case k3DSquares:
      FX_FrPoly(At(r, {1, 1, 0}, s, p), At(r, {-1, 1, 0}, s, p), At(r, {-1, -1, 0}, s, p), At(r, {1, -1, 0}, s, p),
                Face(c, r.m8), d, band, true);
      break;
    case kCuby: {
      // Each row is four corners in order round the face, then its outward normal. Swapping two
      // neighbouring corners would make the outline cross itself.
      const V3 faces[6][5] = {
          {{1, 1, 1}, {-1, 1, 1}, {-1, -1, 1}, {1, -1, 1}, {0, 0, 1}},
          {{1, 1, -1}, {-1, 1, -1}, {-1, -1, -1}, {1, -1, -1}, {0, 0, -1}},
          {{1, 1, 1}, {1, 1, -1}, {1, -1, -1}, {1, -1, 1}, {1, 0, 0}},
          {{-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}, {-1, -1, 1}, {-1, 0, 0}},
          {{1, 1, 1}, {1, 1, -1}, {-1, 1, -1}, {-1, 1, 1}, {0, 1, 0}},
          {{1, -1, 1}, {1, -1, -1}, {-1, -1, -1}, {-1, -1, 1}, {0, -1, 0}},
      };
      for (const auto& f : faces) {
        const double z = Depth(r, f[4]);
        // Faces turned away are skipped rather than painted over, so no depth sorting is needed.
        // An edge-on face, z = 0, still goes to the primitive.
        if (z >= 0)
          FX_FrPoly(At(r, f[0], s, p), At(r, f[1], s, p), At(r, f[2], s, p), At(r, f[3], s, p), Face(c, z), d, band,
                    true);
      }
      break;
    }
    case kTetraHedrons: {
      // The last entry of each row is the normal that decides both visibility and shade. Unturned,
      // the first two faces have z = -0.7071 and are skipped, and the last two have z = 0.7071.
      // Its square is just under 0.5, so the darkening is cut to 0 and they keep the plain colour.
      const double q = 0.7071;
      const V3 faces[4][4] = {
          {{-1, 0, -1}, {1, 0, -1}, {0, 1, 1}, {0, q, -q}},
          {{-1, 0, -1}, {1, 0, -1}, {0, -1, 1}, {0, -q, -q}},
          {{-1, 0, -1}, {0, 1, 1}, {0, -1, 1}, {-q, 0, q}},
          {{1, 0, -1}, {0, 1, 1}, {0, -1, 1}, {q, 0, q}},
      };
      for (const auto& f : faces) {
        const double z = Depth(r, f[3]);
        if (z >= 0) FX_TriPoly(At(r, f[0], s, p), At(r, f[1], s, p), At(r, f[2], s, p), Face(c, z), d, band, true);
      }
      break;
    }
    case kKR: FX_DrawKR(s, p.x, p.y, r, c, d, band); break;
    case kTexturedPoly:
    case kTexturedSquare: {
      // The larger of the birth and death sizes, in pixels, sets the texture's scale: s / m = 3.9
      // / 2.6667 = 1.46. A zero m would divide by zero, and with r.m8 at zero the shape is edge-on
      // and has no area.
      const float m = std::max(p.birthSize, p.deathSize) * p.sizeUnit;
      if (m == 0 || r.m8 == 0) break;
      // The primitives take this by pointer, so it is a local copy and the const particle can't be
      // altered.
      FX_D_2DPoint anchor{p.birthX, p.birthY};
      const FX_D_Point origin{p.x, p.y, 0};
      if (p.kind == kTexturedPoly) {
        FX_PolyTx(true, origin, At3(r, {1, 1, 0}, s, p), At3(r, {-1, 1, 0}, s, p), At3(r, {0, -1, 0}, s, p), r, s / m,
                  &anchor, float(std::fabs(r.m8)), p.colour.alpha, kW, kH, src, d, band, hq, resample);
      } else {
        // The corners start at (-1, 1), whereas k3DSquares starts at (1, 1). Keep each order as it
        // is, since the reference must pass the arguments in the kind's own order.
        FX_PolyTxFS(true, origin, At3(r, {-1, 1, 0}, s, p), At3(r, {1, 1, 0}, s, p), At3(r, {1, -1, 0}, s, p),
                    At3(r, {-1, -1, 0}, s, p), r, s / m, &anchor, float(std::fabs(r.m8)), p.colour.alpha, kW, kH, src,
                    d, band, hq, resample);
      }
      break;
    }
    default:
      break;
  }
}

// Member order matters: source, dest and params are built before the pass that is given them and
// destroyed after it.
struct Bench {
  std::unique_ptr<PixWorld> source = Gradient();
  PixWorld dest{kW, kH};
  PixWorld ref{kW, kH};
  // The pass goes on reading this after it is built: LensBlocksFieldByField changes the scales
  // later and finds them in the block.
  DivadevoDorezidOZParams params{nullptr};
  std::unique_ptr<DivadevoDorezidOZPass> pass;
  std::unique_ptr<DivadevoDorezidOZPass> refPass;  // only for its resampler, drawing into ref
  PixWorldAccessor raster{*source};

  explicit Bench(bool hq) {
    params.mHighQuality = hq;
    params.mLight = particletest::NoisyLight(99);
    pass = std::make_unique<DivadevoDorezidOZPass>(nullptr, *source, dest, params, 1);
  }
  void Draw(const ParticleRec& p, ShortRect band) {
    // Fresh for every draw, so no light state carries over from one call to the next.
    BandLights lights;
    pass->RenderParticle(band, 0, raster, 1.0f, p, lights);
  }
};

// The lens and advanced kinds are absent because they all go through LensBlock and have their own
// tests below.
constexpr int kDrawnKinds[] = {kPixel, kAntialiasedPixel, kStar, kDrop, kShadedSphere, kFadedSphere,
                               kShadedFadedSphere, kBubble, kMotionPolygon, k3DPolygon, k3DSquares, kCuby,
                               kTetraHedrons, kKR, kTexturedPoly, kTexturedSquare};

TEST(DivadevoDorezidOZDrawTest, EachKindsFootprintIsItsPrimitivesWithTheKindsArguments) {
  for (bool hq : {false, true}) {
    for (int kind : kDrawnKinds) {
      // The narrow band is rows 18 to 24, which cut through the particle at y = 21.7, so clipping
      // is tested on both sides of it.
      for (ShortRect band : {ShortRect{0, 0, kH, kW}, ShortRect{18, 0, 25, kW}}) {
        SCOPED_TRACE(testing::Message() << "kind " << kind << " hq " << hq << " band " << band.top);
        Bench b(hq);
        ParticleRec p = Particle(kind);
        b.Draw(p, band);
        // The pass's own resampler is borrowed so that the high-quality textured kinds are
        // filtered the same way on both sides.
        Reference(p, *b.source, b.ref, band, hq, b.pass->Resampler());
        EXPECT_TRUE(Same(b.dest, b.ref));
        if (band.top == 0) EXPECT_GT(Covered(b.dest), 0);
        // Comparing with the reference can't catch a spill that both sides share, so rows outside
        // the band are checked on their own.
        for (int y = 0; y < kH; ++y)
          if (y < band.top || y >= band.bottom)
            for (int x = 0; x < kW; ++x) ASSERT_EQ(b.dest.Line(y).pixels[x].alpha, 0) << x << "," << y;
      }
    }
  }
}

#if defined(KRV_BUILD_FLOAT)
// In the float build the lines are exactly the primitives with the colour's own alpha.
TEST(DivadevoDorezidOZDrawTest, FloatLinesAreThePlainPrimitives) {
  for (int kind : {kPixel, kAntialiasedPixel}) {
    Bench b(false);
    ShortRect band{0, 0, kH, kW};
    const ParticleRec p = Particle(kind);
    b.Draw(p, band);
    const Pix c = FloatPixel::To(p.colour);
    if (kind == kPixel) FX_SComp_Line_FadeUnder({int(p.x), int(p.y), int(p.trailX), int(p.trailY)}, b.ref, b.ref, &band, c);
    else FX_SLineAAComp({p.x, p.y, p.trailX, p.trailY}, b.ref, b.ref, &band, c);
    EXPECT_TRUE(Same(b.dest, b.ref)) << kind;
  }
}
#endif

TEST(DivadevoDorezidOZDrawTest, LensBlocksFieldByField) {
  struct Want {
    int kind, mode;
    float bulge;
    int shading;
    float strength;
    int profile;
  };
  // Most rows carry fixed settings. The advanced kinds take their strength from the record
  // instead: 0.6 is its lightIntensity.
  const Want wants[] = {{kLensConvex, 0, -1, 0, 0.75f, 0},   {kLensConcave, 1, 1, 0, 0.75f, 0},
                        {kLensFade, 1, 1, 0, 0.75f, 3},      {kLensDarkenFade, 1, 1, 2, 1.0f, 3},
                        {kLensBubble, 1, 1, 0, 0.75f, 1},    {kAdvancedSphere, 3, 1, 3, 0.6f, 3},
                        {kAdvancedLens, 1, 1, 3, 0.6f, 3}};
  for (bool hq : {false, true}) {
    for (const Want& w : wants) {
      SCOPED_TRACE(testing::Message() << "kind " << w.kind << " hq " << hq);
      Bench b(hq);
      // The two scales differ so that mixing up x and y fails: the centre becomes 30.4 / 0.5 =
      // 60.8 and 21.7 / 0.25 = 86.8. The inverses are set by hand and must be kept in step.
      b.params.mScaleX = 0.5f, b.params.mScaleY = 0.25f, b.params.mInverseScaleX = 2, b.params.mInverseScaleY = 4;
      ShortRect band{3, 0, 40, kW};
      const ParticleRec p = Particle(w.kind);
      SDrawTexSphereParams s;
      ASSERT_TRUE(b.pass->LensBlock(band, b.raster, 1.5f, p, s));
      // The block points at the caller's band rather than copying it, so the band must outlive the
      // block.
      EXPECT_EQ(s.clip, &band);
      EXPECT_EQ(s.texture, b.source.get());
      EXPECT_EQ(s.destination, &b.dest);
      EXPECT_EQ(s.resampler, b.pass->Resampler());
      EXPECT_EQ(s.resampler != nullptr, hq);
      EXPECT_EQ(s.accessor, &b.raster);
      EXPECT_TRUE(s.over);
      // The radius takes the scale argument, 1.5 × 1.3 × 3 = 5.85, but unlike the centre it isn't
      // divided by the x and y scales.
      EXPECT_FLOAT_EQ(s.radius, 1.5f * 1.3f * 3.0f);
      EXPECT_FLOAT_EQ(s.x, 30.4f / 0.5f);
      EXPECT_FLOAT_EQ(s.y, 21.7f / 0.25f);
      EXPECT_EQ(s.textureMode, w.mode);
      EXPECT_EQ(s.bulge, w.bulge);
      EXPECT_FALSE(s.upright);
      EXPECT_EQ(s.shadingMode, w.shading);
      EXPECT_FLOAT_EQ(s.shadingAmount, w.strength);
      EXPECT_EQ(s.alphaProfile, w.profile);
      EXPECT_FLOAT_EQ(s.opacity, 0.8f);
      EXPECT_EQ(s.smooth, hq);
      EXPECT_EQ(s.scaleX, 0.5f);
      EXPECT_EQ(s.scaleY, 0.25f);
      EXPECT_EQ(s.unitX, 2.0f);
      EXPECT_EQ(s.unitY, 4.0f);
      EXPECT_EQ(s.lookBlend, 0.0f);
      EXPECT_EQ(s.light, b.pass->Light());
      // kAdvancedSphere takes the particle's colour with alpha raised to 1, as its 0.8 already
      // travels in opacity and would otherwise count twice. The other kinds get opaque black.
      const PixFloat flat = w.kind == kAdvancedSphere ? PixFloat{{1, 0.9f, 0.6f, 0.2f}} : PixFloat{{1, 0, 0, 0}};
      const Pix want = FloatPixel::To(flat);
      EXPECT_EQ(std::memcmp(&s.colour, &want, sizeof(Pix)), 0);
      // LensBlock leaves the row lights empty, so whoever draws the block must supply them when
      // the shading mode is 3.
      EXPECT_EQ(s.rowLights, nullptr);
    }
  }
  // "Light Style" and "Opacity Shape" out of their items draw nothing.
  Bench b(false);
  ShortRect band{0, 0, kH, kW};
  SDrawTexSphereParams s;
  ParticleRec p = Particle(kAdvancedSphere);
  p.lightStyle = 4;
  EXPECT_FALSE(b.pass->LensBlock(band, b.raster, 1, p, s));
  p = Particle(kAdvancedLens);
  p.opacityShape = 5;
  EXPECT_FALSE(b.pass->LensBlock(band, b.raster, 1, p, s));
}

// A lens or advanced particle draws what the textured sphere draws with that block, lit rows
// shaded by lights seeded from their rows.
TEST(DivadevoDorezidOZDrawTest, LensKindsDrawTheirBlockAndLitRowsFollowTheRow) {
  for (int kind : {kLensConvex, kLensConcave, kLensFade, kLensDarkenFade, kLensBubble, kAdvancedSphere, kAdvancedLens}) {
    // Style 3 gives the advanced kinds per-row lighting. The other kinds have a fixed shading
    // mode, so for them both styles take the unlit path below.
    for (int style : {0, 3}) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << " style " << style);
      Bench b(false);
      ShortRect band{0, 0, kH, kW};
      ParticleRec p = Particle(kind);
      p.size = 6.0f;
      p.lightStyle = style;
      b.Draw(p, band);
      EXPECT_GT(Covered(b.dest), 20);
      // The reference: the block through the sphere drawer, into ref, lit per row.
      SDrawTexSphereParams s;
      ASSERT_TRUE(b.pass->LensBlock(band, b.raster, 1.0f, p, s));
      s.destination = &b.ref;
      KRVLight base(b.params.mLight);
      // One copy of the light per row, each seeded from its absolute row number. The vector has
      // its full size before any address is taken, so the pointers in the table stay valid.
      std::vector<KRVLight> rows(kH, base);
      std::vector<KRVLight*> table(kH);
      for (int y = 0; y < kH; ++y) rows[size_t(y)].SeedForRow(y), table[size_t(y)] = &rows[size_t(y)];
      if (s.shadingMode == 3) s.rowLights = table.data();
      SDrawTexSphere(s);
      EXPECT_TRUE(Same(b.dest, b.ref));
      // Drawn in two bands, the particle is the same pixel for pixel.
      PixWorld split(kW, kH);
      DivadevoDorezidOZPass other(nullptr, *b.source, split, b.params, 2);
      // The radius is 1.3 × 6 = 7.8 around y = 21.7, so the sphere covers rows 14 to 29 and the
      // cut at 17 goes through it.
      for (ShortRect part : {ShortRect{0, 0, 17, kW}, ShortRect{17, 0, kH, kW}}) {
        BandLights lights;
        other.RenderParticle(part, 0, b.raster, 1.0f, p, lights);
        // The second draw reuses the same lights, so a row's noise has to continue from the first
        // draw exactly as it does in the unsplit run below.
        other.RenderParticle(part, 0, b.raster, 1.0f, p, lights);  // and a second over it
      }
      PixWorld twice(kW, kH);
      DivadevoDorezidOZPass whole(nullptr, *b.source, twice, b.params, 1);
      BandLights lights;
      whole.RenderParticle(band, 0, b.raster, 1.0f, p, lights);
      whole.RenderParticle(band, 0, b.raster, 1.0f, p, lights);
      EXPECT_TRUE(Same(split, twice));
    }
  }
}

TEST(DivadevoDorezidOZDrawTest, UnturnedCubyShowsItsFrontFaceLightenedBy192) {
  Bench b(false);
  ParticleRec p = Particle(kCuby);
  p.rotationX = p.rotationY = p.rotationZ = 0;
  p.travelTime = 0;
  // Full alpha makes the centre pixel the face colour itself, with nothing blended in, so it can
  // be compared bit for bit.
  p.colour = PixFloat{{1, 0.5f, 0.25f, 0}};
  b.Draw(p, ShortRect{0, 0, kH, kW});
  const Pix want = FXDraw::FX_Lighten(FloatPixel::To(p.colour), 192);
  // The pixel next to the centre (30.4, 21.7). The face ends at x = 30.4 + 3.9 = 34.3, well short
  // of the pixel at 40 tested below.
  const Pix got = b.dest.Line(22).pixels[30];
  EXPECT_EQ(std::memcmp(&got, &want, sizeof(Pix)), 0);
  // The face is 2s = 7.8 pixels across: nothing beyond it.
  EXPECT_EQ(b.dest.Line(22).pixels[40].alpha, 0);
}

TEST(DivadevoDorezidOZDrawTest, FlatKindsShowBothSidesAndSolidsOnlyTheirFront) {
  for (int kind : {k3DPolygon, k3DSquares}) {
    Bench b(false);
    ParticleRec p = Particle(kind);
    p.rotationX = 0, p.rotationY = 180, p.rotationZ = 0, p.travelTime = 0;  // its back to the viewer
    b.Draw(p, ShortRect{0, 0, kH, kW});
    EXPECT_GT(Covered(b.dest), 10) << kind;
  }
  // Turned half round, the tetrahedron shows other faces than unturned: its back faces are
  // left out, and so is every face of an unturned one with a normal away from the viewer.
  Bench front(false), back(false);
  ParticleRec p = Particle(kTetraHedrons);
  p.rotationX = p.rotationY = p.rotationZ = 0, p.travelTime = 0;
  front.Draw(p, ShortRect{0, 0, kH, kW});
  // Both views fill the same diamond outline, but unturned the two visible faces meet along a
  // vertical edge, and turned the other two meet along a horizontal one.
  p.rotationY = 180;
  back.Draw(p, ShortRect{0, 0, kH, kW});
  EXPECT_GT(Covered(front.dest), 0);
  EXPECT_FALSE(Same(front.dest, back.dest));
}

TEST(DivadevoDorezidOZDrawTest, KindsThatDrawNothing) {
  struct Case {
    const char* what;
    std::function<void(ParticleRec&)> change;
  };
  const Case cases[] = {
      {"textured poly without a size", [](ParticleRec& p) { p.kind = kTexturedPoly, p.birthSize = p.deathSize = 0; }},
      {"textured square without a size",
       [](ParticleRec& p) { p.kind = kTexturedSquare, p.birthSize = p.deathSize = 0; }},
      {"edge-on textured poly",
       [](ParticleRec& p) { p.kind = kTexturedPoly, p.rotationX = 90, p.rotationY = 0, p.travelTime = 0; }},
      {"a lens below 0.01 pixel", [](ParticleRec& p) { p.kind = kLensConcave, p.sizeFactor = 0.001f; }},
      {"a separator", [](ParticleRec& p) { p.kind = 18; }},
      {"past the items", [](ParticleRec& p) { p.kind = 27; }},
  };
  for (const Case& c : cases) {
    Bench b(false);
    // Each case starts from a star, a kind that does draw, and its change alone must leave the
    // frame empty. The small lens has a radius of 0.001 × 3 = 0.003.
    ParticleRec p = Particle(kStar);
    c.change(p);
    b.Draw(p, ShortRect{0, 0, kH, kW});
    EXPECT_EQ(Covered(b.dest), 0) << c.what;
  }
  // Far-away positions saturate instead of wrapping back into the frame.
  for (int kind : {kPixel, kDrop}) {
    Bench b(false);
    ParticleRec p = Particle(kind);
    p.x = 2.0e7f + 30.0f, p.trailX = 2.0e7f + 20.0f;  // 256 x passes 2^32 + 30 × 256
    b.Draw(p, ShortRect{0, 0, kH, kW});
    EXPECT_EQ(Covered(b.dest), 0) << kind;
  }
}

TEST(DivadevoDorezidOZDrawTest, DropWhoseEndsCoincidePassesFalse) {
  Bench b(false);
  ParticleRec p = Particle(kDrop);
  // Equal ends give equal 256ths, so the flag must be false. The call below spells that out
  // instead of repeating the comparison made in Reference.
  p.trailX = p.x, p.trailY = p.y;
  b.Draw(p, ShortRect{0, 0, kH, kW});
  ShortRect band{0, 0, kH, kW};
  const Pix c = FloatPixel::To(p.colour);
  const float s = p.sizeFactor * p.size;
  SubDrawDrop(int(256 * s), int(256 * p.x), int(256 * p.y), int(256 * p.x), int(256 * p.y), false, c, b.ref, band);
  EXPECT_TRUE(Same(b.dest, b.ref));
}

}  // namespace
