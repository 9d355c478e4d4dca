// The spotlight renderer against a direct per-pixel evaluation in double precision: the cone,
// its smoothstep edge, the distance falloff and the light modes over a smooth picture; the
// gel projection against positions worked out in double and sampled at the nearest pixel or
// bilinearly; the values the light reaches at hand-worked places, and damaged settings.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "../blur/MultiPassReference.h"
#include "LightHostedRenders.h"
#include "filters/light/spotlight/KRVSpotlightRenderer.h"
#include "params/KeyFrame.h"

namespace {

using namespace KRVSpotlightFilterNS;
using multipasstest::Image;
using multipasstest::kInteger;
using multipasstest::kWhite;
using multipasstest::MakeWorld;
using multipasstest::Px;
using multipasstest::Read;

// Points are fractions of the frame, and an offset of 0.5 means no shift. Left alone, the values
// put a white light straight above the target in the middle of the frame. The colour lists alpha,
// red, green, blue.
struct Settings {
  double fromX = 0.5, fromY = 0.5, toX = 0.5, toY = 0.5, offX = 0.5, offY = 0.5;
  double height = 0.5, cone = 30.0, softness = 0.25, intensity = 0.75;
  Pix32 colour{{255, 255, 255, 255}};
  int32_t mode = kLightOnly;
};

// Every channel level a float build reads; the integer builds compare whole levels.
constexpr double kTolerance = kInteger ? 1.0 : 1e-5;

// Runs one render from plain settings. Without a gel the source takes its place, as the filter
// does for an unbound layer. The kernel argument lets a test force the scalar geometry.
PixWorld RenderSpot(multipasstest::TapHost& host, const PixWorld& source, const Settings& s,
                    const PixWorld* gel = nullptr, SpotRunKernel runKernel = ChooseSpotRunKernel()) {
  KeyFrame key(&host);
  auto put = [&](uint32_t id, double v) { key.SetParamValue(id, ParameterValue::FromFloat(float(v))); };
  put(kFromXID, s.fromX);
  put(kFromYID, s.fromY);
  put(kToXID, s.toX);
  put(kToYID, s.toY);
  put(kOffsetXID, s.offX);
  put(kOffsetYID, s.offY);
  put(kHeightID, s.height);
  put(kConeAngleID, s.cone);
  put(kEdgeSoftnessID, s.softness);
  put(kIntensityID, s.intensity);
  key.SetParamValue(kColorID, ParameterValue::FromColour(s.colour));
  key.SetParamValue(kRenderID, ParameterValue::FromInt(s.mode));
  // A fresh world for each render. The tests that expect nothing to be written rely on it starting
  // out as all zeros.
  PixWorld dest(source.GetWidth(), source.GetHeight());
  KRVSpotlightParams params(&host, dest);
  // Just a pointer is stored, so the gel must outlive the Render call below.
  params.mGelWorld = gel != nullptr ? gel : &source;
  KRVSpotlightRenderer renderer(&host, key, source, dest, params);
  // Replaces the kernel after construction and before Render, the one moment when the choice can
  // take effect.
  renderer.mRunKernel = runKernel;
  renderer.Render();
  return dest;
}

// The light at pixel (x, y) of a w x h frame, straight from the geometry in double.
struct Light {
  // False on the cone's exact border as well, because the margin must be above zero. When it is
  // false, f holds no usable number and must not be read.
  bool inside;
  double f;     // edge falloff
  double d;     // distance to the light
  double h;
  // Two unit vectors: n points from the pixel to the light, a from the target to the light. The
  // pixel is lit when the angle between them is smaller than the cone angle.
  double nx, ny, nz, ax, ay, az;
};

Light LightAt(const Settings& s, double w, double hgt, long x, long y) {
  // The offset moves light and target together, so it shifts the pool of light without changing
  // its shape.
  const double ox = (s.offX - 0.5) * w, oy = (s.offY - 0.5) * hgt;
  const double lx = s.fromX * w + ox, ly = s.fromY * hgt + oy, tx = s.toX * w + ox, ty = s.toY * hgt + oy;
  // The height is a fraction of the frame height, never below one pixel: 0.001 of 120 rows is 0.12
  // and becomes 1. This also keeps d at 1 or more, so the divisions by d hold even directly under
  // the light.
  const double h = std::max(hgt * s.height, 1.0);
  double ax = lx - tx, ay = ly - ty, az = h;
  const double al = std::sqrt(ax * ax + ay * ay + az * az);
  ax /= al, ay /= al, az /= al;
  const double vx = lx - double(x), vy = ly - double(y);
  const double d = std::sqrt(vx * vx + vy * vy + h * h);
  const double cosine = std::cos(s.cone * std::numbers::pi / 180.0);
  // How far the pixel's cosine exceeds the cone's: positive inside, zero on the border, growing
  // towards the axis.
  const double c = (vx * ax + vy * ay + h * az) / d - cosine;
  // The soft edge measured in cosine, not in degrees. A cone of 60 degrees with softness 0.25
  // gives (1 - 0.5) * 0.25 = 0.125; pixels with a larger margin get full light.
  const double band = (1.0 - cosine) * s.softness;
  double f = 1.0;
  // With softness 0 the band is 0, and a pixel inside the cone has a margin above 0, so it skips
  // the division and keeps f at 1: a hard edge.
  if (c < band) {
    const double t = c / band;
    f = t * t * (3.0 - 2.0 * t);
  }
  return {c > 0.0, f, d, h, vx / d, vy / d, h / d, ax, ay, az};
}

// Light strength in the build's own levels. Integer builds round half up here, before any
// blending, so the reference has to round at the same step to agree with the renderer.
double Level(double fraction) {
  const double v = std::clamp(fraction, 0.0, 1.0) * kWhite;
  return kInteger ? std::floor(v + 0.5) : v;
}

// The light modes of the Part, in build units.
Px LightMode(const Settings& s, const Light& l, const Px& src) {
  const double lr = s.colour.red * kWhite / 255.0, lg = s.colour.green * kWhite / 255.0,
               lb = s.colour.blue * kWhite / 255.0;
  const double I = s.intensity;
  // What is left of the picture in full shadow: intensity 0.75 leaves 0.25, and 1 or more leaves
  // black. The scaling below touches the colours and keeps alpha.
  const double shadow = std::clamp(1.0 - I, 0.0, 1.0);
  auto scaled = [&](double q) { return Px{src[0], q * src[1], q * src[2], q * src[3]}; };
  switch (s.mode) {
    // The light's colour is written outside the cone too; alpha 0 is what makes those pixels
    // invisible.
    case kLightOnly: return {l.inside ? Level(l.f * I * l.h / l.d) : 0.0, lr, lg, lb};
    case kLightAdd: {
      if (!l.inside) return src;
      const double L = Level(l.f * I * l.h / l.d), a = src[0];
      // Zero light and zero source alpha are handled before the blend. Each has an exact answer,
      // and together they would make A zero and the divisions below undefined.
      if (L <= 0.0) return src;
      if (a <= 0.0) return {L, lr, lg, lb};
      // Combined coverage: with white at 1, light 0.5 over alpha 0.5 gives 0.75. The colours are
      // weighted by both alphas and divided by A, so two full reds give (0.5 + 0.5) / 0.75 = 1.33;
      // Stored cuts that to white in integer builds, float builds keep it.
      const double A = L + a - L * a / kWhite;
      return {A, (a * src[1] + L * lr) / A, (a * src[2] + L * lg) / A, (a * src[3] + L * lb) / A};
    }
    case kLightAddPlus: {
      if (!l.inside) return src;
      // Here the level is rounded before the edge falloff is applied, unlike in the two modes
      // above. In integer builds the order can change the result. The sum is not limited, and
      // alpha stays that of the source.
      const double L = Level(I * l.h / l.d) * l.f / kWhite;
      return {src[0], src[1] + L * lr, src[2] + L * lg, src[3] + L * lb};
    }
    default:
      if (!l.inside) return scaled(shadow);
      // Runs from the shadow level at the cone's border to the untouched picture at full light: f
      // = 0.5 with shadow 0.25 gives 0.625. Distance to the light plays no part in this mode.
      return scaled(l.f + (1.0 - l.f) * shadow);
  }
}

// The value as the world can hold it: integer builds clamp and round, float builds keep levels
// above white.
double Stored(double v) { return kInteger ? std::floor(std::clamp(v, 0.0, kWhite) + 0.5) : v; }

// Gives up after five bad pixels and reports one channel for each, so a wrong formula does not
// flood the log.
void ExpectImage(const Image& got, const std::function<Px(long, long)>& want, double tolerance, const char* what) {
  int failures = 0;
  for (long y = 0; y < got.h && failures < 5; ++y)
    for (long x = 0; x < got.w && failures < 5; ++x) {
      const Px w = want(x, y);
      // The test below is written as "not within tolerance", so a result that is not a number
      // counts as a failure; a plain "greater than" would let it through.
      for (size_t c = 0; c < 4; ++c)
        if (!(std::abs(got.at(x, y)[c] - Stored(w[c])) <= tolerance * std::max(1.0, std::abs(w[c])))) {
          ADD_FAILURE() << what << " at (" << x << ", " << y << ") channel " << c << ": " << got.at(x, y)[c]
                        << " want " << w[c];
          ++failures;
          break;
        }
    }
}

// Columns 3, 22, 41 and so on have alpha 0 but keep a colour. They reach the branch of "Light Add"
// where the light replaces the pixel, and would show it if the hidden colour leaked in.
Px Picture(long x, long y, long w, long h) {
  if (x % 19 == 3) return {0.0, 0.4, 0.5, 0.6};  // transparent columns
  return multipasstest::Smooth(x, y, w, h);
}

TEST(SpotlightRenderer, LightModesMatchTheDirectEvaluation) {
  constexpr long kW = 160, kH = 120;
  const PixWorld source = MakeWorld(kW, kH, [](long x, long y) { return Picture(x, y, kW, kH); });
  // Read back from the world, so the reference starts from the stored, possibly rounded values
  // that the renderer sees.
  const Image src = Read(source);
  struct Case {
    const char* name;
    Settings s;
  };
  Settings aimed;
  // The offsets are 0.05 below and 0.1 above the neutral 0.5, which on 160 x 120 moves everything
  // by -8 and +12 pixels: the light from (32, 18) to (24, 30), the target from (96, 66) to (88,
  // 78).
  aimed.fromX = 0.2, aimed.fromY = 0.15, aimed.toX = 0.6, aimed.toY = 0.55, aimed.offX = 0.45, aimed.offY = 0.6;
  // Three different colour channels, so a swapped pair would show; white would hide it.
  aimed.colour = Pix32{{255, 250, 120, 30}};
  const Case cases[] = {
      {"light only below the light", Settings{}},
      {"light only aimed", [&] { Settings s = aimed; return s; }()},
      {"light add", [&] { Settings s = aimed; s.mode = kLightAdd; s.intensity = 1.6; return s; }()},
      {"light add+", [&] { Settings s = aimed; s.mode = kLightAddPlus; return s; }()},
      {"light shadow", [&] { Settings s = aimed; s.mode = kLightShadow; s.intensity = 0.4; return s; }()},
      {"hard edge", [&] { Settings s = aimed; s.mode = kLightAdd; s.softness = 0.0; return s; }()},
      {"wide soft cone", [&] { Settings s = aimed; s.mode = kLightShadow; s.cone = 70; s.softness = 1; return s; }()},
      {"low light", [&] { Settings s = aimed; s.height = 0.001; s.cone = 60; return s; }()},
  };
  multipasstest::TapHost host;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Image got = Read(RenderSpot(host, source, c.s));
    ExpectImage(got, [&](long x, long y) { return LightMode(c.s, LightAt(c.s, kW, kH, x, y), src.at(x, y)); },
                kTolerance, c.name);
  }
}

TEST(SpotlightRenderer, LightOnlyReachesTheWorkedValues) {
  const PixWorld source = MakeWorld(640, 480, [](long, long) { return Px{1.0, 0.5, 0.5, 0.5}; });
  multipasstest::TapHost host;
  const Image got = Read(RenderSpot(host, source, Settings{}));
  struct Place {
    long x;
    double alpha;
  };
  // The height is 240, with the light above x = 320. At 420, d = 260 and 0.75 * 240 / 260 =
  // 0.692308, still at full light. At 440, d = 268.33 and the margin 0.0284 of a band of 0.0335
  // gives f = 0.9377, so 0.629023. At 460 the cosine 0.8638 is below cos 30 = 0.8660: outside.
  for (const Place& p : {Place{320, 0.75}, Place{420, 0.692308}, Place{440, 0.629023}, Place{460, 0.0}}) {
    SCOPED_TRACE(p.x);
    EXPECT_NEAR(got.at(p.x, 240)[0], Stored(p.alpha * kWhite), kInteger ? 1.0 : 1e-5);
    EXPECT_EQ(got.at(p.x, 240)[1], kWhite);
  }
}

TEST(SpotlightRenderer, ShadowKeepsTheFullConeAndScalesTheOutside) {
  const PixWorld source = MakeWorld(640, 480, [](long, long) { return Px{1.0, 0.8, 0.6, 0.4}; });
  multipasstest::TapHost host;
  Settings s;
  s.mode = kLightShadow;
  const Image got = Read(RenderSpot(host, source, s));
  const Image src = Read(source);
  // Under the light f is 1, so the picture must come back exactly, without a rounding step. The
  // corner (0, 0) lies outside the cone and keeps 1 - 0.75 = 0.25 of its colour.
  for (size_t c = 0; c < 4; ++c) EXPECT_EQ(got.at(320, 240)[c], src.at(320, 240)[c]);
  EXPECT_EQ(got.at(0, 0)[0], src.at(0, 0)[0]);
  EXPECT_NEAR(got.at(0, 0)[1], src.at(0, 0)[1] * 0.25, kInteger ? 1.0 : 1e-6);
}

// A gel of distinct cells: each pixel's colour tells where it was sampled.
PixWorld GridGel(long w, long h) {
  return MakeWorld(w, h, [&](long x, long y) {
    // Red encodes the column and green the row, each from 0 to 1, so both sides must be longer
    // than one pixel or the division is by zero. Blue alternates between 0.1 and 0.9 and tells
    // direct neighbours apart.
    return Px{1.0, double(x) / double(w - 1), double(y) / double(h - 1), (x + y) % 2 ? 0.9 : 0.1};
  });
}

TEST(SpotlightRenderer, GelModesProjectTheGelThroughTheCone) {
  constexpr long kW = 200, kH = 150, kGW = 64, kGH = 48;
  const PixWorld source = MakeWorld(kW, kH, [](long x, long y) { return Picture(x, y, kW, kH); });
  const PixWorld gel = GridGel(kGW, kGH);
  const Image gelImage = Read(gel);
  Settings s;
  s.fromX = 0.2, s.fromY = 0.1, s.toX = 0.55, s.toY = 0.6;
  s.cone = 25, s.intensity = 1.2, s.mode = kGelOnly;
  // Quality 0 samples the nearest gel pixel, quality 2 blends four of them. Both must land on the
  // same positions.
  for (int quality : {0, 2}) {
    SCOPED_TRACE(quality);
    multipasstest::TapHost host;
    host.quality = quality;
    const Image got = Read(RenderSpot(host, source, s, &gel));
    // The target takes the gel's centre.
    const long tx = std::lround(s.toX * kW), ty = std::lround(s.toY * kH);
    // At the target, pixel (110, 90), the direction to the light equals the cone's axis. The
    // projection offset is zero and the sample falls on gel pixel (32, 24) itself, so nearest and
    // bilinear agree.
    const Px centre = gelImage.at(kGW / 2, kGH / 2);
    EXPECT_NEAR(got.at(tx, ty)[1], centre[1], kInteger ? 1.0 : 1e-4);
    EXPECT_NEAR(got.at(tx, ty)[2], centre[2], kInteger ? 1.0 : 1e-4);
    // Everywhere: the gel sampled where the projection lands.
    const double size = 0.5 * std::max(kGW, kGH);
    // Distance on the ground from light to target, which must not be zero because the next line
    // divides by it. Equal points have their own test below.
    const double len = std::hypot((s.toX - s.fromX) * kW, (s.toY - s.fromY) * kH);
    const double gx = (s.toX - s.fromX) * kW / len, gy = (s.toY - s.fromY) * kH / len;
    // Half the gel's longer side divided by the tangent of the cone angle, here 32 / tan 25 =
    // 68.6. A narrower cone gives a larger factor, so the gel keeps filling the cone.
    const double scale = size / std::tan(s.cone * std::numbers::pi / 180.0);
    int compared = 0, mismatched = 0;
    for (long y = 0; y < kH; ++y)
      for (long x = 0; x < kW; ++x) {
        const Light l = LightAt(s, kW, kH, x, y);
        if (!l.inside) {
          // Outside the cone all four channels are zero, whereas "Light Only" leaves its colour
          // there.
          for (size_t c = 0; c < 4; ++c) EXPECT_EQ(got.at(x, y)[c], 0.0);
          continue;
        }
        const double rx = l.nx - l.ax, ry = l.ny - l.ay, rz = l.nz - l.az;
        // The gel's vertical axis. The cone's axis runs along (-gx * len, -gy * len, h), and its
        // product with (gx * h, gy * h, len) is -len * h + h * len = 0, so the two are
        // perpendicular. The horizontal axis (gy, -gx) lies flat on the ground and is
        // perpendicular to both.
        double vx = gx * l.h, vy = gy * l.h, vz = len;
        const double vl = std::sqrt(vx * vx + vy * vy + vz * vz);
        vx /= vl, vy /= vl, vz /= vl;
        const double gu = (rx * gy - ry * gx) * scale + kGW * 0.5;
        const double gv = (rx * vx + ry * vy + rz * vz) * scale + kGH * 0.5;
        // Away from cell borders the nearest pixel is certain; bilinear reads the blend.
        const double fu = gu - std::floor(gu), fv = gv - std::floor(gv);
        // Keeps the sample and its right and lower neighbours within the gel: at most 62 across
        // means column 63 is the last one read. What happens at the gel's rim is not compared
        // here.
        if (gu < 1 || gv < 1 || gu > kGW - 2 || gv > kGH - 2) continue;
        Px want;
        if (quality == 2) {
          const long u0 = long(std::floor(gu)), v0 = long(std::floor(gv));
          // Red and green are enough, since they carry the column and the row. Blue is left unset
          // and not compared.
          for (size_t c = 1; c < 3; ++c)
            want[c] = (1 - fu) * (1 - fv) * gelImage.at(u0, v0)[c] + fu * (1 - fv) * gelImage.at(u0 + 1, v0)[c] +
                      (1 - fu) * fv * gelImage.at(u0, v0 + 1)[c] + fu * fv * gelImage.at(u0 + 1, v0 + 1)[c];
        } else {
          // Within 0.01 of the halfway point a tiny difference in precision can pick the other
          // neighbour, so such pixels decide nothing.
          if (std::abs(fu - 0.5) < 0.01 || std::abs(fv - 0.5) < 0.01) continue;
          want = gelImage.at(long(std::floor(gu + 0.5)), long(std::floor(gv + 0.5)));
        }
        ++compared;
        const double tol = kWhite * (quality == 2 ? 0.01 : 1e-6) + (kInteger ? 1.0 : 0.0);
        if (std::abs(got.at(x, y)[1] - want[1]) > tol || std::abs(got.at(x, y)[2] - want[2]) > tol) ++mismatched;
        // The strength is limited to 1 before the edge falloff, not after. With intensity 1.2, a
        // strength of 1.1 at f = 0.5 gives 0.5, where limiting the product would give 0.55. The
        // gel is opaque, so the output's alpha is the light alone.
        const double k = std::clamp(s.intensity * l.h / l.d, 0.0, 1.0);
        EXPECT_NEAR(got.at(x, y)[0], Stored(Level(k * l.f)), kInteger ? 1.0 : 1e-5);
      }
    // The skips above could leave nothing to compare, and zero mismatches would then prove
    // nothing.
    EXPECT_GT(compared, 500);
    EXPECT_EQ(mismatched, 0);
  }
}

TEST(SpotlightRenderer, SameFromAndToSampleTheGelCentreEverywhere) {
  const PixWorld source = MakeWorld(120, 90, [](long x, long y) { return Picture(x, y, 120, 90); });
  const PixWorld gel = GridGel(33, 21);
  // Half of 33 x 21 is (16.5, 10.5), and the sample must come from pixel (16, 10). Its blue is
  // 0.1, while the pixel beside or below it has 0.9, so a slip of one cell in either direction
  // shows.
  const Px centre = Read(gel).at(16, 10);
  Settings s;
  s.mode = kGelOnly;
  multipasstest::TapHost host;
  // Nearest sampling is needed: a position halfway between cells would otherwise blend light and
  // dark blue.
  host.quality = 0;
  const Image got = Read(RenderSpot(host, source, s, &gel));
  for (long y = 0; y < 90; ++y)
    for (long x = 0; x < 120; ++x)
      if (got.at(x, y)[0] > 0) {
        // Tested just where light falls, because pixels outside the cone hold no gel sample.
        ASSERT_EQ(got.at(x, y)[3], centre[3]) << x << ", " << y;
      }
}

TEST(SpotlightRenderer, GelModesPastARightAngleRenderAsLightModes) {
  const PixWorld source = MakeWorld(80, 60, [](long x, long y) { return Picture(x, y, 80, 60); });
  const PixWorld gel = GridGel(20, 20);
  multipasstest::TapHost host;
  for (int32_t gelMode : {kGelOnly, kGelAdd, kGelAddPlus, kGelShadow}) {
    Settings s;
    // Past 90 degrees the tangent turns negative and no longer describes a projection, so the gel
    // has to be given up.
    s.cone = 120;
    s.fromX = 0.1;
    s.mode = gelMode;
    const Image asGel = Read(RenderSpot(host, source, s, &gel));
    // Each gel mode lies five items after its light mode, four modes plus the separator: "Gel
    // Only" 5 becomes "Light Only" 0 and "Gel Shadow" 8 becomes "Light Shadow" 3. The results must
    // be identical, not just close.
    s.mode = gelMode - 5;
    const Image asLight = Read(RenderSpot(host, source, s, &gel));
    EXPECT_EQ(asGel.p, asLight.p) << gelMode;
  }
}

TEST(SpotlightRenderer, ConeOfHalfATurnLightsEveryPixel) {
  const PixWorld source = MakeWorld(60, 40, [](long, long) { return Px{1.0, 0.2, 0.2, 0.2}; });
  multipasstest::TapHost host;
  Settings s;
  // The cosine is -1, so the margin is 1 plus the cosine at the pixel. Light and axis both point
  // upwards, so that sum stays above 0 everywhere. Even the far corner keeps about 0.75 * 20 /
  // 73.5 = 0.2 of alpha.
  s.cone = 180;
  s.fromX = 0.0, s.fromY = 0.0, s.toX = 1.0, s.toY = 1.0;
  const Image got = Read(RenderSpot(host, source, s));
  for (const Px& p : got.p) ASSERT_GT(p[0], 0.0);
}

// Popup values no item names write nothing: the transparent output stays.
TEST(SpotlightRenderer, DamagedRenderValuesWriteNothing) {
  const PixWorld source = MakeWorld(40, 30, [](long x, long y) { return Picture(x, y, 40, 30); });
  multipasstest::TapHost host;
  for (int32_t mode : {4, 9, 200, -1, std::numeric_limits<int32_t>::min()}) {
    Settings s;
    s.mode = mode;
    s.cone = 120;  // 9 becomes the separator past a right angle
    const Image got = Read(RenderSpot(host, source, s));
    for (const Px& p : got.p) ASSERT_EQ(p, (Px{0, 0, 0, 0})) << mode;
  }
}

// Damaged numbers reach the conversions as numbers that are not finite: the integer builds
// must still give channels in range, and a height that is not a number lights as height 1.
TEST(SpotlightRenderer, NonFiniteSettingsGiveDefinedChannels) {
  const PixWorld source = MakeWorld(32, 24, [](long x, long y) { return Picture(x, y, 32, 24); });
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  multipasstest::TapHost host;
  // Puts each bad value into six settings in turn, one at a time, for all eight modes. Float
  // builds set no limit on the channels, so there the renders just have to finish.
  for (double bad : {nan, inf, -inf})
    for (int32_t mode : {0, 1, 2, 3, 5, 6, 7, 8}) {
      for (int field = 0; field < 6; ++field) {
        Settings s;
        s.mode = mode;
        double* targets[] = {&s.height, &s.intensity, &s.cone, &s.softness, &s.fromX, &s.toY};
        *targets[field] = bad;
        const Image got = Read(RenderSpot(host, source, s));
        for (const Px& p : got.p)
          for (double v : p)
            if (kInteger) {
              // Written so that a value that is not a number fails too, since it compares false
              // with everything.
              ASSERT_TRUE(v >= 0 && v <= kWhite);
            }
      }
    }
  Settings s;
  s.height = nan;
  const Image nanHeight = Read(RenderSpot(host, source, s));
  // A height of 0 is raised to one pixel, which makes it the reference for the height that is not
  // a number. The images must match exactly.
  s.height = 0.0;
  const Image lowest = Read(RenderSpot(host, source, s));
  EXPECT_EQ(nanHeight.p, lowest.p);
}

// The pixels' geometry four at a time against the scalar form, bit for bit: every mode at both
// qualities, a width that leaves a tail, lights off the frame and settings that are not numbers.
TEST(SpotlightRenderer, VectorGeometryEqualsTheScalarBitForBit) {
  // When the scalar kernel is the one chosen, both renders below would run the same code and agree
  // without proving anything.
  if (ChooseSpotRunKernel() == &SpotRunScalar) GTEST_SKIP() << "no vector geometry on this processor";
  // 67 pixels are sixteen groups of four and three left over.
  const long w = 67, h = 45;
  const PixWorld source = MakeWorld(w, h, [=](long x, long y) { return Picture(x, y, w, h); });
  const PixWorld gel = GridGel(30, 20);
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    double fromX, fromY, toX, toY, height, cone;
  };
  const Case cases[] = {
      {"aimed down and right", 0.3, 0.2, 0.6, 0.7, 0.5, 30.0},
      {"straight down", 0.5, 0.5, 0.5, 0.5, 0.25, 60.0},
      {"light off the frame", -0.8, 1.6, 0.4, 0.4, 2.0, 45.0},
      {"low light, wide cone", 0.7, 0.1, 0.2, 0.9, 0.001, 85.0},
      {"from not a number", nan, 0.2, 0.5, 0.5, 0.5, 30.0},
      {"height infinite", 0.3, 0.2, 0.5, 0.5, inf, 30.0},
  };
  for (const Case& c : cases)
    for (int quality : {0, 2})
      for (int32_t mode : {kLightOnly, kLightAdd, kLightAddPlus, kLightShadow, kGelOnly, kGelAdd, kGelAddPlus, kGelShadow}) {
        Settings s;
        s.fromX = c.fromX;
        s.fromY = c.fromY;
        s.toX = c.toX;
        s.toY = c.toY;
        s.height = c.height;
        s.cone = c.cone;
        s.mode = mode;
        multipasstest::TapHost host;
        host.quality = quality;
        // The same host and settings go to both renders, so the kernel is the one difference.
        // Comparing bits also lets two results that are not numbers count as equal, which the last
        // two cases may need.
        lighttest::ExpectSameBits(RenderSpot(host, source, s, &gel), RenderSpot(host, source, s, &gel, &SpotRunScalar),
                                  std::string(c.name) + " quality " + std::to_string(quality) + " mode " +
                                      std::to_string(mode));
      }
}

TEST(SpotlightRenderer, OneAndManyWorkersAgree) {
  const PixWorld source = MakeWorld(300, 200, [](long x, long y) { return Picture(x, y, 300, 200); });
  const PixWorld gel = GridGel(50, 40);
  for (int32_t mode : {kLightAdd, kLightShadow, kGelAdd, kGelShadow}) {
    Settings s;
    s.mode = mode;
    s.fromX = 0.3;
    multipasstest::TapHost one, many;
    // Without the queue the work stays with a single worker. The comparison is exact: no pixel may
    // depend on how the rows were shared out or on which worker reached it first.
    one.withQueue = false;
    EXPECT_EQ(Read(RenderSpot(one, source, s, &gel)).p, Read(RenderSpot(many, source, s, &gel)).p) << mode;
  }
}

}  // namespace
