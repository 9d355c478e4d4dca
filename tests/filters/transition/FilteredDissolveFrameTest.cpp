// The filtered dissolves' frame through the test host with a member that records its filter
// steps: which image each step gets with which strength and path progress in every "Filter
// Image" mode, for the doubled and the linear strengths; a step that ends the frame; the
// accelerated strength; the frame's answers and its guard of damaged values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "DissolvePixels.h"
#include "DissolveRender.h"
#include "filters/FilterHostFixture.h"
#include "filters/color/ColorTestSupport.h"
#include "filters/transition/common/EffectDissolveTable.h"
#include "filters/transition/common/FilteredDissolveFilter.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "image/PixWorld.h"
#include "shell/FilterShell.h"
#include "shell/registry/AERegistry.h"

using namespace transitionparams;
using namespace effectdissolve;

namespace {

using filtertest::HostedFilter;
using Picture = colortest::Picture;
using dissolvetest::MakePix;

constexpr uint32_t kAccelerationID = 0x71010C;
enum Mode { kDissolve = 0, kSourceLayer = 1, kRevealLayer = 2, kSourceAndReveal = 3, kOffMode = 4 };

// What one filter step was handed.
enum class Image { kSource, kReveal, kOther };
struct Call {
  Image image;
  float strength;
  bool reveal;
  float progress;
  float accelerated;
};
std::vector<Call>& Calls() {
  static std::vector<Call> calls;
  return calls;
}
// The step (counted from 1) that draws the marker and ends the frame; 0: none.
size_t& StopAt() {
  static size_t stopAt = 0;
  return stopAt;
}
const Pix kSourcePix = MakePix(1, 0.8, 0.2, 0.1);
const Pix kRevealPix = MakePix(1, 0.1, 0.3, 0.9);
const Pix kMarkPix = MakePix(1, 0, 1, 0);

constexpr AEParamInfo kNoRows[1] = {};
constexpr DissolveTableLayout kLayout{.displayName = "KRV Toner Dissolve",
                                      .ownRows = std::span<const AEParamInfo>(kNoRows, 0),
                                      .applyRows = true,
                                      .mixRow = true};
constexpr uint32_t kSupervised[] = {kAnimationID, kFilterApplyModeID, kDissolveApplyModeID};

template <StrengthScale kScale>
const Identity& RecorderIdentity() {
  static const Identity identity{kScale == StrengthScale::kDoubled ? 457 : 458,
                                 "KRV Toner Dissolve",
                                 357,
                                 53,
                                 true,
                                 kScale,
                                 filtereddissolve::kEZModeControls,
                                 filtereddissolve::kCheckOutControls,
                                 kSupervised,
                                 {}};
  return identity;
}

// A member whose effect copies its input and notes what it was handed.
template <StrengthScale kScale>
class Recorder : public FilteredDissolveFilter {
 public:
  Recorder() : FilteredDissolveFilter(RecorderIdentity<kScale>(), DissolveTable<kLayout>(), {}) {}

 protected:
  bool RenderFilter(const FilterStep& step) override {
    const Pix first = step.input.Line(0).pixels[0];
    const Image image = colortest::Same(first, kSourcePix)   ? Image::kSource
                        : colortest::Same(first, kRevealPix) ? Image::kReveal
                                                             : Image::kOther;
    Calls().push_back({image, step.strength, step.inputIsReveal, step.pathProgress, AcceleratedStrength(step.strength)});
    step.input.CopyTo(step.output);
    if (Calls().size() == StopAt()) {
      step.output.Fill(step.output.Box(), kMarkPix);
      return true;
    }
    return false;
  }
};

class FilteredDissolveFrame : public filtertest::FilterHostTest {
 protected:
  void SetUp() override {
    FilterHostTest::SetUp();
    sAEFilterMgr()->Init();
    for (int32_t id : {457, 458}) {
      auto found = AERegistry::sAEFilterMap().find(id);
      if (found != AERegistry::sAEFilterMap().end()) mSaved[id] = found->second;
    }
    AERegistry::RegisterFilter(457, &TAEFilterRegistrar<Recorder<StrengthScale::kDoubled>>::CreateFilter, nullptr);
    AERegistry::RegisterFilter(458, &TAEFilterRegistrar<Recorder<StrengthScale::kLinear>>::CreateFilter, nullptr);
    Calls().clear();
    StopAt() = 0;
  }
  void TearDown() override {
    for (int32_t id : {457, 458}) {
      AERegistry::UnregisterFilter(id);
      if (auto saved = mSaved.find(id); saved != mSaved.end())
        AERegistry::RegisterFilter(id, saved->second.create, saved->second.callbacks);
    }
    FilterHostTest::TearDown();
  }
  std::map<int32_t, AEFilterFunctions> mSaved;
};

Picture Uniform(const Pix& p, int w = 9, int h = 5) {
  return colortest::MakePicture(w, h, [p](int, int) { return p; });
}

dissolvetest::Rendered RenderMode(int32_t id, int mode, double pct, bool withReveal, double delay = 0,
                                  double acceleration = 100) {
  const Picture source = Uniform(kSourcePix), reveal = Uniform(kRevealPix);
  return dissolvetest::RenderTransition(id, source, withReveal ? &reveal : nullptr, [=](HostedFilter& h) {
    dissolvetest::PctDone(h, pct);
    h.SetPopup(kFilterImageID, mode);
    h.SetSlider(kFilterDelayID, delay);
    h.SetSlider(kAccelerationID, acceleration);
  });
}

// The calls of each mode at t_f = 0.3 (no delay): the images, strengths and path progress.
TEST_F(FilteredDissolveFrame, EachModeHandsItsImagesTheirStrengths) {
  struct Expected {
    Image image;
    double strength;
    bool reveal;
    double progress;
  };
  struct Case {
    int32_t id;
    int mode;
    bool withReveal;
    std::vector<Expected> calls;
  };
  const double t = 0.3;
  const std::vector<Case> cases = {
      // Doubled strengths; the path progress is the strength on the layers, t_f on the dissolve.
      {457, kSourceLayer, true, {{Image::kSource, 2 * t, false, 2 * t}}},
      {457, kRevealLayer, true, {{Image::kReveal, 2 * (1 - t), true, 2 * (1 - t)}}},
      {457, kSourceAndReveal, true, {{Image::kSource, 2 * t, false, 2 * t}, {Image::kReveal, 2 * (1 - t), true, 2 * (1 - t)}}},
      {457, kSourceAndReveal, false, {{Image::kSource, 2 * t, false, 2 * t}}},
      {457, kRevealLayer, false, {}},
      {457, kDissolve, true, {{Image::kOther, 2 * t, false, t}}},
      {457, kOffMode, true, {}},
      // Linear strengths.
      {458, kSourceAndReveal, true, {{Image::kSource, t, false, t}, {Image::kReveal, 1 - t, true, 1 - t}}},
      {458, kDissolve, true, {{Image::kOther, 2 * t, false, t}}},
      {458, kOffMode, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.id << " mode " << c.mode << (c.withReveal ? " with reveal" : ""));
    Calls().clear();
    const dissolvetest::Rendered r = RenderMode(c.id, c.mode, t * 100, c.withReveal);
    ASSERT_EQ(r.err, 0);
    ASSERT_EQ(Calls().size(), c.calls.size());
    for (size_t i = 0; i < c.calls.size(); ++i) {
      EXPECT_EQ(Calls()[i].image, c.calls[i].image) << i;
      EXPECT_NEAR(Calls()[i].strength, c.calls[i].strength, 1e-6) << i;
      EXPECT_EQ(Calls()[i].reveal, c.calls[i].reveal) << i;
      EXPECT_NEAR(Calls()[i].progress, c.calls[i].progress, 1e-6) << i;
    }
  }
  // The dissolved picture's strength is a triangle over t_f.
  for (double pct : {25.0, 50.0, 80.0}) {
    Calls().clear();
    ASSERT_EQ(RenderMode(457, kDissolve, pct, true).err, 0);
    ASSERT_EQ(Calls().size(), 1u);
    const double tf = pct / 100;
    EXPECT_NEAR(Calls()[0].strength, tf <= 0.5 ? 2 * tf : 2 * (1 - tf), 1e-6) << pct;
  }
}

// A step that answers true ends the frame with the image it wrote.
TEST_F(FilteredDissolveFrame, AStepThatEndsTheFrameLeavesItsImage) {
  const int modes[] = {kSourceLayer, kRevealLayer, kSourceAndReveal, kDissolve};
  for (int mode : modes)
    for (size_t stop : {size_t(1), size_t(2)}) {
      if (stop == 2 && mode != kSourceAndReveal) continue;
      SCOPED_TRACE(testing::Message() << "mode " << mode << " stop " << stop);
      Calls().clear();
      StopAt() = stop;
      const dissolvetest::Rendered r = RenderMode(457, mode, 40, true);
      ASSERT_EQ(r.err, 0);
      EXPECT_EQ(Calls().size(), stop);
      for (const Pix& p : r.pixels) ASSERT_TRUE(colortest::Same(p, kMarkPix));
    }
}

// The ends copy the layers without a step; the filter delay moves the filter's progress.
TEST_F(FilteredDissolveFrame, TheEndsTakeNoStepAndTheDelayShapesTheFilterProgress) {
  for (double pct : {0.0, 100.0}) {
    Calls().clear();
    const dissolvetest::Rendered r = RenderMode(457, kSourceAndReveal, pct, true);
    EXPECT_TRUE(Calls().empty()) << pct;
    for (const Pix& p : r.pixels) ASSERT_TRUE(colortest::Same(p, pct == 0 ? kSourcePix : kRevealPix));
  }
  // In the chooser's "View Chosen Pixels" the ends render too.
  for (double pct : {0.0, 100.0}) {
    Calls().clear();
    const Picture source = Uniform(kSourcePix), reveal = Uniform(kRevealPix);
    ASSERT_EQ(dissolvetest::RenderTransition(457, source, &reveal,
                                             [pct](HostedFilter& h) {
                                               dissolvetest::PctDone(h, pct);
                                               h.SetPopup(0x610021, 2);
                                             })
                  .err,
              0);
    EXPECT_FALSE(Calls().empty()) << pct;
  }
  // +50 in "Source and Reveal": t_f = (m - 0.24995) / 0.5001.
  struct Case {
    double pct, tf;
  };
  for (const Case c : {Case{25, 0.0001}, Case{50, 0.5}, Case{75, 0.9999}}) {
    Calls().clear();
    ASSERT_EQ(RenderMode(458, kSourceAndReveal, c.pct, true, 50).err, 0);
    ASSERT_EQ(Calls().size(), 2u);
    const double tf = (c.pct / 100 - 0.24995) / 0.5001;
    EXPECT_NEAR(Calls()[0].strength, tf, 1e-6) << c.pct;
    EXPECT_NEAR(Calls()[0].strength, c.tf, 2e-5) << c.pct;
    EXPECT_NEAR(Calls()[1].strength, 1 - tf, 1e-6) << c.pct;
  }
  // A negative delay holds the dissolve back, not the filter.
  Calls().clear();
  ASSERT_EQ(RenderMode(458, kSourceAndReveal, 30, true, -100).err, 0);
  ASSERT_EQ(Calls().size(), 2u);
  EXPECT_NEAR(Calls()[0].strength, 0.3, 1e-6);
}

// "Filter Acceleration" shapes the strength: 25 gives x^4, 400 min(4x, 1), 100 x capped at 1.
TEST_F(FilteredDissolveFrame, AccelerationShapesTheStrength) {
  struct Case {
    double acceleration;
    double (*shape)(double);
  };
  const Case cases[] = {
      {25, [](double x) { return x < 1 ? std::pow(x, 4.0) : x; }},
      {400, [](double x) { return std::min(4 * x, 1.0); }},
      {100, [](double x) { return std::min(x, 1.0); }},
      {1, [](double x) { return x < 1 ? std::pow(x, 100.0) : 1.0; }},
      {10000, [](double x) { return std::min(100 * x, 1.0); }},
  };
  for (const Case& c : cases)
    for (double pct : {10.0, 30.0, 45.0, 70.0}) {
      Calls().clear();
      ASSERT_EQ(RenderMode(457, kSourceAndReveal, pct, true, 0, c.acceleration).err, 0);
      ASSERT_EQ(Calls().size(), 2u);
      for (const Call& call : Calls())
        EXPECT_NEAR(call.accelerated, std::min(c.shape(double(call.strength)), 1.0), 1e-5)
            << c.acceleration << " at " << pct << ", strength " << call.strength;
    }
}

// The answers the frame gives for every member.
TEST_F(FilteredDissolveFrame, TheFramesAnswers) {
  std::unique_ptr<FilterShell> f(AERegistry::BuildFilter(457, false));
  ASSERT_NE(f, nullptr);
  char about[256] = {};
  EXPECT_EQ(f->About(about), 0);
  const std::string text = about;
  EXPECT_EQ(text.rfind("Kervala 7.0.0.377\r", 0), 0u) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 2) << text;
  const int ez[] = {0x710038, 0x710039, 0x7100B0, 0x7100AB, 0x7100AC, 0x7100AD, 0x7100AE, 0x7100AF, 0x7100B1,
                    0x71003F, 0x7100BA, 0x7100BB, 0x7100BF, 0x7100C0, 0x7100BC, 0x74,     0x7100BD, -1};
  for (size_t i = 0; i < std::size(ez); ++i) EXPECT_EQ(f->GetEZModeControls()[i], ez[i]) << i;
  EXPECT_EQ(f->GetCheckOutControls()[0], -1);
  EXPECT_TRUE(f->HasSplitScreenAuto());
  EXPECT_FALSE(f->HasMotionTracker());
  for (unsigned tracker = 0; tracker < 4; ++tracker) EXPECT_EQ(f->GetMTApplyParam(tracker), 0) << tracker;
  EXPECT_EQ(f->MapControlID(53), 0);
}

// The cross-fade against its arithmetic in double precision, the recorder's step leaving its
// images as they are: opaque S and R, or S alone.
TEST_F(FilteredDissolveFrame, TheCrossFadeAgainstItsArithmetic) {
  const double tolerance = BuildTraits::kIsInteger ? 1.0 / dissolvetest::kWhite + 1e-9 : 1e-5;
  const Picture source = Uniform(kSourcePix), reveal = Uniform(kRevealPix);
  const double sR = dissolvetest::R(kSourcePix), rR = dissolvetest::R(kRevealPix);
  struct Case {
    int mode;
    double pct, delay;
    int applyMode;
    double mix;
    bool withReveal;
    double sourceShare;  // with the reveal: the colour's share of S; without: the alpha
  };
  const Case cases[] = {
      // "Off", "Normal": half and half over R, S at half alpha alone; the delay changes nothing.
      {kOffMode, 50, 0, 0, 100, true, 0.5},
      {kOffMode, 50, 0, 0, 100, false, 0.5},
      {kOffMode, 50, -100, 0, 100, false, 0.5},
      {kOffMode, 30, 100, 0, 100, false, 0.7},
      // A delay of -100 in "Source and Reveal": the dissolve runs only from 0.4999 to 0.5001
      // (the host keeps the percentage in 16.16, so just outside that window).
      {kSourceAndReveal, 49.98, -100, 0, 100, true, 1},
      {kSourceAndReveal, 50.02, -100, 0, 100, true, 0},
      {kSourceAndReveal, 49.98, -100, 0, 100, false, 1},
      {kSourceAndReveal, 50.02, -100, 0, 100, false, 0},
      // "Hard Light" at mix 100 keeps S opaque to the middle, half at 0.75, gone at the end.
      {kOffMode, 30, 0, 16, 100, false, 1},
      {kOffMode, 50, 0, 16, 100, false, 1},
      {kOffMode, 75, 0, 16, 100, false, 0.5},
      {kOffMode, 99, 0, 16, 100, false, 0.02},
      // At mix 50 halfway between: at 0.25, 0.75 + 0.5 (1 - 0.75).
      {kOffMode, 25, 0, 16, 50, false, 0.875},
      // "Normal" ignores the mix and the boost.
      {kOffMode, 25, 0, 0, 0, false, 0.75},
      {kOffMode, 25, 0, 0, 100, false, 0.75},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " at " << c.pct << " delay " << c.delay << " apply "
                                    << c.applyMode << " mix " << c.mix << (c.withReveal ? " with R" : ""));
    const dissolvetest::Rendered r =
        dissolvetest::RenderTransition(457, source, c.withReveal ? &reveal : nullptr, [&](HostedFilter& h) {
          dissolvetest::PctDone(h, c.pct);
          h.SetPopup(kFilterImageID, c.mode);
          h.SetSlider(kFilterDelayID, c.delay);
          h.SetPopup(kDissolveApplyModeID, c.applyMode);
          h.SetSlider(kDissolveApplyMixID, c.mix);
        });
    ASSERT_EQ(r.err, 0);
    const Pix& p = r.pixels[0];
    if (c.withReveal) {
      EXPECT_NEAR(dissolvetest::A(p), 1.0, tolerance);
      EXPECT_NEAR(dissolvetest::R(p), c.sourceShare * sR + (1 - c.sourceShare) * rR, 2 * tolerance);
    } else {
      EXPECT_NEAR(dissolvetest::A(p), c.sourceShare, tolerance);
      if (c.sourceShare > 0) EXPECT_EQ(p.red, kSourcePix.red);
    }
  }
}

// The reveal's apply mix ramps in over t_d from 0.05 to 0.5: "Multiply" of R onto opaque S
// darkens by the ramp's share of the mix, none at 0.05, half at 0.275.
TEST_F(FilteredDissolveFrame, TheRevealsApplyMixRamps) {
  const double tolerance = BuildTraits::kIsInteger ? 1.01 / dissolvetest::kWhite : 1e-5;
  const Picture source = Uniform(kSourcePix), reveal = Uniform(kRevealPix);
  const double s = dissolvetest::G(kSourcePix), rv = dissolvetest::G(kRevealPix);
  for (double pct : {5.0, 27.5, 50.0}) {
    const dissolvetest::Rendered r = dissolvetest::RenderTransition(457, source, &reveal, [&](HostedFilter& h) {
      dissolvetest::PctDone(h, pct);
      h.SetPopup(kFilterImageID, kOffMode);
      h.SetPopup(kDissolveApplyModeID, 3);  // "Multiply"
    });
    const double t = pct / 100;
    const double ramp = t <= 0.05 ? 0 : std::min((t - 0.05) / 0.45, 1.0);
    double weight = ramp * 256;
    if (BuildTraits::kIsInteger) weight = std::trunc(weight);
    // S stays opaque up to the middle, so the blend is S times R by the weight.
    EXPECT_NEAR(dissolvetest::G(r.pixels[0]), s + weight / 256 * (s * rv - s), tolerance) << pct;
  }
}

// The "Percent Done" widget in the middle, overlay red, only with "Show Overlay Controls" on and
// "Animation" at "Pct. Done"; the members add none of their own.
TEST_F(FilteredDissolveFrame, ThePercentDoneWidget) {
  for (int32_t id : {457, 458}) {
    AERegistry::UnregisterFilter(id);
    if (auto saved = mSaved.find(id); saved != mSaved.end())
      AERegistry::RegisterFilter(id, saved->second.create, saved->second.callbacks);
    HostedFilter hosted{uint32_t(id)};
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    struct Case {
      bool show;
      int animation;
      size_t widgets;
    };
    for (const Case c : {Case{true, 1, 1}, Case{true, 0, 0}, Case{false, 1, 0}}) {
      hosted.SetCheckbox(0x84002E, c.show);
      hosted.SetPopup(kAnimationID, c.animation);
      const std::vector<colortest::RecordingContainer::Call> calls = colortest::RegisteredWidgets(hosted);
      ASSERT_EQ(calls.size(), c.widgets) << id << " " << c.show << " " << c.animation;
      if (c.widgets == 0) continue;
      EXPECT_EQ(calls[0].param, int(kPercentDoneID));
      EXPECT_TRUE(colortest::Same32(calls[0].colour, Pix32{{255, 230, 32, 32}}));
      EXPECT_EQ(calls[0].angle, 0.0f);
      EXPECT_EQ(calls[0].centre, -1);
    }
    hosted.Finish();
  }
}

// Guarded strengths: what is not a finite number counts as 0.
TEST(FilteredDissolveGuard, StrengthsThatAreNotFiniteCountAsZero) {
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(filtereddissolve::GuardedStrength(std::nanf("")), 0.0f);
  EXPECT_EQ(filtereddissolve::GuardedStrength(inf), 0.0f);
  EXPECT_EQ(filtereddissolve::GuardedStrength(-inf), 0.0f);
  EXPECT_EQ(filtereddissolve::GuardedStrength(0.25f), 0.25f);
}

}  // namespace
