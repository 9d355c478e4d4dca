// The turning shapes of "KRV Vevazidi Radev" drawn by the pass on a small frame, against a
// reference built here from the shapes' rules: the shape tables, the flat lighting
// |light · depth row| and the solids' (n′ · light + 1) / 2, both 384 per unit about 0.5, back
// faces skipped, the textured kinds' arguments, and the motion-blur samples with their weights
// and their rotation made again per sample.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "draw/raster/DrawCompositing.h"
#include "draw/raster/Drawing.h"
#include "filters/particle/vevazidiradev/PWOptionsData.h"
#include "filters/particle/vevazidiradev/ParticleWorldParams.h"
#include "filters/particle/vevazidiradev/ParticleWorldPass.h"
#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "image/PixelTraits.h"
#include "pixelops/rgbmix/FloatPixel.h"
#include "resample/area/AreaResample.h"

namespace {

using namespace ParticleWorldFilterNS;

constexpr int kW = 64, kH = 48;
constexpr double kPi = 3.14159265358979323846;
constexpr bool kInteger = PixelTraits<Pix>::kIsInteger;

enum Kind : int32_t { kPolygon = 11, kSquare = 12, kTexPolygon = 13, kTexSquare = 14, kTetra = 15, kCuby = 16 };

FX_3D_Matrix Identity() { return FX_3D_Matrix{1, 0, 0, 0, 1, 0, 0, 0, 1}; }

// A turn by a degrees about the screen x axis: the y axis tips toward depth.
FX_3D_Matrix AboutX(double a) {
  const double c = std::cos(a * kPi / 180.0), s = std::sin(a * kPi / 180.0);
  return FX_3D_Matrix{1, 0, 0, 0, c, s, 0, -s, c};
}

void FillBackground(const PixWorld& w, bool transparent) {
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      w.Line(y).pixels[x] =
          transparent ? Pix{}
                      : FloatPixel::To(PixFloat{{0.5f + 0.5f * float(x % 2), float(x) / kW, float(y) / kH, 0.3f}});
}

// The frame, the pass and a particle of a kind; `background` false keeps the frame clear.
struct Stage {
  explicit Stage(int32_t kind, bool highQuality = false) {
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        source.Line(y).pixels[x] =
            FloatPixel::To(PixFloat{{1.0f, float(x) / kW, float(y) / kH, float((x * y) % 7) / 7}});
    ResetOptions(options);
    params.mOptions = &options;
    params.mHighQuality = highQuality ? 1 : 0;
    now.c3 = now.c7 = now.c11 = 1.0;
    camera.now = &now;
    pass = std::make_unique<ParticleWorldPass>(nullptr, source, dest, params, 1);
    if (highQuality) resample = std::make_unique<AreaResample>(nullptr, source, true);
    p.source = &source;
    p.dest = &dest;
    p.camera = &camera;
    p.objectKind = kind;
    p.rotDistribution = FX_D_Point{1, 1, 1};
    p.randomRot = FX_D_Point{40, -25, 60};
    p.birthPos = FX_D_Point{0.1, -0.05, 0.0};
    p.maxSizePixels = 30.0;
    in.xn = 30.3;
    in.yn = 22.6;
    in.xp = in.xn;
    in.yp = in.yn;
    in.r = 9.0;
    in.s = 11.0;
    in.near = true;
    in.color = PixFloat{{0.8f, 0.9f, 0.4f, 0.2f}};
    in.light = FX_D_Point{0.3, -0.5, -0.8};
    in.rotation = Identity();
  }
  PixWorld source{kW, kH}, dest{kW, kH}, want{kW, kH};
  PWOptionsData options;
  ParticleWorldParams params{nullptr, source};
  CamTransfer now;
  CameraRec camera;
  std::unique_ptr<ParticleWorldPass> pass;
  RasterParticle p;
  PWShapeInput in;
  ShortRect tile{0, 0, kH, kW};
  void Background(bool transparent) {
    FillBackground(dest, transparent);
    FillBackground(want, transparent);
  }
  void Draw() { pass->DrawRotatingShape(tile, p, in); }
  // The reference's own sampler in high quality.
  std::unique_ptr<AreaResample> resample;
};

// --- The reference, from the shapes' rules ---

using V = double[3];
constexpr V kTriangleTable[3] = {{0.886, 0.5, 0}, {-0.886, 0.5, 0}, {0, -1, 0}};
constexpr V kSquareTable[4] = {{1, 1, 0}, {-1, 1, 0}, {-1, -1, 0}, {1, -1, 0}};
constexpr V kCardTable[4] = {{-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {-1, -1, 0}};
struct Face {
  int corners;
  V corner[4];
  V normal;
};
constexpr Face kCubeTable[6] = {
    {4, {{1, 1, 1}, {-1, 1, 1}, {-1, -1, 1}, {1, -1, 1}}, {0, 0, 1}},
    {4, {{1, 1, -1}, {-1, 1, -1}, {-1, -1, -1}, {1, -1, -1}}, {0, 0, -1}},
    {4, {{1, 1, 1}, {1, 1, -1}, {1, -1, -1}, {1, -1, 1}}, {1, 0, 0}},
    {4, {{-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}, {-1, -1, 1}}, {-1, 0, 0}},
    {4, {{1, 1, 1}, {1, 1, -1}, {-1, 1, -1}, {-1, 1, 1}}, {0, 1, 0}},
    {4, {{1, -1, 1}, {1, -1, -1}, {-1, -1, -1}, {-1, -1, 1}}, {0, -1, 0}},
};
constexpr Face kTetraTable[4] = {
    {3, {{-1, 0, -1}, {1, 0, -1}, {0, 1, 1}}, {0, 0.894427, -0.447214}},
    {3, {{-1, 0, -1}, {1, 0, -1}, {0, -1, 1}}, {0, -0.894427, -0.447214}},
    {3, {{-1, 0, -1}, {0, 1, 1}, {0, -1, 1}}, {-0.894427, 0, 0.447214}},
    {3, {{1, 0, -1}, {0, 1, 1}, {0, -1, 1}}, {0.894427, 0, 0.447214}},
};

FX_D_Point Apply(const FX_3D_Matrix& m, const V& v, double k) {
  const double x = k * v[0], y = k * v[1], z = k * v[2];
  return FX_D_Point{m.m0 * x + m.m3 * y + m.m6 * z, m.m1 * x + m.m4 * y + m.m7 * z, m.m2 * x + m.m5 * y + m.m8 * z};
}
FX_D_2DPoint Screen(const FX_3D_Matrix& m, const V& v, double k, double x, double y) {
  const FX_D_Point q = Apply(m, v, k);
  return FX_D_2DPoint{q.x + x, q.y + y};
}

// The shading amount out of 255 for h: positive lightens, negative darkens.
int Amount(double h) {
  if (h > 0.5) return int(std::trunc((h - 0.5) * 384.0));
  if (h < 0.5) return -int(std::trunc((0.5 - h) * 384.0));
  return 0;
}
Pix Shade(const PixFloat& colour, double h) {
  const Pix c = FloatPixel::To(colour);
  const int a = Amount(h);
  return a > 0 ? FXDraw::FX_Lighten(c, a) : a < 0 ? FXDraw::FX_Darken(c, -a) : c;
}

struct Draw {
  bool near;
  double x, y;
  FX_3D_Matrix m;
  PixFloat colour;
};

// Corners on one line cover nothing (the polygon fill itself would draw a thin line).
bool NoArea(const FX_D_2DPoint* q, int n) {
  double a = 0.0;
  for (int i = 0; i < n; ++i)
    a += (q[i].x - q[0].x) * (q[(i + 1) % n].y - q[0].y) - (q[(i + 1) % n].x - q[0].x) * (q[i].y - q[0].y);
  return a == 0.0;
}

void RefSolid(Stage& t, const Face* faces, int count, double size, const Draw& d) {
  ShortRect clip = t.tile;
  for (int f = 0; f < count; ++f) {
    const FX_D_Point n = Apply(d.m, faces[f].normal, 1.0);
    if (n.z > 0.0) continue;
    const FX_D_Point& l = t.in.light;
    const Pix c = Shade(d.colour, (n.x * l.x + n.y * l.y + n.z * l.z + 1.0) * 0.5);
    FX_D_2DPoint q[4];
    for (int i = 0; i < faces[f].corners; ++i) q[i] = Screen(d.m, faces[f].corner[i], size, d.x, d.y);
    if (NoArea(q, faces[f].corners)) continue;
    if (faces[f].corners == 3)
      FX_TriPoly(q[0], q[1], q[2], c, t.want, clip, d.near);
    else
      FX_FrPoly(q[0], q[1], q[2], q[3], c, t.want, clip, d.near);
  }
}

// One still drawing of the particle's kind into the stage's `want`.
void RefStill(Stage& t, const Draw& d) {
  const FX_D_Point& l = t.in.light;
  ShortRect clip = t.tile;
  const double h = std::fabs(l.x * d.m.m2 + l.y * d.m.m5 + l.z * d.m.m8);
  const float u = float((t.p.birthPos.x + 0.5) * kW), v = float(t.p.birthPos.y * kW + 0.5 * kH);
  switch (t.p.objectKind) {
    case kPolygon: {
      FX_D_2DPoint q[3];
      for (int i = 0; i < 3; ++i) q[i] = Screen(d.m, kTriangleTable[i], t.in.s, d.x, d.y);
      if (!NoArea(q, 3)) FX_TriPoly(q[0], q[1], q[2], Shade(d.colour, h), t.want, clip, d.near);
      return;
    }
    case kSquare: {
      FX_D_2DPoint q[4];
      for (int i = 0; i < 4; ++i) q[i] = Screen(d.m, kSquareTable[i], t.in.s, d.x, d.y);
      if (!NoArea(q, 4)) FX_FrPoly(q[0], q[1], q[2], q[3], Shade(d.colour, h), t.want, clip, d.near);
      return;
    }
    case kTexPolygon:
      FX_Draw3PPolytx(d.near, false, l, float(t.in.s), float(d.x), float(d.y), 0.0f, d.m, float(t.p.maxSizePixels), u,
                      v, d.colour.alpha, kW, kH, t.source, t.want, clip, t.params.mHighQuality, t.resample.get(), 0);
      return;
    case kTexSquare: {
      if (d.m.m8 == 0.0 || t.p.maxSizePixels == 0.0) return;
      const float X = float(d.x), Y = float(d.y), k = float(t.in.r);
      FX_D_Point c[4];
      for (int i = 0; i < 4; ++i) {
        const FX_D_Point q = Apply(d.m, kCardTable[i], k);
        c[i] = FX_D_Point{q.x + X, q.y + Y, q.z};
      }
      FX_D_2DPoint anchor{u, v};
      const float light = float(std::fabs(d.m.m6 * l.x + d.m.m7 * l.y + d.m.m8 * l.z));
      FX_PolyTxFS(d.near, FX_D_Point{X, Y, 0.0}, c[0], c[1], c[2], c[3], d.m, k / float(t.p.maxSizePixels), &anchor,
                  light, d.colour.alpha, kW, kH, t.source, t.want, clip, t.params.mHighQuality, t.resample.get());
      return;
    }
    case kTetra:
      RefSolid(t, kTetraTable, 4, t.in.s, d);
      return;
    case kCuby:
      RefSolid(t, kCubeTable, 6, t.in.s, d);
      return;
  }
}

// The particle as a whole: still, or the samples along the streak.
void Reference(Stage& t) {
  const PWShapeInput& in = t.in;
  const double D = std::sqrt((in.xp - in.xn) * (in.xp - in.xn) + (in.yp - in.yn) * (in.yp - in.yn));
  if (in.samples == 0 || !(in.moving || t.p.extraAngle != 0.0)) {
    RefStill(t, Draw{in.near, in.xn, in.yn, in.rotation, in.color});
    return;
  }
  int n = in.samples;
  if (double(n) > D) n = std::max(3, int((D + in.samples) / 2));
  for (int k = 0; k < n; ++k) {
    const double g = double(k) / n, v = g <= 0.5 ? g : 1.0 - g;
    PixFloat c = in.color;
    c.alpha = float(c.alpha * (0.1 + 0.5 * v));
    const double spin = ((1.0 - g) * t.p.age + g * t.p.agePrev) * t.p.extraAngle / 90.0;
    RefStill(t, Draw{in.near, (1.0 - g) * in.xn + g * in.xp, (1.0 - g) * in.yn + g * in.yp, SetPolyRot(t.p, spin), c});
  }
}

double Level(float v) { return double(v); }
double Level(uint8_t v) { return double(v); }
double Level(uint16_t v) { return double(v); }

// Worst channel difference between the drawn frame and the reference, and the pixels changed
// against the background.
struct Compare {
  double worst = 0.0;
  int changed = 0;
};
Compare Against(const Stage& t, bool transparent) {
  PixWorld background(kW, kH);
  FillBackground(background, transparent);
  Compare c;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const Pix a = t.dest.Line(y).pixels[x], b = t.want.Line(y).pixels[x], o = background.Line(y).pixels[x];
      for (auto ch : {&Pix::alpha, &Pix::red, &Pix::green, &Pix::blue}) {
        c.worst = std::max(c.worst, std::fabs(Level(a.*ch) - Level(b.*ch)));
        if (a.*ch != o.*ch) {
          ++c.changed;
          break;
        }
      }
    }
  return c;
}
const double kTolerance = kInteger ? 1.0 : 1e-5;

TEST(ParticleWorldShapes, EveryKindStillSampledAndSpinningMatchesTheReference) {
  struct Motion {
    const char* name;
    double xp, yp;
    int32_t samples;
    double extraAngle;
  };
  const Motion motions[] = {
      {"still", 30.3, 22.6, 16, 0.0},            // no blur: one drawing
      {"moving, blur off", 50.0, 30.0, 0, 7.0},  // no samples asked: one drawing
      {"long streak", 62.0, 40.0, 16, 7.0},      // 16 samples
      {"short streak", 33.0, 23.0, 16, -12.0},   // trunc((D + 16) / 2)
      {"spinning", 30.3, 22.6, 16, 25.0},        // 8 samples at one point
  };
  for (int32_t kind = kPolygon; kind <= kCuby; ++kind)
    for (const Motion& m : motions)
      for (bool near : {true, false})
        for (bool transparent : {true, false}) {
          Stage t(kind);
          t.Background(transparent);
          t.in.xp = m.xp;
          t.in.yp = m.yp;
          t.in.samples = m.samples;
          t.in.moving = m.samples != 0 && (m.xp != t.in.xn || m.yp != t.in.yn);
          t.in.near = near;
          t.p.extraAngle = m.extraAngle;
          t.p.age = 12.0;
          t.p.agePrev = 10.5;
          t.in.rotation = SetPolyRot(t.p, t.p.age * t.p.extraAngle / 90.0);
          t.Draw();
          Reference(t);
          const Compare c = Against(t, transparent);
          SCOPED_TRACE(std::string(m.name) + (near ? ", near" : ", far") +
                       (transparent ? ", clear" : ", over a frame"));
          EXPECT_LE(c.worst, kTolerance) << "kind " << kind;
          // Under an opaque pixel nothing shows; the background has opaque columns.
          EXPECT_GT(c.changed, transparent || near ? 20 : 0) << "kind " << kind;
        }
}

// The pixel at (x, y) as floats.
PixFloat At(const PixWorld& w, int x, int y) { return FloatPixel::From(w.Line(y).pixels[x]); }

TEST(ParticleWorldShapes, FlatShapesAreLitByTheLightAgainstTheDepthRow) {
  // Unturned, h = |lz|: 1 lightens by 192, 0.5 keeps the colour, 0 darkens by 192; an opaque
  // colour fills the shape's middle with the lit colour alone.
  struct Case {
    double lz;
    int amount;
  };
  for (const Case& c : {Case{1.0, 192}, Case{-1.0, 192}, Case{0.5, 0}, Case{0.0, -192}, Case{0.75, 96}})
    for (int32_t kind : {kPolygon, kSquare}) {
      Stage t(kind);
      t.Background(true);
      t.in.color = PixFloat{{1.0f, 0.6f, 0.3f, 0.0f}};
      t.in.light = FX_D_Point{0.9, -0.7, c.lz};  // x and y meet no depth component
      t.Draw();
      const Pix base = FloatPixel::To(t.in.color);
      const Pix want = c.amount > 0   ? FXDraw::FX_Lighten(base, c.amount)
                       : c.amount < 0 ? FXDraw::FX_Darken(base, -c.amount)
                                      : base;
      const Pix got = t.dest.Line(23).pixels[30];
      EXPECT_EQ(got.red, want.red) << kind << " at lz " << c.lz;
      EXPECT_EQ(got.green, want.green) << kind << " at lz " << c.lz;
      EXPECT_EQ(got.blue, want.blue) << kind << " at lz " << c.lz;
      if (!kInteger && c.amount == 192) EXPECT_NEAR(At(t.dest, 30, 23).red, 0.6f + 0.4f * 192.0f / 255.0f, 1e-6);
    }
  // Turned 60° about x the depth row is (0, sin 60°, cos 60°): light (0, 1, 0) gives h = 0.866.
  Stage t(kSquare);
  t.Background(true);
  t.in.color = PixFloat{{1.0f, 0.2f, 0.2f, 0.2f}};
  t.in.rotation = AboutX(60);
  t.in.light = FX_D_Point{0, 1, 0};
  t.Draw();
  EXPECT_EQ(t.dest.Line(23).pixels[30].red, FXDraw::FX_Lighten(FloatPixel::To(t.in.color), 140).red);
}

TEST(ParticleWorldShapes, ThePolygonIsWiderThanEquilateral) {
  // Corners (±0.886, 0.5) and (0, −1) times s, not an equilateral triangle's 0.866.
  Stage t(kPolygon);
  t.Background(true);
  t.in.xn = 30.0;
  t.in.yn = 24.0;
  t.in.s = 20.0;
  t.in.color = PixFloat{{1, 1, 1, 1}};
  t.Draw();
  auto covered = [](const PixWorld& w) {
    double sum = 0.0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) sum += At(w, x, y).alpha;
    return sum;
  };
  auto triangle = [&](double k) {
    PixWorld w(kW, kH);
    FillBackground(w, true);
    ShortRect clip = t.tile;
    FX_TriPoly({30 + 20 * k, 34}, {30 - 20 * k, 34}, {30, 4}, FloatPixel::To(t.in.color), w, clip, true);
    return covered(w);
  };
  // The base is 0.8 pixel longer and the sides move out with it: 12 more pixels of area.
  EXPECT_NEAR(covered(t.dest), triangle(0.886), kInteger ? 0.5 : 1e-4);
  EXPECT_GT(covered(t.dest) - triangle(0.866), 10.0);
}

TEST(ParticleWorldShapes, SolidsSkipBackFacesAndLightTheRest) {
  struct Case {
    const char* name;
    int32_t kind;
    FX_3D_Matrix m;
    FX_D_Point light;
    // Probes: pixel offset from the centre and the shading amount expected there.
    struct Probe {
      int dx, dy, amount;
    } probes[2];
  };
  const double c30 = std::cos(kPi / 6);
  const int lit30 = int(std::trunc((0.5 + 0.5 * c30 - 0.5) * 384.0));  // face 2 turned 30°: 166
  ASSERT_EQ(lit30, 166);
  const Case cases[] = {
      // Unturned cube: face 2 (normal toward the camera) fills the square; along the light
      // (0, 0, −1) h = 1.
      {"cube, unturned", kCuby, Identity(), {0, 0, -1}, {{0, 0, 192}, {-8, 7, 192}}},
      {"cube, unturned, light away", kCuby, Identity(), {0, 0, 1}, {{0, 0, -192}, {6, -6, -192}}},
      {"cube, unturned, light across", kCuby, Identity(), {1, 0, 0}, {{0, 0, 0}, {5, 5, 0}}},
      // Turned 30° about x: face 2 below the centre (h = 0.933), face 6 above it (h = 0.75).
      {"cube, 30° about x", kCuby, AboutX(30), {0, 0, -1}, {{0, 6, lit30}, {0, -10, 96}}},
      // Unturned tetrahedron: faces 1 (below, normal (0, 0.894, −0.447)) and 2 (above).
      {"tetrahedron, unturned", kTetra, Identity(), {0, 1, 0}, {{0, 5, 171}, {0, -5, -171}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (float alpha : {1.0f, 0.6f}) {
      Stage t(c.kind);
      t.Background(true);
      t.in.xn = 32.0;
      t.in.yn = 24.0;
      t.in.s = 12.0;
      t.in.color = PixFloat{{alpha, 0.5f, 0.4f, 0.3f}};
      t.in.rotation = c.m;
      t.in.light = c.light;
      t.Draw();
      Reference(t);
      EXPECT_LE(Against(t, true).worst, kTolerance);
      if (alpha != 1.0f) continue;
      for (const auto& probe : c.probes) {
        const Pix base = FloatPixel::To(t.in.color);
        const Pix want = probe.amount > 0   ? FXDraw::FX_Lighten(base, probe.amount)
                         : probe.amount < 0 ? FXDraw::FX_Darken(base, -probe.amount)
                                            : base;
        const Pix got = t.dest.Line(24 + probe.dy).pixels[32 + probe.dx];
        EXPECT_EQ(got.alpha, base.alpha) << probe.dx << "," << probe.dy;
        EXPECT_EQ(got.red, want.red) << probe.dx << "," << probe.dy;
        EXPECT_EQ(got.blue, want.blue) << probe.dx << "," << probe.dy;
      }
    }
  }
  // The unturned cube's edge-on sides cover nothing and face 1 is skipped: at alpha 0.6 the
  // frame is face 2 alone, face 1's darker fill nowhere under it.
  Stage t(kCuby);
  t.Background(true);
  t.in.xn = 32.0;
  t.in.yn = 24.0;
  t.in.s = 12.0;
  t.in.light = FX_D_Point{0, 0, -1};
  t.in.color = PixFloat{{0.6f, 0.5f, 0.4f, 0.3f}};
  t.Draw();
  ShortRect clip = t.tile;
  FX_FrPoly({44, 36}, {20, 36}, {20, 12}, {44, 12}, Shade(t.in.color, 1.0), t.want, clip, true);
  EXPECT_LE(Against(t, true).worst, kTolerance);
}

TEST(ParticleWorldShapes, TheTexturedSquareTakesTheProjectedSizeAndThePolygonTheSizeFactor) {
  for (int32_t kind : {kTexPolygon, kTexSquare})
    for (bool high : {false, true}) {
      std::vector<Pix> first;
      for (double factor : {0.5, 2.0}) {
        Stage t(kind, high);
        t.Background(true);
        t.in.rotation = AboutX(35);
        t.in.s = factor * t.in.r;
        t.Draw();
        Reference(t);
        EXPECT_LE(Against(t, true).worst, kTolerance);
        std::vector<Pix> pixels;
        for (int y = 0; y < kH; ++y) pixels.insert(pixels.end(), t.dest.Line(y).pixels, t.dest.Line(y).pixels + kW);
        if (first.empty()) {
          first = pixels;
          continue;
        }
        const bool same = std::memcmp(first.data(), pixels.data(), pixels.size() * sizeof(Pix)) == 0;
        EXPECT_EQ(same, kind == kTexSquare) << "kind " << kind;
      }
    }
}

TEST(ParticleWorldShapes, TexturedShapesDrawNothingWithoutTextureOrEdgeOn) {
  struct Case {
    int32_t kind;
    double maxSize;
    FX_3D_Matrix m;
  };
  // Edge-on: the shape's z axis lies in the screen (M8 = 0).
  const FX_3D_Matrix edgeOn{1, 0, 0, 0, 0, 1, 0, -1, 0};
  for (const Case& c : {Case{kTexPolygon, 0.0, Identity()}, Case{kTexSquare, 0.0, Identity()},
                        Case{kTexSquare, 30.0, edgeOn}, Case{kTexPolygon, 30.0, edgeOn}}) {
    Stage t(c.kind);
    t.Background(false);
    t.p.maxSizePixels = c.maxSize;
    t.in.rotation = c.m;
    t.Draw();
    EXPECT_EQ(Against(t, false).changed, 0) << c.kind << " " << c.maxSize;
  }
  // The same shapes draw with a texture size, face on.
  for (int32_t kind : {kTexPolygon, kTexSquare}) {
    Stage t(kind);
    t.Background(true);
    t.Draw();
    EXPECT_GT(Against(t, true).changed, 50) << kind;
  }
}

TEST(ParticleWorldShapes, ASpinningParticleThatStandsStillIsEightSamples) {
  // All eight samples at one point: the middle pixel composites alphas 0.1 + 0.5 · v for
  // g = 0, 1/8, …, 7/8, whatever the turn of each.
  Stage t(kSquare);
  t.Background(true);
  t.in.samples = 16;
  t.in.moving = false;
  t.in.s = 14.0;
  t.in.color = PixFloat{{1.0f, 0.0f, 0.0f, 0.0f}};
  t.in.light = FX_D_Point{0, 0, 0};
  t.p.extraAngle = 30.0;
  t.p.age = 20.0;
  t.p.agePrev = 18.0;
  t.p.randomRot = FX_D_Point{10, 15, 8};  // small turns: the middle stays covered
  t.Draw();
  // The samples' alphas composited one over the other in the build's arithmetic.
  auto composite = [](int n) {
    Pix bottom{};
    for (int k = 0; k < n; ++k) {
      const double g = double(k) / n;
      FXDraw::CompositePixels(bottom, FloatPixel::To(PixFloat{{float(0.1 + 0.5 * (g <= 0.5 ? g : 1.0 - g)), 0, 0, 0}}));
    }
    return Level(bottom.alpha);
  };
  const double got = Level(t.dest.Line(22).pixels[30].alpha), level = kInteger ? 1.0 : 1e-5;
  EXPECT_NEAR(got, composite(8), level);
  EXPECT_GT(std::fabs(composite(8) - composite(7)), 2.0 * level);
  EXPECT_GT(std::fabs(composite(8) - composite(9)), 2.0 * level);
  if (!kInteger) EXPECT_NEAR(got, 0.8748881, 1e-6);  // 1 − Π (1 − 0.1 − 0.5 v)
  // Not spinning and not moving: one drawing at full alpha.
  Stage still(kSquare);
  still.Background(true);
  still.in.samples = 16;
  still.in.color = t.in.color;
  still.Draw();
  EXPECT_EQ(At(still.dest, 30, 22).alpha, 1.0f);
}

TEST(ParticleWorldShapes, ShapesStayInsideTheTile) {
  // A tile of rows 10 to 29 and columns 8 to 47; shapes across its edges, and shapes far out
  // and huge, write nothing outside it and return at once.
  struct Case {
    double x, y, s;
  };
  for (int32_t kind = kPolygon; kind <= kCuby; ++kind)
    for (const Case& c : {Case{30, 10, 15}, Case{8, 20, 12}, Case{2.1e9, -2.1e9, 5}, Case{30, 20, 1e12},
                          Case{-2e9, 20, 3e9}, Case{NAN, 20, 5}}) {
      Stage t(kind);
      t.Background(true);
      t.tile = ShortRect{10, 8, 30, 48};
      t.in.xn = t.in.xp = c.x;
      t.in.yn = t.in.yp = c.y;
      t.in.s = c.s;
      t.in.r = c.s;
      t.in.rotation = AboutX(20);
      t.Draw();
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
          if (y < 10 || y >= 30 || x < 8 || x >= 48)
            ASSERT_EQ(t.dest.Line(y).pixels[x].alpha, 0) << kind << " at " << x << "," << y << " from " << c.x;
    }
}

}  // namespace
