#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <type_traits>
#include <vector>

#include "DrawTestSupport.h"
#include "TestLights.h"
#include "draw/raster/TexSphere.h"
#include "draw/raster/TexSphereParams.h"

using namespace drawtest;

namespace {

constexpr double kWhite = double(BuildTraits::kWhiteLevel);

// A flat ball of radius 10 at (50, 50) drawn under a transparent image, so each pixel shows the
// shaded colour with its alpha.
struct LitBall {
  PixWorld out{100, 100};
  ShortRect clip{0, 0, 100, 100};
  KRVLightParams settings;
  KRVLight light{settings};
  SDrawTexSphereParams p;
  LitBall(int mode, int alphaProfile) {
    p.clip = &clip;
    p.destination = &out;
    p.over = false;
    p.radius = 10;
    p.x = 50;
    p.y = 50;
    p.textureMode = FXDraw::kTextureFlat;
    p.colour = Colour(1, 0.2, 0.4, 0.6);
    p.shadingMode = mode;
    p.shadingAmount = 0.5f;  // light gain 1
    p.alphaProfile = alphaProfile;
    p.light = &light;
    SetLightTerms(settings, 0.25f, 0.5f, 0.4f, 0.5f, 1.0f, 0.8f, 0.6f);
    SetLinearHighlight(light.mSpecularTable);  // 0.5 at a cosine of 1
  }
};

double Channel(const Pix& p, int c) { return c == 0 ? double(p.red) : c == 1 ? double(p.green) : double(p.blue); }

// The lit value expected in the build's units: as computed in float, truncated and clamped in the
// integer builds (within a unit for their single-precision terms).
void ExpectLit(double got, double fraction, const char* what) {
  const double want = kFloat ? fraction : std::trunc(std::clamp(fraction, 0.0, 1.0) * kWhite);
  EXPECT_NEAR(got, want, kFloat ? 1e-5 : 1.0) << what;
}

TEST(TexSphereLight, BuiltInLightAtTheCentreOfAOneSidedBall) {
  // Along the view N = L = r = (0, 0, 1): diffuse 1 and the table's 0.5 highlight, from a distant
  // light and from a point light straight above the centre alike.
  for (int type : {0, 1}) {
    LitBall b(FXDraw::kShadeBuiltInLight, 0);
    b.settings.mLightType = type;
    if (type != 0) b.settings.mLightVector = {50, 50, 100};
    SDrawTexSphere(b.p);
    const Pix got = At(b.out, 50, 50);
    const double lc[3] = {1.0, 0.8, 0.6};
    for (int c = 0; c < 3; ++c) {
      const double s = Channel(b.p.colour, c) / kWhite;
      ExpectLit(Channel(got, c), s * 0.25 + s * lc[c] * 0.5 + lc[c] * (s + (1 - s) * 0.5) * (0.4 * 0.5), "channel");
    }
    EXPECT_EQ(double(got.alpha), kWhite) << type;
  }
}

TEST(TexSphereLight, NoiseStepsOncePerShadedPixelInItsTile) {
  for (bool on : {true, false}) {
    LitBall b(FXDraw::kShadeBuiltInLight, 0);
    b.settings.mLightOn = on;
    b.settings.mNoiseScale = 1e-6f;
    b.light.mSeed = 7;
    b.clip = ShortRect{0, 0, 50, 100};  // the top half only
    SDrawTexSphere(b.p);
    uint32_t state = 7;
    for (int i = 0; i < 50; ++i)
      for (int j = 0; j < 100; ++j)
        if (on && (j - 50) * (j - 50) + (i - 50) * (i - 50) < 100) state = state * 1103515245u + 12345u;
    EXPECT_EQ(b.light.mSeed, state) << on;
    if (!on) EXPECT_TRUE(Same(At(b.out, 50, 45), b.p.colour));  // a light that is off leaves the sample
  }
}

// The clear centre of a two-sided ball lit along the view.
template <typename P>
void CheckTwoSidedCentre(LitBall& b, const P& centre) {
  if constexpr (std::is_same_v<P, Pix32>) {
    // The light's own bubble form, with the centre's normal and light direction, the profiled
    // colour and the gain.
    KRVLight fresh = b.light;
    P profiled = b.p.colour;
    profiled.alpha = 0;
    EXPECT_TRUE(Same(centre, fresh.CalcLightingBubble({0, 0, 1}, {0, 0, 1}, profiled, 1.0f)));
    EXPECT_GT(double(centre.alpha), 0.0);
  } else {
    // The clear centre: front highlight 0.4 · 0.5 and the back's half of it.
    const double lc[3] = {1.0, 0.8, 0.6};
    for (int c = 0; c < 3; ++c) {
      const double s = Channel(b.p.colour, c) / kWhite, metal = lc[c] * (s + (1 - s) * 0.5);
      ExpectLit(Channel(centre, c), s * 0.25 + s * lc[c] * (0.5 + 0.25) + metal * (0.2 + 0.1), "channel");
    }
    ExpectLit(double(centre.alpha), 0.2, "alpha");
  }
}

TEST(TexSphereLight, TwoSidedHighlightsRaiseTheAlpha) {
  LitBall b(FXDraw::kShadeBuiltInLight, 1), plain(FXDraw::kShadeNone, 1);
  SDrawTexSphere(b.p);
  SDrawTexSphere(plain.p);
  for (int i = 41; i < 60; ++i)
    for (int j = 41; j < 60; ++j)
      EXPECT_GE(double(At(b.out, j, i).alpha), double(At(plain.out, j, i).alpha)) << j << "," << i;
  const Pix centre = At(b.out, 50, 50);
  CheckTwoSidedCentre(b, centre);
}

TEST(TexSphereLight, NonFiniteLightsStayInRange) {
  for (float bad : {NAN, 1e30f, -1e30f}) {
    LitBall b(FXDraw::kShadeBuiltInLight, k8Bit ? 0 : 1);
    b.settings.mLightType = 1;
    b.settings.mAmbient = bad;
    b.settings.mDiffuse = bad;
    b.settings.mLightVector = {bad, 50, bad};
    SDrawTexSphere(b.p);
    for (int i = 41; i < 60; ++i)
      for (int j = 41; j < 60; ++j)
        for (int c = 0; c < 3; ++c) {
          const double v = Channel(At(b.out, j, i), c);
          EXPECT_TRUE(v >= 0 && v <= kWhite) << bad << " at " << j << "," << i;
        }
  }
}

TEST(TexSphereLight, HostLightsSumFrontAndHalfTheBack) {
  // A directional light toward (0.6, 0, 0.8) and an ambient light at half intensity, under
  // Ambient 20, Diffuse 50, Specular 100, Spread 0.2 and Metallic 50.
  HostLightRecord sun, fill;
  sun.mRed = 1.0f, sun.mGreen = 0.5f, sun.mBlue = 0.25f;
  sun.mPosition = {0.6f, 0.0f, -0.8f};  // the host's z points away from the viewer
  fill.mType = 4;
  fill.mIntensity = 50;
  ValuesKeyFrame terms = HostLightTerms(20, 50, 100, 0.2f, 50);
  AELights lights(std::vector<HostLightRecord>{sun, fill}, terms, 1.0f, 1.0f);
  for (bool twoSided : {false, true}) {
    LitBall b(FXDraw::kShadeHostLights, twoSided ? 1 : 0), plain(FXDraw::kShadeNone, twoSided ? 1 : 0);
    b.p.hostLights = &lights;
    SDrawTexSphere(b.p);
    SDrawTexSphere(plain.p);
    // At (55, 50): N = (0.5, 0, 0.87); the back normal has x = -0.5 and turns from the highlight.
    const Pix got = At(b.out, 55, 50);
    const double nz = std::sqrt(0.75), light[3] = {1.0, 0.5, 0.25};
    const double front = 0.3 + 0.8 * nz, back = -0.3 + 0.8 * nz;
    const double r = 2 * front * nz - 0.8, highlight = std::pow(r, 5.0);
    const double sides = twoSided ? 1.5 : 1.0;
    const char* names[3] = {"red", "green", "blue"};
    const double tolerance = 2e-3 * kWhite + (kFloat ? 0.0 : 1.0);  // the table's interpolation, truncation
    for (int c = 0; c < 3; ++c) {
      const double s = Channel(b.p.colour, c) / kWhite;
      const double diffuse = s * light[c] * 0.5 * (front + (twoSided ? 0.5 * back : 0.0));
      const double want = diffuse + (s * 0.5 + 0.5) * light[c] * highlight + sides * s * 0.5 * 0.2;
      EXPECT_NEAR(double(Channel(got, c)), kFloat ? want : std::trunc(std::min(want, 1.0) * kWhite), tolerance)
          << names[c];
    }
    const double plainAlpha = double(At(plain.out, 55, 50).alpha);
    EXPECT_NEAR(double(got.alpha), twoSided ? std::max(plainAlpha, highlight * kWhite) : plainAlpha, tolerance);
  }
}

TEST(TexSphereLight, LitTilesComposeTheWholeImage) {
  // Without noise each task's own lights give the same figures as one set for the whole.
  auto draw = [&](const PixWorld& target, ShortRect tile) {
    HostLightRecord spot;
    spot.mType = 1;
    spot.mConeAngle = 60.0f;
    spot.mConeFeather = 50.0f;
    spot.mPosition = {60.0f, 40.0f, -30.0f};
    spot.mPointOfInterest = {70.0f, 60.0f, 0.0f};
    ValuesKeyFrame terms = HostLightTerms(20, 50, 100, 0.02f, 50);
    AELights lights(std::vector<HostLightRecord>{spot}, terms, 1.0f, 1.0f);
    LitBall b(0, 0);
    for (int k = 0; k < 60; ++k) {
      SDrawTexSphereParams p = b.p;
      p.destination = const_cast<PixWorld*>(&target);
      p.clip = &tile;
      p.over = k % 3 != 1;
      p.radius = 2 + float(k % 7) * 4;
      p.x = float(k * 37 % 140 - 10);
      p.y = float(k * 23 % 110 - 5);
      p.shadingMode = 3 + k % 2;
      p.alphaProfile = k % 5;
      p.hostLights = &lights;
      b.settings.mLightType = k % 3 == 0;
      b.settings.mLightVector = b.settings.mLightType != 0 ? Vector3{60, 40, 30} : Vector3{0.6f, 0.0f, 0.8f};
      SDrawTexSphere(p);
    }
  };
  PixWorld whole(160, 120), tiled(160, 120);
  draw(whole, ShortRect{0, 0, 120, 160});
  std::vector<std::thread> tasks;
  for (int t = 0; t < 16; ++t)
    tasks.emplace_back([&, t] {
      draw(tiled,
           ShortRect{int16_t(t / 4 * 30), int16_t(t % 4 * 40), int16_t(t / 4 * 30 + 30), int16_t(t % 4 * 40 + 40)});
    });
  for (auto& t : tasks) t.join();
  EXPECT_EQ(CountDifferent(whole, tiled), 0);
}

}  // namespace
