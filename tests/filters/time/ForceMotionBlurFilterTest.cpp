// "KRV Dedir Oridiz Izad" through the test host: its table and storage, the samples inside
// the shutter (times, checkout steps, equal weights against a model of the average), where
// the shutter comes from, the single-frame paths, the host gate, the supervision of "Shutter
// Angle", and damaged settings.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "TimeBlurHostSupport.h"
#include "filters/time/forcemotionblur/ForceMotionBlurFilter.h"
#include "params/ParamDescriptionSlots.h"

namespace {

using namespace timeblurtest;
using namespace ForceMotionBlurFilterNS;
using namespace timefamily;

constexpr uint32_t kMixID = 0x74;
constexpr int32_t kNow = 1000;

class ForceMotionBlurFilterTest : public filtertest::FilterHostTest {};

std::vector<double> Equal(size_t n) { return std::vector<double>(n, 1.0 / double(n)); }

TEST_F(ForceMotionBlurFilterTest, TableStorageAndAnswers) {
  const stylizetest::OwnRowExpectation own[] = {
      {kMotionblurLevelsID, "Motionblur Levels", 0, nullptr},
      {kOverrideHostShutterID, "Override Host Shutter", 2, ""},
      {kShutterAngleID, "Shutter Angle", 1, nullptr},
      {kGeometricMotionBlurID, "Geometric Motion Blur", 3, "Compensate|Switched Off|Preference Settings"},
      {kMixID, "Mix with Original", 1, nullptr},
  };
  const stylizetest::RangeExpectation ranges[] = {
      {kMotionblurLevelsID, 0, 256, 1, 16, 1, 16, 8},
      {kShutterAngleID, 0, 360, 0, 360, 0, 360, 180},
  };
  ExpectTableAndStorage(kFilterID, sParamArray(), "KRV Dedir Oridiz Izad", own, ranges);
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  EXPECT_EQ(hosted.Declared(kShutterAngleID).param_type, PF_Param_FIX_SLIDER);  // a plain slider in degrees
  EXPECT_EQ(hosted.Declared(kOverrideHostShutterID).u.bd.dephault, 1);
  hosted.Finish();

  SetCurrentParamDesciption(unsigned(kFilterID), true, true);
  ForceMotionBlurFilter filter;
  EXPECT_EQ(filter.GetMyOutFlags(), 0x80002);
  EXPECT_EQ(filter.GetOutFlags2(), 0x1000);
  EXPECT_EQ(filter.GetFilterNameStringID(), 281);
  EXPECT_EQ(filter.GetEZModeControls(), nullptr);
  bool first = false, second = true;
  filter.HasAVXPreGeometrics(first, second);
  EXPECT_TRUE(first);
}

TEST_F(ForceMotionBlurFilterTest, SamplesInsideTheShutter) {
  const struct {
    const char* what;
    Setting set;
    std::vector<int32_t> times;
  } cases[] = {
      // d = 100 x 0.5 / 8 = 6.25.
      {"defaults", [](HostedFilter&) {}, {1000, 1006, 1012, 1018, 1025, 1031, 1037, 1043}},
      // The host's 180 degrees replaces "Shutter Angle" 90 with the override off ...
      {"the host's shutter", [](HostedFilter& h) {
         h.SetCheckbox(kOverrideHostShutterID, false);
         h.SetSlider(kShutterAngleID, 90);
         h.effect.Settings().mShutterAngle = 0x8000;
       }, {1000, 1006, 1012, 1018, 1025, 1031, 1037, 1043}},
      // ... and with the host's motion blur off the angle is used after all: d = 3.125.
      {"no host shutter", [](HostedFilter& h) {
         h.SetCheckbox(kOverrideHostShutterID, false);
         h.SetSlider(kShutterAngleID, 90);
       }, {1000, 1003, 1006, 1009, 1012, 1015, 1018, 1021}},
      {"override on", [](HostedFilter& h) {
         h.SetSlider(kShutterAngleID, 90);
         h.effect.Settings().mShutterAngle = 0x8000;
       }, {1000, 1003, 1006, 1009, 1012, 1015, 1018, 1021}},
      {"360 degrees, 4 levels", [](HostedFilter& h) {
         h.SetSlider(kShutterAngleID, 360);
         h.SetSlider(kMotionblurLevelsID, 4);
       }, {1000, 1025, 1050, 1075}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TimeRender r = RenderAt(kFilterID, kNow, c.set);
    ASSERT_EQ(r.err, 0);
    EXPECT_EQ(TimesOf(r.checkouts), c.times);
    for (const Checkout& k : r.checkouts) EXPECT_EQ(k.step, 0);
    for (int32_t x : {0, 5}) ExpectClose(At(r, x, 4), Average(c.times, Equal(c.times.size()), x), "pixel");
  }
}

TEST_F(ForceMotionBlurFilterTest, SampleTimesHaveNoLowerLimit) {
  const TimeRender r = RenderAt(kFilterID, -50, [](HostedFilter& h) { h.SetSlider(kMotionblurLevelsID, 2); });
  ASSERT_EQ(r.err, 0);
  EXPECT_EQ(TimesOf(r.checkouts), (std::vector<int32_t>{-50, -25}));
}

TEST_F(ForceMotionBlurFilterTest, CheckoutSteps) {
  const struct {
    const char* what;
    int geometric;
    double levels;
    PF_Fixed shutter;
    int32_t step;
  } cases[] = {
      // d = 6.25; "Compensate" takes the host's 180 degrees even with the override on.
      {"Compensate", kCompensate, 8, 0x8000, 12},
      {"Preference Settings", kPreferenceSettings, 8, 0x8000, 6},
      // 0 < d = 50 / 256 < 1: step 1.
      {"Preference Settings, short spacing", kPreferenceSettings, 256, 0, 1},
      {"Switched Off", kSwitchedOff, 8, 0x8000, 0},
      {"Compensate at the least shutter", kCompensate, 8, 1, 409600},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TimeRender r = RenderAt(kFilterID, kNow, [&](HostedFilter& h) {
      h.SetPopup(kGeometricMotionBlurID, c.geometric);
      h.SetSlider(kMotionblurLevelsID, c.levels);
      h.effect.Settings().mShutterAngle = c.shutter;
    });
    ASSERT_EQ(r.err, 0);
    ASSERT_EQ(r.checkouts.size(), size_t(c.levels));
    for (const Checkout& k : r.checkouts) EXPECT_EQ(k.step, c.step);
  }
}

TEST_F(ForceMotionBlurFilterTest, SingleFramePaths) {
  const struct {
    const char* what;
    Setting set;
    int32_t step;
  } cases[] = {
      {"Shutter Angle 0", [](HostedFilter& h) { h.SetSlider(kShutterAngleID, 0); }, 0},
      {"one level", [](HostedFilter& h) { h.SetSlider(kMotionblurLevelsID, 1.4); }, 0},
      {"no levels, Compensate", [](HostedFilter& h) {
         h.SetSlider(kMotionblurLevelsID, 0);
         h.SetPopup(kGeometricMotionBlurID, kCompensate);
         h.effect.Settings().mShutterAngle = 0x8000;
       }, 0},
      {"no levels, Preference Settings", [](HostedFilter& h) {
         h.SetSlider(kMotionblurLevelsID, 0);
         h.SetPopup(kGeometricMotionBlurID, kPreferenceSettings);
       }, 0},
      // A layer running backwards: a negative spacing.
      {"reversed layer", [](HostedFilter& h) { h.effect.Settings().mLocalTimeStep = -100; }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TimeRender r = RenderAt(kFilterID, kNow, [&](HostedFilter& h) {
      c.set(h);
      h.SetSlider(kMixID, 100);  // not applied on this path
    });
    ASSERT_EQ(r.err, 0);
    ASSERT_EQ(r.checkouts.size(), 1u);
    EXPECT_EQ(r.checkouts[0].time, kNow);
    EXPECT_EQ(r.checkouts[0].step, c.step);
    ExpectClose(At(r, 0, 1), Average({kNow}, {1.0}, 0), "the frame at now");
  }
}

TEST_F(ForceMotionBlurFilterTest, CompensateWithoutTheHostsBlurPassesTheSource) {
  for (double levels : {8.0, 1.0}) {
    const TimeRender r = RenderAt(kFilterID, kNow, [&](HostedFilter& h) {
      h.SetPopup(kGeometricMotionBlurID, kCompensate);
      h.SetSlider(kMotionblurLevelsID, levels);
    });
    ASSERT_EQ(r.err, 0);
    EXPECT_EQ(r.message, TimeBlurFilter::kCompensateMessage) << levels;
    EXPECT_TRUE(r.checkouts.empty()) << levels;
  }
}

TEST_F(ForceMotionBlurFilterTest, BeforeInterface1210TheSourcePassesWithTheMessage) {
  const TimeRender plain = RenderAt(kFilterID, kNow, [](HostedFilter& h) { h.SetSlider(kShutterAngleID, 0); });
  const TimeRender gated =
      RenderAt(kFilterID, kNow, [](HostedFilter&) {}, testhost::HostProfile::AfterEffects(12, 9));
  ASSERT_EQ(gated.err, 0);
  EXPECT_TRUE(gated.checkouts.empty());
  ASSERT_EQ(gated.pixels.size(), plain.pixels.size());
  // The source (the single frame at now) with white text over it.
  size_t differ = 0;
  for (size_t i = 0; i < plain.pixels.size(); ++i) differ += colortest::Same(gated.pixels[i], plain.pixels[i]) ? 0 : 1;
  EXPECT_GT(differ, 0u);
  EXPECT_LT(differ, plain.pixels.size());
}

TEST_F(ForceMotionBlurFilterTest, ShutterAngleFollowsTheOverrideBox) {
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  for (bool on : {false, true, false}) {
    hosted.SetCheckbox(kOverrideHostShutterID, on);
    EXPECT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
    EXPECT_EQ(hosted.Enabled(kShutterAngleID), on);
  }
  hosted.Finish();
}

TEST_F(ForceMotionBlurFilterTest, PlansOfDamagedAndExtremeSettings) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    const char* what;
    float levels, angle;
    int32_t count;
    bool single;
  } cases[] = {
      {"NaN levels", nan, 180, 0, true},
      {"1e9 levels", 1e9f, 180, 256, false},
      {"-1e9 levels", -1e9f, 180, 0, true},
      {"NaN angle", 8, nan, 8, true},
      {"infinite angle", 8, INFINITY, 8, true},
  };
  for (const auto& c : cases) {
    for (uint32_t geometric : {kCompensate, kSwitchedOff, kPreferenceSettings}) {
      PlanInputs in;
      in.levels = c.levels;
      in.angle = c.angle;
      in.geometric = geometric;
      in.shutter = 1;
      const Plan plan = PlanSamples(in);
      EXPECT_EQ(plan.count, c.count) << c.what;
      EXPECT_EQ(plan.singleFrame, c.single) << c.what << " " << geometric;
    }
  }
  EXPECT_EQ(SampleTime(2000000000, 255, 1e9f), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(SampleTime(-2000000000, 255, -1e9f), std::numeric_limits<int32_t>::min());
}

TEST_F(ForceMotionBlurFilterTest, ExtremeSettingsAndTinyLayersRenderInBoundedTime) {
  const struct {
    const char* what;
    Setting set;
    size_t checkouts;
    int32_t w, h;
  } cases[] = {
      {"levels far beyond 256", [](HostedFilter& h) { h.SetSlider(kMotionblurLevelsID, 1e9); }, 256, kW, kH},
      {"least host shutter", [](HostedFilter& h) {
         h.SetPopup(kGeometricMotionBlurID, kCompensate);
         h.effect.Settings().mShutterAngle = 1;
       }, 8, kW, kH},
      {"1 x 1", [](HostedFilter&) {}, 8, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TimeRender r =
        RenderAt(kFilterID, kNow, c.set, testhost::HostProfile::AfterEffects(), TimeLayer(c.w, c.h));
    EXPECT_EQ(r.err, 0);
    EXPECT_EQ(r.checkouts.size(), c.checkouts);
  }
}

}  // namespace
