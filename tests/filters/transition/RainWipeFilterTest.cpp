// "KRV Rain Wipe" through the test host: its table and descriptions on both hosts, the
// "Motion Blur" items by host, its answers, overlays and supervision, and the render: the
// drop amount written for the rain, the ends and the automatic modes, the fade, the clock
// (fall distance and streak length), stops, damaged values and the worker counts.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "HostedTransition.h"
#include "compat/Multiprocessing.h"
#include "filters/FilterHostFixture.h"
#include "filters/color/ColorTestSupport.h"
#include "filters/distort/DistortDescriptionCheck.h"
#include "filters/particle/rain/RainRenderer.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "filters/transition/rainwipe/RainWipeFilter.h"
#include "filters/transition/rainwipe/RainWipeIds.h"
#include "image/BuildPixel.h"
#include "shell/FilterShell.h"
#include "shell/registry/AERegistry.h"
#include "ui/OverlayColors.h"

using namespace RainWipeFilterNS;
using namespace transitionparams;

namespace {

using filtertest::HostedFilter;
using transitiontest::Setting;

using RainWipe = transitiontest::ShadowedTransitionTest;

constexpr int kW = 48, kH = 32;
constexpr double kWhite = double(kBuildWhiteLevel);
constexpr uint32_t kRainAmountID = RainFilterNS::kRainAmountID, kRainSpeedID = RainFilterNS::kRainSpeedID,
                   kDropSizeID = RainFilterNS::kDropSizeID, kRainAngleID = RainFilterNS::kRainAngleID;
constexpr uint32_t kMotionBlurID = 0x7B001E, kShutterAngleID = 0x7A0070, kShadowOnID = 0x8E00AD,
                   kShowOverlaysID = 0x84002E;
// Times are ticks of 1/2400 second, so a frame is 100 ticks and half a frame is 50, still a whole
// number. Frame 20 starts at tick 2000 and one second is tick 2400.
constexpr int32_t kScale = 2400, kStep = 100;  // 24 frames a second

// Opaque everywhere, so any alpha below 1 in a result comes from the wipe and not from the layer.
// The size is captured by value because the pixel callback is called after this function has
// returned.
testhost::LayerSource Picture(int w = kW, int h = kH) {
  testhost::LayerSource layer;
  layer.mWidth = w;
  layer.mHeight = h;
  layer.mPixel = [w, h](int32_t, int32_t x, int32_t y) {
    return PF_PixelFloat{1.0f, float(x) / float(w), float(y) / float(h), 0.5f};
  };
  return layer;
}

// The host creates the filter through the registry, so a test holds no pointer to the instance
// that rendered. WatchedRainWipe copies its rain values here, and RenderAt clears them before each
// render and reads them afterwards.
RainWipeFilter::RainHandedOver gLast;
class WatchedRainWipe : public RainWipeFilter {
 public:
  // The copy is taken after the base class has rendered, and also when that returned an error. If
  // the host never reaches Render, gLast keeps the empty value RenderAt gave it.
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override {
    const PF_Err err = RainWipeFilter::Render(source, dest);
    gLast = LastRain();
    return err;
  }
};
FilterShell* CreateWatched() { return new WatchedRainWipe(); }

struct Rendered {
  PF_Err err = 0;
  std::vector<Pix> pixels;
  RainWipeFilter::RainHandedOver rain;
};

struct Clock {
  int32_t now = kScale;  // one second in
  int32_t step = kStep;
  PF_Fixed shutter = 0;
  int64_t stopAt = 0;
};

// Renders one frame with the registered factory swapped for the watched one, then puts the real
// one back. A first Setup and Finish run with the real filter before the registry is read, since
// at() throws on a missing key. The second host then builds a WatchedRainWipe, takes the clock and
// the test's settings, renders, and leaves pixels and rain values in the result.
Rendered RenderAt(const Clock& clock, const Setting& set, const testhost::LayerSource& layer = Picture()) {
  {
    HostedFilter first{uint32_t(kFilterID)};
    EXPECT_EQ(first.dispatcher.Setup(), 0);
    first.Finish();
  }
  // A copy and not a reference: registering under the same ID may overwrite the map's entry, and
  // the real create function is needed again at the end.
  const AEFilterFunctions real = AERegistry::sAEFilterMap().at(kFilterID);
  AERegistry::RegisterFilter(kFilterID, &CreateWatched, real.callbacks);
  // Without this a render that never reached the filter would report the rain of the render before
  // it.
  gLast = {};
  Rendered r;
  {
    HostedFilter hosted{uint32_t(kFilterID)};
    hosted.BindSource(layer);
    EXPECT_EQ(hosted.dispatcher.Setup(), 0);
    // The test's own settings are applied after Setup, when the parameters can be found by ID, and
    // after the clock, so "set" may still override a time or shutter value.
    testhost::EffectSettings& s = hosted.effect.Settings();
    s.mTimeScale = kScale;
    s.mTimeStep = kStep;
    // Only the local step follows the clock; the plain time step stays at one frame. The case with
    // a zero step therefore changes this one value and nothing else.
    s.mLocalTimeStep = clock.step;
    // The layer lasts 4800 ticks, which makes tick 0 and tick 4800 the two ends of the automatic
    // modes.
    s.mTotalTime = 2 * kScale;
    s.mShutterAngle = clock.shutter;
    set(hosted);
    // The abort is armed after Setup and disarmed right after Render, so that Finish is not
    // interrupted too.
    if (clock.stopAt > 0) hosted.host.Abort().AtCall(clock.stopAt);
    testhost::OwnedWorld out;
    r.err = hosted.dispatcher.Render(clock.now, &out);
    hosted.host.Abort().Never();
    // The pixels are copied out before the world is released; afterwards they could no longer be
    // read.
    r.pixels = colortest::PixelsOf(out);
    out.Release();
    hosted.Finish();
  }
  // The checks above are EXPECTs, which carry on after a failure, so a failed check does not leave
  // the watched factory registered for later tests.
  AERegistry::RegisterFilter(kFilterID, real.create, real.callbacks);
  r.rain = gLast;
  return r;
}

// Both values are needed, since the automatic modes take their progress from the time and not from
// the slider. The share left is b = 1 - percent / 100: 5 gives 0.95, 60 gives 0.4.
void PctDone(HostedFilter& h, double percent) {
  h.SetPopup(kAnimationID, kPctDone);
  h.SetSlider(kPercentDoneID, percent);
}

// Dividing by the build's white level gives 0 to 1 in every pixel depth, so the same limits serve
// all builds.
double Alpha(const Pix& p) { return double(p.alpha) / kWhite; }

TEST_F(RainWipe, TableDescriptionsAndAnswers) {
  const std::span<const AEParamInfo> table = sParamArray();
  ASSERT_EQ(table.size(), 31u);
  const uint32_t ids[] = {0x84002e, 0x710038, 0x7100b0, 0x7100af, 0x7100ab, 0x7100ac, 0x7100ad,
                          0x7100ae, 0x7100b1, 0x710039, 0x7b0017, 0x7b0018, 0x7b0021, 0x7b0022,
                          0x7b0019, 0x7b001f, 0x7b001e, 0x7a0070, 0x84001b, 0x7100b6, 0x7100b3,
                          0x8e00ad, 0x8e00ae, 0x8e008f, 0x8e0090, 0x8e0091, 0x8e0092, 0x8e0093, 0x8e00af};
  const int64_t flags[] = {0x2,  0x20, 0x20, 0x20, 0x2,  0x2,  0x2,  0x2,  0x20, 0x800, 0x2,  0x20, 0x20, 0x20, 0x20,
                           0x20, 0x20, 0x20, 0x20, 0x2,  0x2,  0x20, 0x20, 0x20, 0x20,  0x20, 0x20, 0x20, 0x20};
  const int64_t counts[] = {0, 3, 2, 2, 1, 1, 1, 1, 2, 2, 1, 3, 1, 1, 2, 1, 3, 1, 0, 2, 1, 2, 2, 2, 1, 1, 1, 1, 2};
  // The 29 IDs cover table rows 2 to 30; row 1 holds the title and is checked on its own. The
  // three arrays run in parallel and must keep the same length, because only the length of "ids"
  // bounds the loop.
  for (size_t i = 0; i < std::size(ids); ++i) {
    EXPECT_EQ(table[i + 2].mParamID, ids[i]) << i + 2;
    EXPECT_EQ(table[i + 2].mFlags, flags[i]) << i + 2;
    EXPECT_EQ(table[i + 2].mNumber, counts[i]) << i + 2;
  }
  EXPECT_STREQ(table[1].mName, "KRV Rain Wipe");
  EXPECT_STREQ(table[3].mText, "Auto Wipe Out|Auto Wipe In|Pct. Done");

  using distorttest::OwnRow;
  using distorttest::Range;
  // The first number is the control's index in the table, and the second to last full column
  // repeats its entry in "counts": "Rain Speed" at 13 has 3 in both. Index 11, the percentage, is
  // checked separately below, and 18, "Motion Blur", has its own test because its items depend on
  // the host.
  const OwnRow own[] = {
      {3, 0x710038, 0x710038, "Animation", kParamTypePopup, {}, {}, {}, 0, 2, 3},
      {12, 0x7b0017, 0x7b0017, "Rain Amount", kParamTypeSlider, Range{1, 10000}, Range{10, 500}, Range{10, 500}, 100, 0, 1, 0x2},
      {13, 0x7b0018, 0x7b0018, "Rain Speed", kParamTypeSlider, Range{0.025f, 10}, Range{0.1f, 2}, Range{0.025f, 2}, 1, 0, 3},
      {14, 0x7b0021, 0x7b0021, "Rain Angle", kParamTypeSlider, Range{-60, 60}, Range{-60, 60}, Range{-60, 60}, 10, 0, 1},
      {15, 0x7b0022, 0x7b0022, "Angular Spread", kParamTypeSlider, Range{0, 100}, Range{0, 100}, Range{0, 100}, 10, 0, 1},
      {16, 0x7b0019, 0x7b0019, "Drop Size", kParamTypeSlider, Range{0.01f, 30}, Range{1, 10}, Range{0.01f, 10}, 2, 0, 2},
      {17, 0x7b001f, 0x7b001f, "Perspective", kParamTypeSlider, Range{0, 500}, Range{0, 100}, Range{0, 200}, 10, 0, 1},
      {19, 0x7a0070, 0x7a0070, "Shutter Angle", kParamTypeSlider, Range{0, 360}, Range{0, 360}, Range{0, 360}, 180, 0, 1},
      {20, 0x84001b, 0x84001b, "Random Seed", kParamTypeSlider, Range{0, 32000}, Range{0, 32000}, Range{0, 32000}, 0, 0, 0},
      {21, 0x7100b6, 0x7100b6, "Onset Rate", kParamTypeSlider, Range{1, 200}, Range{10, 100}, Range{10, 100}, 30, 0, 2, 0x2},
      {22, 0x7100b3, 0x7100b3, "Fade %", kParamTypeSlider, Range{0, 100}, Range{0, 100}, Range{0, 100}, 90, 0, 1, 0x2},
  };
  distorttest::ForEachDescribingHost(kFilterID, [&](HostedFilter& hosted, FilterShell& shell,
                                                    const ParamDescription& map, bool limited) {
    distorttest::ExpectHeaderAndOwnRows(shell, hosted.effect.Params(), map, "KRV Rain Wipe", own, limited);
    distorttest::ExpectDescription(map, 0x710039, kParamTypeSlider, Range{0, 100}, Range{0, 100}, 50);
    // Descriptions without rows: they always read their defaults.
    const Pix32 colour = map.Find(0x7b0023)->mDefaultValue.Colour();
    EXPECT_EQ(colour.alpha, 255);
    EXPECT_EQ(colour.red, 200);
    EXPECT_EQ(colour.green, 220);
    EXPECT_EQ(colour.blue, 255);
    distorttest::ExpectDescription(map, 0x7b001b, 39, Range{0, 1}, Range{0, 1}, 1);
    distorttest::ExpectDescription(map, 0x7b001a, 39, Range{0, 1}, Range{0, 1}, 1);
    distorttest::ExpectDescription(map, 0x7100aa, kParamTypeCheckbox, {}, {}, 0, 0);
    // The last control is 30, so 31 is the first index past the end and must map to 0.
    EXPECT_EQ(shell.MapControlID(31), 0);
  });

  const std::unique_ptr<FilterShell> filter =
      transitiontest::ExpectAnswers(kFilterID, {"KRV Rain Wipe", 298, 6, 0x1000, false, false, false});
  ASSERT_NE(filter, nullptr);
  EXPECT_STREQ(filter->GetPresetMatchName(), "KRV Rain Wipe");
  EXPECT_EQ(filter->GetNumberOfParams(), 31);
  EXPECT_EQ(filter->GetFieldRenderDefaultValue(), 1);
  EXPECT_EQ(filter->GetFieldRenderPopupContent(), 2);
  // The list ends with -1, so -1 in the first place means that it is empty.
  EXPECT_EQ(filter->GetCheckOutControls()[0], -1);
  // The closing -1 is compared as well, so an extra or lost entry shows up. The list is wider than
  // the table: 0x7100be, 0x7100aa, 0x7100b7 and 0x7100b8 have no row among the IDs above.
  const int want[] = {0x7b0017, 0x7b0018, 0x7b0021, 0x7b0022, 0x7b0019, 0x7b001f, 0x7b001e, 0x7a0070,
                      0x84001b, 0x710038, 0x7100be, 0x710039, 0x7100aa, 0x7100b0, 0x7100ab, 0x7100ac,
                      0x7100ad, 0x7100ae, 0x7100af, 0x7100b1, 0x8e00ad, 0x8e00ae, 0x8e008f, 0x8e0090,
                      0x8e0091, 0x8e0092, 0x8e0093, 0x8e00af, 0x7100b7, 0x7100b8, -1};
  const int* ez = filter->GetEZModeControls();
  for (size_t i = 0; i < std::size(want); ++i) EXPECT_EQ(ez[i], want[i]) << i;
  std::string items;
  EXPECT_EQ(filter->BuildDynamicPopupString(items, 0), 2);
  EXPECT_EQ(items, "None|Center");
  EXPECT_EQ(filter->GetMTApplyParam(0), 0);
}

TEST_F(RainWipe, MotionBlurItemsFollowTheHost) {
  struct Case {
    testhost::HostProfile profile;
    const char* items;
    int count, dephault;  // the host's 1-based default
  };
  // The declared default counts from 1, while SetPopup in the other tests counts from 0. So 3 is
  // "Use Host Settings" and the older host's 2 is "Off"; "Use Host Settings" is item 2 when set by
  // a test.
  const Case cases[] = {{testhost::HostProfile::AfterEffects(13, 2), "On|Off|Use Host Settings", 3, 3},
                        {testhost::HostProfile::AfterEffects(12, 9), "On|Off", 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.items);
    HostedFilter hosted(uint32_t(kFilterID), c.profile);
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    const PF_ParamDef blur = hosted.Declared(kMotionBlurID);
    EXPECT_STREQ(blur.u.pd.namesptr, c.items);
    EXPECT_EQ(blur.u.pd.num_choices, c.count);
    EXPECT_EQ(blur.u.pd.dephault, c.dephault);
    hosted.Finish();
  }
}

// The drop amount: b^(1 / onset) × amount × 100 / size, at most 1,000,000, nothing where it
// is not finite.
TEST_F(RainWipe, TheDropAmountFollowsTheShareLeft) {
  // An "Onset Rate" of 30 counts as 0.3, so the exponent is 1 / 0.3 = 3.333. 0.5 to that power is
  // 0.09921, and times 100 × 100 / 2 = 5000 this gives 496.06. For 0.25 it is 0.009843 × 5000 =
  // 49.216.
  EXPECT_NEAR(WipeRainAmount(0.5f, 30, 100, 2), 496.06, 0.01);
  EXPECT_NEAR(WipeRainAmount(0.25f, 30, 100, 2), 49.216, 0.001);
  for (float b : {0.1f, 0.4f, 0.9f}) {
    EXPECT_NEAR(WipeRainAmount(b, 100, 100, 2), b * 5000, 1e-2) << b;  // linear at 100
    EXPECT_NEAR(WipeRainAmount(b, 30, 100, 4), WipeRainAmount(b, 30, 100, 2) / 2, 1e-3) << b;
  }
  // Uncapped this would be 0.0992 × 10000 × 100 / 0.01, about 9.9 million, so the cap decides and
  // the result is compared exactly.
  EXPECT_EQ(WipeRainAmount(0.5f, 30, 10000, 0.01f), kMostRainAmount);
  EXPECT_EQ(WipeRainAmount(0.5f, 30, 32767, 0.01f), kMostRainAmount);
  // A size of 0 makes the division infinite. The answer is no rain and not the cap, so the check
  // for a finite value has to win over the limit.
  EXPECT_EQ(WipeRainAmount(0.5f, 30, 100, 0), 0.0f);
  EXPECT_EQ(WipeRainAmount(0.5f, 0, 100, 2), 0.0f);
  EXPECT_EQ(WipeRainAmount(0.5f, std::nanf(""), 100, 2), 0.0f);
  // Inside the slider ranges of a host that does not limit values the amount is unchanged.
  EXPECT_NEAR(WipeRainAmount(0.999f, 200, 500, 1), std::sqrt(0.999) * 50000, 1);
  // A share below 1 raised to a positive power stays below 1, so the amount cannot pass amount ×
  // 100 / size. Here it is about 49,975 against 50,000.
  EXPECT_LE(WipeRainAmount(0.999f, 200, 500, 1), 50000.0f);
  // Through the host: "Percent Done" 50 leaves half the layer (b = 0.5), 75 a quarter.
  for (auto [percent, amount] : {std::pair{50.0, 496.06}, {75.0, 49.216}}) {
    // The named capture turns the structured binding into an ordinary variable, because C++17 does
    // not let a lambda capture a binding directly.
    const Rendered r = RenderAt({}, [percent = percent](HostedFilter& h) { PctDone(h, percent); });
    ASSERT_EQ(r.err, 0);
    ASSERT_TRUE(r.rain.drawn);
    EXPECT_NEAR(r.rain.amount, amount, amount * 1e-4) << percent;
  }
  const Rendered most = RenderAt({}, [](HostedFilter& h) {
    PctDone(h, 50);
    h.SetSlider(kRainAmountID, 10000);
    h.SetSlider(kDropSizeID, 0.01);
  });
  EXPECT_EQ(most.err, 0);
  EXPECT_EQ(most.rain.amount, kMostRainAmount);
}

// Pct. Done 0 is the layer and 100 nothing; "Auto Wipe Out" shows the layer where the eased
// progress is 0 and nothing where it is 1, "Auto Wipe In" the other way round.
TEST_F(RainWipe, TheEndsAndTheAutomaticModes) {
  // This picture is the reference for the shown end of both automatic modes. No rain may be drawn
  // for it, so that it is the layer alone.
  const Rendered source = RenderAt({}, [](HostedFilter& h) { PctDone(h, 0); });
  ASSERT_EQ(source.err, 0);
  EXPECT_FALSE(source.rain.drawn);
  const Rendered gone = RenderAt({}, [](HostedFilter& h) { PctDone(h, 100); });
  for (const Pix& p : gone.pixels) EXPECT_EQ(p.alpha, 0);
  for (int mode : {kAutoWipeOut, kAutoWipeIn}) {
    const auto autoAt = [mode](int32_t time) {
      Clock c;
      c.now = time;
      return RenderAt(c, [mode](HostedFilter& h) { h.SetPopup(kAnimationID, mode); });
    };
    // The two modes mirror each other in time: the start of "Auto Wipe Out" must equal the end of
    // "Auto Wipe In", so one pair of checks serves both once the two renders are picked by mode.
    const Rendered start = autoAt(0), end = autoAt(2 * kScale);
    const Rendered& shown = mode == kAutoWipeOut ? start : end;
    const Rendered& cleared = mode == kAutoWipeOut ? end : start;
    EXPECT_TRUE(transitiontest::SamePixels(shown.pixels, source.pixels)) << mode;
    for (const Pix& p : cleared.pixels) EXPECT_EQ(p.alpha, 0) << mode;
  }
}

// The layer's alpha is screened back in above "Fade %": at b = 0.95 with 90 at 50 %.
TEST_F(RainWipe, TheFadeScreensTheLayerBackIn) {
  // The result is (b - fade) / (1 - fade) as a percentage: (0.95 - 0.9) / 0.1 = 50 %. A "Fade %"
  // of 100 leaves a divisor of 0, and a share below the fade a negative quotient; both give 0, as
  // does a value that is not a number.
  EXPECT_NEAR(ScreenPercent(0.95f, 90), 50.0f, 1e-4);
  EXPECT_NEAR(ScreenPercent(0.3f, 0), 30.0f, 1e-4);
  EXPECT_EQ(ScreenPercent(0.9999f, 100), 0.0f);
  EXPECT_EQ(ScreenPercent(0.5f, 90), 0.0f);
  EXPECT_EQ(ScreenPercent(0.5f, std::nanf("")), 0.0f);
  const Rendered half = RenderAt({}, [](HostedFilter& h) {
    PctDone(h, 5);
    h.SetSlider(kFadeID, 90);
  });
  ASSERT_EQ(half.err, 0);
  // Screening can only add to the alpha, so drops lie on top of the 50 % and never lower it. One
  // step of 1/255 is allowed for rounding in integer builds.
  for (const Pix& p : half.pixels) EXPECT_GE(Alpha(p), 0.5 - 1.0 / 255) << "the opaque layer at least half in";
  // At b = 0.4: "Fade %" 0 keeps the layer screened in at 40 %, 100 leaves only the drops.
  auto fadeAt = [](double fade) {
    return RenderAt({}, [fade](HostedFilter& h) {
      PctDone(h, 60);
      h.SetSlider(kFadeID, fade);
    });
  };
  const Rendered all = fadeAt(0), none = fadeAt(100);
  int clear = 0;
  for (const Pix& p : none.pixels) clear += p.alpha == 0;
  // With "Fade %" at 100 the layer is not screened in at all, so gaps between the drops must be
  // fully clear. Without such pixels the comparison with "Fade %" 0 would say nothing.
  EXPECT_GT(clear, 0);
  for (const Pix& p : all.pixels) EXPECT_GE(Alpha(p), 0.4 - 1.0 / 255);
}

// The fall distance sums one "Rain Speed" sample a frame from time 0; the streak is one
// frame's fall, by "Motion Blur".
TEST_F(RainWipe, TheClockMovesTheRain) {
  const Setting plain = [](HostedFilter& h) { PctDone(h, 50); };
  const Rendered oneSecond = RenderAt({}, plain);
  EXPECT_NEAR(oneSecond.rain.travel, 80.0, 1e-3);  // 24 frames of 80 / 24
  EXPECT_NEAR(oneSecond.rain.streak, 80.0 / 24, 1e-4);
  Clock between;
  between.now = kScale + kStep / 2;
  // Half a frame past one second adds half a frame's fall, 80 / 48 = 1.667, giving 81.667. The
  // distance thus moves on between frames and does not wait for the next whole one.
  EXPECT_NEAR(RenderAt(between, plain).rain.travel, 80.0 + 80.0 / 48, 1e-3);
  // A keyed speed: no jump from frame to frame, each frame adds the speed at its start.
  const Setting keyed = [](HostedFilter& h) {
    PctDone(h, 50);
    // The speed rises from 1 at tick 0 to 2 at tick 2400 and stays there, which the loop below
    // writes as min(1 + k / 24, 2).
    h.effect.Params().SetFixed(h.IndexOf(kRainSpeedID), 1, 0);
    h.effect.Params().SetFixed(h.IndexOf(kRainSpeedID), 2, kScale);
  };
  float before = 0;
  // Frames 20 to 26 lie on both sides of the second key at frame 24, so the rise, the corner and
  // the constant part are all covered.
  for (int frame = 20; frame <= 26; ++frame) {
    Clock c;
    c.now = frame * kStep;
    const float travel = RenderAt(c, keyed).rain.travel;
    double sum = 0;
    // Worked for frame 20: the samples k = 0 to 19 add up to 20 + 190 / 24 = 27.917, and times 80
    // / 24 that is a distance of 93.06.
    for (int k = 0; k < frame; ++k) sum += std::min(1.0 + k / 24.0, 2.0);
    EXPECT_NEAR(travel, sum * 80.0 / 24, 2e-3) << frame;
    if (frame > 20) {
      // No sample exceeds 2, so a single frame can add at most 2 × 80 / 24 = 6.67. A distance
      // taken as current speed times elapsed time would jump further than that while the speed
      // rises.
      EXPECT_LE(travel - before, 2 * 80.0 / 24 + 1e-3) << frame;
    }
    before = travel;
  }
  // "On" with "Shutter Angle" 0 keeps 0.00001 of a frame's fall; the host's half shutter halves it.
  const Rendered shut = RenderAt({}, [](HostedFilter& h) {
    PctDone(h, 50);
    h.SetPopup(kMotionBlurID, 0);
    h.SetSlider(kShutterAngleID, 0);
  });
  EXPECT_NEAR(shut.rain.streak, 80.0 / 24 * 0.00001, 1e-8);
  Clock host;
  host.shutter = 32768;
  const Rendered halved = RenderAt(host, [](HostedFilter& h) {
    PctDone(h, 50);
    h.SetPopup(kMotionBlurID, 2);
  });
  // 32768 is 0.5 in 16.16 fixed point, and half of 80 / 24 is 80 / 48 = 1.667.
  EXPECT_NEAR(halved.rain.streak, 80.0 / 48, 1e-4);
  // A zero time step copies the source with result 0.
  Clock still;
  still.step = 0;
  const Rendered copied = RenderAt(still, plain);
  EXPECT_EQ(copied.err, 0);
  const Rendered source = RenderAt({}, [](HostedFilter& h) { PctDone(h, 0); });
  // The copied frame was set to 50 %, yet it must equal the layer at 0 %: without a time step the
  // wipe is skipped altogether.
  EXPECT_TRUE(transitiontest::SamePixels(copied.pixels, source.pixels));
}

TEST_F(RainWipe, StopsEndTheRenderWith517) {
  Clock c;
  c.stopAt = 1;
  EXPECT_EQ(RenderAt(c, [](HostedFilter& h) { PctDone(h, 50); }).err, PF_Interrupt_CANCEL);
}

TEST_F(RainWipe, OverlaysAndSupervision) {
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  PctDone(hosted, 50);
  auto calls = colortest::RegisteredWidgets(hosted);
  ASSERT_EQ(calls.size(), 3u);
  // One handle each for the percentage, the speed and the angle. Under an automatic mode the
  // percentage handle goes, which leaves two, and switching the overlays off removes the rest.
  transitiontest::ExpectHandles(calls, {{kPercentDoneID, kOverlayColorRed, 0, -1},
                                        {kRainSpeedID, kOverlayColorGreen, 30, -1},
                                        {kRainAngleID, kOverlayColorBlue, -30, -1}});
  hosted.SetPopup(kAnimationID, kAutoWipeIn);
  EXPECT_EQ(colortest::RegisteredWidgets(hosted).size(), 2u);
  hosted.SetCheckbox(kShowOverlaysID, false);
  EXPECT_TRUE(colortest::RegisteredWidgets(hosted).empty());

  // The enabled states are read only after UserChangedParam has run, since that is where the
  // filter is told of the change. Here an automatic mode is set and the shadow is still off.
  EXPECT_EQ(hosted.dispatcher.UserChangedParam(hosted.IndexOf(kAnimationID)), 0);
  EXPECT_FALSE(hosted.Enabled(kPercentDoneID));
  EXPECT_TRUE(hosted.Enabled(kHoldInID));
  EXPECT_FALSE(hosted.Enabled(0x8E0090));
  hosted.SetPopup(kAnimationID, kPctDone);
  hosted.SetCheckbox(kShadowOnID, true);
  // Two values were changed but only the shadow's is reported. The percentage and hold controls
  // must follow all the same, so one call has to refresh the states of all these groups.
  EXPECT_EQ(hosted.dispatcher.UserChangedParam(hosted.IndexOf(kShadowOnID)), 0);
  EXPECT_TRUE(hosted.Enabled(kPercentDoneID));
  EXPECT_FALSE(hosted.Enabled(kHoldInID));
  EXPECT_TRUE(hosted.Enabled(0x8E0090));
  hosted.Finish();
}

// Damaged values and tiny layers render a defined picture.
TEST_F(RainWipe, DamagedValuesAndTinyLayersRender) {
  struct Case {
    uint32_t id;
    // The values lie outside the sliders or at the edge of a formula: size 0 and onset 0 would
    // divide by zero, and "Fade %" 100 at 0.01 % done meets b = 0.9999 with a divisor of 0.
    double value;
    double percent;
  } cases[] = {{kRainAmountID, 32767, 50}, {kDropSizeID, 0, 50}, {kOnsetRateID, 0, 50}, {kFadeID, 100, 0.01}};
  for (const Case& c : cases) {
    const Rendered r = RenderAt({}, [&](HostedFilter& h) {
      PctDone(h, c.percent);
      h.SetSlider(c.id, c.value);
    });
    EXPECT_EQ(r.err, 0) << std::hex << c.id;
    // Both comparisons are false for a value that is not a number, so this catches such pixels
    // along with those out of range.
    for (const Pix& p : r.pixels) EXPECT_TRUE(Alpha(p) >= 0 && Alpha(p) <= 1);
  }
  for (int size : {1, 2}) {
    const Rendered r = RenderAt({}, [](HostedFilter& h) { PctDone(h, 40); }, Picture(size, size));
    EXPECT_EQ(r.err, 0);
  }
}

TEST_F(RainWipe, OneAndSixteenWorkersAgree) {
  auto at = [](unsigned workers) {
    MPSetProcessorsForTesting(workers);
    const Rendered r = RenderAt({}, [](HostedFilter& h) { PctDone(h, 40); }, Picture(96, 80));
    // Setting 0 ends the forced worker count, so later tests are not held to it.
    MPSetProcessorsForTesting(0);
    return r.pixels;
  };
  // The two calls may run in either order but never overlap, and each sets its own count first, so
  // the order does not matter.
  EXPECT_TRUE(transitiontest::SamePixels(at(1), at(16)));
}

}  // namespace
