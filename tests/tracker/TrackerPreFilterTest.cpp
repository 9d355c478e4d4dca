// Preprocessing of the tracking source: when it is needed, its radii, and the levels against
// a direct formula.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "image/PixWorld.h"
#include "shell/render/RenderEntry.h"
#include "testhost/LayerSource.h"
#include "testhost/OwnedWorld.h"
#include "tracker/TrackerHostFixture.h"

using namespace trackertest;

namespace {

// Checks the tracker's preprocessing from within a real legacy render. InRender opens a session of
// its own for each call, binds the layer before Setup, sets the four parameters after it, and
// hands the test's code to the DuringRender callback that the render runs. The radii are checked
// without a host, because those functions are static.
class TrackerPreFilter : public TrackerHostTest {
 protected:
  void SetUp() override {
    TrackerHostTest::SetUp();
    // Installed again for each test, as another test's teardown may have cleared the hooks.
    InstallRenderEntryHooks();
  }
  // Runs f inside a render of a 720 × 486 layer with the four values set.
  void InRender(float black, float white, float gamma, float blurSharpen,
                       const std::function<void(TrackerTableFilter&)>& f) {
    HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));
    hosted.effect.Params().BindLayer(
        0, std::make_shared<testhost::LayerSource>(testhost::SolidLayer(720, 486, PF_PixelFloat{1, 0.5f, 0.5f, 0.5f})));
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    testhost::ParamStore& p = hosted.effect.Params();
    p.SetFixed(hosted.IndexOf(AEMotionTrackerFilter::kInputBlackID), black);
    p.SetFixed(hosted.IndexOf(AEMotionTrackerFilter::kInputWhiteID), white);
    p.SetFixed(hosted.IndexOf(AEMotionTrackerFilter::kGammaID), gamma);
    p.SetFixed(hosted.IndexOf(AEMotionTrackerFilter::kBlurSharpenID), blurSharpen);
    // Without this flag a render that never reached the callback would pass, because none of the
    // checks in f would have run.
    bool ran = false;
    DuringRender() = [&](TrackerTableFilter& filter) {
      f(filter);
      ran = true;
    };
    {
      // The inner block releases the output world before Finish ends the session.
      testhost::OwnedWorld out;
      EXPECT_EQ(hosted.dispatcher.RenderLegacy(0, &out), 0);
    }
    // The callback refers to f and ran by reference, so it must not outlive this call.
    DuringRender() = nullptr;
    EXPECT_TRUE(ran);
    Finish(hosted);
  }
};

TEST_F(TrackerPreFilter, OnlyValuesAwayFromTheIdentityNeedPreprocessing) {
  struct Case {
    float black, white, gamma, blurSharpen;
    bool needed;
  } cases[] = {
      {0, 255, 1, 0, false},       {0, 255, 1.0005f, 0, false}, {0, 255, 1.002f, 0, true},
      {0.2f, 255, 1, 0, true},     {0, 254.8f, 1, 0, true},     {0, 255, 1, -1, true},
      {0, 255, 1, 1, true},
  };
  // Gamma has a small tolerance: 1.0005 still counts as 1, while 1.002 does not. Black at 0.2 and
  // white at 254.8 are already far enough from 0 and 255.
  for (const Case& c : cases) {
    InRender(c.black, c.white, c.gamma, c.blurSharpen,
             [&](TrackerTableFilter& f) { EXPECT_EQ(f.NeedsPreFilter(), c.needed) << c.black << ' ' << c.white << ' ' << c.gamma << ' ' << c.blurSharpen; });
  }
}

TEST(TrackerPreFilterRadii, BlurAndSharpenScaleWithTheWidth) {
  // Negative values blur and positive ones sharpen. At 50 the sharpen radius is a hundredth of the
  // width (7.2 of 720) and the blur radius a 320th (2.25).
  EXPECT_FLOAT_EQ(AEMotionTrackerFilter::PreFilterBlurRadius(-50, 720), 2.25f);
  EXPECT_FLOAT_EQ(AEMotionTrackerFilter::PreFilterSharpenRadius(50, 720), 7.2f);
}

// Input White 127.5 doubles every channel up to white; Input Black 51 with White 255 maps
// v to (v - 0.2) / 0.8, clipped at 0.
TEST_F(TrackerPreFilter, LevelsMapTheSourceAsTheFormulaSays) {
  struct Case {
    float black, white;
  } cases[] = {{0, 127.5f}, {51, 255}};
  for (const Case& c : cases) {
    InRender(c.black, c.white, 1, 0, [&](TrackerTableFilter& f) {
      PixWorld source(64, 16);
      PixWorld output(64, 16);
      for (int y = 0; y < 16; ++y) {
        // Red rises along x, green along y and blue stays at 0.5, so swapped channels or axes
        // would show.
        for (int x = 0; x < 64; ++x) source.Line(y).pixels[x] = PixFloat{1.0f, float(x) / 63.0f, float(y) / 15.0f, 0.5f};
      }
      f.PreFilter(source, output);
      const auto level = [&](float v) {
        // For blue at 0.5, black 51 gives (0.5 - 0.2) / 0.8 = 0.375, and white 127.5 gives 0.5 /
        // 0.5 = 1. Gamma 1 and blur 0 leave the levels as the only change.
        return std::clamp((v - c.black / 255.0f) / ((c.white - c.black) / 255.0f), 0.0f, 1.0f);
      };
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 64; ++x) {
          const PixFloat got = output.Line(y).pixels[x];
          // ASSERT stops at the first wrong pixel instead of reporting up to 1024 of them.
          ASSERT_NEAR(got.red, level(float(x) / 63.0f), 2e-3) << x << ',' << y;
          ASSERT_NEAR(got.green, level(float(y) / 15.0f), 2e-3) << x << ',' << y;
          ASSERT_NEAR(got.blue, level(0.5f), 2e-3);
        }
      }
    });
  }
}

}  // namespace
