// The super shadow's renderer on bare key frames: the ramp through the three points read off
// a matte of a transparent layer, "Fade on White", coinciding and misplaced points, the shadow
// laid in front of the layer, the points following the source's place in the enlarged frame,
// and a refused scratch image.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "../blur/MultiPassReference.h"
#include "ShadowTestImages.h"
#include "filters/threed/supershadow/SuperShadowParams.h"
#include "filters/threed/supershadow/SuperShadowRenderer.h"
#include "platform/streams/LException.h"

namespace {

using multipasstest::TapHost;
using namespace shadowtest;
using namespace supershadow;

constexpr double kLevel = 1.0 / double(BuildTraits::kWhite);
// The colour fields' own rounding (the 16-bit build's colour words) and the stored level.
constexpr double kTolerance = kLevel / 2 + 2e-5;

struct SuperSettings : ShadowSettings {
  Pix32 color2{{255, 100, 100, 100}}, color3{{255, 255, 255, 255}};
  float p1x = 0.25f, p2x = 0.5f, p3x = 0.75f, p1y = 0.5f, p2y = 0.5f, p3y = 0.5f;
  bool fadeOnWhite = false;
  int composite = SuperShadowRenderer::kMatteShadowBack;

  SuperSettings() { strength = 100; }
  void Apply(KeyFrame& key) const {
    ShadowSettings::Apply(key);
    key.SetParamValue(kColor2ID, ParameterValue::FromColour(color2));
    key.SetParamValue(kColor3ID, ParameterValue::FromColour(color3));
    const float points[][2] = {{p1x, p1y}, {p2x, p2y}, {p3x, p3y}};
    const uint32_t ids[] = {kPoint1ID, kPoint2ID, kPoint3ID};
    for (int i = 0; i < 3; ++i) {
      key.SetParamValue(ids[i], ParameterValue::FromFloat(points[i][0]));
      key.SetParamValue(ids[i] + 1, ParameterValue::FromFloat(points[i][1]));
    }
    key.SetParamValue(kFadeOnWhiteID, ParameterValue::FromInt(fadeOnWhite ? 1 : 0));
    key.SetParamValue(kCompositeID, ParameterValue::FromInt(composite));
  }
};

// A 720 x 486 layer in the 725 x 491 frame the default offset grows it to.
struct LayerScene {
  TapHost host;
  PixWorld source{725, 491};
  PixWorld dest{725, 491};
  SuperSettings s;

  void Render() {
    KeyFrame key(&host);
    s.Apply(key);
    SuperShadowRenderer renderer(&host, key, source, dest, nullptr, 720, 486);
    renderer.Render();
  }
};

TEST(SuperShadowRenderer, TheInverseMatteOfATransparentLayerIsTheRampItself) {
  LayerScene scene;
  scene.s.composite = SuperShadowRenderer::kMatteInverseShadowBack;
  scene.Render();
  const struct {
    int x;
    double grey;
  } along[] = {{0, 0}, {180, 0}, {270, 50 / 255.0}, {360, 100 / 255.0}, {450, 177.5 / 255.0}, {540, 1}, {724, 1}};
  for (int y : {0, 243, 490})
    for (const auto& p : along) {
      SCOPED_TRACE(testing::Message() << p.x << "," << y);
      const Fractions f = At(scene.dest, p.x, y);
      EXPECT_NEAR(f[0], 1, kTolerance);
      for (int c = 1; c < 4; ++c) EXPECT_NEAR(f[size_t(c)], p.grey, kTolerance);
    }
}

TEST(SuperShadowRenderer, FadeOnWhiteRunsTheAlphaFromPointOneToPointThree) {
  LayerScene scene;
  scene.s.composite = SuperShadowRenderer::kMatteInverseShadowBack;
  scene.s.fadeOnWhite = true;
  scene.Render();
  EXPECT_NEAR(At(scene.dest, 100, 200)[0], 1, kTolerance);
  EXPECT_NEAR(At(scene.dest, 180, 200)[0], 1, kTolerance);
  EXPECT_NEAR(At(scene.dest, 360, 200)[0], 1 - 100 / 255.0, kTolerance);
  EXPECT_NEAR(At(scene.dest, 540, 200)[0], 0, kTolerance);
}

TEST(SuperShadowRenderer, TheRampsMiddleStaysAPixelFromItsEnds) {
  TapHost host;
  PixWorld source(725, 491), dest(725, 491);
  const struct {
    const char* name;
    float p1x, p2x, p3x;
    double middle;  // from point 1, in parameter units; -1 with points 1 and 3 together
  } cases[] = {
      {"defaults", 0.25f, 0.5f, 0.75f, 180},
      {"point 2 beyond point 3", 0.25f, 0.9f, 0.75f, 359},
      {"point 2 before point 1", 0.25f, 0.1f, 0.75f, 1},
      {"points 1 and 3 together", 0.5f, 0.3f, 0.5f, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SuperSettings s;
    s.p1x = c.p1x, s.p2x = c.p2x, s.p3x = c.p3x;
    KeyFrame key(&host);
    s.Apply(key);
    SuperShadowRenderer renderer(&host, key, source, dest, nullptr, 720, 486);
    EXPECT_NEAR(renderer.mRampMiddle, c.middle, 1e-3);
  }
  // Points 1 and 3 together: colour 3 everywhere.
  LayerScene scene;
  scene.s.composite = SuperShadowRenderer::kMatteInverseShadowBack;
  scene.s.p1x = scene.s.p3x = 0.5f;
  scene.s.color3 = Pix32{{255, 255, 0, 0}};
  scene.Render();
  for (int x : {0, 300, 360, 361, 724}) {
    const Fractions f = At(scene.dest, x, 100);
    EXPECT_NEAR(f[1], 1, kTolerance) << x;
    EXPECT_NEAR(f[2], 0, kTolerance) << x;
  }
}

TEST(SuperShadowRenderer, InFrontAtFullStrengthTheShadowHidesTheLayer) {
  LayerScene scene;
  scene.s.composite = SuperShadowRenderer::kMatteShadowFront;
  Fill(scene.source, 50, 50, 100, 100, MakePix(1, 1, 1, 1));
  scene.Render();
  // Under the opaque part of the shadow (the square moved by 4, 4): colour 1, black.
  for (int x : {60, 100, 149})
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(At(scene.dest, x, 100)[size_t(c)], c == 0 ? 1 : 0, kTolerance) << x;
  // Where the square lies beside its shadow it shows.
  EXPECT_NEAR(At(scene.dest, 51, 100)[1], 1, kTolerance);
  // Behind, the same pixels show the layer.
  LayerScene behind;
  Fill(behind.source, 50, 50, 100, 100, MakePix(1, 1, 1, 1));
  behind.Render();
  EXPECT_NEAR(At(behind.dest, 100, 100)[1], 1, kTolerance);
}

// The composite of each side over shadow alphas below 0 and beyond 1 (as the float build's
// noise leaves them, and a 16-bit word can hold) and within: the shadow's alpha is held to
// 0..1 first, so the result's alpha stays there; its colour may stay beyond white.
TEST(SuperShadowRenderer, TheCompositeHoldsTheShadowsAlphaToZeroToOne) {
  constexpr bool kFloat = !BuildTraits::kIsInteger;
  const double white = double(BuildTraits::kWhite);
  std::vector<double> alphas = {0, 0.4, 1};
  if constexpr (kFloat) alphas.insert(alphas.end(), {-0.3, 1.155, 2.5});
  if constexpr (BuildTraits::kWhite == 32768) alphas.push_back(40000.0 / 32768);
  const double sourceAlphas[] = {0, 0.5, 1};
  const int width = int(alphas.size() * std::size(sourceAlphas));
  for (int mode : {SuperShadowRenderer::kMatteShadowBack, SuperShadowRenderer::kMatteShadowFront})
    for (float strength : {50.0f, 100.0f, 300.0f}) {
      SCOPED_TRACE(testing::Message() << "composite " << mode << " strength " << strength);
      TapHost host;
      PixWorld source(width, 1), dest(width, 1);
      SuperSettings s;
      s.composite = mode;
      s.strength = strength;
      s.distance = 0;
      KeyFrame key(&host);
      s.Apply(key);
      SuperShadowRenderer renderer(&host, key, source, dest, nullptr, width, 1);
      for (size_t i = 0; i < alphas.size(); ++i)
        for (size_t j = 0; j < std::size(sourceAlphas); ++j) {
          const int x = int(i * std::size(sourceAlphas) + j);
          source.Line(0).pixels[x] = MakePix(sourceAlphas[j], 0.8, 0.2, 0.6);
          Pix& shade = dest.Line(0).pixels[x];
          shade = MakePix(0, kFloat ? 1.25 : 1, 0.5, 0);
          shade.alpha = BuildTraits::Channel(kFloat ? alphas[i] : std::lround(alphas[i] * white));
        }
      // The reference reads what the pixels hold (the integer builds' levels).
      PixWorld before(width, 1);
      std::copy_n(dest.Line(0).pixels, width, before.Line(0).pixels);
      renderer.RenderLine(0, 1);
      for (size_t i = 0; i < alphas.size(); ++i)
        for (size_t j = 0; j < std::size(sourceAlphas); ++j) {
          SCOPED_TRACE(testing::Message() << "shadow alpha " << alphas[i] << " source alpha " << sourceAlphas[j]);
          const int x = int(i * std::size(sourceAlphas) + j);
          const Fractions held = At(before, x, 0), from = At(source, x, 0);
          const double d = std::clamp(held[0], 0.0, 1.0), as = from[0];
          const double D = ShadowOpacityOf(d, strength);
          const double shade[3] = {held[1], held[2], held[3]}, src[3] = {from[1], from[2], from[3]};
          double a, colour[3];
          if (mode == SuperShadowRenderer::kMatteShadowBack) {
            const double t = D * (1 - as);
            a = as + t;
            for (int c = 0; c < 3; ++c) colour[c] = src[c] * as + shade[c] * t;
          } else {
            a = as + (1 - as) * D;
            for (int c = 0; c < 3; ++c) colour[c] = shade[c] * D + src[c] * as * (1 - D);
          }
          const double reciprocal = ReciprocalOf(a);
          const Fractions got = At(dest, x, 0);
          EXPECT_GE(got[0], 0.0);
          EXPECT_LE(got[0], 1.0);
          EXPECT_NEAR(got[0], a, kTolerance);
          for (int c = 0; c < 3; ++c) {
            double want = colour[c] * reciprocal;
            if constexpr (!kFloat) want = std::clamp(want, 0.0, 1.0);
            EXPECT_NEAR(got[size_t(c) + 1], want, kTolerance + 2e-3 * want) << "channel " << c + 1;
          }
        }
    }
}

TEST(SuperShadowRenderer, ThePointsFollowTheSourcesPlaceInTheEnlargedFrame) {
  TapHost host;
  const struct {
    float direction, bloom;
    float dx, dy;  // what is added to point 1 = (180, 243)
  } cases[] = {
      // Down right: the source stays at the origin, yet the vertical growth is added.
      {135, 0, 0, 5},
      {315, 0, 5, 0},    // up left: pushed right by the growth, nothing vertically
      {180, 0, 0, 6},    // down
      {0, 0, 0, 0},      // up: the source moves down, the ramp does not
      {135, 20, 10, 15}, // margins trunc(10 + 0.5) = 10
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.direction << " bloom " << c.bloom);
    PixWorld source(720, 486), dest(720, 486);
    SuperSettings s;
    s.direction = c.direction;
    s.horizontalBloom = c.bloom;
    KeyFrame key(&host);
    s.Apply(key);
    SuperShadowRenderer renderer(&host, key, source, dest, nullptr, 720, 486);
    EXPECT_NEAR(renderer.mPoint1.x, 180 + c.dx, 1e-4);
    EXPECT_NEAR(renderer.mPoint1.y, 243 + c.dy, 1e-4);
  }
}

TEST(SuperShadowRenderer, CompositeValuesOutsideTheItemsActAsTheFirst) {
  TapHost host;
  PixWorld source(8, 8), dest(8, 8);
  for (int mode : {0, 4, 255, -1}) {
    SuperSettings s;
    s.composite = mode;
    KeyFrame key(&host);
    s.Apply(key);
    SuperShadowRenderer renderer(&host, key, source, dest, nullptr, 8, 8);
    EXPECT_FALSE(renderer.mInvertMatte) << mode;
    EXPECT_FALSE(renderer.mShadowBehind) << mode;
  }
}

TEST(SuperShadowRenderer, ARefusedScratchImageThrowsTheMemoryError) {
  const RefuseShadowImage refuse(shadow::ShadowImage::kShadowWorld);
  LayerScene scene;
  EXPECT_THROW(scene.Render(), LException);
}

}  // namespace
