// The renderer base's front and back lights: made from the key frame when the light switch
// is on, seen by every rendering job, and deleted with the renderer.
#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

#include "image/PixWorld.h"
#include "image/queue/QueueTestSupport.h"
#include "image/render/BaseKRVRenderer.h"
#include "image/render/KRVRenderProcess.h"
#include "lighting/LightApply.h"

namespace {

// Adds only a constructor to the renderer base, passing one world for both world arguments, so the
// lights under test are the ones the base makes itself.
class LitRenderer : public BaseKRVRenderer {
 public:
  LitRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld* world)
      : BaseKRVRenderer(host, keyFrame, world, world, false) {}
};

// Fills in both lights whatever the switch says, so a test with the switch off shows that the
// switch alone prevents them. Front and back differ in colour, mode and mix, so swapping the two
// would fail.
void SetLights(TestKeyFrame& k, bool on) {
  k.SetParamValue(kParamLightApplyOn, ParameterValue::FromInt(on ? 1 : 0));
  k.SetParamValue(kParamFrontLightColour, ParameterValue::FromColour(255, 255, 0, 51));
  k.SetParamValue(kParamBackLightColour, ParameterValue::FromColour(255, 0, 102, 255));
  k.SetParamValue(kParamFrontLightMode, ParameterValue::FromInt(kApplyMultiply));
  k.SetParamValue(kParamBackLightMode, ParameterValue::FromInt(kApplyAlphaSubtract));
  k.SetParamValue(kParamLightAmbient, ParameterValue::FromFloat(50.0f));
  k.SetParamValue(kParamFrontLightMix, ParameterValue::FromFloat(25600.0f));  // x 0.01: full
  // 12800 x 0.01 = 128 of a full 256, which the float build holds as 0.5.
  k.SetParamValue(kParamBackLightMix, ParameterValue::FromFloat(12800.0f));
}

TEST(RendererLights, TheSwitchMakesBothLightsFromTheKeyFrame) {
  InstallLightApplyService();
  ScriptedHost host;
  TestKeyFrame keyFrame;
  SetLights(keyFrame, true);
  const PixWorld world(16, 40);
  LitRenderer renderer(&host, keyFrame, &world);
  // These must stop the test on a missing light, because the typeid checks dereference the
  // pointers.
  ASSERT_NE(renderer.mFrontLight, nullptr);
  ASSERT_NE(renderer.mBackLight, nullptr);
  EXPECT_EQ(typeid(*renderer.mFrontLight), typeid(LightApplyMultiply));
  EXPECT_EQ(typeid(*renderer.mBackLight), typeid(LightApplyTransparency));
  EXPECT_EQ(renderer.mFrontLight->mColor.red, BuildTraits::kWhite);
  EXPECT_EQ(renderer.mFrontLight->mColor.green, 0);
  EXPECT_EQ(renderer.mBackLight->mColor.red, 0);
  EXPECT_EQ(renderer.mBackLight->mColor.blue, BuildTraits::kWhite);
#if defined(KRV_BUILD_FLOAT)
  // The blue byte 51 is 51 / 255 = 0.2.
  EXPECT_NEAR(renderer.mFrontLight->mColor.blue, 0.2f, 1e-6f);
  EXPECT_FLOAT_EQ(renderer.mFrontLight->mMix, 1.0f);
  EXPECT_FLOAT_EQ(renderer.mBackLight->mMix, 0.5f);
  EXPECT_FLOAT_EQ(renderer.mFrontLight->mAmbient, 0.5f);
#else
  // 50 percent on a scale where 256 is full.
  EXPECT_EQ(renderer.mFrontLight->mAmbient, 128);
#endif
}

TEST(RendererLights, EveryJobSeesTheRenderersLights) {
  InstallLightApplyService();
  ProcessorScope scope(4);
  ScriptedHost host;
  TestKeyFrame keyFrame;
  SetLights(keyFrame, true);
  const PixWorld world(16, 64);
  LitRenderer renderer(&host, keyFrame, &world);
  // Declared after the renderer and so destroyed before it: the jobs' snapshots point at lights
  // that are deleted with the renderer.
  KRVRenderProcess process(&host, &renderer);
  process.Process();
  // With a single job the loop would say nothing about sharing.
  ASSERT_GT(process.GetGroupCount(), 1);
  for (int i = 0; i < process.GetGroupCount(); ++i) {
    // Pointers are compared, not contents: the jobs must hold the renderer's own objects, not
    // equal copies.
    EXPECT_EQ(process.GetJob(i).mSnapshot.mFrontLight, renderer.mFrontLight);
    EXPECT_EQ(process.GetJob(i).mSnapshot.mBackLight, renderer.mBackLight);
  }
}

TEST(RendererLights, NoLightsWithTheSwitchOffOrAModeWithoutAClass) {
  InstallLightApplyService();
  ScriptedHost host;
  const PixWorld world(8, 8);
  TestKeyFrame off;
  SetLights(off, false);
  LitRenderer unlit(&host, off, &world);
  EXPECT_EQ(unlit.mFrontLight, nullptr);
  EXPECT_EQ(unlit.mBackLight, nullptr);

  TestKeyFrame opacity;
  SetLights(opacity, true);
  // Replaces the multiply mode set just above. No class exists for 22, so the front light stays
  // null, and the back light must still be made.
  opacity.SetParamValue(kParamFrontLightMode, ParameterValue::FromInt(22));
  LitRenderer half(&host, opacity, &world);
  EXPECT_EQ(half.mFrontLight, nullptr);
  EXPECT_NE(half.mBackLight, nullptr);  // deleted with the renderer (the sanitizer build checks)
}

}  // namespace
