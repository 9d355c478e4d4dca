// The host's composition lights in shading form against direct evaluations: the spot's cones
// and feather, each code's terms, and the lights collected from the test host's scene for a
// filter and for the renderer base.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "LitTestFilter.h"
#include "draw/raster/TestLights.h"
#include "image/render/BaseKRVRenderer.h"
#include "lighting/AELights.h"
#include "params/KeyFrame.h"
#include "shell/camera/CompositionLights.h"
#include "testhost/OwnedWorld.h"
#include "testhost/Scene.h"
#include "testhost/Suites.h"

using namespace littest;
using namespace lightgroup;
using drawtest::HostLightRecord;
using drawtest::HostLightTerms;
using drawtest::ValuesKeyFrame;

namespace {

constexpr double kDegrees = M_PI / 180;
const OpaquePixFloat kSurface{0.5f, 0.25f, 1.0f};
const OpaquePixFloat kUntouched{-7.0f, -7.0f, -7.0f};
const Vector3 kUp{0.0f, 0.0f, 1.0f};

// A spot 100 units in front of the layer at the origin, aimed straight at it.
HostLightRecord Spot(float cone, float feather) {
  HostLightRecord spot;
  spot.mType = 1;
  spot.mConeAngle = cone;
  spot.mConeFeather = feather;
  spot.mPosition = {0.0f, 0.0f, -100.0f};
  return spot;
}

struct Lit {
  OpaquePixFloat out = kUntouched;
  float highlight = -1.0f;
};

Lit Render(const AELights& lights, int light, const Vector3& normal, int x, int y) {
  Lit lit;
  lights.Light(light).RenderLight(lit.out, kSurface, normal, x, y, lit.highlight);
  return lit;
}

TEST(HostLights, ASpotsConesUnderTheDefaultTuning) {
  ValuesKeyFrame terms = HostLightTerms(100, 50, 0, 0.02f, 50);
  AELights lights(std::vector<HostLightRecord>{Spot(90, 0), Spot(90, 100)}, terms, 1.0f, 1.0f);
  ASSERT_EQ(lights.mCount, 2);
  const AELightKRV& sharp = lights.Light(0);
  EXPECT_EQ(sharp.mType, AELightKRV::kSpot);
  EXPECT_FLOAT_EQ(sharp.mOuterCone, 90.0f);
  EXPECT_FLOAT_EQ(sharp.mFeather, 0.007f);
  EXPECT_NEAR(sharp.mInnerCone, 89.4866, 1e-4);
  EXPECT_NEAR(sharp.mCosOuterHalf, std::cos(45 * kDegrees), 1e-7);
  EXPECT_EQ(lights.Light(1).mFeather, 1.0f);
  EXPECT_NEAR(lights.Light(1).mInnerCone, 16.65, 1e-4);  // 18.5 % of the cone
  // Points 44° and 45.5° off the axis (pixels 97 and 102 in a row 100 below the light).
  const double cos44 = 100 / std::hypot(97.0, 100.0);
  const Lit in = Render(lights, 0, kUp, 97, 0);
  EXPECT_NEAR(std::acos(cos44) / kDegrees, 44.1, 0.05);
  EXPECT_NEAR(in.out.red, 0.5 * 0.5 * cos44, 1e-6);  // S × colour × Diffuse × N·L, fully lit
  EXPECT_NEAR(in.out.blue, 1.0 * 0.5 * cos44, 1e-6);
  EXPECT_EQ(in.highlight, 0.0f);
  const Lit out = Render(lights, 0, kUp, 102, 0);
  EXPECT_EQ(out.out.red, kUntouched.red) << "outside the cone";
  EXPECT_EQ(out.highlight, 0.0f);
}

TEST(HostLights, TheFeatherFallsSmoothlyFromCoreToCone) {
  ValuesKeyFrame terms = HostLightTerms(100, 100, 0, 0.02f, 50);
  AELights lights(std::vector<HostLightRecord>{Spot(90, 100)}, terms, 1.0f, 1.0f);
  const AELightKRV& spot = lights.Light(0);
  // Halfway in cosine between core and cone: u = 1/2, F = e/2 + (3 - 2e)/4 + (e - 2)/8.
  const double g = (double(spot.mCosOuterHalf) + spot.mCosInnerHalf) / 2;
  const double k = 1 - (0.5 + 0.25 - 0.125);
  EXPECT_DOUBLE_EQ(k, 0.375);
  lights.mScaleX = float(100 * std::tan(std::acos(g)));  // pixel 1 lands at that angle
  const Lit lit = Render(lights, 0, kUp, 1, 0);
  EXPECT_NEAR(lit.out.green, 0.25 * g * k, 2e-5);
}

TEST(HostLights, EachCodesTerms) {
  HostLightRecord ambient, sun, edgeOn, aimless;
  ambient.mType = 4;  // the host's ambient code
  ambient.mIntensity = 80;
  ambient.mRed = 1.0f, ambient.mGreen = 0.5f, ambient.mBlue = 0.25f;
  sun.mPosition = {0.0f, 0.0f, -10.0f};  // toward the viewer: straight down onto the layer
  edgeOn.mPosition = {0.0f, 10.0f, 0.0f};
  edgeOn.mPointOfInterest = {0.0f, 0.0f, 0.0f};
  aimless.mPosition = aimless.mPointOfInterest = {3.0f, 4.0f, 5.0f};
  ValuesKeyFrame terms = HostLightTerms(40, 50, 100, 0.02f, 25);
  AELights lights(std::vector<HostLightRecord>{ambient, sun, edgeOn, aimless}, terms, 1.0f, 1.0f);
  EXPECT_EQ(lights.Light(0).mType, AELightKRV::kAmbient);
  EXPECT_FLOAT_EQ(lights.mAmbient, 0.4f);
  EXPECT_FLOAT_EQ(lights.mNonMetallic, 0.75f);
  EXPECT_FLOAT_EQ(lights.mMetallic, 0.25f);
  EXPECT_FLOAT_EQ(lights.mSpecularPower, 50.0f);
  ASSERT_NE(lights.mSpecularTable, nullptr);

  // Ambient: S × colour × intensity × Ambient, no highlight.
  const Lit a = Render(lights, 0, kUp, 5, 5);
  EXPECT_FLOAT_EQ(a.out.red, 0.5f * 1.0f * 0.8f * 0.4f);
  EXPECT_FLOAT_EQ(a.out.green, 0.25f * 0.5f * 0.8f * 0.4f);
  EXPECT_FLOAT_EQ(a.out.blue, 1.0f * 0.25f * 0.8f * 0.4f);
  EXPECT_EQ(a.highlight, 0.0f);

  // Straight down along the view: diffuse 1 and the full highlight, metallic-tinted.
  const Lit s = Render(lights, 1, kUp, 5, 5);
  EXPECT_NEAR(s.highlight, 1.0, 1e-6);
  EXPECT_NEAR(s.out.red, 0.5 * 0.5 + (0.5 * 0.25 + 0.75) * 1.0, 1e-6);

  // A normal facing away from the light gets no diffuse term, yet a highlight where the
  // reflection meets the view: N = -(L + V)/|L + V| reflects L = (0, 1, 0) onto (0, 0, 1).
  const float h = std::sqrt(0.5f);
  const Vector3 away{0.0f, -h, -h};
  const Lit e = Render(lights, 2, away, 0, 0);
  EXPECT_GT(e.highlight, 0.9f);
  EXPECT_NEAR(e.out.red, (0.5 * 0.25 + 0.75) * e.highlight, 1e-6) << "no diffuse term";

  // A light whose position is its point of interest has no direction: nothing diffuse.
  const Lit z = Render(lights, 3, kUp, 0, 0);
  EXPECT_EQ(z.out.red, 0.0f);
  EXPECT_EQ(z.highlight, 0.0f);
}

TEST(HostLights, WithoutSpecularNoTableAndNoHighlight) {
  HostLightRecord sun;
  sun.mPosition = {0.0f, 0.0f, -10.0f};
  ValuesKeyFrame terms = HostLightTerms(40, 50, 0, 0.02f, 25);
  AELights lights(std::vector<HostLightRecord>{sun}, terms, 1.0f, 1.0f);
  EXPECT_EQ(lights.mSpecularTable, nullptr);
  const Lit s = Render(lights, 0, kUp, 0, 0);
  EXPECT_EQ(s.highlight, 0.0f);
  EXPECT_FLOAT_EQ(s.out.red, 0.25f);
  // Neither diffuse nor specular: only ambient lights give anything.
  ValuesKeyFrame dark = HostLightTerms(40, 0, 0, 0.02f, 25);
  AELights none(std::vector<HostLightRecord>{sun}, dark, 1.0f, 1.0f);
  EXPECT_EQ(Render(none, 0, kUp, 0, 0).out.red, kUntouched.red);
}

TEST(HostLights, NaNPositionsAndNormalsGiveNoHighlight) {
  HostLightRecord point;
  point.mType = 2;
  point.mPosition = {NAN, 0.0f, -10.0f};
  ValuesKeyFrame terms = HostLightTerms(40, 50, 100, 0.02f, 25);
  AELights lights(std::vector<HostLightRecord>{point}, terms, 1.0f, 1.0f);
  const Lit p = Render(lights, 0, kUp, 3, 3);
  EXPECT_EQ(p.highlight, 0.0f);
  EXPECT_EQ(p.out.red, 0.0f);  // N · L is not a number: faces away
}

TEST(HostLights, NoLightsReadNothing) {
  ValuesKeyFrame terms = HostLightTerms(40, 50, 100, 0.02f, 25);
  AELights lights(std::vector<HostLightRecord>{}, terms, 1.0f, 1.0f);
  EXPECT_EQ(lights.mCount, 0);
  EXPECT_EQ(lights.Count(), 0);
  EXPECT_EQ(lights.mAmbient, 0.0f);
  EXPECT_EQ(lights.mSpecularTable, nullptr);
  EXPECT_EQ(lights.mViewVector.z, 0.0f);
}

// Through the test host's scene: the lights a lit filter and the renderer base get.
class SceneLights : public LitFilterTest {
 protected:
  void SetUp() override {
    LitFilterTest::SetUp();
    testhost::HostProfile profile = testhost::HostProfile::AfterEffects();
    profile.mWorldFormat = ModuleFormat();
    mHosted = std::make_unique<LitHost>(profile);
    mHosted->host.SetRequireBalancedSuites(true);
    mHosted->effect.Params().BindLayer(
        0, std::make_shared<testhost::LayerSource>(testhost::SolidLayer(8, 4, PF_PixelFloat{1, 0.5f, 0.5f, 0.5f})));
  }
  void TearDown() override {
    mHosted->TearDownIfSetUp();
    EXPECT_EQ(mHosted->host.Problems().Total(), 0u) << mHosted->host.Problems().Describe();
    mHosted.reset();
    LitFilterTest::TearDown();
  }
  testhost::SceneLayer& Light(AEGP_LightType type, double intensity) {
    testhost::SceneLayer& light = mHosted->host.GetScene().AddLayer(AEGP_ObjectType_LIGHT, "Light");
    light.mLightType = type;
    light.SetNumber(AEGP_LayerStream_INTENSITY, intensity);
    return light;
  }
  // The lights of one render, as the filter and the renderer base collect them.
  struct Collected {
    int filter = -1, renderer = -1;
    float ambient = 0.0f;
    std::vector<AELightKRV> lights;
  };
  Collected RenderWithHostLights(bool useHostLights) {
    mHosted->EnsureSetUp();
    mHosted->effect.Params().SetCheckbox(mHosted->IndexOf(kUseHostLightsID), useHostLights);
    Collected c;
    LitFilter().render = [&](FilterShell& f, const PixWorld& source, const PixWorld& dest) {
      KeyFrame& keyFrame = *f.GetKeyFrame();
      if (auto lights = MakeCompositionLights(f, keyFrame, 1.0f, 1.0f)) {
        c.filter = lights->Count();
        c.ambient = lights->mAmbient;
        c.lights = lights->mLights;
      }
      BaseKRVRenderer renderer(f.GetHost(), keyFrame, &source, &dest, false);
      if (renderer.mCompositionLights != nullptr) c.renderer = renderer.mCompositionLights->Count();
      return PF_Err(0);
    };
    testhost::OwnedWorld out;
    EXPECT_EQ(mHosted->dispatcher.Render(0, &out), 0);
    return c;
  }
  std::unique_ptr<LitHost> mHosted;
};

TEST_F(SceneLights, TheCompositionsLightsInShadingForm) {
  testhost::SceneLayer& parallel = Light(AEGP_LightType_PARALLEL, 75);
  parallel.SetPoint(AEGP_LayerStream_POSITION, 0, -3, 4);
  parallel.SetPoint(AEGP_LayerStream_ANCHORPOINT, 0, 0, 0);
  Light(AEGP_LightType_AMBIENT, 50);
  const Collected c = RenderWithHostLights(true);
  EXPECT_EQ(c.filter, 2);
  EXPECT_EQ(c.renderer, 2);
  EXPECT_FLOAT_EQ(c.ambient, 1.0f);  // "Ambient" 100 of the group's defaults
  ASSERT_EQ(c.lights.size(), 2u);
  // The parallel light comes as a directional light far out along its direction, z toward the viewer.
  EXPECT_EQ(c.lights[0].mType, AELightKRV::kDirectional);
  EXPECT_FLOAT_EQ(c.lights[0].mIntensity, 0.75f);
  EXPECT_NEAR(c.lights[0].mDirection.y, -0.6, 1e-5);
  EXPECT_NEAR(c.lights[0].mDirection.z, -0.8, 1e-5);
  EXPECT_EQ(c.lights[1].mType, AELightKRV::kAmbient);
}

TEST_F(SceneLights, NoneWithoutTheCheckboxTheLightsOrTheSuite) {
  Light(AEGP_LightType_POINT, 100);
  EXPECT_EQ(RenderWithHostLights(false).renderer, -1);
  EXPECT_EQ(RenderWithHostLights(false).filter, -1);
  mHosted->host.Suites().WithdrawAll(kAEGPLightSuite);
  const Collected withdrawn = RenderWithHostLights(true);
  EXPECT_EQ(withdrawn.filter, 0);
  EXPECT_EQ(withdrawn.renderer, 0);
}

}  // namespace
