// "KRV Glow Dissolve" through the test host: its descriptions and supervision, the timing at
// its defaults, each glow step against "KRV Glow" run on the step's input and the mix back
// evaluated directly, the chooser acting through the mix alone, the mix with the original,
// damaged values and the worker count.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "DissolvePixels.h"
#include "DissolveRender.h"
#include "FilterStepProbe.h"
#include "compat/Multiprocessing.h"
#include "filters/FilterHostFixture.h"
#include "filters/color/ColorTestSupport.h"
#include "filters/stylize/glow/GlowFilter.h"
#include "filters/stylize/glow/GlowParams.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "filters/transition/glowdissolve/GlowDissolveFilter.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"

using namespace transitionparams;
using namespace GlowFilterNS;

namespace {

using filtertest::HostedFilter;
using Setting = dissolvetest::Setting;
using dissolvetest::Worst;
using Picture = colortest::Picture;
using dissolvetest::A;
using dissolvetest::B;
using dissolvetest::G;
using dissolvetest::MakePix;
using dissolvetest::PctDone;
using dissolvetest::R;
using dissolvetest::StepRecords;

// The dissolve and "KRV Glow" are hosted under separate ids. GlowFilterNS is opened by a using
// directive above, so the bare kFilterID here would name the glow and not the dissolve.
constexpr int32_t kDissolveID = GlowDissolveFilterNS::kFilterID;
constexpr uint32_t kAccelerationID = 0x71010C, kMixOrigID = 0x74, kChooserID = 0x610021, kShapeID = 0x610004,
                   kPoint1ID = 0x610005, kPoint2ID = 0x610007;
// Zero-based values as SetPopup takes them; the host's declaration of the same popup counts from
// 1, so kDissolve is declared as 1.
enum FilterImage { kDissolve = 0, kSourceLayer = 1, kRevealLayer = 2, kSourceAndReveal = 3, kOff = 4 };
constexpr bool kInteger = BuildTraits::kIsInteger;
// The comparison runs through two roundings in the integer builds, the glow stored as pixels and
// then the mix, hence two and a half 8-bit levels, about 0.0098 of white. The float build is held
// to 1e-4.
const double kTol = kInteger ? 2.5 / 255.0 : 1e-4;

// A global, because the registry's factory creates the filter and a test has no pointer to the
// instance. SetUp zeroes it once per test; a test that renders several cases has to zero it again
// before each.
int gGlows = 0;  // glow renders run

// Takes the dissolve's place in the registry, so every hosted render of kDissolveID leaves its
// steps in StepRecords() and its glow calls in gGlows. The tests read those two instead of working
// out the cross-fade themselves.
class Probed : public dissolvetest::StepProbe<GlowDissolveFilterNS::GlowDissolveFilter> {
 protected:
  // Counts the call and hands the arguments on unchanged, so a probed render gives the picture of
  // the plain filter.
  void RunGlow(BaseKeyFrame& keyFrame, const PixWorld& input, const PixWorld& output, ChannelProcessMap* map) override {
    ++gGlows;
    GlowDissolveFilter::RunGlow(keyFrame, input, output, map);
  }
};

// Both filters are registered for each test: the probed dissolve under test, and the stand-alone
// glow that GlowOf runs as the yardstick. Step records and the glow count start empty, so nothing
// carries over from the previous test.
class GlowDissolve : public filtertest::FilterHostTest {
 protected:
  void SetUp() override {
    FilterHostTest::SetUp();
    sAEFilterMgr()->Init();
    AERegistry::RegisterFilter(kDissolveID, &TAEFilterRegistrar<Probed>::CreateFilter, nullptr);
    AERegistry::RegisterFilter(GlowFilterNS::kFilterID, &TAEFilterRegistrar<GlowFilter>::CreateFilter, nullptr);
    StepRecords().clear();
    gGlows = 0;
  }
  // The worker count is global to the process and the worker test leaves it at 16. Setting 0 here
  // keeps that choice from reaching the tests that follow, even when an assertion ended the test
  // early.
  void TearDown() override {
    MPSetProcessorsForTesting(0);
    FilterHostTest::TearDown();
  }
};

// Opaque, with bright patches for the glow to find.
Picture Bright(int w, int h, double phase = 0) {
  // Red follows v, a wave between 0 and 1, and blue runs against it, from 0.9 down to 0.2. With
  // phase 0 and w = 36, the pixel (3, 0) has v = 0.5 + 0.5 × sin 1.35 = 0.988, so red is 0.988,
  // green 0.351 and blue 0.209. A different phase gives a reveal whose patches lie elsewhere. The
  // width must be at least 2, as green divides by w - 1.
  return colortest::MakePicture(w, h, [=](int x, int y) {
    const double v = 0.5 + 0.5 * std::sin(0.45 * x + phase) * std::cos(0.6 * y);
    return MakePix(1, v, 0.3 + 0.6 * double(x) / (w - 1), 0.9 - 0.7 * v);
  });
}

// A null reveal is allowed and renders the source without a second layer, as the chooser test
// does.
dissolvetest::Rendered Render(const Picture& source, const Picture* reveal, const Setting& set) {
  return dissolvetest::RenderTransition(kDissolveID, source, reveal, set);
}

// "KRV Glow" at the dissolve's glow settings (its defaults are the same), run on `input`.
std::vector<Pix> GlowOf(const std::vector<Pix>& input, int width, const Setting& set = [](HostedFilter&) {}) {
  // The height is worked out from the pixel count, so `input` must hold whole rows: 720 pixels at
  // width 36 give 20 rows.
  const Picture picture{width, int(input.size()) / width, input};
  HostedFilter glow{uint32_t(GlowFilterNS::kFilterID)};
  glow.BindSource(colortest::LayerOf(picture));
  EXPECT_EQ(glow.dispatcher.Setup(), 0);
  set(glow);
  testhost::OwnedWorld out;
  EXPECT_EQ(glow.Render(out), 0);
  // The pixels are copied into a vector of their own before the world is released, as the returned
  // values must outlive both the world and the hosted filter.
  std::vector<Pix> pixels = colortest::PixelsOf(out);
  out.Release();
  glow.Finish();
  return pixels;
}


TEST_F(GlowDissolve, DescriptionsAndTheHiddenOnes) {
  HostedFilter hosted{uint32_t(kDissolveID)};
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  struct Slider {
    uint32_t id;
    double min, max, smin, smax, dephault;
    int precision;
  };
  // Columns are the valid range, the slider's range, the default and the precision. A precision of
  // -1 means that it is not compared, as for the two ease sliders.
  const Slider sliders[] = {
      {kEaseInID, -100, 100, -100, 100, 20, -1},      {kEaseOutID, -100, 100, -100, 100, 20, -1},
      {kFilterDelayID, -100, 100, -100, 100, -50, 1}, {kAccelerationID, 1, 10000, 25, 400, 150, 1},
      {kGlowThresholdID, 0, 100, 0, 100, 60, 1},      {kGlowBoostID, 1, 10000, 10, 1000, 100, 1},
      {kGlowRadiusID, 0, 1000, 0, 100, 5, 1},         {kGlowAspectID, -1000, 1000, -100, 100, 0, 1},
      {kGlowIntensityID, 0, 255, 0, 4, 1, 2},         {kOperationMixID, 0, 100, 0, 100, 100, 1},
      {kColorLoopsID, 1, 127, 1, 10, 1, 2},           {GlowFilterNS::kMidpointID, 0, 100, 0, 100, 50, 1},
      {kMixOrigID, 0, 100, 0, 100, 0, 1},
  };
  for (const Slider& s : sliders) {
    SCOPED_TRACE(testing::Message() << std::hex << s.id);
    const PF_ParamDef d = hosted.Declared(s.id);
    // Float sliders are declared in 16.16 fixed point, so each expected value is scaled by 65536:
    // a delay of -50 is -3276800, and the largest limit here, 10000, is 655360000 and still fits
    // an int.
    EXPECT_EQ(d.u.fd.valid_min, int(s.min * 65536));
    EXPECT_EQ(d.u.fd.valid_max, int(s.max * 65536));
    EXPECT_EQ(d.u.fd.slider_min, int(s.smin * 65536));
    EXPECT_EQ(d.u.fd.slider_max, int(s.smax * 65536));
    EXPECT_EQ(d.u.fd.dephault, int(s.dephault * 65536));
    if (s.precision >= 0) {
      EXPECT_EQ(d.u.fd.precision, s.precision);
    }
  }
  struct Popup {
    uint32_t id;
    int dephault;
  };
  // The table holds zero-based choices and the declaration counts from 1, so the glow operation's
  // default of 1 is declared as 2.
  for (const Popup& p : {Popup{kFilterImageID, 0}, Popup{kCompositeGlowID, 0}, Popup{kGlowOperationID, 1},
                         Popup{kGlowColorsID, 0}, Popup{kGlowBasedOnID, 1}, Popup{kColorLoopingID, 2}})
    EXPECT_EQ(hosted.Declared(p.id).u.pd.dephault, p.dephault + 1) << std::hex << p.id;
  const PF_ParamDef a = hosted.Declared(kColorAID), b = hosted.Declared(kColorBID);
  EXPECT_EQ(a.u.cd.dephault.alpha, 255);
  EXPECT_EQ(a.u.cd.dephault.red, 255);
  EXPECT_EQ(a.u.cd.dephault.green, 255);
  EXPECT_EQ(a.u.cd.dephault.blue, 255);
  EXPECT_EQ(b.u.cd.dephault.alpha, 255);
  EXPECT_EQ(b.u.cd.dephault.red, 0);
  EXPECT_EQ(b.u.cd.dephault.green, 0);
  EXPECT_EQ(b.u.cd.dephault.blue, 0);
  // "Apply PixelChooser" reads 4 without a control; 0x84001C is not described at all.
  const ParamDescription& map = *GetCurrentParamInfoPtr(unsigned(kDissolveID));
  EXPECT_TRUE(map.exists(kApplyPixelChooserID));
  EXPECT_FALSE(hosted.Has(kApplyPixelChooserID));
  EXPECT_EQ(map.DefaultValue(kApplyPixelChooserID).Int(), 4);
  EXPECT_FALSE(map.exists(0x84001C));
  hosted.Finish();
}

TEST_F(GlowDissolve, GlowColorsAndGlowOperationSupervise) {
  HostedFilter hosted{uint32_t(kDissolveID)};
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  const uint32_t gradient[] = {kGlowBasedOnID, kColorLoopingID, kColorLoopsID, kColorPhaseID,
                               GlowFilterNS::kMidpointID, kColorAID, kColorBID};
  // The A and B choice comes both before and after the original colours, so the gradient controls
  // have to be enabled, greyed and enabled again by the same handler.
  for (int colours : {kABColors, kOriginalColors, kABColors}) {
    hosted.SetPopup(kGlowColorsID, colours);
    // Setting the popup only stores the value; the enabled states are read after the host's
    // "parameter changed" call, which is where the supervision runs.
    EXPECT_EQ(hosted.dispatcher.UserChangedParam(hosted.IndexOf(kGlowColorsID)), 0);
    for (uint32_t id : gradient) EXPECT_EQ(hosted.Enabled(id), colours == kABColors) << std::hex << id;
  }
  struct Case {
    int operation;
    bool mix;
  };
  // Operation 0 leaves nothing to mix, so its slider is greyed; 1 and 12 both enable it. The
  // second 0 checks that it is greyed again after having been enabled.
  for (const Case& c : {Case{0, false}, Case{1, true}, Case{12, true}, Case{0, false}}) {
    hosted.SetPopup(kGlowOperationID, c.operation);
    EXPECT_EQ(hosted.dispatcher.UserChangedParam(hosted.IndexOf(kGlowOperationID)), 0);
    EXPECT_EQ(hosted.Enabled(kOperationMixID), c.mix) << c.operation;
    EXPECT_STREQ(hosted.Declared(kOperationMixID).name, "Operation Mix");
  }
  hosted.Finish();
}

// At the defaults (delay -50, acceleration 150, "Dissolve") the cross-fade waits until 24.995 %
// and the glow, at 2 x 0.2 x 1.5 = 0.6 of its strength, is mixed back toward the picture by
// 0.4; from a third to two thirds the glow is whole. Each step is "KRV Glow" on the step's input
// mixed back by b = 1 - s.
TEST_F(GlowDissolve, EachStepIsTheGlowOfItsInputMixedBackByTheStrength) {
  const Picture source = Bright(36, 20), reveal = Bright(36, 20, 2.5);
  struct Case {
    double percent;
    double b;
  };
  // b is 1 less the accelerated strength, held at 0: 10 % gives 1 - 2 × 0.1 × 1.5 = 0.7, and 40 %
  // gives 1 - 1.2, held at 0. At 90 % the falling side gives 1 - 2 × 0.1 × 1.5 = 0.7 again.
  for (const Case& c : {Case{20, 0.4}, Case{10, 0.7}, Case{40, 0}, Case{50, 0}, Case{60, 0}, Case{90, 0.7}}) {
    SCOPED_TRACE(c.percent);
    StepRecords().clear();
    const auto r = Render(source, &reveal, [&](HostedFilter& h) { PctDone(h, c.percent); });
    ASSERT_EQ(r.err, 0);
    ASSERT_EQ(StepRecords().size(), 1u);
    const dissolvetest::StepRecord& step = StepRecords()[0];
    // The recorded strength is the plain triangle before the acceleration: 0.4 at 20 %, 1 at 50 %
    // and 0.2 at 90 %. The factor 1.5 shows only in b.
    EXPECT_NEAR(step.strength, c.percent <= 50 ? 2 * c.percent / 100 : 2 * (1 - c.percent / 100), 1e-5);
    if (c.percent < 24.995) {
      EXPECT_LE(Worst(step.input, source.pixels), 1e-6);  // the cross-fade has not started
    }
    // The glow runs on the recorded input, already cross-faded where the fade has begun, so an
    // error here points at the glow or the mix and not at the fade.
    const std::vector<Pix> glow = GlowOf(step.input, step.width);
    std::vector<Pix> expected = glow;
    for (size_t i = 0; i < glow.size(); ++i)
      expected[i] = MakePix(1, c.b * R(step.input[i]) + (1 - c.b) * R(glow[i]),
                            c.b * G(step.input[i]) + (1 - c.b) * G(glow[i]),
                            c.b * B(step.input[i]) + (1 - c.b) * B(glow[i]));
    EXPECT_LE(Worst(r.pixels, expected), kTol);
    // Without this lower bound a step that merely copied its input could pass wherever the glow is
    // faint; even at b = 0.7 the largest difference has to exceed 0.05.
    EXPECT_GT(Worst(r.pixels, step.input), 0.05);  // the glow shows
  }
  // The cross-fade's window: source alone before 24.995 %, the reveal alone after 75.005 %.
  for (double percent : {24.9, 75.1}) {
    StepRecords().clear();
    Render(source, &reveal, [&](HostedFilter& h) { PctDone(h, percent); });
    ASSERT_EQ(StepRecords().size(), 1u);
    EXPECT_LE(Worst(StepRecords()[0].input, percent < 50 ? source.pixels : reveal.pixels), 1e-6);
  }
}

// "Mix with Original" 100 and strength 0 keep the input whole without computing any glow.
TEST_F(GlowDissolve, NoGlowIsComputedWhereTheInputIsKeptWhole) {
  const Picture source = Bright(20, 12), reveal = Bright(20, 12, 1.0);
  struct Case {
    const char* what;
    Setting set;
  };
  // The first two cases keep the input through the mix, the third through a delay that leaves no
  // strength at 20 %.
  const Case cases[] = {
      {"mix 100 at 30 %", [](HostedFilter& h) {
         PctDone(h, 30);
         h.SetSlider(kMixOrigID, 100);
       }},
      {"mix 100 in Source and Reveal", [](HostedFilter& h) {
         PctDone(h, 45);
         h.SetPopup(kFilterImageID, kSourceAndReveal);
         h.SetSlider(kMixOrigID, 100);
       }},
      {"strength 0", [](HostedFilter& h) {
         PctDone(h, 20);
         h.SetPopup(kFilterImageID, kSourceLayer);
         h.SetSlider(kFilterDelayID, 100);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StepRecords().clear();
    gGlows = 0;
    const auto r = Render(source, &reveal, c.set);
    ASSERT_EQ(r.err, 0);
    // The steps must still run and be recorded; were the list empty, the loop below would check
    // nothing and the test would pass without proof.
    ASSERT_FALSE(StepRecords().empty());
    EXPECT_EQ(gGlows, 0);
    // Exactly 0, with no tolerance: a kept input is passed on unchanged, not put through a mix
    // that could round. The loop covers the modes that record more than one step.
    for (const auto& step : StepRecords()) EXPECT_EQ(Worst(step.output, step.input), 0.0);
  }
}

// With the chooser the glow shows only where its map weights it: outside the rectangle the
// step's output is its input.
TEST_F(GlowDissolve, TheChooserActsThroughTheMixBackAlone) {
  const Picture source = Bright(40, 24);
  StepRecords().clear();
  const auto r = Render(source, nullptr, [](HostedFilter& h) {
    PctDone(h, 25);
    h.SetPopup(kFilterImageID, kSourceLayer);
    h.SetPopup(kChooserID, 1);
    h.SetPopup(kShapeID, 1);  // "Inside Rectangle"
    h.effect.Params().SetPoint(h.IndexOf(kPoint1ID), 4, 4);
    h.effect.Params().SetPoint(h.IndexOf(kPoint2ID), 18, 14);
  });
  ASSERT_EQ(r.err, 0);
  ASSERT_EQ(StepRecords().size(), 1u);
  const auto& step = StepRecords()[0];
  double inside = 0, outside = 0;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 40; ++x) {
      const size_t i = size_t(y * 40 + x);
      const double d = Worst({step.output[i]}, {step.input[i]});
      // The rectangle runs from (4, 4) to (18, 14). Inside is sampled two pixels within its edges,
      // and outside only from x = 24 or y = 18, so the border pixels between, whose weight may be
      // partial, decide nothing.
      if (x >= 6 && x <= 16 && y >= 6 && y <= 12) inside = std::max(inside, d);
      if (x >= 24 || y >= 18) outside = std::max(outside, d);
    }
  EXPECT_GT(inside, 0.05);
  EXPECT_EQ(outside, 0.0);
}

TEST_F(GlowDissolve, DamagedValuesAndOddLayersRenderDefinedImages) {
  // Each setting puts values beyond the declared limits, such as a mix of -400 where 0 to 100 is
  // declared, an acceleration of 0 where the least is 1, or a radius of 1e6 where the most is
  // 1000.
  const Setting damaged[] = {
      [](HostedFilter& h) {
        PctDone(h, 40);
        h.SetSlider(kMixOrigID, -400);
        h.SetSlider(kAccelerationID, 0);
      },
      [](HostedFilter& h) {
        PctDone(h, 40);
        h.SetPopup(kFilterImageID, kSourceAndReveal);
        h.SetSlider(kGlowRadiusID, 1e6);
        h.SetSlider(kGlowIntensityID, 1e4);
        h.SetSlider(kGlowBoostID, -5);
        h.SetPopup(kGlowColorsID, kABColors);
        h.SetSlider(kColorLoopsID, 1e5);
      },
      [](HostedFilter& h) {
        PctDone(h, 60);
        h.SetPopup(kFilterImageID, kRevealLayer);
        h.SetSlider(kMixOrigID, 1e6);
        h.SetSlider(kGlowAspectID, -1e5);
      },
  };
  for (int size : {1, 7}) {
    // The single pixel is made by hand because Bright would divide by w - 1 = 0. It is also half
    // transparent, which the opaque test pictures never are.
    const Picture source = size == 1 ? colortest::MakePicture(1, 1, [](int, int) { return MakePix(0.5, 1, 1, 1); })
                                     : Bright(7, 7);
    // For the sizes 1 and 7 the reveal is 7 × 3 and 13 × 9, so it never shares the source's width
    // or height.
    const Picture reveal = Bright(size + 6, size + 2, 0.5);  // another size than the source
    for (const Setting& set : damaged) {
      const auto r = Render(source, &reveal, set);
      EXPECT_EQ(r.err, 0);
      // The check bites in the float build, where an overflow or a division by zero would show as
      // infinity or NaN; integer channels are finite by nature.
      for (const Pix& p : r.pixels)
        for (double v : {A(p), R(p), G(p), B(p)}) EXPECT_TRUE(std::isfinite(v));
    }
  }
}

TEST_F(GlowDissolve, OneAndSixteenWorkersAgree) {
  const Picture source = Bright(64, 40), reveal = Bright(64, 40, 1.0);
  for (int mode : {kDissolve, kSourceAndReveal})
    for (double percent : {25.0, 75.0}) {
      SCOPED_TRACE(testing::Message() << mode << " " << percent);
      auto render = [&](int workers) {
        // The count is set before the render starts, and stays in force after the lambda returns.
        MPSetProcessorsForTesting(workers);
        return Render(source, &reveal, [&](HostedFilter& h) {
          PctDone(h, percent);
          h.SetPopup(kFilterImageID, mode);
          h.SetPopup(kGlowColorsID, kABColors);
        });
      };
      const auto one = render(1), sixteen = render(16);
      // Sizes are compared first because the loop indexes both vectors by the length of the first.
      ASSERT_EQ(one.pixels.size(), sixteen.pixels.size());
      for (size_t i = 0; i < one.pixels.size(); ++i) ASSERT_TRUE(colortest::Same(one.pixels[i], sixteen.pixels[i]));
    }
}

}  // namespace
