// Light Wipe's renderer on key frames the host cannot give: damaged values, tiny layers and
// a non-square pixel aspect render defined images.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "RendererTestImages.h"
#include "filters/blur/MultiPassReference.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "filters/transition/lightwipe/LightWipeIds.h"
#include "filters/transition/lightwipe/LightWipeRenderer.h"
#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "params/KeyFrame.h"
#include "resample/ResamplingServices.h"

using namespace LightWipeFilterNS;

namespace {

// The comma expression runs the installer while the file's constants are initialised, ahead of the
// test bodies, and then yields true; the assertion in the test reads that value.
const bool kResamplingInstalled = (InstallResamplingServices(), true);

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

using transitiontest::Defined;
using transitiontest::Picture;

// Nine cases by three shapes, two directions and two qualities make 108 renders. No pixel is
// compared with a computed value; each render only has to return false and leave an image that
// Defined accepts.
TEST(LightWipeRenderer, DamagedValuesAndTinyLayersRenderDefinedImages) {
  ASSERT_TRUE(kResamplingInstalled);
  // By the formula in LightWipeReference.h, size counts only in Manual and percent only in the
  // other modes, so each row damages a value its mode reads. "1 wide, manual" gives a shape size
  // of 1 * 300 * 0.008 = 2.4 pixels, more than the layer's width.
  struct Case {
    const char* what;
    int w, h;
    int animation;
    float percent, size, intensity, orientation, cx;
  } cases[] = {
      {"huge size", 64, 48, kManual, 50, 1e30f, 1, 0, 0.5f},
      {"intensity NaN", 64, 48, kPctDone, 50, 35, kNaN, 0, 0.5f},
      {"huge orientation", 64, 48, kPctDone, 50, 35, 1, 1e30f, 0.5f},
      {"huge intensity", 64, 48, kPctDone, 70, 35, 1e30f, 30, 0.5f},
      {"percent NaN", 64, 48, kPctDone, kNaN, 35, 1, 0, 0.5f},
      {"centre far away", 64, 48, kPctDone, 50, 35, 1, 0, 1e30f},
      {"1 x 1", 1, 1, kPctDone, 50, 35, 1, 0, 0.5f},
      {"1 wide", 1, 9, kPctDone, 30, 35, 1, 0, 0.5f},
      {"1 wide, manual", 1, 9, kManual, 30, 300, 1, 0, 0.5f},
  };
  multipasstest::TapHost host;
  host.pixelAspect = 0.9f;
  for (const Case& c : cases)
    for (int shape = 0; shape < 3; ++shape)
      for (const bool reverse : {false, true})
        for (const int quality : {0, 2}) {
          SCOPED_TRACE(testing::Message() << c.what << " shape " << shape << " reverse " << reverse << " quality "
                                          << quality);
          host.quality = quality;
          // A new key for each combination, so no value carries over from the case before.
          KeyFrame key(&host);
          key.SetParamValue(transitionparams::kPercentDoneID, ParameterValue::FromFloat(c.percent));
          key.SetParamValue(transitionparams::kAnimationID, ParameterValue::FromBits(uint32_t(c.animation)));
          key.SetParamValue(kCenterID, ParameterValue::FromFloat(c.cx));
          // The centre takes two consecutive ids, x and then y; only x varies between the cases.
          key.SetParamValue(kCenterID + 1, ParameterValue::FromFloat(0.5f));
          key.SetParamValue(kSizeID, ParameterValue::FromFloat(c.size));
          key.SetParamValue(kOrientationID, ParameterValue::FromFloat(c.orientation));
          key.SetParamValue(kShapeID, ParameterValue::FromBits(uint32_t(shape)));
          key.SetParamValue(kIntensityID, ParameterValue::FromFloat(c.intensity));
          // Taking the light's colour from the source for shape 1 alone runs both colour choices
          // without another loop.
          key.SetParamValue(kColorFromSourceID, ParameterValue::FromBits(uint32_t(shape == 1)));
          key.SetParamValue(kColorID, ParameterValue::FromBits(0xFFFFFFFFu));
          key.SetParamValue(kReverseID, ParameterValue::FromBits(reverse ? 1u : 0u));
          const PixWorld source = Picture(c.w, c.h);
          const PixWorld target(c.w, c.h);
          LightWipeParams params(&host, target);
          LightWipeRenderer renderer(&host, key, source, target, params);
          EXPECT_FALSE(renderer.Render());
          EXPECT_TRUE(Defined(target));
        }
}

}  // namespace
