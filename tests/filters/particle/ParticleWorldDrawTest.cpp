// The particles of "KRV Vevazidi Radev" as drawn, one at a time, into a 64 × 48 frame with an
// unturned camera, against references written here from the drawing rules: the culls, the depth
// cue, the side, the fading pixel streak, the sampled stars, spheres and bubbles, the still and
// stretched discs, the streak corners, the lens blocks and pixels, and far-off points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "draw/raster/Drawing.h"
#include "draw/raster/TexSphereParams.h"
#include "filters/blur/MultiPassReference.h"
#include "filters/particle/vevazidiradev/PWOptionsData.h"
#include "filters/particle/vevazidiradev/ParticleWorldParams.h"
#include "filters/particle/vevazidiradev/ParticleWorldPass.h"
#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "pixelops/rgbmix/FloatPixel.h"

namespace {

using namespace ParticleWorldFilterNS;
using multipasstest::kInteger;
using multipasstest::kWhite;
using multipasstest::Px;  // alpha, red, green, blue

constexpr int kW = 64, kH = 48;
// One level in the integer builds; the float build's rounding otherwise.
const double kTolerance = kInteger ? 1.0 / kWhite + 1e-9 : 1e-5;

// Straight-alpha "top over bottom", in fractions.
Px Over(const Px& bottom, const Px& top) {
  const double a = top[0], b = bottom[0];
  if (a == 0.0) return bottom;
  if (a == 1.0 || b == 0.0) return top;
  const double r = (1.0 - a) * b, sum = a + r;
  Px out{sum, 0, 0, 0};
  for (int c = 1; c < 4; ++c) out[c] = (r * bottom[c] + a * top[c]) / sum;
  return out;
}

Px Fractions(const Pix& p) {
  return {double(p.alpha) / kWhite, double(p.red) / kWhite, double(p.green) / kWhite, double(p.blue) / kWhite};
}

// The frame as fractions; what a reference draws.
struct Frame {
  std::vector<Px> px = std::vector<Px>(size_t(kW * kH), Px{0, 0, 0, 0});
  Px& at(int x, int y) { return px[size_t(y * kW + x)]; }
  const Px& at(int x, int y) const { return px[size_t(y * kW + x)]; }
};

// An unturned camera at `distance` (the depth offset) with focal length `focal`, the same at both
// times, and the pass that draws into a transparent frame.
struct Scene {
  multipasstest::TapHost host;
  bool configured;  // the host set up before the parameters read it
  PixWorld source{kW, kH};
  PixWorld dest{kW, kH};
  PWOptionsData options;
  ParticleWorldParams params{&host, source};
  CamTransfer now, before;
  CameraRec camera;
  std::unique_ptr<ParticleWorldPass> pass;

  explicit Scene(double distance = 1.0, double focal = 1.0, int quality = 0, unsigned xDen = 1)
      : configured(Configure(quality, xDen)) {
    ResetOptions(options);
    params.mOptions = &options;
    params.mHighQuality = quality == 2 ? 1 : 0;
    for (CamTransfer* k : {&now, &before}) {
      k->c3 = k->c7 = k->c11 = 1.0;
      k->c12 = distance;
      k->c13 = focal;
    }
    camera.now = &now;
    camera.before = &before;
    camera.width = float(kW);
    camera.height = float(kH);
    camera.centreX = kW / 2.0f;
    camera.centreY = kH / 2.0f;
    camera.diagonal = 80.0f;  // √(64² + 48²)
    camera.depth = 4.0;
    Clear(Px{0, 0, 0, 0});
    pass = std::make_unique<ParticleWorldPass>(&host, source, dest, params, 1);
  }

  bool Configure(int quality, unsigned xDen) {
    host.quality = quality;
    host.xDen = xDen;
    return true;
  }

  void Clear(const Px& c) {
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) dest.Line(y).pixels[x] = Level(c);
  }
  static Pix Level(const Px& c) { return FloatPixel::To(PixFloat{{float(c[0]), float(c[1]), float(c[2]), float(c[3])}}); }

  // The world point that the camera `k` shows at screen point (sx, sy) at depth w.
  FX_D_Point At(const CamTransfer& k, double sx, double sy, double w) const {
    const double s = w / (k.c13 * kW);
    return FX_D_Point{(sx - kW / 2.0) * s, (sy - kH / 2.0) * s, w - k.c12};
  }

  RasterParticle Particle(int kind, double xn, double yn, double xp, double yp, double w = 1.0,
                          const Px& c = {0.8, 0.9, 0.5, 0.2}) {
    RasterParticle p;
    p.camera = &camera;
    p.source = &source;
    p.dest = &dest;
    p.objectKind = kind;
    p.pos = At(now, xn, yn, w);
    p.prevPos = At(before, xp, yp, w);
    p.sizePixels = 2.0;
    p.sizeFactor = 1.0;
    p.size = 1.0;
    p.color = PixFloat{{float(c[0]), float(c[1]), float(c[2]), float(c[3])}};
    return p;
  }

  int Draw(const RasterParticle& p, ShortRect tile = ShortRect{0, 0, kH, kW}) { return pass->DrawParticle(tile, p); }

  Px Got(int x, int y) const { return Fractions(dest.Line(y).pixels[x]); }
  bool Blank() const {
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (dest.Line(y).pixels[x].alpha != 0) return false;
    return true;
  }
  // Every pixel within `tolerance` of the reference; the first miss is reported.
  void ExpectFrame(const Frame& want, double tolerance = kTolerance, const char* what = "") const {
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const Px g = Got(x, y), e = want.at(x, y);
        bool ok = std::fabs(g[0] - e[0]) <= tolerance;
        // Colour matters only where there is alpha to show it.
        for (int c = 1; c < 4 && e[0] > 2.0 * tolerance; ++c) ok = ok && std::fabs(g[c] - e[c]) <= tolerance;
        if (!ok) {
          ADD_FAILURE() << what << " pixel (" << x << ", " << y << "): got " << g[0] << " " << g[1] << " " << g[2]
                        << " " << g[3] << ", want " << e[0] << " " << e[1] << " " << e[2] << " " << e[3];
          return;
        }
      }
  }
};

// The colour as the build holds it, in fractions.
Px Held(const Px& c) { return Fractions(Scene::Level(c)); }
Px WithAlpha(Px c, double a) {
  c[0] = a;
  return c;
}

// Darkening by trunc(256 d² / R²): toward black by amount / 255 in float, by amount / 256 in
// the integer builds' arithmetic.
void Darken(Px& c, double d2, double R2) {
  const double amount = std::trunc(256.0 * d2 / R2), f = amount / (kInteger ? 256.0 : 255.0);
  if (!kInteger && amount <= 1.0) return;
  for (int k = 1; k < 4; ++k) c[k] = f > 1.0 ? 0.0 : c[k] * (1.0 - f);
}
// Integer builds: each composited layer may lose a level.
double LayeredTolerance(int layers) { return kInteger ? (layers + 1.0) / kWhite : 1e-5; }

// ---- culling and the depth cue ----

TEST(ParticleWorldDraw, CullsBehindEitherCameraAndWiderThanTheDiagonal) {
  struct Case {
    const char* what;
    double prevDepth, depth, sizePixels;
    int result;
  };
  const Case cases[] = {
      {"both in front", 1.0, 1.0, 2.0, 1},
      {"earlier point behind the camera, current visible", -0.5, 1.0, 2.0, 0},
      {"earlier point on the camera plane", 0.0, 1.0, 2.0, 0},
      {"current point on the camera plane", 1.0, 0.0, 2.0, 0},
      {"current point behind", 1.0, -1.0, 2.0, 0},
      {"diameter equal to the diagonal", 1.0, 1.0, 40.0, 1},
      {"diameter past the diagonal", 1.0, 1.0, 40.001, 0},
  };
  for (const Case& c : cases) {
    Scene s;
    RasterParticle p = s.Particle(0, 20.5, 10.5, 20.5, 10.5);
    p.prevPos.z = c.prevDepth - 1.0;
    p.pos.z = c.depth - 1.0;
    p.sizePixels = c.sizePixels;
    EXPECT_EQ(s.Draw(p), c.result) << c.what;
    EXPECT_EQ(s.Blank(), c.result == 0) << c.what;
  }
}

TEST(ParticleWorldDraw, DepthCueFadesAndFogs) {
  const Px colour{0.8, 0.9, 0.5, 0.2};
  const Px fog{1.0, 0.1, 0.7, 0.4};
  struct Case {
    const char* what;
    int cue;
    double w;
    double alphaFactor;  // < 0: culled
    double fogShare;     // t of the fog blend
  };
  const double depth = 4.0;
  const Case cases[] = {
      {"no cue", 0, 3.0, 1.0, 0.0},
      {"fade next to the camera", 1, 1e-3, 1.0 - 1e-3 * 1e-3 / 16.0, 0.0},
      {"fade half way", 1, 2.0, 0.75, 0.0},
      {"fade at the depth", 1, depth, -1.0, 0.0},
      {"fade beyond", 1, 9.0, -1.0, 0.0},
      {"fog below 1/512", 2, depth * std::sqrt(1.0 / 600.0), 1.0, 0.0},
      {"fog half way", 2, 2.0, 1.0, 64.0 / 256.0},
      {"fog at the depth", 2, depth, 1.0, 1.0},
      {"fog far beyond", 2, 1e6, 1.0, 1.0},
  };
  for (const Case& c : cases) {
    Scene s;
    s.camera.depthCue = c.cue;
    s.camera.depth = depth;
    s.options.fogColor = Scene::Level(fog);
    RasterParticle p = s.Particle(0, 20.5, 10.5, 20.5, 10.5, c.w, colour);
    p.sizePixels = 0.01;  // small enough next to the camera
    EXPECT_EQ(s.Draw(p), c.alphaFactor < 0.0 ? 0 : 1) << c.what;
    if (c.alphaFactor < 0.0) {
      EXPECT_TRUE(s.Blank()) << c.what;
      continue;
    }
    const Px held = Held(colour), fogHeld = Held(fog);
    Px want = held;
    want[0] = held[0] * c.alphaFactor;
    for (int k = 1; k < 4; ++k) want[k] = held[k] * (1.0 - c.fogShare) + fogHeld[k] * c.fogShare;
    const Px got = s.Got(20, 10);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(got[k], want[k], kTolerance + 1e-6) << c.what << " channel " << k;
  }
}

// A nearer particle goes over what the block holds, a deeper one under it, in every kind: drawn
// over a half-clear background, each pixel is the kind's own drawing (on a clear frame)
// composited over or under the background.
TEST(ParticleWorldDraw, NearKindsGoOverAndFarKindsUnder) {
  const Px background{0.5, 0.1, 0.3, 0.9};
  for (int kind : {0, 1, 2, 4, 5, 6, 7, 9, 10, 18, 19, 20, 21, 22}) {
    for (bool near : {true, false}) {
      // The pivot at depth 2: w = 1.5 lies nearer, w = 2.5 deeper.
      const double w = near ? 1.5 : 2.5;
      auto draw = [&](Scene& s) {
        // The float build samples the streaks; the integer builds, whose compositing loses a
        // level a layer, draw still shapes.
        s.camera.motionSamples = kInteger ? 0.0 : 16.0;
        RasterParticle p = s.Particle(kind, 30.3, 20.6, 38.1, 26.2, w);
        p.sizePixels = 6.0 * w / 1.0;  // about 6 pixels on screen
        s.Draw(p);
      };
      Scene alone(2.0), over(2.0);
      // The source the lenses show: a colour ramp.
      for (Scene* s : {&alone, &over})
        for (int y = 0; y < kH; ++y)
          for (int x = 0; x < kW; ++x) s->source.Line(y).pixels[x] = Scene::Level(Px{1.0, x / 64.0, y / 48.0, 0.5});
      over.Clear(background);
      draw(alone);
      draw(over);
      Frame want;
      const Px b = Held(background);
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) want.at(x, y) = near ? Over(b, alone.Got(x, y)) : Over(alone.Got(x, y), b);
      over.ExpectFrame(want, LayeredTolerance(2),
                       (std::string("kind ") + std::to_string(kind) + (near ? " near" : " far")).c_str());
    }
  }
}

// ---- "Pixel" and "Antialiased Pixel" ----

// The fading streak as its rule reads: a one-pixel walk from the current pixel to the earlier
// one, each pixel at alpha · counter / N, the counter falling by one per unit step in x and y.
Frame PixelStreak(int x0, int y0, int x1, int y1, const Px& colour, const ShortRect& tile) {
  Frame f;
  const int dx = x1 - x0, dy = y1 - y0, N = std::abs(dx) + std::abs(dy);
  auto put = [&](int x, int y, double a) {
    if (x >= tile.left && x < tile.right && y >= tile.top && y < tile.bottom) f.at(x, y) = WithAlpha(colour, a);
  };
  if (N == 0) {
    put(x0, y0, colour[0]);
    return f;
  }
  const bool xMajor = std::abs(dx) > std::abs(dy);
  int major = xMajor ? x0 : y0, minor = xMajor ? y0 : x0;
  const int majorEnd = xMajor ? x1 : y1;
  const int aMajor = std::abs(xMajor ? dx : dy), aMinor = std::abs(xMajor ? dy : dx);
  const int sMajor = (xMajor ? dx : dy) < 0 ? -1 : 1, sMinor = (xMajor ? dy : dx) < 0 ? -1 : 1;
  int error = 2 * aMinor - aMajor, counter = N;
  for (;;) {
    put(xMajor ? major : minor, xMajor ? minor : major, colour[0] * counter / N);
    if (major == majorEnd) break;
    if (error >= 0) {
      minor += sMinor;
      error -= 2 * aMajor;
      --counter;
    }
    error += 2 * aMinor;
    --counter;
    major += sMajor;
  }
  return f;
}

TEST(ParticleWorldDraw, PixelStreaksFadeTowardTheEarlierPoint) {
  struct Case {
    const char* what;
    double xn, yn, xp, yp;
    ShortRect tile;
  };
  const ShortRect all{0, 0, kH, kW};
  const Case cases[] = {
      {"still: one pixel at full alpha", 12.7, 30.2, 12.1, 30.9, all},
      {"seven steps, x-major", 10.3, 20.7, 14.9, 17.2, all},
      {"y-major, falling left", 40.5, 5.5, 35.2, 25.9, all},
      {"equal steps walk along y", 5.5, 5.5, 15.5, 15.5, all},
      {"long streak cut by the tile", 2.5, 40.5, 60.5, 3.5, ShortRect{10, 0, 30, kW}},
      {"ends off the frame", -20.0, 24.5, 80.0, 30.5, all},
  };
  const Px colour{0.8, 0.9, 0.5, 0.2};
  for (const Case& c : cases) {
    Scene s;
    const RasterParticle p = s.Particle(0, c.xn, c.yn, c.xp, c.yp, 1.0, colour);
    s.Draw(p, c.tile);
    const Px held = Held(colour);
    // The fade's alphas in the integer builds are rounded from the held alpha.
    s.ExpectFrame(PixelStreak(int(std::trunc(c.xn)), int(std::trunc(c.yn)), int(std::trunc(c.xp)),
                              int(std::trunc(c.yp)), held, c.tile),
                  kTolerance, c.what);
  }
}

TEST(ParticleWorldDraw, AntialiasedPixelsDrawOnlyWhenTheyMove) {
  for (double samples : {0.0, 16.0}) {
    Scene s;
    s.camera.motionSamples = samples;
    s.Draw(s.Particle(1, 20.3, 20.3, 20.35, 20.32));
    EXPECT_TRUE(s.Blank()) << samples;
    s.Draw(s.Particle(1, 10.0, 10.0, 30.0, 20.0));
    EXPECT_GT(s.Got(20, 15)[0], 0.5) << "on the streak";
    EXPECT_EQ(s.Got(20, 25)[0], 0.0) << "off the streak";
  }
}

// ---- stars, spheres and bubbles, still and sampled ----

using Shape = std::function<double(double dx, double dy, double R, Px& colour)>;  // alpha factor, colour shaded

double StarWeight(double dx, double dy, double R, Px&) {
  const double a = std::fabs(dx) / R, b = std::fabs(dy) / R, e = 1.0 - a - b;
  if (!(e > 0.0)) return 0.0;
  const double w = (std::max(0.0, (1.0 - 0.5 * std::fabs(dx)) * e) + std::max(0.0, (1.0 - 0.5 * std::fabs(dy)) * e)) * 0.5;
  return std::min(1.0, w);
}
double Rho(double R) { return (R - 1.0) * std::fabs(R - 1.0); }
double SphereWeight(double dx, double dy, double R, Px& c) {
  const double d2 = dx * dx + dy * dy, R2 = R * R;
  if (!(d2 < R2)) return 0.0;
  Darken(c, d2, R2);
  return d2 > Rho(R) ? (R2 - d2) / (R2 - Rho(R)) : 1.0;
}
double BubbleWeight(double dx, double dy, double R, Px&) {
  const double d2 = dx * dx + dy * dy, R2 = R * R;
  if (!(d2 < R2)) return 0.0;
  const double a = d2 / R2;
  return d2 > Rho(R) ? a * (R2 - d2) / (R2 - Rho(R)) : a;
}
double FadeWeight(double dx, double dy, double R, Px&) {
  const double d2 = dx * dx + dy * dy, R2 = R * R;
  return d2 < R2 ? 1.0 - 1.25 * d2 / (d2 + 0.25 * R2) : 0.0;
}
double DarkenFadeWeight(double dx, double dy, double R, Px& c) {
  const double d2 = dx * dx + dy * dy, R2 = R * R;
  if (!(d2 < R2)) return 0.0;
  Darken(c, d2, R2);
  return 1.0 - 2.0 * d2 / (d2 + R2);
}

// One shape of radius R at (x, y), every pixel of the frame tested, composited over the frame
// or under it.
void DrawShape(Frame& f, const Shape& shape, double x, double y, double R, const Px& colour, double alpha,
               bool over = false) {
  for (int j = 0; j < kH; ++j)
    for (int i = 0; i < kW; ++i) {
      Px c = colour;
      const double a = shape(x - i, y - j, R, c);
      if (!(a > 0.0)) continue;
      const Px top = WithAlpha(c, alpha * a);
      f.at(i, j) = over ? Over(f.at(i, j), top) : Over(top, f.at(i, j));
    }
}

// The sampled streak by its rule: n samples, sample k at g = k / n between the current and the
// earlier point, its alpha × (0.1 + 0.5 · v), v = g up to the middle and 1 − g after.
Frame Sampled(const Shape& shape, double xn, double yn, double xp, double yp, double R, const Px& colour, int S,
              bool over, int* count = nullptr) {
  Frame f;
  const double D = std::hypot(xn - xp, yn - yp);
  int n = S;
  if (S > D) n = std::max(3, int(std::trunc((D + S) / 2.0)));
  if (count) *count = n;
  for (int k = 0; k < n; ++k) {
    const double g = double(k) / n, v = g <= 0.5 ? g : 1.0 - g;
    DrawShape(f, shape, float((1 - g) * xn + g * xp), float((1 - g) * yn + g * yp), R, colour, colour[0] * (0.1 + 0.5 * v),
              over);
  }
  return f;
}

TEST(ParticleWorldDraw, StarsSpheresAndBubblesStillAndSampled) {
  struct Case {
    const char* what;
    int kind;
    Shape shape;
    double radiusPerSize;  // the kind's radius per s
    double xn, yn, xp, yp;
    double samples;
    int count;  // samples expected
    double w;   // depth: nearer than the pivot at 1.5 goes over
  };
  const Case cases[] = {
      {"still star", 2, StarWeight, 4.0, 30.4, 20.6, 36.0, 28.0, 0.0, 1, 1.0},
      {"star streak of half a pixel: 8 stars", 2, StarWeight, 4.0, 30.4, 20.6, 30.9, 20.6, 16.0, 8, 2.0},
      {"star streak of 40 pixels: 16 stars", 2, StarWeight, 4.0, 10.2, 20.6, 50.2, 20.6, 16.0, 16, 1.0},
      {"still sphere", 4, SphereWeight, 1.0, 30.4, 20.6, 30.4, 20.6, 16.0, 1, 1.0},
      {"sphere streak of 6 pixels: 11 spheres, under", 4, SphereWeight, 1.0, 20.4, 20.6, 26.4, 20.6, 16.0, 11, 2.0},
      {"sphere streak of 6 pixels: 11 spheres, over", 4, SphereWeight, 1.0, 20.4, 20.6, 26.4, 20.6, 16.0, 11, 1.0},
      {"still bubble", 7, BubbleWeight, 1.0, 30.4, 20.6, 40.0, 20.6, 0.0, 1, 1.0},
      {"bubble streak", 7, BubbleWeight, 1.0, 14.3, 10.1, 44.6, 30.2, 16.0, 16, 2.0},
  };
  const Px colour{0.8, 0.9, 0.5, 0.2};
  for (const Case& c : cases) {
    Scene s(1.5);
    s.camera.motionSamples = c.samples;
    RasterParticle p = s.Particle(c.kind, c.xn, c.yn, c.xp, c.yp, c.w, colour);
    p.sizePixels = 3.0 * c.w;
    p.sizeFactor = 1.5;
    s.Draw(p);
    const double R = float(c.radiusPerSize * 4.5);
    const bool over = c.w < 1.5;
    int n = 1;
    const Frame want = Sampled(c.shape, c.xn, c.yn, c.xp, c.yp, R, Held(colour), int(c.samples), over, &n);
    if (c.count == 1) {
      Frame still;
      DrawShape(still, c.shape, float(c.xn), float(c.yn), R, Held(colour), Held(colour)[0]);
      s.ExpectFrame(still, LayeredTolerance(1), c.what);
      continue;
    }
    EXPECT_EQ(n, c.count) << c.what;
    // The integer builds truncate each sample's alpha and composite in their own scale.
    s.ExpectFrame(want, LayeredTolerance(n), c.what);
  }
}

// ---- the fading discs ----

// The moving disc as one ellipse: half-axes R + Q / 3 along the streak and R across it, about
// the midpoint, with the still disc's colour and alpha at the stretched distance.
Frame Stretched(const Shape& shape, double xn, double yn, double xp, double yp, double R, const Px& colour) {
  Frame f;
  const double Q = std::hypot(xp - xn, yp - yn), cx = (xn + xp) / 2, cy = (yn + yp) / 2;
  const double ux = (xp - xn) / Q, uy = (yp - yn) / Q;
  for (int j = 0; j < kH; ++j)
    for (int i = 0; i < kW; ++i) {
      const double a = cx - i, b = cy - j;
      const double along = (ux * a + uy * b) / (1.0 + Q / (3.0 * R)), across = -uy * a + ux * b;
      Px c = colour;
      const double w = shape(along, across, R, c);
      if (w > 0.0) f.at(i, j) = WithAlpha(c, colour[0] * w);
    }
  return f;
}

TEST(ParticleWorldDraw, FadingDiscsStillAndStretched) {
  struct Case {
    const char* what;
    int kind;
    Shape shape;
    double xn, yn, xp, yp;
  };
  const Case cases[] = {
      {"faded sphere, still", 5, FadeWeight, 30.4, 20.6, 30.4, 20.6},
      {"darkened faded sphere, still", 6, DarkenFadeWeight, 30.4, 20.6, 30.4, 20.6},
      {"bubble, still", 7, BubbleWeight, 30.4, 20.6, 30.4, 20.6},
      {"faded sphere stretched along x", 5, FadeWeight, 14.2, 20.6, 44.7, 20.6},
      {"darkened faded sphere stretched on a slant", 6, DarkenFadeWeight, 12.3, 8.1, 50.2, 38.7},
  };
  const Px colour{0.8, 0.9, 0.5, 0.2};
  for (const Case& c : cases) {
    Scene s;
    s.camera.motionSamples = 16.0;
    RasterParticle p = s.Particle(c.kind, c.xn, c.yn, c.xp, c.yp, 1.0, colour);
    p.sizePixels = 5.5;
    s.Draw(p);
    const double R = 5.5;
    Frame want;
    if (c.xn == c.xp) DrawShape(want, c.shape, float(c.xn), float(c.yn), R, Held(colour), Held(colour)[0]);
    else want = Stretched(c.shape, c.xn, c.yn, c.xp, c.yp, R, Held(colour));
    s.ExpectFrame(want, kInteger ? LayeredTolerance(1) : 2e-5, c.what);
  }
  // Too small a disc draws nothing, still or stretched.
  for (int kind : {5, 6, 7}) {
    Scene s;
    s.camera.motionSamples = 16.0;
    RasterParticle p = s.Particle(kind, 30.4, 20.6, 38.0, 20.6);
    p.sizePixels = 0.09;
    s.Draw(p);
    p.pos = p.prevPos;
    s.Draw(p);
    EXPECT_TRUE(s.Blank()) << kind;
  }
}

// ---- the streak routines ----

TEST(ParticleWorldDraw, MotionStreakCornersThroughTheirCameras) {
  struct Case {
    const char* what;
    FX_D_Point now, earlier;
  };
  const Case cases[] = {
      {"along x: widened along depth", {0.2, 0.05, 0.0}, {-0.2, 0.0, 0.0}},
      {"along z: widened along x", {0.0, 0.1, -0.3}, {0.05, 0.1, 0.2}},
      {"straight down: widened along depth", {0.1, 0.2, 0.0}, {0.1, -0.2, 0.0}},
  };
  for (const Case& c : cases) {
    for (int kind : {9, 10}) {
      Scene s(2.0, 1.5), ref(2.0, 1.5);
      // The earlier camera a little turned, so its corners come through their own camera.
      s.before.c3 = ref.before.c3 = 0.9;
      s.before.c12 = ref.before.c12 = 2.2;
      RasterParticle p = s.Particle(kind, 0, 0, 0, 0);
      p.pos = c.now;
      p.prevPos = c.earlier;
      p.size = 5.0;
      s.Draw(p);
      // The corners by hand: offset o = (w dz / L, 0, −w dx / L), or (0, 0, w) without x–z motion.
      const double w = 5.0 / 50.0, dx = c.now.x - c.earlier.x, dz = c.now.z - c.earlier.z, L = std::hypot(dx, dz);
      const FX_D_Point o = L == 0.0 ? FX_D_Point{0, 0, w} : FX_D_Point{w * dz / L, 0, -w * dx / L};
      auto screen = [&](const CamTransfer& k, const FX_D_Point& q, double side) {
        const double x = q.x + side * o.x, y = q.y + side * o.y, z = q.z + side * o.z;
        const double depth = k.c5 * x + k.c8 * y + k.c11 * z + k.c12, f = k.c13 / depth;
        return FX_D_2DPoint{(k.c3 * x + k.c6 * y + k.c9 * z) * f * kW + kW / 2.0,
                            (k.c4 * x + k.c7 * y + k.c10 * z) * f * kW + kH / 2.0};
      };
      ShortRect all{0, 0, kH, kW};
      const Pix colour = FloatPixel::To(p.color);
      const bool near = c.now.z < 0.0;  // nearer than the pivot at depth 2
      if (kind == 10)
        FX_FrPoly(screen(ref.now, c.now, 1), screen(ref.now, c.now, -1), screen(ref.before, c.earlier, -1),
                  screen(ref.before, c.earlier, 1), colour, ref.dest, all, near);
      else
        FX_TriPoly(screen(ref.now, c.now, 0), screen(ref.before, c.earlier, -1), screen(ref.before, c.earlier, 1), colour,
                   ref.dest, all, near);
      Frame want;
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) want.at(x, y) = ref.Got(x, y);
      EXPECT_FALSE(ref.Blank()) << c.what;
      s.ExpectFrame(want, 0.0, (std::string(c.what) + (kind == 10 ? " square" : " polygon")).c_str());
    }
  }
  // A corner behind its camera: nothing.
  for (int kind : {9, 10}) {
    Scene s(1.0);
    RasterParticle p = s.Particle(kind, 0, 0, 0, 0);
    p.pos = FX_D_Point{0.0, 0.1, -0.5};
    p.prevPos = FX_D_Point{0.0, -0.1, -0.5};
    p.size = 30.0;  // o = (0, 0, 0.6) puts two corners behind
    s.Draw(p);
    EXPECT_TRUE(s.Blank()) << kind;
  }
}

// ---- lenses ----

TEST(ParticleWorldDraw, LensBlocksFollowTheTable) {
  struct Row {
    int kind, textureMode;
    float bulge;
    int shading;
    float strength;
    int profile;
  };
  const Row rows[] = {
      {18, 0, -1.0f, 0, 0.75f, 0}, {19, 1, 1.0f, 0, 0.75f, 0}, {20, 1, 1.0f, 0, 0.75f, 3},
      {21, 1, 1.0f, 2, 1.0f, 3},   {22, 1, 1.0f, 0, 0.75f, 1},
  };
  for (int quality : {0, 2}) {
    Scene s(1.0, 1.0, quality, 2);  // half resolution across
    ASSERT_NE(s.params.mScaleX, s.params.mScaleY);
    for (const Row& r : rows) {
      ShortRect tile{4, 0, 20, kW};
      SDrawTexSphereParams b;
      ASSERT_TRUE(s.pass->LensBlock(tile, r.kind, 30.0, 12.0, 5.0, true, 0.625f, b));
      EXPECT_EQ(b.clip, &tile);
      EXPECT_EQ(b.texture, &s.source);
      EXPECT_EQ(b.destination, &s.dest);
      EXPECT_EQ(b.resampler != nullptr, quality == 2);
      EXPECT_NE(b.accessor, nullptr);
      EXPECT_TRUE(b.over);
      EXPECT_FLOAT_EQ(b.x, 30.0f * s.params.mInverseScaleX);
      EXPECT_FLOAT_EQ(b.y, 12.0f * s.params.mInverseScaleY);
      EXPECT_EQ(b.textureMode, r.textureMode);
      EXPECT_EQ(b.bulge, r.bulge);
      EXPECT_FALSE(b.upright);
      EXPECT_EQ(b.shadingMode, r.shading);
      EXPECT_EQ(b.shadingAmount, r.strength);
      EXPECT_EQ(b.alphaProfile, r.profile);
      EXPECT_EQ(b.opacity, 0.625f);
      EXPECT_EQ(b.smooth, quality == 2);
      EXPECT_EQ(b.scaleX, s.params.mScaleX);
      EXPECT_EQ(b.scaleY, s.params.mScaleY);
      EXPECT_EQ(b.unitX, s.params.mInverseScaleX);
      EXPECT_EQ(b.unitY, s.params.mInverseScaleY);
      EXPECT_EQ(b.lookBlend, 0.0f);
      EXPECT_EQ(b.light, nullptr);
      const Px flat = Fractions(b.colour);
      EXPECT_EQ(flat[0], 1.0);
      EXPECT_EQ(flat[1] + flat[2] + flat[3], 0.0);
    }
    SDrawTexSphereParams b;
    ShortRect tile{0, 0, kH, kW};
    EXPECT_FALSE(s.pass->LensBlock(tile, 17, 30.0, 12.0, 5.0, true, 1.0f, b));
    EXPECT_FALSE(s.pass->LensBlock(tile, 23, 30.0, 12.0, 5.0, true, 1.0f, b));
  }
}

TEST(ParticleWorldDraw, ConvexLensShowsTheSourceTurnedThroughItsCentre) {
  Scene s;
  // Red rises to the right, green downward.
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) s.source.Line(y).pixels[x] = Scene::Level(Px{1.0, x / 64.0, y / 48.0, 0.0});
  RasterParticle p = s.Particle(18, 32.0, 24.0, 32.0, 24.0);
  p.sizePixels = 12.0;
  s.Draw(p);
  // Right of the centre the ball shows what lies left of it, below what lies above.
  const Px right = s.Got(36, 24), left = s.Got(28, 24), below = s.Got(32, 28), above = s.Got(32, 20);
  EXPECT_LT(right[1], 32.0 / 64.0);
  EXPECT_GT(left[1], 32.0 / 64.0);
  EXPECT_LT(below[2], 24.0 / 48.0);
  EXPECT_GT(above[2], 24.0 / 48.0);
  // The lens takes the working alpha only: the particle's colour does not show.
  EXPECT_NEAR(right[3], 0.0, kTolerance);
}

// ---- far points ----

// Points a hair in front of the camera land billions of pixels away: each kind draws only
// inside its tile and the work stays bounded by the tile.
TEST(ParticleWorldDraw, FarPointsDrawOnlyInsideTheTile) {
  const ShortRect tile{10, 8, 30, 56};
  for (int kind = 0; kind <= 22; ++kind) {
    for (int variant = 0; variant < 3; ++variant) {
      Scene s;
      s.camera.motionSamples = 16.0;
      RasterParticle p = s.Particle(kind, 30.5, 20.5, 30.5, 20.5);
      if (variant == 0) {
        // The current point 10⁻⁹ in front of the camera, far off to the side.
        p.pos = FX_D_Point{0.3, -0.2, 1e-9 - 1.0};
        p.sizePixels = 1e-9;
      } else {
        // Screen points near ±2³¹ and beyond, through the earlier camera.
        const double big = variant == 1 ? 2147483000.0 : -2147484000.0;
        p.prevPos = s.At(s.before, big, -big * 0.5, 1.0);
      }
      p.size = 2.0;
      s.Draw(p, tile);
      for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
          if (y < tile.top || y >= tile.bottom || x < tile.left || x >= tile.right) {
            ASSERT_EQ(s.Got(x, y)[0], 0.0) << "kind " << kind << " variant " << variant << " at " << x << ", " << y;
          }
        }
      }
    }
  }
  // A "Pixel" streak from inside the frame toward a far point keeps its full alpha at the
  // current pixel and fades from there by the whole streak's count.
  Scene s;
  RasterParticle p = s.Particle(0, 30.5, 20.5, 30.5, 20.5, 1.0, {1.0, 1.0, 1.0, 1.0});
  p.prevPos = s.At(s.before, 3.0e9, 20.5, 1.0);
  s.Draw(p, tile);
  EXPECT_EQ(s.Got(30, 20)[0], 1.0);
  EXPECT_GT(s.Got(55, 20)[0], 0.99);
  EXPECT_EQ(s.Got(29, 20)[0], 0.0);
}

// ---- the turning kinds' hand-over and the kinds without a drawing ----

TEST(ParticleWorldDraw, SeparatorsAndUnknownKindsDrawNothing) {
  for (int kind : {3, 8, 17, 23, 40, -1}) {
    Scene s;
    EXPECT_EQ(s.Draw(s.Particle(kind, 30.5, 20.5, 35.5, 22.5)), 1) << kind;
    EXPECT_TRUE(s.Blank()) << kind;
  }
}

}  // namespace
