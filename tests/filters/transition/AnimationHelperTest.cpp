// The transition animation helpers through two test-only transitions hosted by the test host
// (one declaring its controls in a table, one building them in code): the descriptions of the
// animation controls, the eased percentage against the curve evaluated directly and worked
// values, the phases, the filter acceleration, the enabling by identifier and by position,
// and the ease-curve preview.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "TestTransitions.h"
#include "filters/FilterHostFixture.h"
#include "filters/color/ColorTestSupport.h"
#include "image/BuildPixel.h"
#include "platform/math/Easing.h"
#include "shell/FilterShell.h"

using namespace transitiontest;
using namespace transitionparams;

namespace {

using filtertest::HostedFilter;

// The percentage set through HostPercent() outlives a single test, so the fixture clears it on
// both sides: a test starts without a leftover value and leaves none to whatever runs next in the
// process.
class AnimationHelpers : public filtertest::FilterHostTest {
 protected:
  void SetUp() override {
    // The base fixture comes up first and, in TearDown, goes down last, so the steps of this class
    // run while the base is set up.
    FilterHostTest::SetUp();
    RegisterTestTransitions();
    HostPercent().reset();
  }
  void TearDown() override {
    HostPercent().reset();
    FilterHostTest::TearDown();
  }
};

// Runs f on the table transition inside a render, with the render's key frame.
void WithTransition(HostedFilter& hosted, const std::function<void(TableTransition&)>& f) {
  // Set by the probe and checked at the end. Expectations inside f count for nothing if the render
  // never reaches the probe, so a render that skips it has to fail the test.
  bool ran = false;
  RenderProbe() = [&](TableTransition& t) {
    ran = true;
    f(t);
  };
  testhost::OwnedWorld out;
  EXPECT_EQ(hosted.Render(out), 0);
  out.Release();
  // The probe captures ran and f by reference, and both are gone once this function returns.
  // Leaving it installed would let a later render call into dead locals.
  RenderProbe() = nullptr;
  EXPECT_TRUE(ran);
}

// Runs f on the table transition of one parameter update (no key frame).
void InUpdate(HostedFilter& hosted, const std::function<void(TableTransition&)>& f) {
  // Order matters here: the parameters are prepared before f may address them, and the enabling
  // wishes are committed after f, still inside the same host call. A test can therefore read
  // hosted.Enabled() as soon as InUpdate returns.
  filtertest::InCall(hosted, [&](FilterShell& shell) {
    // The controls and their host indices, as a filter addressing controls by position has them.
    shell.PrepareParamsIfNecessary();
    // The cast is to a reference, so a shell of another type throws std::bad_cast instead of
    // handing f a null pointer.
    f(dynamic_cast<TableTransition&>(shell));
    // The wishes recorded by identifier reach the host as the shell's supervision sends them.
    shell.CommitContextualContolChangesAE();
  });
}

TEST_F(AnimationHelpers, TheAnimationControlsAreDescribedOnceWhereNothingWasBefore) {
  ParamDescription map(false);
  // Bounds of -5 to 5 and a default of 1 differ from the 0 to 100 style of the other hold control,
  // so an overwritten entry would show at once.
  const ParamDescriptor mine(-5, 5, -5, 5, 1, 0, 3);
  map.Declare(kHoldInID, mine);
  AutoAnimationHelper helper(nullptr);
  helper.InitParameterMap(map, 0);
  EXPECT_EQ(*map.Find(kHoldInID), mine);
  struct Row {
    uint32_t id;
    uint8_t type;
    float min, max, sliderMin, sliderMax, dephault;
    uint32_t word;
    bool flag;
  } rows[] = {
      {kTuningGroupID, 23, 0, 0, 0, 0, 0, 0, false},
      {kTuningGroupEndID, 24, 0, 0, 0, 0, 0, 0, false},
      {kViewEaseCurveID, 17, 0, 0, 0, 0, 0, 0, false},
      {kHoldOutID, 0, 0, 100, 0, 100, 0, 0, false},
      {kEaseInID, 0, -100, 100, -100, 100, 0, 0, false},
      {kEaseOutID, 0, -100, 100, -100, 100, 0, 0, false},
      {kMidpointID, 0, 0, 100, 0, 100, 50, 0, false},
      {kOverlapID, 0, -100, 100, -100, 100, 5, 0, false},
      {kLayerToRevealID, 19, 0, 0, 0, 0, 0, 0xFFFFFFFFu, false},
      {kFilterImageID, 18, 0, 0, 0, 0, 0, 3, true},
      {kPercentDoneID, 0, 0, 100, 0, 100, 50, 0, false},
      {kFilterDelayID, 0, -100, 100, -100, 100, 0, 0, false},
      {kFilterAccelerationID, 0, 1, 10000, 25, 400, 100, 0, false},
  };
  // The 13 rows plus the "hold in" entry declared beforehand make 14. The animation popup is not
  // among them, so the helper must not add a description for it.
  EXPECT_EQ(map.size(), std::size(rows) + 1);
  for (const Row& r : rows) {
    const std::optional<ParamDescriptor> d = map.Find(r.id);
    ASSERT_TRUE(d) << std::hex << r.id;
    EXPECT_EQ(d->mParameterType, r.type) << std::hex << r.id;
    // Type 0 rows are sliders and are compared through the range constructor; the other types
    // carry no range and are compared through their word, type and flag.
    if (r.type == 0) {
      EXPECT_EQ(*d, ParamDescriptor(r.min, r.max, r.sliderMin, r.sliderMax, r.dephault, 0, 0)) << std::hex << r.id;
    } else {
      EXPECT_EQ(*d, ParamDescriptor(r.word, r.type, r.flag)) << std::hex << r.id;
    }
  }
  // A second pass over a filled map must be a no-op. The descriptors are collected in identifier
  // order both times, so a changed or additional entry makes the two lists differ.
  std::vector<ParamDescriptor> before;
  for (uint32_t id : map.Identifiers()) before.push_back(*map.Find(id));
  helper.InitParameterMap(map, 0);
  std::vector<ParamDescriptor> after;
  for (uint32_t id : map.Identifiers()) after.push_back(*map.Find(id));
  EXPECT_EQ(before, after);
}

// The automatic percentage: against the curve built directly, and worked values.
TEST_F(AnimationHelpers, TheAutomaticPercentageFollowsTheEaseCurve) {
  // Holds cut time off both ends: with 30 and 30 the curve runs from 30 to 70, so time 50 gives
  // (50 - 30) / 40 = 50 percent. Holds of 60 and 60 overlap and leave a step: 0 up to and
  // including 60, 100 just after. Equal eases are symmetric: 10.589 at 25 and 89.411 at 75 add up
  // to 100.
  struct Case {
    float holdIn, holdOut, easeIn, easeOut, time, expected;
  } cases[] = {
      {0, 0, 0, 0, 25, 25},          {0, 0, 100, 0, 25, 2.355f},      {0, 0, 100, 0, 50, 11.012f},
      {0, 0, 50, 50, 25, 10.589f},   {0, 0, 50, 50, 75, 89.411f},     {0, 0, -50, 0, 25, 47.215f},
      {30, 30, 0, 0, 29.9f, 0},      {30, 30, 0, 0, 50, 50},          {30, 30, 0, 0, 70, 100},
      {60, 60, 0, 0, 59.9f, 0},      {60, 60, 0, 0, 60, 0},           {60, 60, 0, 0, 60.1f, 100},
      {0, 0, 0, 0, std::numeric_limits<float>::quiet_NaN(), 100}, {0, 0, 0, 0, -20, 0},
      {0, 0, 0, 0, 140, 100},
  };
  HostedFilter hosted(kTableTransitionID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  hosted.SetPopup(kAnimationID, 0);
  // One instance serves all cases, so each case sets all four sliders; otherwise a value from the
  // case before would carry over.
  for (const Case& c : cases) {
    hosted.SetSlider(kHoldInID, c.holdIn);
    hosted.SetSlider(kHoldOutID, c.holdOut);
    hosted.SetSlider(kEaseInID, c.easeIn);
    hosted.SetSlider(kEaseOutID, c.easeOut);
    WithTransition(hosted, [&](TableTransition& t) {
      // Set inside the probe, after the render has begun, so both the direct query and the
      // key-frame writer below work from this time.
      HostPercent() = c.time;
      const float got = t.GetAutoAnimationPercentDone();
      EXPECT_NEAR(got, c.expected, 1e-3) << c.holdIn << " " << c.holdOut << " " << c.easeIn << " " << c.easeOut
                                         << " at " << c.time;
      // Not a number fails both comparisons, so that case and the times -20 and 140 skip the
      // direct curve and rest on the table's worked values alone.
      if (c.time >= 0 && c.time <= 100) {
        // Percent to unit, multiplied in double and rounded to float once, for example 30 to 0.3f.
        auto unit = [](float v) { return float(double(v) * 0.01); };
        // The curve takes the eases before the holds, the reverse of the order in the case table.
        const EaseInOutBezierWithHolds curve(unit(c.easeIn), unit(c.easeOut), unit(c.holdIn), unit(c.holdOut));
        EXPECT_NEAR(got, curve.RemapWithHolds(c.time), 1e-5);
      }
      // The key-frame writer: not a number counts as 0 there.
      t.NewSetPercentDoneKeyFrame();
      // The writer returns nothing here; its result is read back from "Percent Done". For real
      // numbers it must equal the queried percentage exactly, while not a number gives 100 in the
      // query but the remapped 0 here.
      const float written = t.GetFloatParam(kPercentDoneID);
      if (std::isnan(c.time)) {
        EXPECT_EQ(written, t.RemapPctDone(0.0f));
      } else {
        EXPECT_EQ(written, got);
      }
    });
  }
  hosted.Finish();
}

// "Hold in" 20 and "ease in" 80 must act as "hold out" 0.2 and "ease out" 0.8. At x = 0.9 the
// exchanged curve is already in its closing hold, which starts at 0.8, so the result is 1. The
// curve works in percent, hence the factors 100 and 0.01.
TEST_F(AnimationHelpers, TheReverseUnitFormExchangesInAndOut) {
  HostedFilter hosted(kTableTransitionID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  hosted.SetSlider(kHoldInID, 20);
  hosted.SetSlider(kEaseInID, 80);
  WithTransition(hosted, [&](TableTransition& t) {
    const EaseInOutBezierWithHolds swapped(0.0f, 0.8f, 0.0f, 0.2f);
    for (float x : {0.1f, 0.35f, 0.6f, 0.9f}) {
      EXPECT_NEAR(t.RemapPctDone(x, kHoldInID, true, true), swapped.RemapWithHolds(x * 100) * 0.01f, 1e-6);
      // With both flags off, the long form must match the one-argument form exactly, in percent
      // and without the exchange.
      EXPECT_EQ(t.RemapPctDone(x * 100, kHoldInID, false, false), t.RemapPctDone(x * 100));
    }
  });
  hosted.Finish();
}

TEST_F(AnimationHelpers, PhasesAndFilterAcceleration) {
  HostedFilter hosted(kTableTransitionID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  WithTransition(hosted, [&](TableTransition& t) {
    // Midpoint 50 with overlap 5 gives 0.5 plus and minus 0.025. Reversed, midpoint 30 becomes
    // 0.7, and overlap 50 spreads it by half of the 0.3 left to the nearer end: 0.85 and 0.55. At
    // either end of the range the spread vanishes, yet the two phases stay 0.0001 apart.
    struct Case {
      float midpoint, overlap;
      bool reverse;
      float first, second;
    } cases[] = {{50, 5, false, 0.525f, 0.475f}, {0, 5, false, 0.0001f, 0.0f},    {100, 5, false, 1.0f, 0.9999f},
                 {0, 5, true, 1.0f, 0.9999f},    {100, 5, true, 0.0001f, 0.0f},   {30, 50, true, 0.85f, 0.55f}};
    for (const Case& c : cases) {
      t.SetParam(kMidpointID, c.midpoint);
      t.SetParam(kOverlapID, c.overlap);
      // -1 lies outside the expected results, so an output that GetPhases leaves unwritten fails
      // the check.
      float first = -1, second = -1;
      t.GetPhases(123.0f, c.reverse, first, second);
      EXPECT_NEAR(first, c.first, 1e-6) << c.midpoint << " " << c.reverse;
      EXPECT_NEAR(second, c.second, 1e-6) << c.midpoint << " " << c.reverse;
    }
    // For t0 = 0.3 the settings 100, 200 and 50 give 0.3, 0.6 and 0.09: unchanged, doubled and
    // squared. From 1 on the result stays at 1, as for t0 = 1.5.
    for (float t0 : {0.0f, 0.3f, 0.7f, 1.0f, 1.5f}) {
      t.SetParam(kFilterAccelerationID, 100);
      EXPECT_EQ(t.ApplyFilterAcceleration(t0, 1), std::min(t0, 1.0f));
      t.SetParam(kFilterAccelerationID, 200);
      EXPECT_EQ(t.ApplyFilterAcceleration(t0, 1), std::min(2 * t0, 1.0f));
      t.SetParam(kFilterAccelerationID, 50);
      EXPECT_NEAR(t.ApplyFilterAcceleration(t0, 1), t0 < 1 ? t0 * t0 : 1.0f, 1e-6);
    }
  });
  hosted.Finish();
}

// The enabling as the host records it.
TEST_F(AnimationHelpers, EnablingFollowsTheAnimationChoice) {
  HostedFilter hosted(kTableTransitionID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // The seven controls that switch together, group start and end included; "Percent Done" goes the
  // opposite way and "Layer to Reveal" stays enabled in both modes.
  const uint32_t tuning[] = {kTuningGroupID, kViewEaseCurveID, kHoldInID, kHoldOutID,
                             kEaseInID,      kEaseOutID,       kTuningGroupEndID};
  auto expectTuning = [&](bool enabled, const char* when) {
    for (uint32_t id : tuning) EXPECT_EQ(hosted.Enabled(id), enabled) << std::hex << id << " " << when;
  };
  hosted.SetPopup(kAnimationID, 0);
  // The popup value alone is not the event: this call reports the change to the filter, whose
  // supervision then sets the enabling.
  EXPECT_EQ(hosted.dispatcher.UserChangedParam(hosted.IndexOf(kAnimationID)), 0);
  EXPECT_FALSE(hosted.Enabled(kPercentDoneID));
  expectTuning(true, "auto");
  EXPECT_TRUE(hosted.Enabled(kLayerToRevealID));
  hosted.SetPopup(kAnimationID, 1);
  EXPECT_EQ(hosted.dispatcher.UserChangedParam(hosted.IndexOf(kAnimationID)), 0);
  EXPECT_TRUE(hosted.Enabled(kPercentDoneID));
  expectTuning(false, "pct. done");
  EXPECT_TRUE(hosted.Enabled(kLayerToRevealID));
  // Only the group start is kept.
  InUpdate(hosted, [&](TableTransition& t) {
    // A failed ASSERT returns from this lambda only; the test itself continues with the checks
    // that follow.
    ASSERT_EQ(t.PrepareToUpdateContextualControls(), 0);
    t.EnableEaseControls(true, false);
    t.EnableEaseControls(false, true);
  });
  EXPECT_TRUE(hosted.Enabled(kTuningGroupID));
  for (uint32_t id : tuning)
    if (id != kTuningGroupID) {
      EXPECT_FALSE(hosted.Enabled(id)) << std::hex << id;
    }
  // By position: the seven controls from the group start (control 2) on.
  for (bool enable : {true, false, true}) {
    // Going on, off and on again shows that the call by position works in both directions,
    // starting from a state where just the group start is enabled.
    InUpdate(hosted, [&](TableTransition& t) {
      ASSERT_EQ(t.PrepareToUpdateContextualControls(), 0);
      // The legacy calls get a copy of the parameter list, sized to the filter's own count, rather
      // than the list itself.
      std::vector<PF_ParamDef> copy(size_t(t.GetNumberOfParams()));
      t.MakeParamListCopy(t.GetParams(), copy.data(), copy.size(), t.GetNumberOfParams());
      t.EnableEaseControlsLegacy(copy.data(), t.GetParamUtilsSuite(), enable, 2);
    });
    expectTuning(enable, "by position");
  }
  // Legacy supervision by position: popup at control 1, "Percent Done" at control 9.
  hosted.SetPopup(kAnimationID, 0);
  InUpdate(hosted, [&](TableTransition& t) {
    ASSERT_EQ(t.PrepareToUpdateContextualControls(), 0);
    std::vector<PF_ParamDef> copy(size_t(t.GetNumberOfParams()));
    t.MakeParamListCopy(t.GetParams(), copy.data(), copy.size(), t.GetNumberOfParams());
    // The positions follow the table: popup at 1, the seven tuning controls at 2 to 8, "Percent
    // Done" at 9. The latter is still enabled from the earlier choice, so this call has to turn it
    // off.
    t.HandleLegacyUserChangedSupervisorParameter(copy.data(), t.GetParamUtilsSuite(), 1, 9);
  });
  EXPECT_FALSE(hosted.Enabled(kPercentDoneID));
  expectTuning(true, "legacy auto");
  hosted.Finish();
}

TEST_F(AnimationHelpers, AFailedSuiteAcquisitionChangesNothing) {
  HostedFilter hosted(kTableTransitionID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // Recorded before the popup changes, since the test compares against the state left by setup and
  // not against fixed values.
  const bool percentBefore = hosted.Enabled(kPercentDoneID), tuningBefore = hosted.Enabled(kHoldInID);
  hosted.SetPopup(kAnimationID, 0);
  // Withdrawn after setup, so the supervision call is the one that misses the suite. It must
  // answer 512, PF_Err_INTERNAL_STRUCT_DAMAGED, and touch no control.
  hosted.host.Suites().WithdrawAll(kPFParamUtilsSuite);
  InUpdate(hosted, [&](TableTransition& t) { EXPECT_EQ(t.HandleUserChangedSupervisorParameter(), 512); });
  EXPECT_EQ(hosted.Enabled(kPercentDoneID), percentBefore);
  EXPECT_EQ(hosted.Enabled(kHoldInID), tuningBefore);
  hosted.Finish();
}

// The in-code builders declare the table's controls.
TEST_F(AnimationHelpers, TheInCodeBuildersDeclareTheTablesControls) {
  HostedFilter table(kTableTransitionID), code(kCodeTransitionID);
  ASSERT_EQ(table.dispatcher.Setup(), 0);
  ASSERT_EQ(code.dispatcher.Setup(), 0);
  const testhost::ParamStore &a = table.effect.Params(), &b = code.effect.Params();
  ASSERT_EQ(a.Count(), b.Count());
  // Index 0 is the effect's input layer, not a declared control, so the comparison starts at 1.
  for (int i = 1; i < a.Count(); ++i) {
    const PF_ParamDef x = a.Declared(i), y = b.Declared(i);
    EXPECT_EQ(x.param_type, y.param_type) << i;
    EXPECT_EQ(x.uu.id, y.uu.id) << i;
    EXPECT_STREQ(x.name, y.name) << i;
    // Just the two bits under this mask have to agree; differences in other flag bits are not
    // checked.
    EXPECT_EQ(x.flags & 0x6, y.flags & 0x6) << i;
    // The members of u share storage, so a member may be read only for the type it belongs to.
    if (x.param_type == PF_Param_FIX_SLIDER) {
      EXPECT_EQ(x.u.fd.valid_min, y.u.fd.valid_min) << i;
      EXPECT_EQ(x.u.fd.valid_max, y.u.fd.valid_max) << i;
      EXPECT_EQ(x.u.fd.slider_min, y.u.fd.slider_min) << i;
      EXPECT_EQ(x.u.fd.slider_max, y.u.fd.slider_max) << i;
      EXPECT_EQ(x.u.fd.dephault, y.u.fd.dephault) << i;
      EXPECT_EQ(x.u.fd.precision, y.u.fd.precision) << i;
    }
    if (x.param_type == PF_Param_CHECKBOX) {
      EXPECT_EQ(x.u.bd.dephault, y.u.bd.dephault) << i;
    }
  }
  // Its sliders reach the key frame through SetKeyframeValues: the same render as the table's.
  for (HostedFilter* h : {&table, &code}) {
    h->SetSlider(kHoldInID, 20);
    h->SetSlider(kEaseOutID, 40);
    h->SetCheckbox(kViewEaseCurveID, true);
  }
  table.SetPopup(kAnimationID, 0);  // "Auto"
  code.SetPopup(kAnimationID, 0);   // "Manual", which the helpers take as automatic too
  const testhost::LayerSource layer = [] {
    testhost::LayerSource l;
    l.mWidth = 40;
    l.mHeight = 20;
    l.mPixel = [](int32_t, int32_t, int32_t) { return PF_PixelFloat{1, 1, 1, 1}; };
    return l;
  }();
  table.BindSource(layer);
  code.BindSource(layer);
  testhost::OwnedWorld one, two;
  ASSERT_EQ(table.Render(one), 0);
  ASSERT_EQ(code.Render(two), 0);
  const std::vector<Pix> p = colortest::PixelsOf(one), q = colortest::PixelsOf(two);
  ASSERT_EQ(p.size(), q.size());
  // Compared byte for byte, without a tolerance: both transitions must arrive at the very same key
  // frame values.
  for (size_t i = 0; i < p.size(); ++i) ASSERT_EQ(std::memcmp(&p[i], &q[i], sizeof(Pix)), 0) << i;
  one.Release();
  two.Release();
  table.Finish();
  code.Finish();
}

// Scales a channel so that white is 1, which lets the same expectations serve integer and float
// builds.
double Unit(double level) { return level / double(kBuildWhiteLevel); }

TEST_F(AnimationHelpers, ThePreviewDarkensTheFrameAndPlotsTheCurve) {
  const testhost::LayerSource white = [] {
    testhost::LayerSource l;
    l.mWidth = 100;
    l.mHeight = 11;
    l.mPixel = [](int32_t, int32_t, int32_t) { return PF_PixelFloat{1, 1, 1, 1}; };
    return l;
  }();
  auto render = [&](bool view, bool stop, PF_Err* err = nullptr) {
    HostedFilter hosted(kTableTransitionID);
    hosted.BindSource(white);
    EXPECT_EQ(hosted.dispatcher.Setup(), 0);
    hosted.SetPopup(kAnimationID, 0);
    hosted.SetCheckbox(kViewEaseCurveID, view);
    if (stop) hosted.host.Abort().FromCall(1);
    testhost::OwnedWorld out;
    const PF_Err e = hosted.Render(out);
    if (err != nullptr) *err = e;
    hosted.host.Abort().Never();
    std::vector<Pix> pixels = colortest::PixelsOf(out);
    out.Release();
    hosted.Finish();
    return pixels;
  };
  const std::vector<Pix> preview = render(true, false);
  // 100 by 11 pixels, stored row after row; at() indexes without a bounds check, so a wrong size
  // must stop the test here.
  ASSERT_EQ(preview.size(), 1100u);
  auto at = [&](int x, int y) { return preview[size_t(y * 100 + x)]; };
  // No ease or hold is set, so the plot is a straight line from the bottom left to the top right.
  // Column 13 is about 1.3 of the 10 row steps up, 10 - 1.3 = 8.7, drawn in row 9; column 62 gives
  // 3.8, row 4.
  const int columns[] = {0, 13, 37, 62, 99}, rows[] = {10, 9, 6, 4, 0};
  // One integer level of rounding, or 1e-6 in a float build.
  const double level = BuildTraits::kIsInteger ? 1.0 / double(kBuildWhiteLevel) : 1e-6;
  for (int i = 0; i < 5; ++i) {
    const Pix p = at(columns[i], rows[i]);
    EXPECT_EQ(std::memcmp(&p, &Pix::Green, sizeof(Pix)), 0) << columns[i];
  }
  int darkened = 0, green = 0;
  for (int y = 0; y < 11; ++y)
    for (int x = 0; x < 100; ++x) {
      const Pix p = at(x, y);
      if (std::memcmp(&p, &Pix::Green, sizeof(Pix)) == 0) {
        ++green;
        continue;
      }
      EXPECT_NEAR(Unit(p.alpha), 1.0, level);
      // The text is white over the darkened frame: never darker than it.
      EXPECT_GE(Unit(p.red) + level, 0.5) << x << "," << y;
      // Counts pixels at half of white in red and green. White text and its blended edges are
      // brighter and are left out.
      darkened += std::fabs(Unit(p.red) - 0.5) <= level && std::fabs(Unit(p.green) - 0.5) <= level;
    }
  // One curve pixel for each of the 100 columns.
  EXPECT_EQ(green, 100);
  // 1000 pixels remain beside the curve; more than half must be plain darkened frame, which leaves
  // room for the text.
  EXPECT_GT(darkened, 500);
  // Nothing with "View Ease Curve" off.
  for (const Pix& p : render(false, false)) EXPECT_EQ(Unit(p.red), 1.0);
}

}  // namespace
