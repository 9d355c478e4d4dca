#include <gtest/gtest.h>

#include <vector>

#include "../PolygonTestSupport.h"
#include "../ResampleTestSupport.h"
#include "DVETestSupport.h"
#include "resample/dve/DVEServices.h"
#include "resample/tasks/ResampleLighting.h"

using namespace resampletest;
using namespace dvetest;

namespace {

// Installs fakes of the services for one test and removes them after.
struct DVEServicesTest : testing::Test {
  ~DVEServicesTest() override { GetDVEServices() = DVEServices{}; }
};

// One light that clears the red channel of every line it is applied to.
struct RedRemover : ResampleLighting {
  int LightCount() const override { return 1; }
  void ApplyLightToLine(int, int, const Pix* in, Pix* out, const Pix*, const float*, int width) const override {
    for (int i = 0; i < width; ++i) {
      out[i] = in[i];
      out[i].red = 0;
    }
  }
};

// A polygon resampler passing its lines through the red remover.
struct RedRemovingBlur : PolygonBlur {
  RedRemover remover;
  RedRemovingBlur(Host* host, const PixWorld& dest, const DistortionData& data)
      : PolygonBlur(host, dest, nullptr, data, true, false) {
    mLighting = &remover;
  }
};

struct FakeLighting : DVELighting {
  static inline int sRetrieved = 0;
  static inline bool sSpotLightsOff = false;
  static inline bool sLit = false;
  int Retrieve(const ShortRect&, BaseKeyFrame&, bool spotLightsOff, Host*) override {
    ++sRetrieved;
    sSpotLightsOff = spotLightsOff;
    return sLit ? 1 : 0;
  }
  bool IsLit() const override { return sLit; }
  void SwitchOffSpotLights() override {}
  std::unique_ptr<PolygonBlur> MakeBlur(Host* host, const PixWorld& dest, DistortionData& data) override {
    if (!sLit) return std::make_unique<PolygonBlur>(host, dest, nullptr, data, true, false);
    return std::make_unique<RedRemovingBlur>(host, dest, data);
  }
};

std::unique_ptr<DVELighting> MakeFakeLighting(Host*) { return std::make_unique<FakeLighting>(); }

// Lights in use make even a layer that fills the frame go through the lit resampler; without
// lights in use it is copied.
TEST_F(DVEServicesTest, LightsInUseRenderThroughTheLitResampler) {
  GetDVEServices().createLighting = &MakeFakeLighting;
  for (bool lit : {false, true}) {
    FakeLighting::sRetrieved = 0;
    FakeLighting::sLit = lit;
    Scene s(24, 16);
    PixWorld source(24, 16), dest(24, 16);
    FillRandom(source, 2);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 24; ++x) At(source, x, y).alpha = BuildTraits::kWhite;
    DVE dve(&s.host, s.keyFrame, s.Matrix(), dest, false);
    dve.DrawDVE(source, false, kFaceFlipNone, nullptr);
    EXPECT_EQ(FakeLighting::sRetrieved, 1);
    EXPECT_FALSE(FakeLighting::sSpotLightsOff);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 24; ++x) {
        Pix want = At(source, x, y);
        if (lit) want.red = 0;
        ASSERT_TRUE(Same(At(dest, x, y), want)) << lit << " " << x << "," << y;
      }
  }
}

struct ShadowCall {
  int calls = 0;
  DVEShadowParams params;
  PixWorld layer;
};
ShadowCall gShadow;

void FakeShadow(Host*, const PixWorld& layer, const PixWorld& dest, const DVEShadowParams& params) {
  ++gShadow.calls;
  gShadow.params = params;
  gShadow.layer.Size(layer.Box(), true);
  gShadow.layer.Duplicate(layer);
  // Marks the destination, which the layer must then cover.
  FillWith(dest, MakePixel(1, 0, 1, 0));
}

// With a shadow the layer is drawn into an image grown by the shadow's whole-pixel offset,
// the shadow is cast from it, and the layer is laid over the shadow in its own place.
TEST_F(DVEServicesTest, TheShadowIsCastFromTheGrownLayer) {
  gShadow = ShadowCall{};
  GetDVEServices().simpleShadow = &FakeShadow;
  GetDVEServices().createLighting = &MakeFakeLighting;
  FakeLighting::sLit = false;
  Scene s(32, 24);
  s.SetInt(DVE::kShadowEnable, 1);
  s.SetInt(DVE::kShadowOn, 1);
  s.SetFloat(DVE::kShadowOpacity, 60);
  s.SetFloat(DVE::kShadowDistance, 20);
  s.SetFloat(DVE::kShadowDirection, 45);
  s.SetFloat(DVE::kShadowSoftness, 10);
  s.SetFloat(DVE::kOpacity, 50);
  s.SetInt(DVE::kShadowColour, 0x112233FF);
  PixWorld source(16, 12), dest(32, 24);
  FillRandom(source, 6);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 16; ++x) At(source, x, y).alpha = BuildTraits::kWhite;
  DVE dve(&s.host, s.keyFrame, s.Matrix(), dest, false);
  dve.DrawDVE(source, false, kFaceFlipNone, nullptr);
  ASSERT_EQ(gShadow.calls, 1);
  EXPECT_TRUE(FakeLighting::sSpotLightsOff);
  EXPECT_EQ(gShadow.layer.GetWidth(), 32 + 15);
  EXPECT_EQ(gShadow.layer.GetHeight(), 24 + 15);
  EXPECT_NEAR(gShadow.params.offset.x, 14.142, 1e-3);
  EXPECT_EQ(gShadow.params.wholeOffset.h, -15);
  EXPECT_FLOAT_EQ(gShadow.params.opacity, 30.0f);
  EXPECT_NEAR(gShadow.params.softness, 10 * 100 * 0.0001, 1e-6);
  EXPECT_EQ(gShadow.params.colour, 0x112233FFu);
  // The layer (centred at (8, 6) in the frame) sits 15 pixels further in, in the grown image;
  // in the destination it covers the shadow's mark in its own place.
  for (int y = 0; y < 24 + 15; ++y)
    for (int x = 0; x < 32 + 15; ++x) {
      const bool inside = x >= 8 + 15 && x < 24 + 15 && y >= 6 + 15 && y < 18 + 15;
      if (inside) ASSERT_TRUE(Same(At(gShadow.layer, x, y), At(source, x - 23, y - 21))) << x << "," << y;
      else ASSERT_EQ(At(gShadow.layer, x, y).alpha, 0) << x << "," << y;
    }
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 32; ++x) {
      const bool inside = x >= 8 && x < 24 && y >= 6 && y < 18;
      ASSERT_TRUE(Same(At(dest, x, y), inside ? At(source, x - 8, y - 6) : MakePixel(1, 0, 1, 0))) << x << "," << y;
    }
}

// Motion blur on a layer that does not move renders one face: the still render.
TEST_F(DVEServicesTest, MotionBlurWithoutMovementIsTheStillRender) {
  Scene still(32, 24), blurred(32, 24);
  blurred.SetInt(DVE::kMotionBlurOn, 1);
  blurred.SetFloat(DVE::kShutterAngle, 180);
  blurred.SetInt(DVE::kMotionBlurQuality, 2);
  for (Scene* s : {&still, &blurred}) {
    s->SetFloat(DVE::kScaleX, 80);
    s->SetFloat(DVE::kScaleY, 80);
  }
  PixWorld source(32, 24), a(32, 24), b(32, 24);
  FillRandom(source, 9);
  DVE(&still.host, still.keyFrame, still.Matrix(), a, false).DrawDVE(source, false, kFaceFlipNone, nullptr);
  DVE(&blurred.host, blurred.keyFrame, blurred.Matrix(), b, false).DrawDVE(source, false, kFaceFlipNone, nullptr);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 32; ++x) ASSERT_TRUE(Same(At(a, x, y), At(b, x, y))) << x << "," << y;
}

}  // namespace
