// "KRV Dazazived Overazuv" through the test host: its descriptions and supervision, the key
// frame each vortex step is handed (strength rules, captured amplitude and size, seeds,
// direction, time), the dissolved picture against the vortex filter run on the cross-fade,
// damaged values and the worker count.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "DissolvePixels.h"
#include "DissolveRender.h"
#include "compat/Multiprocessing.h"
#include "filters/FilterHostFixture.h"
#include "filters/color/ColorTestSupport.h"
#include "filters/distort/DistortDescriptionCheck.h"
#include "filters/spots/turbulence/SpotTurbulenceFilter.h"
#include "filters/spots/turbulence/SpotTurbulenceParamIds.h"
#include "filters/spots/turbulence/SpotTurbulenceParams.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "filters/transition/turbulentdissolve/TurbulentDissolveFilter.h"
#include "params/BaseKeyFrame.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"
#include "ui/spot/SpotShapeTypes.h"

using namespace transitionparams;
using namespace TurbulentDissolveFilterNS;
namespace spot = SpotTurbulenceFilterNS;

namespace {

using filtertest::HostedFilter;
using Setting = dissolvetest::Setting;
using dissolvetest::SetDamagedPopup;
using Picture = colortest::Picture;
using dissolvetest::MakePix;
using dissolvetest::PctDone;

constexpr uint32_t kAccelerationID = 0x71010C;
// Items count from 0 for SetPopup; the declared default counts from 1, so "Dissolve" is 0 here and
// 1 in the description.
enum FilterImage { kDissolve = 0, kSourceLayer = 1, kRevealLayer = 2, kSourceAndReveal = 3, kOff = 4 };

// What one vortex step was handed.
struct Call {
  // The key frame's values as the step received them, after the strength, seed and direction
  // rules; time is in seconds.
  float amplitude, size, seed, direction, time;
  bool reveal;  // the step's input was the layer to reveal
};
// The registry creates the filter, so a test has no instance to ask, and the record is kept in a
// static that both sides can reach. It lives on between tests and renders and has to be cleared
// before each render that is checked. The order is that of the steps, which the tests compare by
// index.
std::vector<Call>& Calls() {
  static std::vector<Call> calls;
  return calls;
}
// Held just to compare addresses, never read through. It means something only during the step that
// set it.
const PixWorld* gReveal = nullptr;

// Stands in for the real filter and listens at two places: RenderFilter notes which layer the step
// works on, RunTurbulence records what arrives. Both hand on to the base class, so the rendered
// picture is still the real one.
class Probed : public TurbulentDissolveFilter {
 protected:
  bool RenderFilter(const effectdissolve::FilterStep& step) override {
    // Set before the base class runs, because RunTurbulence compares against it. Steps on other
    // inputs put it back to null, so the address from an earlier step cannot match by chance.
    gReveal = step.inputIsReveal ? &step.input : nullptr;
    return TurbulentDissolveFilter::RenderFilter(step);
  }
  void RunTurbulence(BaseKeyFrame& keyFrame, const PixWorld& input, const PixWorld& output,
                     spot::SpotTurbulenceParams& params) override {
    auto value = [&](uint32_t id) { return keyFrame.GetParamValue(id).Float(); };
    // Recorded before the base call, since that call gets the key frame and the parameters by
    // non-const reference and may change them. The reveal flag compares addresses, which works as
    // long as the step's own input is passed on and not a copy.
    Calls().push_back({value(spot::kDistortionAmplitudeID), value(spot::kVortexSizeID), value(spot::kRandomSeedID),
                       value(spot::kDirectionID), params.mTime, gReveal == &input});
    TurbulentDissolveFilter::RunTurbulence(keyFrame, input, output, params);
  }
};

class TurbulentDissolve : public filtertest::FilterHostTest {
 protected:
  // The probe takes the place of the filter under its own id. The vortex filter is registered too,
  // because one test renders it directly as the reference. The record is cleared last, as it still
  // holds the calls of the test before.
  void SetUp() override {
    FilterHostTest::SetUp();
    sAEFilterMgr()->Init();
    AERegistry::RegisterFilter(kFilterID, &TAEFilterRegistrar<Probed>::CreateFilter, nullptr);
    AERegistry::RegisterFilter(spot::kFilterID, &TAEFilterRegistrar<spot::SpotTurbulenceFilter>::CreateFilter, nullptr);
    Calls().clear();
  }
  void TearDown() override {
    // Takes back the worker count that a test may have set; the setting is global and would
    // otherwise carry over into the tests that follow.
    MPSetProcessorsForTesting(0);
    FilterHostTest::TearDown();
  }
};

// Needs h of at least 2, because blue divides by h - 1. The phase shifts red alone, so two
// pictures of the same size but different phase share green and blue. All channels stay within
// 0..1.
Picture Detail(int w, int h, double phase = 0) {
  return colortest::MakePicture(w, h, [=](int x, int y) {
    return MakePix(1, 0.5 + 0.5 * std::sin(0.7 * x + phase), double((x * 5 + y * 3) % 9) / 8, double(y) / (h - 1));
  });
}

// A popup holding an item past its menu, as only damaged data does.

dissolvetest::Rendered Render(const Picture& source, const Picture* reveal, const Setting& set) {
  return dissolvetest::RenderTransition(kFilterID, source, reveal, set);
}

TEST_F(TurbulentDissolve, DescriptionsLimitedOrNotAndTheHiddenOnes) {
  struct Slider {
    uint32_t id;
    // The limited host changes one number: where the slider ends. Complexity slides to 100 in one
    // and to 300 in the other, while 1000 is accepted in both.
    double min, max, smin, smax, limitedMax, dephault;
  };
  const Slider sliders[] = {
      {spot::kComplexityID, 0, 1000, 1, 100, 300, 60},    {spot::kDistortionAmplitudeID, 0, 2000, 0, 100, 200, 60},
      {spot::kVortexSizeID, 0, 2000, 0, 100, 200, 50},    {spot::kDirectionSpreadID, 0, 360, 0, 360, 360, 45},
      {spot::kSpeedID, 0, 2000, 0, 200, 200, 50},         {spot::kRandomSeedID, 0, 32000, 1, 32000, 32000, 1},
      {kAccelerationID, 1, 10000, 25, 400, 400, 100},     {kEaseInID, -100, 100, -100, 100, 100, 0},
  };
  for (bool limited : {false, true}) {
    SCOPED_TRACE(distorttest::HostName(limited));
    HostedFilter hosted(uint32_t(kFilterID), distorttest::DescribingHost(limited));
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    for (const Slider& s : sliders) {
      SCOPED_TRACE(testing::Message() << std::hex << s.id);
      const PF_ParamDef d = hosted.Declared(s.id);
      // Whole numbers in 16.16 fixed point are exact, so no tolerance is needed. The largest,
      // 32000 * 65536 = 2097152000, still fits a signed 32-bit value.
      EXPECT_EQ(d.u.fd.valid_min, int(s.min * 65536));
      EXPECT_EQ(d.u.fd.valid_max, int(s.max * 65536));
      EXPECT_EQ(d.u.fd.slider_min, int(s.smin * 65536));
      EXPECT_EQ(d.u.fd.slider_max, int((limited ? s.limitedMax : s.smax) * 65536));
      EXPECT_EQ(d.u.fd.dephault, int(s.dephault * 65536));
    }
    EXPECT_EQ(hosted.Declared(spot::kRandomSeedID).u.fd.precision, 0);
    EXPECT_EQ(hosted.Declared(spot::kComplexityID).flags & PF_ParamFlag_CANNOT_TIME_VARY, PF_ParamFlag_CANNOT_TIME_VARY);
    EXPECT_EQ(hosted.Declared(kFilterImageID).u.pd.dephault, 1);  // "Dissolve"
    EXPECT_EQ(hosted.Declared(kFilterAnimationID).u.pd.dephault, 1);
    EXPECT_EQ(hosted.Declared(kIndependentSeedsID).u.bd.dephault, 1);
    EXPECT_EQ(hosted.Declared(kReverseDirectionID).u.bd.dephault, 0);
    // Without controls: the spot inverted off, no spot shape, "Boost Contrast" on.
    const ParamDescription& map = *GetCurrentParamInfoPtr(unsigned(kFilterID));
    // These parameters have to exist in the filter's description, with defaults the vortex step
    // can read, and must not appear among the host's controls.
    for (uint32_t id : {spot::kInvertSpotID, uint32_t(SpotShapeParams::kShape), effectdissolve::kBoostContrastID}) {
      EXPECT_TRUE(map.exists(id)) << std::hex << id;
      EXPECT_FALSE(hosted.Has(id)) << std::hex << id;
    }
    EXPECT_EQ(map.DefaultValue(spot::kInvertSpotID).Int(), 0);
    EXPECT_EQ(map.DefaultValue(SpotShapeParams::kShape).Int(), 6);  // "None"
    EXPECT_EQ(map.DefaultValue(effectdissolve::kBoostContrastID).Int(), 1);
    hosted.Finish();
  }
}

TEST_F(TurbulentDissolve, FilterImageDissolveGreysOutTheRevealOptions) {
  HostedFilter hosted{uint32_t(kFilterID)};
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  EXPECT_NE(hosted.Declared(kFilterImageID).flags & PF_ParamFlag_SUPERVISE, 0);
  // kDissolve stands at both ends of the list, so the options are seen going grey again after they
  // were enabled. kOff keeps them enabled, since the rule looks at "Dissolve" alone.
  for (int mode : {kDissolve, kSourceLayer, kRevealLayer, kSourceAndReveal, kOff, kDissolve}) {
    SCOPED_TRACE(mode);
    hosted.SetPopup(kFilterImageID, mode);
    // Setting the popup does not count as a user's change; this event makes the filter work out
    // the enabled states anew.
    EXPECT_EQ(hosted.dispatcher.UserChangedParam(hosted.IndexOf(kFilterImageID)), 0);
    EXPECT_EQ(hosted.Enabled(kIndependentSeedsID), mode != kDissolve);
    EXPECT_EQ(hosted.Enabled(kReverseDirectionID), mode != kDissolve);
    EXPECT_STREQ(hosted.Declared(kReverseDirectionID).name, "Reverse Direction on Reveal");
  }
  hosted.Finish();
}

// Each step's key frame: the strength (doubled for the layers, the triangle on the dissolved
// picture, through the acceleration and capped at 1) scales the amplitude, the size or both,
// always from the values the render started with; the revealed layer takes the next seed and
// the turned direction only where its options say so.
TEST_F(TurbulentDissolve, TheKeyFrameOfEachStep) {
  // What the probe should have recorded for one step, in the order the steps run: the source
  // before the revealed layer.
  struct Expect {
    float amplitude, size, seed, direction;
    bool reveal;
  };
  struct Case {
    const char* what;
    int mode;
    double percent;
    int animation;
    bool independent, reverse;
    double acceleration, delay;
    std::vector<Expect> steps;
  };
  // The unscaled values are amplitude 60, size 50, seed 1 and direction 30. At 25 percent a layer
  // has x = 0.5: acceleration 100 gives 60 * 0.5 = 30, and acceleration 25 gives 0.5^4 = 0.0625
  // and so 3.75 and 3.125. At 10 percent with 400, x = 0.2 and s = 0.8 give 48 and 40. The
  // revealed layer counts from the other end: at 75 percent its strength is 2 * 0.25 = 0.5, at 60
  // percent 0.8.
  const std::vector<Case> cases = {
      {"Amplitude at strength 0", kSourceLayer, 20, kAnimateAmplitude, true, false, 100, 100, {{0, 50, 1, 30, false}}},
      {"Amplitude at half strength", kSourceLayer, 25, kAnimateAmplitude, true, false, 100, 0, {{30, 50, 1, 30, false}}},
      {"Vortex Size at half strength", kSourceLayer, 25, kAnimateSize, true, false, 100, 0, {{60, 25, 1, 30, false}}},
      {"full amplitude at t_f = 0.5", kSourceLayer, 50, kAnimateAmplitude, true, false, 100, 0,
       {{60, 50, 1, 30, false}}},
      {"acceleration 25: s = x^4", kSourceLayer, 25, kAnimateBoth, true, false, 25, 0, {{3.75, 3.125, 1, 30, false}}},
      {"acceleration 400: s = min(4x, 1)", kSourceLayer, 10, kAnimateBoth, true, false, 400, 0,
       {{48, 40, 1, 30, false}}},
      {"both scaled on both layers, no compounding", kSourceAndReveal, 25, kAnimateBoth, true, false, 100, 0,
       {{30, 25, 1, 30, false}, {60, 50, 2, 30, true}}},
      {"one seed, direction turned on the reveal", kSourceAndReveal, 75, kAnimateAmplitude, false, true, 100, 0,
       {{60, 50, 1, 30, false}, {30, 50, 1, 210, true}}},
      {"the reveal alone", kRevealLayer, 60, kAnimateAmplitude, true, true, 100, 0, {{48, 50, 2, 210, true}}},
      {"the dissolved picture ignores both options", kDissolve, 25, kAnimateBoth, true, true, 100, 0,
       {{30, 25, 1, 30, false}}},
      {"a damaged animation item scales nothing", kSourceLayer, 25, 7, true, false, 100, 0, {{60, 50, 1, 30, false}}},
  };
  const Picture source = Detail(12, 8), reveal = Detail(12, 8, 1.5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Calls().clear();
    const auto r = Render(source, &reveal, [&](HostedFilter& h) {
      PctDone(h, c.percent);
      h.SetPopup(kFilterImageID, c.mode);
      // Used for all cases because one of them needs item 7, which the menu does not have.
      SetDamagedPopup(h, kFilterAnimationID, c.animation);
      h.SetCheckbox(kIndependentSeedsID, c.independent);
      h.SetCheckbox(kReverseDirectionID, c.reverse);
      h.SetSlider(kAccelerationID, c.acceleration);
      h.SetSlider(kFilterDelayID, c.delay);
      // A direction other than 0 shows both that the value is carried through and that the turn
      // adds 180 to it, giving 210.
      h.SetSlider(spot::kDirectionID, 30);
    });
    ASSERT_EQ(r.err, 0);
    // The number of steps is asserted before the loop indexes the record; a step that did not run
    // ends the test here.
    ASSERT_EQ(Calls().size(), c.steps.size());
    for (size_t i = 0; i < c.steps.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(Calls()[i].amplitude, c.steps[i].amplitude, 1e-4);
      EXPECT_NEAR(Calls()[i].size, c.steps[i].size, 1e-4);
      // Seeds are small whole numbers, which a float holds exactly, so they are compared without
      // tolerance, unlike the scaled values.
      EXPECT_EQ(Calls()[i].seed, c.steps[i].seed);
      EXPECT_NEAR(Calls()[i].direction, c.steps[i].direction, 1e-4);
      EXPECT_EQ(Calls()[i].reveal, c.steps[i].reveal);
    }
  }
}

TEST_F(TurbulentDissolve, TheTimeHandedOverIsInSeconds) {
  const Picture source = Detail(8, 6);
  // At 2400 units per second these are 1.5 s, about 0.0417 s and -0.5 s. The second fails if the
  // division is done in whole numbers, the third if negative times are cut off.
  for (int32_t time : {3600, 100, -1200}) {
    SCOPED_TRACE(time);
    Calls().clear();
    const auto r = Render(source, nullptr, [&](HostedFilter& h) {
      PctDone(h, 30);
      h.SetPopup(kFilterImageID, kSourceLayer);
      h.dispatcher.SetTime(time);
    });
    EXPECT_EQ(r.err, 0);
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_FLOAT_EQ(Calls()[0].time, float(time / 2400.0));
  }
  // A call without a time scale (the test host refuses its own callbacks at that scale before
  // a step is reached) stands at time 0.
  PF_InData in{};
  // With a scale of 0 the division has no usable result, so 0 is expected whatever the time. With
  // 600 the same 4800 gives 8 seconds.
  in.current_time = 4800;
  in.time_scale = 0;
  EXPECT_EQ(CallSeconds(&in), 0.0f);
  EXPECT_EQ(CallSeconds(nullptr), 0.0f);
  in.time_scale = 600;
  EXPECT_EQ(CallSeconds(&in), 8.0f);
}

// At half way the dissolved picture takes the whole vortex field: the output is "KRV Vavi
// Dededidezo" (no spot, the same settings) run on the plain cross-fade.
TEST_F(TurbulentDissolve, TheDissolvedPictureIsTheVortexFilterOnTheCrossFade) {
  const Picture source = Detail(40, 24), reveal = Detail(40, 24, 2.0);
  // At 50 percent the triangle is at its peak of 1, so scaling the amplitude alone or both values
  // changes nothing, and one reference serves both items.
  for (int animation : {kAnimateAmplitude, kAnimateBoth}) {
    SCOPED_TRACE(animation);
    // Shared by both renders. kFilterImageID is not set, so the default "Dissolve" applies unless
    // the caller changes it afterwards, as the cross-fade render does.
    auto settings = [&](HostedFilter& h) {
      PctDone(h, 50);
      h.SetPopup(kFilterAnimationID, animation);
      h.SetSlider(spot::kDistortionAmplitudeID, 80);
      h.SetSlider(spot::kRandomSeedID, 7);
      h.dispatcher.SetTime(1200);
    };
    const auto crossFade = Render(source, &reveal, [&](HostedFilter& h) {
      settings(h);
      h.SetPopup(kFilterImageID, kOff);
    });
    const auto dissolved = Render(source, &reveal, settings);
    ASSERT_EQ(dissolved.err, 0);

    // The height is worked out from the pixel count, because the rendered result is read here
    // through its width and pixels alone.
    Picture faded{crossFade.width, int(crossFade.pixels.size()) / crossFade.width, crossFade.pixels};
    HostedFilter vortex{uint32_t(spot::kFilterID)};
    vortex.BindSource(colortest::LayerOf(faded));
    ASSERT_EQ(vortex.dispatcher.Setup(), 0);
    // Amplitude, seed and time have to match `settings`; what is not set here relies on both
    // filters having the same defaults. The percentage has no counterpart, as it is already in the
    // cross-fade used as source.
    vortex.SetSlider(spot::kDistortionAmplitudeID, 80);
    vortex.SetSlider(spot::kRandomSeedID, 7);
    vortex.dispatcher.SetTime(1200);
    testhost::OwnedWorld out;
    ASSERT_EQ(vortex.Render(out), 0);
    // The pixels are copied out before the world is released, since the comparison below runs
    // after that.
    const std::vector<Pix> reference = colortest::PixelsOf(out);
    out.Release();
    vortex.Finish();

    ASSERT_EQ(reference.size(), dissolved.pixels.size());
    int differing = 0;
    for (size_t i = 0; i < reference.size(); ++i) differing += !colortest::Same(reference[i], dissolved.pixels[i]);
    EXPECT_EQ(differing, 0);
    // The vortices did move pixels.
    int moved = 0;
    // Without this the test would also pass if neither filter did anything. More than 40 of the
    // 960 pixels have to differ from the cross-fade.
    for (size_t i = 0; i < reference.size(); ++i) moved += !colortest::Same(crossFade.pixels[i], dissolved.pixels[i]);
    EXPECT_GT(moved, 40);
  }
}

TEST_F(TurbulentDissolve, DamagedValuesAndOddLayersRenderDefinedImages) {
  // The first setting is an ordinary one for comparison. The others go far past the declared
  // ranges, for example a vortex size of -1e6 where 0 is the minimum. Seed 32000 is the top of its
  // range, with both layers in use, so the revealed layer asks for the seed after it.
  const Setting damaged[] = {
      [](HostedFilter& h) { PctDone(h, 40); },
      [](HostedFilter& h) {
        PctDone(h, 40);
        h.SetPopup(kFilterImageID, kSourceAndReveal);
        h.SetSlider(spot::kDistortionAmplitudeID, 1e6);
        h.SetSlider(spot::kVortexSizeID, -1e6);
        h.SetSlider(spot::kComplexityID, 1e6);
        h.SetSlider(spot::kRandomSeedID, 32000);
      },
      [](HostedFilter& h) {
        PctDone(h, 60);
        h.SetPopup(kFilterImageID, kRevealLayer);
        h.SetSlider(kAccelerationID, -5);
        h.SetSlider(spot::kDirectionID, 1e6);
        h.SetSlider(spot::kSpeedID, 32000);
      },
  };
  for (int size : {1, 7}) {
    // Detail divides by the height minus 1, so it is never asked for a single row. The 1 x 1 case
    // uses `one`, which is also half transparent.
    const Picture source = Detail(std::max(size, 2), std::max(size, 2));
    const Picture one = colortest::MakePicture(1, 1, [](int, int) { return MakePix(0.5, 0.2, 0.6, 0.9); });
    const Picture reveal = Detail(size + 5, size + 3, 0.5);  // another size than the source
    for (const Setting& set : damaged) {
      const auto r = Render(size == 1 ? one : source, &reveal, set);
      EXPECT_EQ(r.err, 0);
      // The exact colours are not checked, just that they are finite and within 0..1, with 1e-4 to
      // spare for float rounding.
      for (const Pix& p : r.pixels)
        for (double v : {dissolvetest::A(p), dissolvetest::R(p), dissolvetest::G(p), dissolvetest::B(p)})
          EXPECT_TRUE(std::isfinite(v) && v >= -1e-4 && v <= 1 + 1e-4);
    }
  }
}

TEST_F(TurbulentDissolve, OneAndSixteenWorkersAgree) {
  const Picture source = Detail(64, 40), reveal = Detail(64, 40, 1.0);
  for (int mode : {kDissolve, kSourceAndReveal})
    for (double percent : {25.0, 75.0})
      for (double seed : {1.0, 31999.0}) {
        SCOPED_TRACE(testing::Message() << mode << " " << percent << " " << seed);
        auto render = [&](int workers) {
          // Has to be set before the render starts. Renders run one after the other, so the second
          // call simply replaces the first count.
          MPSetProcessorsForTesting(workers);
          return Render(source, &reveal, [&](HostedFilter& h) {
            PctDone(h, percent);
            h.SetPopup(kFilterImageID, mode);
            h.SetSlider(spot::kRandomSeedID, seed);
            h.SetPopup(kFilterAnimationID, kAnimateBoth);
          });
        };
        const auto one = render(1), sixteen = render(16);
        ASSERT_EQ(one.pixels.size(), sixteen.pixels.size());
        // An exact match: the division of the work among workers must not leave a trace in a
        // single pixel. The assertion stops at the first one that differs.
        for (size_t i = 0; i < one.pixels.size(); ++i) ASSERT_TRUE(colortest::Same(one.pixels[i], sixteen.pixels[i]));
      }
}

}  // namespace
