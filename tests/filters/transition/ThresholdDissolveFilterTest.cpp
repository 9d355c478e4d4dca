// "KRV Threshold Dissolve" and "KRV Threshold RGB Dissolve" through the test host: their
// answers and supervision, the threshold step at the strengths the road hands it
// against a direct evaluation of the ramp and the mix with the original, the cross-fade of
// the example frame, damaged values and the worker count.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DissolvePixels.h"
#include "compat/Multiprocessing.h"
#include "filters/FilterHostFixture.h"
#include "filters/color/ColorTestSupport.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "filters/transition/thresholddissolve/ThresholdDissolveFilter.h"
#include "filters/transition/thresholdrgbdissolve/ThresholdRGBDissolveFilter.h"
#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "shell/FilterShell.h"
#include "shell/controls/AEControl.h"
#include "shell/registry/AERegistry.h"

using namespace transitionparams;

namespace {

using filtertest::HostedFilter;
namespace td = ThresholdDissolveFilterNS;
namespace trgb = ThresholdRGBDissolveFilterNS;

// Both dissolves are registered inside a wrapper that notes every threshold step in one shared
// list, and RenderWith runs a whole render with a test's settings applied. The tests compare the
// noted steps with Ramp and Shaped, which compute the expected values in doubles, and the finished
// pixels with the cross-fade worked out by hand. The list grows over all renders of a test, so it
// has to be cleared before a render whose steps are counted. SetUp clears it only once per test.
constexpr uint32_t kFilterImageID = 0x7100BA, kDelayID = 0x7100BB, kAccelerationID = 0x71010C,
                   kSoftnessID = 0x7C0006, kClampID = 0x7C0007, kMixOrigID = 0x74, kFilterApplyModeID = 0x840027,
                   kFilterApplyMixID = 0x840028;
// Items count from 0, as SetPopup takes them, while the host's records count from 1. With
// kSourceLayer a render runs one threshold step, with kSourceAndReveal two.
enum FilterImage { kDissolve = 0, kSourceLayer = 1, kRevealLayer = 2, kSourceAndReveal = 3, kOff = 4 };

constexpr bool kInteger = BuildTraits::kIsInteger;
// 2.5 / 255 is about 0.0098, two and a half steps of an 8-bit channel; the float builds get a far
// tighter bound.
const double kTol = kInteger ? 2.5 / 255.0 : 1e-4;  // the integer mixes truncate

// One call of the threshold step: its strength and the first pixel in and out.
struct Step {
  float strength;
  // Copies, so they can still be read after the step's images are gone.
  Pix in, out;
};
std::vector<Step>& Steps() {
  static std::vector<Step> steps;
  return steps;
}

// Wraps the real filter without changing its course: the base does the work and its answer is
// passed on. A step is noted even when the base answers false, which lets the stop test see a step
// that was started and then broken off.
template <class Base>
class Probed : public Base {
 protected:
  bool RenderFilter(const effectdissolve::FilterStep& step) override {
    const bool done = Base::RenderFilter(step);
    // The input is read after the base has run, so the comparisons rely on the step writing to a
    // separate output.
    Steps().push_back({step.strength, step.input.Line(0).pixels[0], step.output.Line(0).pixels[0]});
    return done;
  }
};

class ThresholdDissolves : public filtertest::FilterHostTest {
 protected:
  void SetUp() override {
    FilterHostTest::SetUp();
    sAEFilterMgr()->Init();
    AERegistry::RegisterFilter(td::kFilterID, &TAEFilterRegistrar<Probed<td::ThresholdDissolveFilter>>::CreateFilter,
                               nullptr);
    AERegistry::RegisterFilter(trgb::kFilterID,
                               &TAEFilterRegistrar<Probed<trgb::ThresholdRGBDissolveFilter>>::CreateFilter, nullptr);
    Steps().clear();
  }
  void TearDown() override {
    // Drops the count set by the worker test, so that it does not carry over to the tests that
    // follow.
    MPSetProcessorsForTesting(0);
    FilterHostTest::TearDown();
  }
};

using Picture = colortest::Picture;
using Setting = std::function<void(HostedFilter&)>;

using dissolvetest::A;
using dissolvetest::B;
using dissolvetest::G;
using dissolvetest::MakePix;
using dissolvetest::R;

Picture Uniform(int w, int h, double a, double r, double g, double b) {
  return colortest::MakePicture(w, h, [=](int, int) { return MakePix(a, r, g, b); });
}
Picture Grey(double v, int w = 9, int h = 5) { return Uniform(w, h, 1, v, v, v); }
// Needs at least two columns and two rows, because it divides by w - 1 and h - 1. Blue falls by
// 0.02 per column and goes below zero past column 45; the test that checks the range of the
// results uses at most 6 columns, where blue stays at 0.8 or above.
Picture Detail(int w, int h) {
  return colortest::MakePicture(w, h, [w, h](int x, int y) {
    return MakePix(0.3 + 0.7 * x / (w - 1), double((x * 7 + y * 3) % 11) / 10, double(y) / (h - 1), 0.9 - 0.02 * x);
  });
}

struct Rendered {
  std::vector<Pix> pixels;
  PF_Err err = 0;
};

// Item 1 of "Animation" makes the render take its progress from the slider, so the outcome does
// not depend on the layer time.
void PctDone(HostedFilter& h, double percent) {
  h.SetPopup(kAnimationID, 1);
  h.SetSlider(kPercentDoneID, percent);
}

// Setup has to come before the reveal layer and the settings, since both look up controls by their
// index. With a null reveal that layer stays unbound, which suits renders that filter only the
// source. The error is handed back unchecked, so a caller that cares must test it.
Rendered RenderWith(int32_t id, const Picture& source, const Picture* reveal, const Setting& set) {
  HostedFilter hosted{uint32_t(id)};
  hosted.BindSource(colortest::LayerOf(source));
  // EXPECT rather than ASSERT: gtest's fatal assertions return without a value and do not compile
  // in a function that returns one.
  EXPECT_EQ(hosted.dispatcher.Setup(), 0);
  if (reveal != nullptr)
    hosted.effect.Params().BindLayer(hosted.IndexOf(kLayerToRevealID),
                                     std::make_shared<testhost::LayerSource>(colortest::LayerOf(*reveal)));
  set(hosted);
  testhost::OwnedWorld out;
  Rendered r;
  r.err = hosted.Render(out);
  // The pixels are copied out before the world that holds them is released.
  r.pixels = colortest::PixelsOf(out);
  out.Release();
  hosted.Finish();
  return r;
}

// The threshold ramp of one measure, evaluated directly.
double Ramp(double m, double level, double softness, bool clamp, bool invert) {
  // The band is centred on the level. When clamping cuts one edge, the other moves in by the same
  // amount, so the level stays in the middle: level 0.05 with softness 0.2 gives -0.05 to 0.15 at
  // first and 0 to 0.1 after the clamp.
  double hi = level + softness / 2, lo = level - softness / 2;
  if (clamp && hi > 1) {
    hi = 1;
    lo = 2 * level - 1;
  } else if (clamp && lo < 0) {
    lo = 0;
    hi = 2 * level;
  }
  // Measures outside 0 to 1 pass through: -0.2 stays -0.2 and 1.3 stays 1.3. With a softness of 0
  // both edges meet, and the two comparisons then catch every measure, so the division by a zero
  // width is not reached.
  double t = m <= lo ? std::min(m, 0.0) : m >= hi ? std::max(m, 1.0) : (m - lo) / (hi - lo);
  return invert ? 1 - t : t;
}
// The shaped strength: the acceleration a (in percent) applied and limited to 1.
double Shaped(double strength, double accelerationPercent) {
  // From 100 percent up the strength is multiplied: 400 turns 0.1 into 0.4 and 0.25 into 1. Below
  // that it is raised to 1 / a: 25 turns 0.6 into 0.6 to the fourth power, about 0.13. The cases
  // here pass 25, 100 and 400; a zero would divide by zero.
  const double a = accelerationPercent / 100;
  const double s = a >= 1 ? a * strength : strength < 1 ? std::pow(strength, 1 / a) : strength;
  return std::min(s, 1.0);
}

TEST_F(ThresholdDissolves, IdentityAndBehaviourAnswers) {
  // The expected list includes its closing -1, so comparing it entry by entry also pins the list's
  // length.
  struct Case {
    int32_t id;
    const char* name;
    int string, rows;
    std::vector<int> ez;
  };
  const std::vector<Case> cases = {
      {td::kFilterID, "KRV Threshold Dissolve", 355, 58,
       {0x710038, 0x710039, 0x7100b0, 0x7100ab, 0x7100ac, 0x7100ad, 0x7100ae, 0x7100af, 0x7100b1, 0x71003f,
        0x7100ba, 0x7100bb, 0x7c0001, 0x7c0006, 0x7100bf, 0x7100c0, 0x7100bc, 0x74, 0x7100bd, -1}},
      {trgb::kFilterID, "KRV Threshold RGB Dissolve", 356, 62,
       {0x710038, 0x710039, 0x7100b0, 0x7100ab, 0x7100ac, 0x7100ad, 0x7100ae, 0x7100af, 0x7100b1, 0x7c0002,
        0x7c0003, 0x7c0004, 0x7c0005, 0x7c0006, 0x7100bf, 0x7100c0, 0x7100bc, 0x74, 0x7100bd, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<FilterShell> f(AERegistry::BuildFilter(c.id, false));
    // Fatal, because all the checks below go through the pointer.
    ASSERT_NE(f, nullptr);
    EXPECT_STREQ(f->GetFilterName(), c.name);
    EXPECT_STREQ(f->GetPresetMatchName(), c.name);
    EXPECT_STREQ(f->GetFilterCategory(), "KRV Transition Effect");
    EXPECT_STREQ(f->GetTransitionCategory(), "KRV Transition");
    EXPECT_EQ(f->GetFilterNameStringID(), c.string);
    EXPECT_EQ(f->GetThumbnailId(), 9000);
    EXPECT_EQ(f->GetNumberOfParams(), c.rows);
    EXPECT_EQ(f->GetMyOutFlags(), 4);
    EXPECT_EQ(f->GetOutFlags2(), 0x1000);
    EXPECT_FALSE(f->HasMotionTracker());
    EXPECT_TRUE(f->HasSplitScreenAuto());
    EXPECT_EQ(f->GetFieldRenderDefaultValue(), 0);
    EXPECT_EQ(f->GetNumberRTLayersinAVX(), 2);
    EXPECT_FALSE(f->NeedsTransparentDestImage());
    // A cast to a reference throws when the type does not match, which gtest reports as a failure
    // of this test.
    EXPECT_TRUE(dynamic_cast<AEPixelChooserFilter&>(*f).UsesNewPCScheme());
    std::string items;
    EXPECT_EQ(f->BuildDynamicPopupString(items, 0), 2);
    EXPECT_EQ(items, "None|PixelChooser");
    EXPECT_EQ(f->GetCheckOutControls()[0], -1);
    for (size_t i = 0; i < c.ez.size(); ++i) EXPECT_EQ(f->GetEZModeControls()[i], c.ez[i]) << i;
    // The last row maps to a control and the position after it to 0, which ties the table's real
    // end to the row count above.
    EXPECT_EQ(f->MapControlID(short(c.rows - 1)), 0x61001C);
    EXPECT_EQ(f->MapControlID(short(c.rows)), 0);
  }
}

TEST_F(ThresholdDissolves, DescriptionsAndSupervision) {
  HostedFilter hosted{uint32_t(trgb::kFilterID)};
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  EXPECT_EQ(hosted.Declared(0x7100BF).u.pd.dephault, 1);  // "Normal"
  // Popup defaults count from 1, so 4 means kSourceAndReveal. Slider defaults are 16.16 fixed
  // point, hence the shifts below: 50 is stored as 50 << 16.
  EXPECT_EQ(hosted.Declared(kFilterImageID).u.pd.dephault, 4);
  EXPECT_EQ(hosted.Declared(kAccelerationID).u.fd.dephault, 100 << 16);
  EXPECT_EQ(hosted.Declared(trgb::kRedThresholdID).u.fd.dephault, 50 << 16);
  EXPECT_EQ(hosted.Declared(kSoftnessID).u.fd.dephault, 20 << 16);
  EXPECT_EQ(hosted.Declared(kClampID).u.bd.dephault, 1);
  const ParamDescription& map = *GetCurrentParamInfoPtr(unsigned(trgb::kFilterID));
  EXPECT_TRUE(map.exists(0x7100C1));  // "Boost Contrast", on, without a control
  EXPECT_FALSE(hosted.Has(0x7100C1));
  EXPECT_EQ(map.DefaultValue(0x7100C1).Int(), 1);
  EXPECT_NE(hosted.Declared(trgb::kLockThresholdsID).flags & PF_ParamFlag_SUPERVISE, 0);

  // The lock greys out green and blue and keeps their names and values.
  hosted.SetSlider(trgb::kGreenThresholdID, 30);
  hosted.SetCheckbox(trgb::kLockThresholdsID, true);
  // Setting the value alone does not run the supervision; this call stands for the message a host
  // sends after a user's change. The same pair of calls further down checks that unlocking brings
  // the controls back.
  EXPECT_EQ(hosted.dispatcher.UserChangedParam(hosted.IndexOf(trgb::kLockThresholdsID)), 0);
  EXPECT_FALSE(hosted.Enabled(trgb::kGreenThresholdID));
  EXPECT_FALSE(hosted.Enabled(trgb::kBlueThresholdID));
  EXPECT_TRUE(hosted.Enabled(trgb::kRedThresholdID));
  EXPECT_STREQ(hosted.Declared(trgb::kGreenThresholdID).name, "Green Threshold");
  hosted.SetCheckbox(trgb::kLockThresholdsID, false);
  EXPECT_EQ(hosted.dispatcher.UserChangedParam(hosted.IndexOf(trgb::kLockThresholdsID)), 0);
  EXPECT_TRUE(hosted.Enabled(trgb::kGreenThresholdID));
  EXPECT_TRUE(hosted.Enabled(trgb::kBlueThresholdID));
  EXPECT_STREQ(hosted.Declared(trgb::kBlueThresholdID).name, "Blue Threshold");
  EXPECT_FALSE(hosted.Enabled(kFilterApplyMixID));  // "Normal"
  hosted.Finish();
}

// At 25 percent the outgoing step has strength 0.5. Grey 0.7 thresholds to 1, and half of that
// with half of the original gives 0.85. The revealed 0.3 thresholds to 0. The cross-fade then
// takes 75 percent of the first and 25 percent of the second: 0.75 * 0.85 + 0.25 * 0 = 0.6375.
TEST_F(ThresholdDissolves, TheExampleFrame) {
  const Picture source = Grey(0.7), reveal = Grey(0.3);
  const Rendered at25 = RenderWith(td::kFilterID, source, &reveal, [](HostedFilter& h) { PctDone(h, 25); });
  ASSERT_EQ(at25.err, 0);
  ASSERT_EQ(Steps().size(), 2u);
  EXPECT_NEAR(R(Steps()[0].out), 0.85, kTol);  // half threshold, half original
  EXPECT_NEAR(R(Steps()[1].out), 0.0, kTol);   // the full threshold
  for (const Pix& p : at25.pixels) {
    EXPECT_NEAR(R(p), 0.6375, kTol);
    EXPECT_NEAR(B(p), 0.6375, kTol);
    EXPECT_NEAR(A(p), 1.0, kTol);
  }
  // Without this the render at 50 percent would append its steps as entries 2 and 3, and the
  // checks would read the old ones.
  Steps().clear();
  const Rendered at50 = RenderWith(td::kFilterID, source, &reveal, [](HostedFilter& h) { PctDone(h, 50); });
  ASSERT_EQ(Steps().size(), 2u);
  EXPECT_NEAR(R(Steps()[0].out), 1.0, kTol);
  EXPECT_NEAR(R(Steps()[1].out), 0.0, kTol);
  // At the midpoint both pictures are fully thresholded, so the fade mixes 1 and 0 in equal parts.
  EXPECT_NEAR(R(at50.pixels[0]), 0.5, kTol);
  // The ends copy the layers.
  const Rendered at0 = RenderWith(td::kFilterID, source, &reveal, [](HostedFilter& h) { PctDone(h, 0); });
  EXPECT_NEAR(R(at0.pixels[0]), 0.7, kTol);
  const Rendered at100 = RenderWith(td::kFilterID, source, &reveal, [](HostedFilter& h) { PctDone(h, 100); });
  EXPECT_NEAR(R(at100.pixels[0]), 0.3, kTol);
}

// The outgoing picture against the ramp and the share of the original evaluated directly,
// with the strength the road handed the step.
TEST_F(ThresholdDissolves, StrengthAndThresholdRulesAgainstADirectEvaluation) {
  // The numbers are in slider units, percent from 0 to 100, and are divided by 100 only where the
  // expectation is computed. The colour is that of a uniform source, so the first pixel stands for
  // the whole picture.
  struct Case {
    const char* what;
    int32_t id;
    double percent, acceleration, mix, level, softness;
    bool clamp, invert;
    double r, g, b;
    Setting extra;
  };
  // A callable that does nothing, since calling an empty std::function would throw.
  const Setting none = [](HostedFilter&) {};
  const std::vector<Case> cases = {
      {"acceleration 400 at strength 0.25", td::kFilterID, 12.5, 400, 0, 50, 20, true, false, 0.7, 0.7, 0.7, none},
      {"acceleration 400 at strength 0.1", td::kFilterID, 5, 400, 0, 50, 20, true, false, 0.7, 0.7, 0.7, none},
      {"acceleration 25 at strength 0.6", td::kFilterID, 30, 25, 0, 50, 20, true, false, 0.7, 0.7, 0.7, none},
      {"mix 50 at full strength", td::kFilterID, 50, 100, 50, 50, 20, true, false, 0.7, 0.7, 0.7, none},
      {"mix 100 removes it", td::kFilterID, 50, 100, 100, 50, 20, true, false, 0.7, 0.7, 0.7, none},
      {"clamped band at 95", td::kFilterID, 40, 100, 0, 95, 20, true, false, 0.9, 0.9, 0.9, none},
      {"open band at 95", td::kFilterID, 40, 100, 0, 95, 20, false, false, 0.9, 0.9, 0.9, none},
      {"inverted", td::kFilterID, 40, 100, 0, 50, 20, true, true, 0.7, 0.7, 0.7, none},
      {"inverted R mode", td::kFilterID, 40, 100, 0, 50, 20, true, true, 0.7, 0.2, 0.2,
       [](HostedFilter& h) { h.SetPopup(td::kThresholdModeID, 3); }},
      {"a damaged mode reads as luminance", td::kFilterID, 50, 100, 0, 50, 20, true, false, 0.3, 0.3, 0.3,
       [](HostedFilter& h) {
         // SetRecord replaces the whole record, so the declared one is copied first and only its
         // value is changed.
         PF_ParamDef record = h.Declared(td::kThresholdModeID);
         record.u.pd.value = 8;  // item 7, beyond the popup's: only damaged data holds it
         h.effect.Params().SetRecord(h.IndexOf(td::kThresholdModeID), record);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Steps().clear();
    const Picture source = Uniform(7, 4, 1, c.r, c.g, c.b);
    RenderWith(c.id, source, nullptr, [&](HostedFilter& h) {
      PctDone(h, c.percent);
      // Only the outgoing picture is filtered, so no reveal layer is needed and exactly one step
      // is expected.
      h.SetPopup(kFilterImageID, kSourceLayer);
      h.SetSlider(kAccelerationID, c.acceleration);
      h.SetSlider(kMixOrigID, c.mix);
      h.SetSlider(td::kThresholdLevelID, c.level);
      h.SetSlider(kSoftnessID, c.softness);
      h.SetCheckbox(kClampID, c.clamp);
      h.SetCheckbox(td::kInvertID, c.invert);
      // Runs last, so a case can override any of the common settings.
      c.extra(h);
    });
    ASSERT_EQ(Steps().size(), 1u);
    const Step& step = Steps()[0];
    // The strength climbs from 0 to 1 over the first half of the transition: 12.5 percent gives
    // 0.25 and 50 percent gives 1. No case goes beyond 50.
    EXPECT_NEAR(step.strength, 2 * c.percent / 100, 1e-5);
    const double s = Shaped(step.strength, c.acceleration);
    // The share of the original that remains. Mix 100 gives k = 1, an unchanged picture, and mix
    // 50 at full strength gives 0.5. Acceleration 400 at strength 0.1 gives k = 0.6, so 0.7
    // becomes 0.6 * 0.7 + 0.4 * 1 = 0.82.
    const double k = 1 - (1 - c.mix / 100) * s;
    const double level = c.level / 100, soft = c.softness / 100;
    // Red serves as the measure in every case: the greys have equal channels, and the coloured
    // case selects the R mode. There, red 0.7 lies above the band of 0.4 to 0.6, while a luminance
    // of 0.7, 0.2, 0.2 would fall below it, so using the wrong measure would flip the result.
    const double r = R(step.in);  // as the depth holds it
    const double thr = Ramp(r, level, soft, c.clamp, c.invert);
    EXPECT_NEAR(R(step.out), k * r + (1 - k) * thr, kTol);
    EXPECT_NEAR(A(step.out), 1.0, kTol);
  }
  // The band values themselves: clamped 0.9..1.0, open 0.85..1.05.
  EXPECT_NEAR(Ramp(0.9, 0.95, 0.2, true, false), 0.0, 1e-9);
  EXPECT_NEAR(Ramp(0.9, 0.95, 0.2, false, false), 0.25, 1e-9);
}

TEST_F(ThresholdDissolves, RGBChannelsOnTheirOwnAndLocked) {
  struct Case {
    const char* what;
    bool lock;
    bool invertR, invertG, invertB;
  };
  for (const Case& c : {Case{"own levels", false, false, false, false}, Case{"locked", true, false, false, false},
                        Case{"inverted green", false, false, true, false},
                        Case{"inverted red and blue, locked", true, true, false, true}}) {
    SCOPED_TRACE(c.what);
    Steps().clear();
    // The value 0.45 separates the three channels: it lies above red's band of 0.2 to 0.4, a
    // quarter into green's 0.4 to 0.6 and below blue's 0.5 to 0.7. The plain results are 1, 0.25
    // and 0, so swapped channels would show.
    const Picture source = Uniform(5, 3, 1, 0.45, 0.45, 0.45);
    RenderWith(trgb::kFilterID, source, nullptr, [&](HostedFilter& h) {
      PctDone(h, 50);  // full strength
      h.SetPopup(kFilterImageID, kSourceLayer);
      h.SetSlider(trgb::kRedThresholdID, 30);
      h.SetSlider(trgb::kGreenThresholdID, 50);
      h.SetSlider(trgb::kBlueThresholdID, 60);
      h.SetSlider(kSoftnessID, 20);
      h.SetCheckbox(trgb::kLockThresholdsID, c.lock);
      h.SetCheckbox(trgb::kInvertRedID, c.invertR);
      h.SetCheckbox(trgb::kInvertGreenID, c.invertG);
      h.SetCheckbox(trgb::kInvertBlueID, c.invertB);
    });
    ASSERT_EQ(Steps().size(), 1u);
    const Pix out = Steps()[0].out;
    // The lock makes green and blue use red's level but leaves each channel its own inversion:
    // locked with red and blue inverted, the expected result is 0, 1, 0.
    const double g = c.lock ? 0.3 : 0.5, b = c.lock ? 0.3 : 0.6;
    // At full strength with no mix, the output is the ramp alone. These bands all lie within 0 to
    // 1, so clamping has no effect on them.
    EXPECT_NEAR(R(out), Ramp(0.45, 0.3, 0.2, true, c.invertR), kTol);
    EXPECT_NEAR(G(out), Ramp(0.45, g, 0.2, true, c.invertG), kTol);
    EXPECT_NEAR(B(out), Ramp(0.45, b, 0.2, true, c.invertB), kTol);
  }
}

TEST_F(ThresholdDissolves, DamagedValuesRenderDefinedImages) {
  // Each entry sets a value at or beyond the limits of its control. The test asks only for a
  // render without an error and for finite pixels in range, not for particular colours.
  const Setting damaged[] = {
      [](HostedFilter& h) { PctDone(h, -50); },
      [](HostedFilter& h) { PctDone(h, 150); },
      [](HostedFilter& h) {
        PctDone(h, 30);
        h.SetSlider(kDelayID, 32767);
      },
      [](HostedFilter& h) {
        PctDone(h, 30);
        h.SetSlider(kAccelerationID, 0);
      },
      [](HostedFilter& h) {
        PctDone(h, 30);
        h.SetSlider(kAccelerationID, -5);
      },
      [](HostedFilter& h) {
        PctDone(h, 30);
        h.SetSlider(kMixOrigID, -400);
        h.SetSlider(kFilterApplyMixID, 1e6);
        h.SetPopup(kFilterApplyModeID, 3);
      },
      [](HostedFilter& h) {
        PctDone(h, 30);
        h.SetSlider(kSoftnessID, 1e5);
      },
      [](HostedFilter& h) {
        PctDone(h, 30);
        // Setup may have built a filter without this popup; the entry then amounts to a plain
        // render at 30 percent.
        if (!h.Has(td::kThresholdModeID)) return;
        PF_ParamDef record = h.Declared(td::kThresholdModeID);
        record.u.pd.value = 201;
        h.effect.Params().SetRecord(h.IndexOf(td::kThresholdModeID), record);
      },
  };
  for (int32_t id : {td::kFilterID, trgb::kFilterID})
    for (int size : {1, 6}) {
      // The detailed picture is kept at two pixels a side or more, because its formula divides by
      // the size minus one. The 1 by 1 render uses a plain grey instead.
      const Picture source = Detail(std::max(size, 2), std::max(size, 2)), reveal = Grey(0.4, size, size);
      for (const Setting& set : damaged) {
        const Rendered r = RenderWith(id, size == 1 ? Grey(0.6, 1, 1) : source, &reveal, set);
        EXPECT_EQ(r.err, 0);
        // The bounds allow 1e-4 for rounding. The test for finite values comes first and rejects
        // both NaN and infinity.
        for (const Pix& p : r.pixels)
          for (double v : {A(p), R(p), G(p), B(p)}) EXPECT_TRUE(std::isfinite(v) && v >= -1e-4 && v <= 1 + 1e-4);
      }
    }
}

TEST_F(ThresholdDissolves, OneAndSixteenWorkersAgree) {
  const Picture source = Detail(64, 48), reveal = Detail(64, 48);
  for (int32_t id : {td::kFilterID, trgb::kFilterID})
    for (double percent : {25.0, 50.0, 75.0}) {
      auto render = [&](int workers) {
        // The count stays in force after the render, so each call sets its own and TearDown clears
        // the last one.
        MPSetProcessorsForTesting(workers);
        return RenderWith(id, source, &reveal, [&](HostedFilter& h) {
          PctDone(h, percent);
          h.SetPopup(kFilterApplyModeID, 3);
        });
      };
      const Rendered one = render(1), sixteen = render(16);
      // The sizes must match before the loop indexes both vectors by one counter. The pixels are
      // compared without kTol, and the fatal assertion stops at the first difference instead of
      // reporting up to 3072 of them.
      ASSERT_EQ(one.pixels.size(), sixteen.pixels.size());
      for (size_t i = 0; i < one.pixels.size(); ++i) ASSERT_TRUE(colortest::Same(one.pixels[i], sixteen.pixels[i]));
    }
}

// A stop inside the threshold pass ends the road: the first stop that lets a threshold step
// start leaves it the only one, and the render answers the shell's 517.
TEST_F(ThresholdDissolves, AStopInTheThresholdPassEndsTheRoad) {
  const Picture source = Detail(40, 30), reveal = Grey(0.3, 40, 30);
  // Each round lets the render pass one more abort check before the stop sets in. Early rounds end
  // before any threshold step and go on to the next; the first round with a step noted decides the
  // test.
  for (int call = 1; call < 64; ++call) {
    SCOPED_TRACE(call);
    Steps().clear();
    HostedFilter hosted{uint32_t(td::kFilterID)};
    hosted.BindSource(colortest::LayerOf(source));
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    hosted.effect.Params().BindLayer(hosted.IndexOf(kLayerToRevealID),
                                     std::make_shared<testhost::LayerSource>(colortest::LayerOf(reveal)));
    // At 25 percent an undisturbed render runs two steps, as the example frame shows, so a count
    // of one proves that the second was not started.
    PctDone(hosted, 25);
    // Armed only after the setup and the settings, so the stop applies to the render alone.
    hosted.host.Abort().FromCall(call);
    testhost::OwnedWorld out;
    const PF_Err err = hosted.Render(out);
    // Lifted before the release and the finish, so that neither runs under a pending stop.
    hosted.host.Abort().Never();
    out.Release();
    hosted.Finish();
    EXPECT_EQ(err, PF_Interrupt_CANCEL);
    if (!Steps().empty()) {
      EXPECT_EQ(Steps().size(), 1u);
      return;
    }
  }
  // Reached when all 63 rounds ended before a threshold step; without it the test would pass
  // without having checked anything.
  ADD_FAILURE() << "no stop reached the threshold step";
}

}  // namespace
