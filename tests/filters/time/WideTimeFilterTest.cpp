// "KRV Ruvo Zize" through the test host: its table and the identifiers projects store, the
// frames it checks out of its own layer (times, checkout steps) and the triangle's weights
// against a model of the average, the rate doubling, the single-frame paths, "Compensate",
// the failures, and damaged step counts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "TimeBlurHostSupport.h"
#include "filters/time/widetime/WideTimeFilter.h"
#include "params/ParamDescriptionSlots.h"
#include "shell/layers/ShellLayer.h"

namespace {

using namespace timeblurtest;
using namespace WideTimeFilterNS;
using namespace timefamily;

constexpr uint32_t kMixID = 0x74;
constexpr int32_t kNow = 1000;  // frame 10 at 30 frames per second, time step 100

class WideTimeFilterTest : public filtertest::FilterHostTest {};

TEST_F(WideTimeFilterTest, TableStorageAndAnswers) {
  const stylizetest::OwnRowExpectation own[] = {
      {kForwardStepsID, "Forward Steps", 0, nullptr},
      {kBackwardStepsID, "Backward Steps", 0, nullptr},
      {kFrameRateID, "Frame Rate", 5, "25|29.97|30|(-|Other"},
      {kGeometricMotionBlurID, "Geometric Motion Blur", 3, "Compensate|Switched Off|Preference Settings"},
      {kMixID, "Mix with Original", 1, nullptr},
  };
  const stylizetest::RangeExpectation ranges[] = {
      {kForwardStepsID, 0, 127, 0, 16, 0, 16, 1},
      {kBackwardStepsID, 0, 126, 0, 16, 0, 16, 1},
      {kMixID, 0, 100, 0, 100, 0, 100, 0},
  };
  ExpectTableAndStorage(kFilterID, sParamArray(), "KRV Ruvo Zize", own, ranges);
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  EXPECT_EQ(hosted.Declared(kFrameRateID).u.pd.dephault, 3);  // "30"
  hosted.Finish();

  SetCurrentParamDesciption(unsigned(kFilterID), true, true);
  WideTimeFilter filter;
  EXPECT_EQ(filter.GetMyOutFlags(), 0x80002);
  EXPECT_EQ(filter.GetOutFlags2(), 0x1000);
  EXPECT_STREQ(filter.GetFilterCategory(), "KRV Time");
  EXPECT_EQ(filter.GetFilterNameStringID(), 284);
  EXPECT_TRUE(filter.HasMotionTracker());
  EXPECT_FALSE(filter.NeedsTransparentDestImage());
  bool first = true, second = true;
  filter.HasAVXPreGeometrics(first, second);
  EXPECT_FALSE(first);
  EXPECT_FALSE(second);
  const int* ez = filter.GetEZModeControls();
  ASSERT_NE(ez, nullptr);
  EXPECT_EQ(std::vector<int>(ez, ez + 5), (std::vector<int>{0x940005, 0x940006, 0x940007, 0x74, -1}));
  ASSERT_NE(filter.GetCheckOutControls(), nullptr);
  EXPECT_EQ(filter.GetCheckOutControls()[0], -1);
  std::string items;
  EXPECT_EQ(filter.BuildDynamicPopupString(items, 0), 2);
  EXPECT_EQ(items, "None|PixelChooser");
}

TEST_F(WideTimeFilterTest, WithoutHostMotionBlurTheGeometricPopupIsNotDeclared) {
  // On the same host, Dedir Oridiz Izad's type-18 popup is declared: only this one is missing.
  int32_t dedirCount = 0;
  {
    HostedFilter dedir(timefamily::kDedirOridizIzadID, testhost::HostProfile::AfterEffects(12, 9));
    ASSERT_EQ(dedir.dispatcher.Setup(), 0);
    EXPECT_TRUE(dedir.Has(kGeometricMotionBlurID));
    dedirCount = dedir.effect.DeclaredCount();
    dedir.Finish();
  }
  HostedFilter hosted(kFilterID, testhost::HostProfile::AfterEffects(12, 9));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  EXPECT_EQ(hosted.effect.DeclaredCount(), dedirCount - 1);
  EXPECT_FALSE(hosted.Has(kGeometricMotionBlurID));
  hosted.Finish();
  // It renders as "Switched Off": no host blur in the checkouts.
  const TimeRender r = RenderAt(kFilterID, kNow, [](HostedFilter&) {}, testhost::HostProfile::AfterEffects(12, 9));
  ASSERT_EQ(r.err, 0);
  EXPECT_TRUE(r.message.empty());
  ASSERT_EQ(r.checkouts.size(), 3u);
  for (const Checkout& c : r.checkouts) EXPECT_EQ(c.step, 0);
}

TEST_F(WideTimeFilterTest, FramesAndWeightsAgainstTheModel) {
  const struct {
    const char* what;
    double forward, backward;
    std::vector<int32_t> times;
    std::vector<double> weights;  // effective, adding up to 1
  } cases[] = {
      {"1 and 1", 1, 1, {900, 1000, 1100}, {0.25, 0.5, 0.25}},
      {"1 forward", 1, 0, {1000, 1100}, {0.5, 0.5}},
      // The triangle is centred on the middle of the series: the heaviest weight on now + m.
      {"2 forward", 2, 0, {1000, 1100, 1200}, {0.25, 0.5, 0.25}},
      {"2 back, 1 forward", 1, 2, {800, 900, 1000, 1100}, {1.0 / 6, 2.0 / 6, 2.0 / 6, 1.0 / 6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TimeRender r = RenderAt(kFilterID, kNow, [&](HostedFilter& h) {
      h.SetSlider(kForwardStepsID, c.forward);
      h.SetSlider(kBackwardStepsID, c.backward);
    });
    ASSERT_EQ(r.err, 0);
    EXPECT_EQ(TimesOf(r.checkouts), c.times);
    for (const Checkout& k : r.checkouts) EXPECT_EQ(k.step, 0);  // "Switched Off"
    for (int32_t x : {0, 3, 9}) ExpectClose(At(r, x, 5), Average(c.times, c.weights, x), "pixel");
  }
}

TEST_F(WideTimeFilterTest, FrameRateSpacingAndDoubling) {
  const struct {
    const char* what;
    uint32_t scale;
    int rate;
    std::vector<int32_t> times;
  } cases[] = {
      // 50 frames per second is above 1.9 x 25: six samples half a frame of 25 apart.
      {"25 at 50", 5000, kRate25, {800, 900, 1000, 1100, 1200, 1300}},
      {"25 at 48", 4800, kRate25, {808, 904, 1000, 1096, 1192, 1288}},
      // 47 is below 47.5: the spacing stays scale / 25.
      {"25 at 47", 4700, kRate25, {812, 1000, 1188}},
      {"29.97 at 30", 3000, kRate2997, {899, 1000, 1100}},
      {"30 at 30", 3000, kRate30, {900, 1000, 1100}},
      {"Other: the layer's step", 3000, kRateOther, {900, 1000, 1100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TimeRender r = RenderAt(kFilterID, kNow, [&](HostedFilter& h) {
      h.effect.Settings().mTimeScale = c.scale;
      h.SetPopup(kFrameRateID, c.rate);
    });
    ASSERT_EQ(r.err, 0);
    EXPECT_EQ(TimesOf(r.checkouts), c.times);
  }
}

TEST_F(WideTimeFilterTest, CheckoutStepsOfTheGeometricBlur) {
  const struct {
    const char* what;
    int geometric;
    PF_Fixed shutter;
    int32_t step;
  } cases[] = {
      // The host's 180 degrees blur over 2m spans one spacing m = 100.
      {"Compensate at 180", kCompensate, 0x8000, 200},
      {"Compensate at 360", kCompensate, 0x10000, 100},
      {"Preference Settings", kPreferenceSettings, 0x8000, 100},
      {"Switched Off", kSwitchedOff, 0x8000, 0},
      // 1/65536 of a frame: a huge step, still a whole number.
      {"Compensate at the least shutter", kCompensate, 1, 6553600},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TimeRender r = RenderAt(kFilterID, kNow, [&](HostedFilter& h) {
      h.SetPopup(kGeometricMotionBlurID, c.geometric);
      h.effect.Settings().mShutterAngle = c.shutter;
    });
    ASSERT_EQ(r.err, 0);
    ASSERT_EQ(r.checkouts.size(), 3u);
    for (const Checkout& k : r.checkouts) EXPECT_EQ(k.step, c.step);
  }
}

TEST_F(WideTimeFilterTest, CompensateWithoutTheHostsBlurPassesTheSource) {
  for (double steps : {1.0, 0.0}) {
    const TimeRender r = RenderAt(kFilterID, kNow, [&](HostedFilter& h) {
      h.SetPopup(kGeometricMotionBlurID, kCompensate);
      h.SetSlider(kForwardStepsID, steps);
      h.SetSlider(kBackwardStepsID, steps);
    });
    ASSERT_EQ(r.err, 0) << steps;
    EXPECT_EQ(r.message, TimeBlurFilter::kCompensateMessage) << steps;
    EXPECT_TRUE(r.checkouts.empty()) << steps;
    // The source at now, unblurred.
    ExpectClose(At(r, 3, 3), Average({kNow}, {1.0}, 3), "source");
  }
}

TEST_F(WideTimeFilterTest, SingleFramePaths) {
  const struct {
    const char* what;
    Setting set;
  } cases[] = {
      {"no steps", [](HostedFilter& h) {
         h.SetSlider(kForwardStepsID, 0);
         h.SetSlider(kBackwardStepsID, 0);
       }},
      {"Other with a zero layer step", [](HostedFilter& h) {
         h.SetPopup(kFrameRateID, kRateOther);
         h.effect.Settings().mLocalTimeStep = 0;
       }},
      {"Other with a reversed layer", [](HostedFilter& h) {
         h.SetPopup(kFrameRateID, kRateOther);
         h.effect.Settings().mLocalTimeStep = -100;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TimeRender r = RenderAt(kFilterID, kNow, [&](HostedFilter& h) {
      c.set(h);
      // The single frame applies neither the chooser nor the mix.
      h.SetSlider(kMixID, 100);
    });
    ASSERT_EQ(r.err, 0);
    EXPECT_EQ(TimesOf(r.checkouts), std::vector<int32_t>{kNow});
    ExpectClose(At(r, 0, 2), Average({kNow}, {1.0}, 0), "the frame at now");
  }
}

TEST_F(WideTimeFilterTest, NearTimeZeroTheEarlySamplesRepeatFrameZero) {
  const TimeRender r = RenderAt(kFilterID, 100, [](HostedFilter& h) {
    h.SetSlider(kForwardStepsID, 1);
    h.SetSlider(kBackwardStepsID, 3);
  });
  ASSERT_EQ(r.err, 0);
  EXPECT_EQ(TimesOf(r.checkouts), (std::vector<int32_t>{0, 0, 0, 100, 200}));
}

TEST_F(WideTimeFilterTest, MixWithOriginalAtFullGivesTheSourcesAlpha) {
  const TimeRender r = RenderAt(kFilterID, kNow, [](HostedFilter& h) { h.SetSlider(kMixID, 100); });
  ASSERT_EQ(r.err, 0);
  ASSERT_EQ(r.checkouts.size(), 3u);
  // The left column's alpha changes with time: the mix gives the source's at now.
  const double slack = kInteger ? 1.0 / kFull : 1e-6;
  for (int32_t y : {0, 7}) {
    EXPECT_NEAR(At(r, 0, y)[0], TimeAlpha(kNow, 0), slack);
    EXPECT_NEAR(At(r, 0, y)[1], TimeRed(kNow), kInteger ? 2.0 / kFull : 1e-5);
  }
}

TEST_F(WideTimeFilterTest, FailuresLeaveTheDestinationAndAnswerTheirCode) {
  // A frame without pixels (the layer gone after the first checkout): 512.
  const TimeRender gone = RenderAt(kFilterID, kNow, [](HostedFilter&) {}, testhost::HostProfile::AfterEffects(),
                                   TimeLayer(), [](HostedFilter& h, size_t n) {
                                     if (n == 0) h.effect.Params().BindLayer(0, nullptr);
                                   });
  EXPECT_EQ(gone.err, PF_Err_INTERNAL_STRUCT_DAMAGED);
  EXPECT_EQ(gone.checkouts.size(), 2u);
  // A checkout the host cannot serve: its code.
  const TimeRender refused = RenderAt(kFilterID, kNow, [](HostedFilter&) {}, testhost::HostProfile::AfterEffects(),
                                      TimeLayer(), [](HostedFilter& h, size_t n) {
                                        if (n == 0) h.host.Worlds().FailAllocationAfter(0);
                                      });
  EXPECT_EQ(refused.err, PF_Err_OUT_OF_MEMORY);
  // The user stops after the first frame: 517, no further checkout.
  const TimeRender stopped = RenderAt(kFilterID, kNow, [](HostedFilter&) {}, testhost::HostProfile::AfterEffects(),
                                      TimeLayer(), [](HostedFilter& h, size_t) {
                                        h.host.Abort().FromCall(h.host.Abort().Checks() + 1);
                                      });
  EXPECT_EQ(stopped.err, PF_Interrupt_CANCEL);
  EXPECT_EQ(stopped.checkouts.size(), 1u);
}

TEST_F(WideTimeFilterTest, AFrameOfAnotherSizeFailsTheCheck) {
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  filtertest::InCall(hosted, [](FilterShell& shell) {
    auto& filter = dynamic_cast<WideTimeFilter&>(shell);
    PixWorld dest(8, 6);
    // Frames of 8 x 6 and 9 x 6 as the host may hand them over, filled with white.
    std::vector<char> pixels(size_t(9 * 6) * sizeof(Pix));
    const PF_PixelFloat white{1, 1, 1, 1};
    for (const int32_t width : {8, 9}) {
      PF_LayerDef def{};
      def.data = pixels.data();
      def.width = width;
      def.height = 6;
      def.rowbytes = int32_t(width * int32_t(sizeof(Pix)));
      def.pixel_format = filtertest::ModuleFormat();
      def.world_flags = PF_WorldFlag_WRITEABLE;
      ShellLayer frame(&shell, def, true, &white, 0, false);
      EXPECT_EQ(filter.SanityCheckLayer(&frame, dest), width == 8) << width;
    }
    // No pixels at all.
    ShellLayer empty;
    EXPECT_FALSE(filter.SanityCheckLayer(&empty, dest));
    EXPECT_THROW(
        {
          try {
            filter.SanityCheckLayer(nullptr, dest);
          } catch (int code) {
            EXPECT_EQ(code, PF_Err_OUT_OF_MEMORY);
            throw;
          }
        },
        int);
  });
  hosted.Finish();
}

TEST_F(WideTimeFilterTest, PlansOfDamagedAndExtremeSettings) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    const char* what;
    float forward, backward;
    int32_t frames, before;
  } counts[] = {
      {"NaN", nan, nan, 1, 0},
      {"1e9", 1e9f, 1e9f, 127 + 126 + 1, 126},
      {"-1e9", -1e9f, -1e9f, 1, 0},
      {"infinite", INFINITY, -INFINITY, 128, 0},
      {"round half up", 2.5f, 0.49f, 4, 0},
  };
  for (const auto& c : counts) {
    PlanInputs in;
    in.forward = c.forward;
    in.backward = c.backward;
    const Plan plan = PlanFrames(in);
    EXPECT_EQ(plan.frames, c.frames) << c.what;
    EXPECT_EQ(plan.before, c.before) << c.what;
  }
  // A huge spacing over the least shutter saturates the checkout step.
  PlanInputs huge;
  huge.rate = kRateOther;
  huge.step = 2000000000;
  huge.geometric = kCompensate;
  huge.shutter = 1;
  EXPECT_EQ(PlanFrames(huge).checkoutStep, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(FrameTime(2000000000, 3, 0, 2e9), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(FrameTime(100, 0, 5, 2e9), 0);
  // The weights add up to the frame count (in 1.0 units).
  for (int32_t n : {2, 3, 7, 254}) {
    double sum = 0;
    for (float w : TriangleWeights(n)) sum += double(w) * kFull;
    EXPECT_NEAR(sum, n, 1e-4 * n) << n;
  }
}

TEST_F(WideTimeFilterTest, ExtremeCountsAndTinyLayersRenderInBoundedTime) {
  const struct {
    const char* what;
    double forward, backward;
    size_t checkouts;
    int32_t w, h;
  } cases[] = {
      // The host's 16.16 values end near 32768: far beyond the valid counts.
      {"1e9", 1e9, 1e9, 254, kW, kH},
      {"-1e9", -1e9, -1e9, 1, kW, kH},
      {"1 x 1", 1, 1, 3, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TimeRender r = RenderAt(
        kFilterID, kNow,
        [&](HostedFilter& h) {
          h.SetSlider(kForwardStepsID, c.forward);
          h.SetSlider(kBackwardStepsID, c.backward);
        },
        testhost::HostProfile::AfterEffects(), TimeLayer(c.w, c.h));
    EXPECT_EQ(r.err, 0);
    EXPECT_EQ(r.checkouts.size(), c.checkouts);
  }
}

}  // namespace
