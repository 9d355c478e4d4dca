// "KRV Spiral Blur Dissolve" through the test host: its descriptions, answers and supervision,
// and its filter step: the zoom, spin and centre each image hands the spiral blur (reversed
// on the incoming image, scaled by the strength, the centre on one path), and the frame
// against the spiral blur run directly with those values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DissolvePixels.h"
#include "DissolveRender.h"
#include "HostedTransition.h"
#include "filters/FilterHostFixture.h"
#include "filters/blur/spiral/SpiralBlurRenderer.h"
#include "filters/color/ColorTestSupport.h"
#include "filters/distort/DistortDescriptionCheck.h"
#include "filters/transition/spiralblurdissolve/SpiralBlurDissolveFilter.h"
#include "image/PixWorld.h"
#include "params/KeyFrame.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"

using namespace SpiralBlurDissolveFilterNS;
using namespace transitionparams;

namespace {

using filtertest::HostedFilter;
using Picture = colortest::Picture;
using dissolvetest::MakePix;

// The tests set these two controls by their raw ids, next to the named ids that come from the
// filter's header.
constexpr uint32_t kDissolveModeID = 0x7100BF, kMixOrigID = 0x74;
constexpr int kHardLight = 16;
// Zero-based positions for SetPopup on kFilterImageID. The declared default of that popup counts
// from one, so "Source and Reveal" is 3 here and 4 in the description test.
enum Mode { kDissolve = 0, kSourceLayer = 1, kRevealLayer = 2, kSourceAndReveal = 3, kOffMode = 4 };

// What each spiral blur was handed, in call order.
struct BlurCall {
  // Values are read back from the key frame on entry to the blur, so they show what the filter
  // wrote, not what the user's controls hold.
  float zoom, spin, x, y;
  int32_t kind, interpolation, gainTimesFour;
  float gain;
};
// A function-local static, because the host builds the filter itself and a test has no instance to
// ask. It outlives a render, so a test that renders in a loop must clear it before each pass.
std::vector<BlurCall>& Calls() {
  static std::vector<BlurCall> calls;
  return calls;
}
// The spiral blur run directly beside the filter's own run, with the zoom, spin and centre the
// filter wrote and the described values of the rest.
struct Direct {
  // Off by default, so a test that checks just the parameters does not pay for a second blur. The
  // pixels are replaced at each blur, so after a render they belong to the last one.
  bool wanted = false;
  std::vector<Pix> pixels;
};
// Switch and result in one: the test sets wanted before rendering and reads pixels afterwards.
Direct& Reference() {
  static Direct direct;
  return direct;
}

// Stands in for the real filter under the same id and overrides the one step where the blur is
// started. It records the call, optionally renders the reference, then lets the base class do the
// real work, so the rendered frame still comes from the filter's own code.
class ProbedSpiralBlurDissolve : public SpiralBlurDissolveFilter {
 protected:
  void RunSpiralBlur(BaseKeyFrame& keyFrame, const PixWorld& work, const PixWorld& output) override {
    // Recorded before anything else runs, since the reference below takes its zoom, spin and
    // centre from this entry.
    Calls().push_back({keyFrame.GetParamValue(SpiralBlurNS::kZoomID).Float(),
                       keyFrame.GetParamValue(SpiralBlurNS::kSpinAmountID).Float(),
                       keyFrame.GetParamValue(SpiralBlurNS::kCenterXID).Float(),
                       keyFrame.GetParamValue(SpiralBlurNS::kCenterYID).Float(),
                       keyFrame.GetParamValue(SpiralBlurNS::kKindID).Int(),
                       keyFrame.GetParamValue(SpiralBlurNS::kInterpolationID).Int(),
                       keyFrame.GetParamValue(SpiralBlurNS::kGainTimesFourID).Int(),
                       keyFrame.GetParamValue(SpiralBlurNS::kGainID).Float()});
    Direct& direct = Reference();
    if (direct.wanted) {
      // A fresh key frame with the settings spelled out, not a copy of the filter's. If the filter
      // handed over a wrong kind, gain or falloff, the two pictures would be free to differ; a
      // copy would carry the same mistake into both.
      KeyFrame keys(GetHost());
      keys.SetParamValue(SpiralBlurNS::kKindID, ParameterValue::FromInt(0));
      keys.SetParamValue(SpiralBlurNS::kInterpolationID, ParameterValue::FromInt(1));
      keys.SetParamValue(SpiralBlurNS::kGainTimesFourID, ParameterValue::FromInt(0));
      keys.SetParamValue(SpiralBlurNS::kGainID, ParameterValue::FromFloat(1.0f));
      keys.SetParamValue(SpiralBlurNS::kFalloffID, ParameterValue::FromFloat(50.0f));
      // The reference into the vector stays valid because nothing is appended while it is in use.
      const BlurCall& c = Calls().back();
      keys.SetParamValue(SpiralBlurNS::kZoomID, ParameterValue::FromFloat(c.zoom));
      keys.SetParamValue(SpiralBlurNS::kSpinAmountID, ParameterValue::FromFloat(c.spin));
      keys.SetParamValue(SpiralBlurNS::kCenterXID, ParameterValue::FromFloat(c.x));
      keys.SetParamValue(SpiralBlurNS::kCenterYID, ParameterValue::FromFloat(c.y));
      PixWorld scratch(work.GetWidth(), work.GetHeight()), dest(work.GetWidth(), work.GetHeight());
      // The reference blurs its own copy, so the work image reaches the base class below as the
      // filter prepared it.
      scratch.Duplicate(work);
      SpiralBlurNS::SpiralBlurParams params(GetHost(), dest);
      // Calls the renderer directly rather than through this override, so the reference adds no
      // entry to Calls() and the call counts in the tests still hold.
      SpiralBlurNS::SpiralBlurRenderer(GetHost(), keys, params).Render(scratch, dest, SpiralBlurNS::kModeSpiral, 1.0f);
      direct.pixels.clear();
      // Copied row by row, taking exactly GetWidth() pixels from each, which packs the picture
      // without any row padding and in the order of the rendered frame it is compared with.
      for (int y = 0; y < int(dest.GetHeight()); ++y)
        direct.pixels.insert(direct.pixels.end(), dest.Line(y).pixels, dest.Line(y).pixels + dest.GetWidth());
    }
    SpiralBlurDissolveFilter::RunSpiralBlur(keyFrame, work, output);
  }
};

class SpiralBlurDissolve : public filtertest::FilterHostTest {
 protected:
  void SetUp() override {
    FilterHostTest::SetUp();
    sAEFilterMgr()->Init();
    // Registered after Init under the filter's own id, so that a host created later by id gets the
    // probe.
    AERegistry::RegisterFilter(kFilterID, &TAEFilterRegistrar<ProbedSpiralBlurDissolve>::CreateFilter, nullptr);
    // Both statics survive from one test to the next; without this reset a test would count the
    // calls of the one before.
    Calls().clear();
    Reference() = {};
  }
  void TearDown() override {
    // Puts the plain filter back, so later tests in the same process do not run the probe.
    AERegistry::RegisterFilter(kFilterID, &TAEFilterRegistrar<SpiralBlurDissolveFilter>::CreateFilter, nullptr);
    FilterHostTest::TearDown();
  }
};

// An opaque checker of cells 3 wide and 2 high in red (0.1 or 0.9), with green rising by row and
// blue falling by column. The hard edges make a blur visible. At the default size the values stay
// in range: green ends at 0.84 in row 18, blue at 0.15 in column 30.
Picture Source(int w = 31, int h = 19) {
  return colortest::MakePicture(w, h, [w](int x, int y) {
    return MakePix(1, ((x / 3 + y / 2) % 2) * 0.8 + 0.1, 0.3 + 0.03 * y, 0.9 - 0.025 * x);
  });
}
// Smooth ramps, unlike the checker: red runs from 0.1 to 0.7, green from 0.8 down to 0.26.
Picture Reveal(int w = 31, int h = 19) {
  return colortest::MakePicture(w, h, [](int x, int y) { return MakePix(1, 0.1 + 0.02 * x, 0.8 - 0.03 * y, 0.5); });
}

// Without a reveal the transition gets a null picture, not an empty one.
dissolvetest::Rendered Render(const dissolvetest::Setting& set, bool withReveal = true) {
  const Picture source = Source(), reveal = Reveal();
  return dissolvetest::RenderTransition(kFilterID, source, withReveal ? &reveal : nullptr, set);
}

// The tolerances follow the size of the values: spin reaches hundreds of degrees and gets the
// widest, the centre is a fraction of the frame and gets the tightest.
void ExpectCall(const BlurCall& got, double zoom, double spin, double x, double y) {
  EXPECT_NEAR(got.zoom, zoom, 1e-4);
  EXPECT_NEAR(got.spin, spin, 1e-3);
  EXPECT_NEAR(got.x, x, 1e-6);
  EXPECT_NEAR(got.y, y, 1e-6);
}

// At t_f = 0.25 with the default centres both images are blurred about A + 0.25 (B - A): the
// outgoing one by a quarter, the incoming one by three quarters the other way round.
TEST_F(SpiralBlurDissolve, EachImageGetsItsZoomSpinAndCentre) {
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "reverse checkboxes on" : "reverse checkboxes off");
    // Needed for the second pass, which would otherwise find four calls.
    Calls().clear();
    ASSERT_EQ(Render([reversed](HostedFilter& h) {
                dissolvetest::PctDone(h, 25);
                h.SetCheckbox(kReverseZoomID, reversed);
                h.SetCheckbox(kReverseSpinID, reversed);
              }).err,
              0);
    ASSERT_EQ(Calls().size(), 2u);
    // The defaults are zoom 50, spin 360, A (0.5, 0.5) and B (0.6, 0.4). A quarter of the way
    // gives 12.5, 90 and the centre 0.5 + 0.25 * 0.1 = 0.525, 0.5 - 0.25 * 0.1 = 0.475. The
    // outgoing image comes first and ignores the reverse checkboxes.
    ExpectCall(Calls()[0], 12.5, 90, 0.525, 0.475);
    // The incoming image runs backwards by default, so ticking the checkboxes turns it to the same
    // sign as the outgoing one.
    const double sign = reversed ? 1 : -1;
    // The incoming strength is 1 - 0.25 = 0.75, hence 37.5 and 270, while its centre is still
    // taken at 0.25.
    ExpectCall(Calls()[1], sign * 37.5, sign * 270, 0.525, 0.475);
    // The settings without controls, as described.
    for (const BlurCall& c : Calls()) {
      EXPECT_EQ(c.kind, 0);
      EXPECT_EQ(c.interpolation, 1);
      EXPECT_EQ(c.gainTimesFour, 0);
      EXPECT_EQ(c.gain, 1.0f);
    }
  }
}

// The centre of every image for each "Point Animation", with the images' progress.
TEST_F(SpiralBlurDissolve, TheCentreFollowsOnePath) {
  const double ax = 0.5, ay = 0.5, bx = 0.6, by = 0.4;
  // One centre per filtered image, so the length of the list is also the number of blurs expected.
  struct Case {
    int animation, mode;
    double pct;
    std::vector<std::pair<double, double>> centres;
  };
  // With these points along(0.3) is (0.53, 0.47) and back(0.3) is (0.57, 0.43).
  const auto along = [&](double t) { return std::pair{ax + t * (bx - ax), ay + t * (by - ay)}; };
  const auto back = [&](double t) { return std::pair{bx + t * (ax - bx), by + t * (ay - by)}; };
  // Both images expect the same point even though their strengths differ. An incoming image placed
  // by its own strength would land at along(0.7) in the first case, and the reveal-only case at 80
  // % would give along(0.2) instead of along(0.8).
  const std::vector<Case> cases = {
      {kAToB, kSourceAndReveal, 30, {along(0.3), along(0.3)}},
      {kBToA, kSourceAndReveal, 30, {back(0.3), back(0.3)}},
      {kAtCenterA, kSourceAndReveal, 30, {{ax, ay}, {ax, ay}}},
      {kAtCenterB, kSourceAndReveal, 30, {{bx, by}, {bx, by}}},
      {kAToB, kDissolve, 30, {along(0.3)}},
      {kBToA, kDissolve, 70, {back(0.7)}},
      {kAtCenterA, kDissolve, 70, {{ax, ay}}},
      {kAToB, kRevealLayer, 80, {along(0.8)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "animation " << c.animation << " mode " << c.mode << " at " << c.pct);
    Calls().clear();
    ASSERT_EQ(Render([&c](HostedFilter& h) {
                dissolvetest::PctDone(h, c.pct);
                h.SetPopup(kFilterImageID, c.mode);
                h.SetPopup(kPointAnimationID, c.animation);
              }).err,
              0);
    // Must stop the test on a mismatch, since the loop below indexes Calls() by the expected
    // count.
    ASSERT_EQ(Calls().size(), c.centres.size());
    for (size_t i = 0; i < c.centres.size(); ++i) {
      EXPECT_NEAR(Calls()[i].x, c.centres[i].first, 1e-6) << i;
      EXPECT_NEAR(Calls()[i].y, c.centres[i].second, 1e-6) << i;
    }
  }
}

// A strength of 0 (the effect held back by the delay) hands the blur zoom 0 and spin 0.
TEST_F(SpiralBlurDissolve, StrengthZeroWritesNoZoomAndNoSpin) {
  ASSERT_EQ(Render([](HostedFilter& h) {
              dissolvetest::PctDone(h, 30);
              h.SetPopup(kFilterImageID, kSourceLayer);
              h.SetSlider(kFilterDelayID, 100);
            }).err,
            0);
  // The blur is still run once at strength 0; it is not skipped.
  ASSERT_EQ(Calls().size(), 1u);
  EXPECT_EQ(Calls()[0].zoom, 0.0f);
  EXPECT_EQ(Calls()[0].spin, 0.0f);
}

// No reveal, "Hard Light" up to the middle: the frame is the step's output, the spiral blur of
// the source at strength m about A + m (B - A); "Mix with Original" 100 gives the source.
TEST_F(SpiralBlurDissolve, TheFrameIsTheSpiralBlurRunDirectly) {
  // The inner lambda takes mix by value because it is returned and used after the outer call has
  // ended.
  const auto step = [](double mix) {
    return [mix](HostedFilter& h) {
      // 40 % lies before the middle, which the comparison with the bare blur relies on.
      dissolvetest::PctDone(h, 40);
      h.SetPopup(kFilterImageID, kSourceLayer);
      h.SetPopup(kDissolveModeID, kHardLight);
      h.SetSlider(kMixOrigID, mix);
    };
  };
  // Must be set before the render, as the probe looks at it during the blur.
  Reference() = {true, {}};
  const dissolvetest::Rendered r = Render(step(0), false);
  ASSERT_EQ(r.err, 0);
  ASSERT_EQ(Calls().size(), 1u);
  // 0.4 of zoom 50 and spin 360, and 0.4 of the way from A to B.
  ExpectCall(Calls()[0], 20, 144, 0.54, 0.46);
  EXPECT_TRUE(transitiontest::SamePixels(r.pixels, Reference().pixels));
  // Guards the line above: if the blur left the picture unchanged, frame and reference would agree
  // without proving anything.
  EXPECT_FALSE(transitiontest::SamePixels(r.pixels, Source().pixels));
  // The mix back is the user's mix alone, not scaled by the strength: half and half at 50.
  Reference() = {true, {}};
  // Mixed by half, each pixel should be the mean of blur and source. Had the strength of 0.4
  // scaled the mix, the source's share would be 0.2.
  const dissolvetest::Rendered half = Render(step(50), false);
  const Picture source = Source();
  double worst = 0;
  for (size_t i = 0; i < half.pixels.size(); ++i)
    worst = std::max(worst, std::fabs(dissolvetest::G(half.pixels[i]) -
                                      0.5 * (dissolvetest::G(Reference().pixels[i]) + dissolvetest::G(source.pixels[i]))));
  // Integer builds may be off by one step of 255 through rounding; the extra 0.01 absorbs the
  // error of the conversion to double.
  EXPECT_LE(worst * 255, BuildTraits::kIsInteger ? 1.01 : 1e-3);
  // Turns the second blur off again, as the last render is compared with the source alone.
  Reference() = {};
  EXPECT_TRUE(transitiontest::SamePixels(Render(step(100), false).pixels, Source().pixels));
}

TEST_F(SpiralBlurDissolve, DescriptionsAnswersAndSupervision) {
  distorttest::ForEachDescribingHost(kFilterID, [](HostedFilter& hosted, FilterShell& f, const ParamDescription& map,
                                                   bool limited) {
    // A limited host shows a wider slider, but the valid range of -1000 to 1000 is the same in
    // both.
    const float zoomSlider = limited ? 300.0f : 100.0f;
    distorttest::ExpectDescription(map, kZoomID, kParamTypeSlider, distorttest::Range{-1000, 1000},
                                   distorttest::Range{-zoomSlider, zoomSlider}, 50);
    distorttest::ExpectDescription(map, kSpinAmountID, kParamTypeAngle,
                                   distorttest::Range{-35999, 35999}, distorttest::Range{-360, 360}, 360);
    distorttest::ExpectDescription(map, kCenterBID, kParamTypePoint, distorttest::Range{0, 1},
                                   distorttest::Range{0, 1}, 0.6f);
    // A point takes two consecutive ids, x at kCenterBID and y at the next one. The check for
    // presence has to come first because the default is read through the optional.
    ASSERT_TRUE(map.Find(kCenterBID + 1).has_value());
    EXPECT_EQ(map.Find(kCenterBID + 1)->mDefaultValue.Float(), 0.4f);
    for (uint32_t id : {kEaseInID, kEaseOutID})
      distorttest::ExpectDescription(map, id, kParamTypeSlider, distorttest::Range{-100, 100},
                                     distorttest::Range{-100, 100}, 40);
    // Counted from one, so this is the fourth item, kSourceAndReveal.
    EXPECT_EQ(hosted.Declared(kFilterImageID).u.pd.dephault, 4);  // "Source and Reveal"
    std::string items;
    EXPECT_EQ(f.BuildDynamicPopupString(items, 0), 4);
    EXPECT_EQ(items, "None|PixelChooser|Point A|Point B");
    for (unsigned tracker = 0; tracker < 4; ++tracker) EXPECT_EQ(f.GetMTApplyParam(tracker), 0);
  });

  // Supervision needs a live host whose controls can be changed, so it gets one of its own.
  HostedFilter hosted{uint32_t(kFilterID)};
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // All 4 * 2 * 5 = 40 combinations, run on one host, so each state must also undo what the
  // previous one enabled or disabled.
  for (int animation = 0; animation < 4; ++animation)
    for (int kind = 0; kind < 2; ++kind)
      for (int image = 0; image < 5; ++image) {
        SCOPED_TRACE(testing::Message() << "animation " << animation << " kind " << kind << " image " << image);
        hosted.SetPopup(kPointAnimationID, animation);
        hosted.SetPopup(kKindID, kind);
        hosted.SetPopup(kFilterImageID, image);
        // The change is reported for the kind popup alone, after all three were set. That single
        // report must refresh the controls that depend on the other two as well.
        ASSERT_EQ(hosted.dispatcher.UserChangedParam(hosted.IndexOf(kKindID)), 0);
        // A moving centre needs both points; a fixed one leaves the unused point disabled.
        EXPECT_EQ(hosted.Enabled(kCenterAID), animation != kAtCenterB);
        EXPECT_EQ(hosted.Enabled(kCenterBID), animation != kAtCenterA);
        EXPECT_EQ(hosted.Enabled(kFalloffID), kind == 1);
        // The reverse controls act on the incoming image, so they need a mode that filters it.
        const bool revealFiltered = image == kRevealLayer || image == kSourceAndReveal;
        EXPECT_EQ(hosted.Enabled(kReverseSpinID), revealFiltered);
        EXPECT_EQ(hosted.Enabled(kReverseZoomID), kind == 1 && revealFiltered);
      }
  hosted.Finish();
}

}  // namespace
