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
  TestLight light;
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
    KRVLightParams& lp = light.mParams;
    lp.on = true;
    lp.ambient = 0.25f;
    lp.diffuse = 0.5f;
    lp.specular = 0.4f;
    lp.metallicMix = 0.5f;
    lp.red = 1.0f, lp.green = 0.8f, lp.blue = 0.6f;
    light.mSpecular = {0.5f, 10.0f, 0.5f, {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f}};  // 0.5 at a cosine of 1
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
    b.light.mParams.type = type;
    b.light.mParams.position = {50, 50, 100};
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
    b.light.mParams.on = on;
    b.light.mParams.noiseAmplitude = 1e-6f;
    b.light.mNoiseState = 7;
    b.clip = ShortRect{0, 0, 50, 100};  // the top half only
    SDrawTexSphere(b.p);
    uint32_t state = 7;
    for (int i = 0; i < 50; ++i)
      for (int j = 0; j < 100; ++j)
        if (on && (j - 50) * (j - 50) + (i - 50) * (i - 50) < 100) state = state * 1103515245u + 12345u;
    EXPECT_EQ(b.light.mNoiseState, state) << on;
    if (!on) EXPECT_TRUE(Same(At(b.out, 50, 45), b.p.colour));  // a light that is off leaves the sample
  }
}

// The clear centre of a two-sided ball lit along the view.
template <typename P>
void CheckTwoSidedCentre(LitBall& b, const P& centre) {
  if constexpr (std::is_same_v<P, Pix32>) {
    // The light's own bubble form, called in row order for each pixel with its normal and light
    // direction, the profiled colour and the gain.
    ASSERT_FALSE(b.light.calls.empty());
    for (size_t k = 1; k < b.light.calls.size(); ++k)
      EXPECT_LE(b.light.calls[k - 1].normal.y, b.light.calls[k].normal.y + 1e-6f);
    TestLight fresh = b.light;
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
    b.light.mParams.type = 1;
    b.light.mParams.ambient = bad;
    b.light.mParams.diffuse = bad;
    b.light.mParams.position = {bad, 50, bad};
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
  TestHostLight a(0.5f, 0.3f), c(0.25f, 0.3f);
  AELights lights;
  lights.mLights = {&a, &c};
  for (bool twoSided : {false, true}) {
    LitBall b(FXDraw::kShadeHostLights, twoSided ? 1 : 0);
    b.p.hostLights = &lights;
    SDrawTexSphere(b.p);
    // At (55, 50): N = (0.5, 0, 0.87), t = 0.25; the back normal has x = -0.5.
    const Pix got = At(b.out, 55, 50);
    const double front = 0.75, back = 0.25, weight = twoSided ? 1.5 : 1.0;
    const double green = 0.75 * (front + (twoSided ? 0.5 * back : 0.0));
    ExpectLit(double(got.red), Channel(b.p.colour, 0) / kWhite * 0.75 * weight, "red");
    ExpectLit(double(got.green), green, "green");
    ExpectLit(double(got.blue), Channel(b.p.colour, 2) / kWhite * 0.75 * weight, "blue");
    ExpectLit(double(got.alpha), twoSided ? 2 * 0.3 * (front + 0.5 * back) : 1.0, "alpha");
    EXPECT_NE(std::find(a.at.begin(), a.at.end(), std::make_pair(55, 50)), a.at.end());
  }
}

TEST(TexSphereLight, LitTilesComposeTheWholeImage) {
  // Without noise each task's own lights give the same figures as one set for the whole.
  auto draw = [&](const PixWorld& target, ShortRect tile) {
    TestHostLight host(0.7f, 0.4f);
    AELights lights;
    lights.mLights = {&host};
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
      b.light.mParams.type = k % 3 == 0;
      b.light.mParams.position = {60, 40, 30};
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
