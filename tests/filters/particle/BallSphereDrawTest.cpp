// The ball pass's drawing operations on two-ball fixtures, in the build's depth: the
// depth-band blend of interiors, the rim's coverage over and under what is drawn, the
// stamp's strict depth test, a sphere too small for an interior, and the lit shadings that
// have no light to shade with.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "draw/raster/TestLights.h"
#include "filters/blur/MultiPassReference.h"
#include "filters/particle/ballaction/BallActionPass.h"

namespace {

using namespace BallActionFilterNS;
using drawtest::ValuesKeyFrame;
using multipasstest::Px;
using multipasstest::TapHost;
using multipasstest::kInteger;
using multipasstest::kWhite;

constexpr int kSize = 40;
constexpr int32_t kFar = 1 << 30;

Pix Colour(double a, double r, double g, double b) {
  auto level = [](double v) {
    if constexpr (kInteger) return BuildTraits::Channel(std::lround(v * kWhite));
    else return float(v);
  };
  return Pix{level(a), level(r), level(g), level(b)};
}

double F(BuildTraits::Channel c) { return kInteger ? double(c) / kWhite : double(c); }
const double kTol = kInteger ? 1.5 / kWhite : 1e-5;

// A pass over a kSize square destination at full resolution, whole-image band, depth cells
// far, the shading as given.
struct Fixture {
  explicit Fixture(int32_t lighting = kLightingNone)
      : source(kSize, kSize), dest(kSize, kSize), cells(size_t(kSize * kSize), kFar) {
    dest.Fill(ShortRect{0, 0, kSize, kSize}, Pix{});
    params.mLighting = lighting;
    params.mDepthBuffer = cells.data();
    pass = std::make_unique<BallActionPass>(&host, source, dest, params, 1, keyFrame);
    state.band = ShortRect{0, 0, kSize, kSize};
    state.depthRows = cells.data();
  }
  Pix At(int x, int y) const { return dest.Line(y).pixels[x]; }
  int32_t Cell(int x, int y) const { return cells[size_t(y * kSize + x)]; }

  TapHost host;
  ValuesKeyFrame keyFrame;
  PixWorld source, dest;
  std::vector<int32_t> cells;
  BallActionParams params;
  std::unique_ptr<BallActionPass> pass;
  BallActionPass::BandState state;
};

const Pix kRed = Colour(1, 1, 0, 0);
const Pix kGreen = Colour(1, 0, 1, 0);

TEST(BallSphereDraw, EqualDepthBlendsHalfAndHalf) {
  Fixture f;
  f.pass->SDrawSphereZNoAA_rect(f.state, 10, 20, 20, 5, kRed);
  f.pass->SDrawSphereZNoAA_rect(f.state, 10, 20, 20, 5, kGreen);
  const Pix p = f.At(20, 20);
  EXPECT_NEAR(F(p.red), 0.5, kTol);
  EXPECT_NEAR(F(p.green), 0.5, kTol);
  EXPECT_EQ(p.alpha, BuildTraits::kWhite);
  // The surface at the centre lies r units before the ball's depth.
  EXPECT_EQ(f.Cell(20, 20), int32_t(256 * (5 - 10)));
}

TEST(BallSphereDraw, OneUnitApartTheNearerHidesTheFarther) {
  // Depths that keep every surface behind the eye, so both truncate the same way.
  for (float second : {19.0f, 21.0f}) {
    SCOPED_TRACE(second);
    Fixture f;
    f.pass->SDrawSphereZNoAA_rect(f.state, 10, 20, 20, 20, kRed);
    f.pass->SDrawSphereZNoAA_rect(f.state, 10, 20, 20, second, kGreen);
    const bool greenNearer = second < 20;
    for (int x : {12, 20, 27}) {
      const Pix p = f.At(x, 20);
      EXPECT_NEAR(F(p.green), greenNearer ? 1.0 : 0.0, kTol) << x;
      EXPECT_NEAR(F(p.red), greenNearer ? 0.0 : 1.0, kTol) << x;
    }
  }
}

// The squared distance in units of pixel x of row 20 from a centre at (20.5, 20): the
// centre's half pixel keeps every offset a multiple of 1/16.
double SquaredDistance(int x) {
  const int64_t e = int64_t(256.0 * (x - 20.5)) >> 4;
  return double(e * e) / 256.0;
}

// The rim over a transparent pixel takes its coverage as alpha and its colour.
TEST(BallSphereDraw, RimOverTransparentIsCoverageAndColour) {
  Fixture f;
  const double r = 10, sigma = (r - 1) * (r - 1);
  f.pass->SDrawSphereZAA_rect(f.state, float(r), 20.5f, 20.0f, 0, kGreen);
  int rim = 0;
  for (int x = 0; x < kSize; ++x) {
    const Pix p = f.At(x, 20);
    const double fd = SquaredDistance(x);
    if (fd < sigma || fd >= r * r) {
      EXPECT_EQ(p.alpha, BuildTraits::Channel(0)) << x;
      continue;
    }
    ++rim;
    const double coverage = (r * r - fd) / (r * r - sigma);
    EXPECT_NEAR(F(p.alpha), coverage, kInteger ? 1.0 / kWhite : 1e-5) << x;
    EXPECT_NEAR(F(p.green), 1.0, kTol);
  }
  EXPECT_EQ(rim, 2);
}

// A rim behind a half-transparent nearer pixel shows under it; the cell keeps the nearer depth.
TEST(BallSphereDraw, RimBehindHalfTransparentGoesUnder) {
  Fixture f;
  const int x = 30, y = 20;  // on the rim of a radius-10 ball at (20.5, 20)
  f.dest.Line(y).pixels[x] = Colour(0.5, 0, 0, 1);
  f.cells[size_t(y * kSize + x)] = -100000;
  f.pass->SDrawSphereZAA_rect(f.state, 10, 20.5f, 20, 0, kGreen);
  const double a = (100.0 - SquaredDistance(x)) / (100.0 - 81.0);
  ASSERT_GT(a, 0.1);
  ASSERT_LT(a, 0.9);
  const double w = (1 - 0.5) * a, n = 0.5 + w;
  const Pix p = f.At(x, y);
  EXPECT_NEAR(F(p.alpha), n, kTol);
  EXPECT_NEAR(F(p.blue), 0.5 / n, kTol);
  EXPECT_NEAR(F(p.green), w / n, kTol);
  EXPECT_EQ(f.Cell(x, y), -100000);
}

TEST(BallSphereDraw, ABallOfOnePixelHasNoInterior) {
  Fixture f;
  f.pass->SDrawSphereZNoAA_rect(f.state, 1.0f, 20, 20, 0, kRed);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) ASSERT_EQ(f.At(x, y).alpha, BuildTraits::Channel(0));
  f.pass->SDrawSphereZAA_rect(f.state, 1.0f, 20, 20, 0, kRed);
  EXPECT_GT(F(f.At(20, 20).alpha), 0.5);
  Fixture g;
  g.pass->SDrawSphereZAA_rect(g.state, 0.09f, 20, 20, 0, kRed);
  EXPECT_EQ(g.At(20, 20).alpha, BuildTraits::Channel(0));
}

TEST(BallSphereDraw, StampKeepsTheEarlierBallAtEqualDepth) {
  Fixture f;
  f.pass->FX_DrawBall_rect(f.state, 10, 20, 20, 0, kRed);
  f.pass->FX_DrawBall_rect(f.state, 10, 20, 20, 0, kGreen);
  EXPECT_NEAR(F(f.At(20, 20).red), 1.0, kTol);
  f.pass->FX_DrawBall_rect(f.state, 10, 20, 20, -1, kGreen);
  EXPECT_NEAR(F(f.At(20, 20).green), 1.0, kTol);
}

TEST(BallSphereDraw, SimpleDarkensTowardTheEdgeAndBlackensPastIt) {
  Fixture f(kLightingSimple);
  f.params.mShading = 1.0f;  // "Shading" 50
  f.pass->SDrawSphereZNoAA_rect(f.state, 10, 20, 20, 0, Colour(1, 1, 1, 1));
  EXPECT_NEAR(F(f.At(20, 20).red), 1.0, kTol);
  // fd 64: k = trunc(64 × 128 × 1 / 100) / 255.
  const double k = std::trunc(64.0 * 128.0 / 100.0) / 255.0;
  EXPECT_NEAR(F(f.At(28, 20).red), kInteger ? std::floor(kWhite * (kWhite == 255 ? 256 - std::trunc(64.0 * 1.28) : 32768 - 128 * std::trunc(64.0 * 1.28)) / (kWhite == 255 ? 256 : 32768)) / kWhite : 1 - k, kTol);
  Fixture g(kLightingSimple);
  g.params.mShading = 6.0f;
  g.pass->SDrawSphereZNoAA_rect(g.state, 10, 20, 20, 0, Colour(1, 1, 1, 1));
  EXPECT_EQ(F(g.At(28, 20).red), 0.0);
}

TEST(BallSphereDraw, LitShadingsWithoutALightAreFlat) {
  for (int32_t lighting : {kLightingStandard, kLightingHost}) {
    SCOPED_TRACE(lighting);
    Fixture f(lighting);
    f.params.mLight.mLightOn = false;
    f.state.rowLights.assign(kSize, KRVLight(f.params.mLight));
    const Pix c = Colour(1, 0.25, 0.5, 0.75);
    f.pass->SDrawSphereZNoAA_rect(f.state, 10, 20, 20, 0, c);
    for (int x : {12, 20, 27}) {
      const Pix p = f.At(x, 20);
      EXPECT_EQ(p.red, c.red);
      EXPECT_EQ(p.green, c.green);
      EXPECT_EQ(p.blue, c.blue);
    }
  }
}

}  // namespace
