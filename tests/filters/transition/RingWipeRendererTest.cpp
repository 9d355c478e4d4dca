// The ring renderer on key frames the host cannot give: damaged values, tiny layers and a
// non-square pixel aspect render defined images.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "RendererTestImages.h"
#include "filters/blur/MultiPassReference.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "filters/transition/scalewipes/RadialScaleWipeRenderer.h"
#include "filters/transition/scalewipes/ScaleWipeIds.h"
#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "params/KeyFrame.h"
#include "resample/ResamplingServices.h"

using namespace scalewipe;

namespace {

// The comma expression installs the resampling services while the program's globals are
// initialised, before a test body runs, and leaves the constant true. The test asserts it, which
// also keeps the constant in use.
const bool kResamplingInstalled = (InstallResamplingServices(), true);

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

using transitiontest::Defined;
using transitiontest::Picture;

// Renders 14 damaged or tiny cases as round and rectangular, forward and reversed, at two
// qualities: 112 renders. Values go straight into a KeyFrame, bypassing the filter's controls, and
// the renderer must report no error and leave a defined target. No pixel is compared with an
// expected colour here.
TEST(RingWipeRenderer, DamagedValuesAndTinyLayersRenderDefinedImages) {
  ASSERT_TRUE(kResamplingInstalled);
  struct Case {
    const char* what;
    int w, h;
    int animation;
    // divisor is what the rectangular wipe makes of its width: 200 * -0.99 + 100 = -98, and a
    // width near 30 gives about 70. Softness has no field of its own, so a damaged softness is
    // given as a NaN fold.
    float percent, radius, fold, stretch, undistort, shape, divisor;
  } cases[] = {
      {"huge radius", 64, 48, kManual, 50, 1e30f, 100, 100, 0, 0, 100},
      {"fold 0", 64, 48, kPctDone, 50, 35, 0, 100, 0, 0, 100},
      {"fold -5", 64, 48, kPctDone, 50, 35, -5, 100, 0, 0, 100},
      {"stretch 0", 64, 48, kPctDone, 40, 35, 100, 0, 0, 0, 100},
      {"undistort 1e6", 64, 48, kPctDone, 40, 35, 100, 100, 1e6f, 0, 100},
      {"undistort -1e6", 64, 48, kPctDone, 40, 35, 100, 100, -1e6f, 0, 100},
      {"shape 1e6", 64, 48, kManual, 40, 20, 100, 100, 0, 1e6f, 100},
      {"shape -1e6", 64, 48, kManual, 40, 20, 100, 100, 0, -1e6f, 100},
      {"width 200 (divisor -98)", 64, 48, kManual, 40, 20, 130, 100, 0, 0, -98},
      {"softness NaN", 64, 48, kManual, 40, 20, kNaN, 100, 0, 0, 70},
      {"percent NaN", 64, 48, kPctDone, kNaN, 35, 100, 100, 0, 0, 100},
      {"1 x 1", 1, 1, kPctDone, 50, 35, 100, 100, 0, 0, 100},
      {"1 wide", 1, 9, kPctDone, 30, 35, 100, 100, 0, 0, 100},
      {"1 wide, manual", 1, 9, kManual, 30, 300, 100, 100, 0, 0, 100},
  };
  multipasstest::TapHost host;
  host.pixelAspect = 0.9f;
  for (const Case& c : cases)
    for (const bool rectangular : {false, true})
      for (const bool reverse : {false, true})
        for (const int quality : {0, 2}) {
          // The trace names the whole combination, since a failure inside four nested loops would
          // otherwise not tell which one it was.
          SCOPED_TRACE(testing::Message() << c.what << " rectangular " << rectangular << " reverse " << reverse
                                          << " quality " << quality);
          host.quality = quality;
          KeyFrame key(&host);
          key.SetParamValue(transitionparams::kPercentDoneID, ParameterValue::FromFloat(c.percent));
          // Animation and reverse are stored as integer bits and the other values as floats; the
          // wrong factory would store a different bit pattern.
          key.SetParamValue(transitionparams::kAnimationID, ParameterValue::FromBits(uint32_t(c.animation)));
          key.SetParamValue(kCenterID, ParameterValue::FromFloat(0.5f));
          // The centre takes two consecutive IDs, one for each coordinate.
          key.SetParamValue(kCenterID + 1, ParameterValue::FromFloat(0.5f));
          key.SetParamValue(kRadiusID, ParameterValue::FromFloat(c.radius));
          key.SetParamValue(kFoldID, ParameterValue::FromFloat(c.fold));
          key.SetParamValue(kStretchID, ParameterValue::FromFloat(c.stretch));
          key.SetParamValue(kUndistortID, ParameterValue::FromFloat(c.undistort));
          key.SetParamValue(kShapeID, ParameterValue::FromFloat(c.shape));
          key.SetParamValue(kRotateShapeID, ParameterValue::FromFloat(30));
          key.SetParamValue(kRingDivisorID, ParameterValue::FromFloat(c.divisor));
          key.SetParamValue(kReverseID, ParameterValue::FromBits(reverse ? 1u : 0u));
          const PixWorld source = Picture(c.w, c.h);
          // A new target for each combination, so pixels from an earlier render cannot make a
          // later one look defined.
          const PixWorld target(c.w, c.h);
          RadialScaleWipeRenderer renderer(&host, key, source, target, rectangular);
          // EXPECT rather than ASSERT, so one failing combination does not hide those after it.
          EXPECT_FALSE(renderer.Render());
          EXPECT_TRUE(Defined(target));
        }
}

}  // namespace
