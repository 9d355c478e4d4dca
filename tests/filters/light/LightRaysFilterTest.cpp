// "KRV Light Rays" through the test host: its 84 rows, the identifiers projects store, the
// Final Cut ranges and the widened "Blur Matte", its answers, supervision, handles and tracker
// target, the composites against the per-pixel "Normal" blend and the half-way "Apply Mix", and a stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "LightFilterTestSupport.h"
#include "filters/light/lightrays/LightRaysFilter.h"
#include "filters/stylize/StylizeDescriptorChecks.h"
#include "filters/stylize/StylizeSupervisionChecks.h"
#include "shell/registry/AERegistry.h"
#include "tracker/AEMotionTrackerFilter.h"
#include "ui/OverlayColors.h"

using namespace LightRaysFilterNS;
using namespace lighttest;

namespace {

// Drives the Light Rays filter from its declared table to finished frames. The first tests read
// the static table, the ranges, the stored identifiers and the enabled state of controls, partly
// through a hosted filter and partly through a filter built directly after
// `SetCurrentParamDesciption`. The render tests pass a setting, mostly made by `Rays`, to
// `RenderFilter`, which sets up, renders and finishes a host of its own each time. They render the
// rays uncomposited as well, and work out from those pixels and the source what each composite
// must show.
class LightRaysFilterTest : public filtertest::FilterHostTest {};

constexpr uint32_t kApplyModeID = 0x840027, kApplyMixID = 0x840028, kMixID = 0x74;

TEST_F(LightRaysFilterTest, TableRowByRow) {
  const std::span<const AEParamInfo> table = sParamArray();
  ASSERT_EQ(table.size(), 84u);
  stylizetest::ExpectHeadRows(table, "KRV Light Rays");
  // Listed in table order, which is not the order of the identifiers: 0x900008 stands before
  // 0x900007, and 0x840026 comes last.
  const stylizetest::OwnRowExpectation own[] = {
      {0x900001, "Shape", 2, "Radial|Rectangular"},
      {0x900002, "Radius", 3, nullptr},
      {0x900003, "Center", 0, nullptr},
      {0x900005, "Direction", 0, nullptr},
      {0x900006, "Intensity", 3, nullptr},
      {0x900008, "Color from Source", 0, ""},
      {0x900007, "Color", 0, nullptr},
      {0x900009, "Center Area", 3, nullptr},
      {0x7A0008, "Undistort", 1, nullptr},
      {0x90000A, "Compositing", 3, "None|In Back|In Front"},
      {0x840027, "Apply Mode", 27,
       "Normal|Lighten|Darken|Multiply|Screen|Difference|Lighter|Darker|Scale Multiply|Scale Screen|Difference X 2|"
       "Difference X 4|Add|Subtract|Overlay|Soft Light|Hard Light|Hue|Saturation|Color|Lightness|Boost Expo 1|"
       "Boost Expo 2|Boost Eq Power +|Boost Eq Power -|Boost Bias|50 50 Mix"},
      {0x840028, "Apply Mix", 1, nullptr},
      {0x74, "Mix with Original", 1, nullptr},
      {0x840026, "Apply PixelChooser", 3, "Undistort and Intensity|Undistort|Intensity"},
  };
  // The 14 own rows fill 3 to 16, so the tracker begins at 17. Its 37 rows put the chooser at 54,
  // and the chooser's 30 rows end at 83.
  stylizetest::ExpectOwnRows(table, 3, own);
  EXPECT_EQ(table[17].mParamID, 0x400828u);
  EXPECT_EQ(table[54].mParamID, 0x610021u);
  EXPECT_EQ(table[83].mParamID, 0x61001Cu);
}

TEST_F(LightRaysFilterTest, StorageRangesAndAnswers) {
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  EXPECT_TRUE(AERegistry::IsRegistered(kFilterID));
  // The loop below uses only the slider pair; the limited pair is for `ExpectFinalCutLimits`,
  // which takes the whole array.
  struct Range {
    uint32_t id;
    double sliderMin, sliderMax, limitedMin, limitedMax;
  };
  const Range ranges[] = {{kRadiusID, 0, 5, 0, 30}, {kIntensityID, 0, 2, 0, 5}, {kCenterAreaID, 0, 2, 0, 4}};
  for (const Range& r : ranges) {
    const PF_ParamDef d = hosted.Declared(r.id);
    // The host keeps these sliders in 16.16 fixed point, so a maximum of 5 is declared as 327680.
    EXPECT_EQ(d.u.fd.slider_min, int32_t(r.sliderMin * 65536)) << std::hex << r.id;
    EXPECT_EQ(d.u.fd.slider_max, int32_t(r.sliderMax * 65536)) << std::hex << r.id;
  }
  const PF_ParamDef matte = hosted.Declared(kBlurMatteID);
  EXPECT_EQ(matte.u.fd.valid_max, 1000 * 65536);
  EXPECT_EQ(matte.u.fd.slider_max, 50 * 65536);
  EXPECT_EQ(matte.u.fd.dephault, 10 * 65536);
  EXPECT_EQ(hosted.Declared(kApplyModeID).u.pd.dephault, 5);  // "Screen", counted from 1
  hosted.Finish();
  stylizetest::ExpectFinalCutLimits(kFilterID, ranges);

  SetCurrentParamDesciption(kFilterID, true, true);
  LightRaysFilter filter;
  EXPECT_EQ(filter.GetNumberOfParams(), 84);
  // Control 5 is "Center": the own rows start at 3 with "Shape", and "Radius" is 4.
  EXPECT_EQ(filter.GetPCSpecialControlNumber(), 5);
  // Controls 8 and 9, "Color from Source" and "Color", store 7 and 6, crossed against their order
  // in the table; putting them in sequence would exchange the two in stored projects. Control 84
  // is one past the last row and gives 0.
  const std::pair<short, int> stored[] = {{1, 0x840013}, {2, 0x84002E}, {3, 1}, {4, 2}, {5, 3}, {6, 4},
                                          {7, 5},        {8, 7},        {9, 6}, {10, 8}, {11, 0x7A0008}, {84, 0}};
  for (auto [control, want] : stored) EXPECT_EQ(filter.MapControlIDForHostStorage(control), want) << control;
  std::string items;
  EXPECT_EQ(filter.BuildDynamicPopupString(items, 0), 3);
  EXPECT_EQ(items, "None|PixelChooser|Center");
}

// An "Apply Mode" and "Apply Mix" the description map already holds keep their description.
TEST_F(LightRaysFilterTest, HeldApplyModeDescriptionsStay) {
  SetCurrentParamDesciption(kFilterID, true, true);
  {
    // The first filter is gone before the second is built, so what the second one finds must be
    // held outside either filter.
    LightRaysFilter first;
    first.GetParamDescription().Replace(kApplyModeID, ParamDescriptor(uint32_t(7), kParamTypePopup, false));
  }
  LightRaysFilter second;
  const std::optional<ParamDescriptor> held = second.GetParamDescription().Find(kApplyModeID);
  ASSERT_TRUE(held.has_value());
  EXPECT_EQ(*held, ParamDescriptor(uint32_t(7), kParamTypePopup, false));
  SetCurrentParamDesciption(kFilterID, true, true);
}

TEST_F(LightRaysFilterTest, SupervisionWidgetsAndTracker) {
  HostedFilter hosted(kFilterID);
  hosted.host.SetRequireBalancedSuites(true);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  stylizetest::ChangePopup(hosted, kShapeID, kShapeRadial);
  EXPECT_FALSE(hosted.Enabled(kDirectionID));
  stylizetest::ChangePopup(hosted, kShapeID, kShapeRectangular);
  EXPECT_TRUE(hosted.Enabled(kDirectionID));
  hosted.ChangeCheckbox(kColorFromSourceID, true);
  EXPECT_FALSE(hosted.Enabled(kColorID));
  hosted.ChangeCheckbox(kColorFromSourceID, false);
  EXPECT_TRUE(hosted.Enabled(kColorID));
  struct Step {
    int compositing, mode;
    bool modeOn, mixOn;
  };
  // With no compositing there is no blend to control, so both controls are off. Mode 0 is
  // "Normal", the very blend "Apply Mix" goes back to, so only the mix is off there. Modes 4 and
  // 12 are "Screen" and "Add".
  for (const Step& s : {Step{kCompositeNone, 4, false, false}, Step{kCompositeInFront, 4, true, true},
                        Step{kCompositeInBack, 0, true, false}, Step{kCompositeInBack, 12, true, true}}) {
    // The mode is in place before the compositing changes, so the states checked next answer to
    // the pair and not to the previous step's mode.
    hosted.SetPopup(kApplyModeID, s.mode);
    stylizetest::ChangePopup(hosted, kCompositingID, s.compositing);
    EXPECT_EQ(hosted.Enabled(kApplyModeID), s.modeOn) << s.compositing << " " << s.mode;
    EXPECT_EQ(hosted.Enabled(kApplyMixID), s.mixOn) << s.compositing << " " << s.mode;
  }
  stylizetest::ChangePopup(hosted, chooser::kViewModeID, 0);
  EXPECT_FALSE(hosted.Enabled(kApplyPixelChooserID));
  stylizetest::ChangePopup(hosted, chooser::kViewModeID, 1);
  EXPECT_TRUE(hosted.Enabled(kApplyPixelChooserID));

  const auto calls = centredtest::Widgets(hosted);
  ASSERT_EQ(calls.size(), 2u);
  // Both widgets share "Center" as their centre; the angles of 15 and -15 and the two colours tell
  // radius from intensity.
  EXPECT_EQ(calls[0].param, int(kRadiusID));
  EXPECT_EQ(calls[0].centre, int(kCenterID));
  EXPECT_EQ(calls[0].angle, 15.0f);
  EXPECT_TRUE(centredtest::SameColour(calls[0].colour, kOverlayColorRed));
  EXPECT_EQ(calls[1].param, int(kIntensityID));
  EXPECT_EQ(calls[1].centre, int(kCenterID));
  EXPECT_EQ(calls[1].angle, -15.0f);
  EXPECT_TRUE(centredtest::SameColour(calls[1].colour, kOverlayColorBlue));
  hosted.SetCheckbox(0x84002E, false);
  EXPECT_TRUE(centredtest::Widgets(hosted).empty());
  // Items count from 0 in "None|PixelChooser|Center", so 2 leads to the filter's own centre, 1 to
  // a chooser parameter and 0 to no target.
  for (auto [item, target] : {std::pair{2, 0x900003}, {1, 0x610005}, {0, 0}}) {
    hosted.SetPopup(AEMotionTrackerFilter::kApplyID, item);
    filtertest::InCall(hosted, [&](FilterShell& shell) { EXPECT_EQ(shell.GetMTApplyParam(0), target) << item; });
  }
  hosted.Finish();
}

// "Normal" lays a over b: alpha a + b (1 - a); an opaque a shows its own colour, a clear one b's.
void ExpectOver(const Pix& got, const Pix& a, const Pix& b, double tolerance, const std::string& what) {
  // Alphas are scaled to 0..1 for the formula, so their tolerance is divided by white as well,
  // while the colours below stay in build units. Half-clear rays over an opaque layer give 0.5 + 1
  // * 0.5 = 1.
  const double aa = a.alpha / kWhite, ba = b.alpha / kWhite;
  EXPECT_NEAR(got.alpha / kWhite, aa + ba * (1 - aa), tolerance / kWhite) << what;
  // Where `a` is partly clear the colour is a mixture, and where both are clear it has no defined
  // source, so those pixels have only their alpha checked.
  const Pix* shown = aa >= 1 ? &a : (aa <= 0 && ba > 0 ? &b : nullptr);
  if (shown == nullptr) return;
  EXPECT_NEAR(got.red, shown->red, tolerance) << what;
  EXPECT_NEAR(got.green, shown->green, tolerance) << what;
  EXPECT_NEAR(got.blue, shown->blue, tolerance) << what;
}

// Long rays, composited by `mode` ("Apply Mode" counted from 0) at "Apply Mix" `mix`.
std::function<void(HostedFilter&)> Rays(int compositing, int mode, double mix = 100) {
  // Captured by value, because the returned setting runs after this call has ended. The popup is
  // set counting from 0, so "Screen" is 4 here although its declared default reads 5.
  return [=](HostedFilter& h) {
    h.SetSlider(kRadiusID, 1.5);
    h.SetPopup(kCompositingID, compositing);
    h.SetPopup(kApplyModeID, mode);
    h.SetSlider(kApplyMixID, mix);
  };
}

TEST_F(LightRaysFilterTest, CompositesLayTheRaysBehindOrInFront) {
  const std::vector<Pix> source = SourcePixels(), alone = RenderFilter(kFilterID, Rays(kCompositeNone, 4)).pixels;
  // Rays that left the picture as it was would make both stacking orders look alike, and the
  // comparisons below would prove nothing.
  ASSERT_GT(centredtest::Largest(alone, source), 10 * kLevel);
  const double tolerance = BuildTraits::kIsInteger ? 2.0 : 1e-4;
  const std::vector<Pix> front = RenderFilter(kFilterID, Rays(kCompositeInFront, 0)).pixels;
  const std::vector<Pix> back = RenderFilter(kFilterID, Rays(kCompositeInBack, 0)).pixels;
  ASSERT_EQ(front.size(), source.size());
  int opaqueRays = 0;
  for (size_t i = 0; i < source.size(); ++i) {
    // Only the order of the two layers differs between these calls: the rays are on top in front,
    // the source is on top in back.
    ExpectOver(front[i], alone[i], source[i], tolerance, "in front, pixel " + std::to_string(i));
    ExpectOver(back[i], source[i], alone[i], tolerance, "in back, pixel " + std::to_string(i));
    opaqueRays += alone[i].alpha >= BuildTraits::Channel(kBuildWhiteLevel);
  }
  // Without an opaque ray pixel the front composite would never have the rays' own colour
  // compared.
  EXPECT_GT(opaqueRays, 0);
  // "Screen" brightens; "Apply Mix" 0 leaves "Normal".
  const std::vector<Pix> screened = RenderFilter(kFilterID, Rays(kCompositeInFront, 4)).pixels;
  EXPECT_GT(centredtest::Largest(screened, front), 10 * kLevel);
  // The mode is still "Screen" here, so matching `front` shows that a mix of 0 cancels the mode
  // itself.
  EXPECT_LE(centredtest::Largest(RenderFilter(kFilterID, Rays(kCompositeInFront, 4, 0)).pixels, front), tolerance);
  // "Mix with Original" 100 gives the layer back.
  EXPECT_LE(centredtest::Largest(RenderFilter(kFilterID, [&](HostedFilter& h) {
                                   Rays(kCompositeInFront, 4)(h);
                                   h.SetSlider(kMixID, 100);
                                 }).pixels,
                                 source),
            kLevel);
}

// "Screen" of two channels in 0..1: 1 - (1 - t)(1 - b) when both lie strictly inside, else the larger.
double Screen(double t, double b) { return t > 0 && t < 1 && b > 0 && b < 1 ? 1 - (1 - t) * (1 - b) : std::max(t, b); }

// "Apply Mix" 50 takes the mode's colours half-way back toward "Normal" before the rays go in
// front: every pixel lies midway between the "Normal" and the full "Screen" composites, and
// where rays and layer are both opaque it shows t + (Screen(t, b) - t) / 2 of the rays' t over
// the layer's b.
TEST_F(LightRaysFilterTest, ApplyMixFiftyMixesTheModeHalfwayTowardNormal) {
  constexpr int kScreen = 4;
  const std::vector<Pix> source = SourcePixels(), alone = RenderFilter(kFilterID, Rays(kCompositeNone, 0)).pixels;
  const std::vector<Pix> normal = RenderFilter(kFilterID, Rays(kCompositeInFront, 0)).pixels;
  const std::vector<Pix> screen = RenderFilter(kFilterID, Rays(kCompositeInFront, kScreen)).pixels;
  const std::vector<Pix> half = RenderFilter(kFilterID, Rays(kCompositeInFront, kScreen, 50)).pixels;
  ASSERT_EQ(half.size(), source.size());
  // If "Screen" and "Normal" were nearly equal, any mix would pass for the midpoint.
  ASSERT_GT(centredtest::Largest(screen, normal), 10 * kLevel);
  const double tolerance = BuildTraits::kIsInteger ? 2.0 : 1e-4;
  int opaque = 0;
  for (size_t i = 0; i < half.size(); ++i) {
    const std::string at = "pixel " + std::to_string(i);
    // The mix works on colour only, so alpha is held to the "Normal" composite and not to a
    // midpoint.
    EXPECT_NEAR(half[i].alpha, normal[i].alpha, tolerance) << at;
    // Halving in double keeps the half level: 101 and 104 expect 102.5, which the tolerance then
    // allows to round either way.
    EXPECT_NEAR(half[i].red, (double(normal[i].red) + screen[i].red) / 2, tolerance) << at;
    EXPECT_NEAR(half[i].green, (double(normal[i].green) + screen[i].green) / 2, tolerance) << at;
    EXPECT_NEAR(half[i].blue, (double(normal[i].blue) + screen[i].blue) / 2, tolerance) << at;
    constexpr auto kOpaque = BuildTraits::Channel(kBuildWhiteLevel);
    // The closed formula leaves alpha out, so it holds only where neither layer is partly clear.
    if (alone[i].alpha < kOpaque || source[i].alpha < kOpaque) continue;
    ++opaque;
    auto want = [&](double t, double b) {
      t /= kWhite;
      b /= kWhite;
      // For t = 0.4 over b = 0.5, "Screen" gives 0.7, and half-way back toward t is 0.55.
      return (t + (Screen(t, b) - t) / 2) * kWhite;
    };
    EXPECT_NEAR(half[i].red, want(alone[i].red, source[i].red), tolerance) << at;
    EXPECT_NEAR(half[i].green, want(alone[i].green, source[i].green), tolerance) << at;
    EXPECT_NEAR(half[i].blue, want(alone[i].blue, source[i].blue), tolerance) << at;
  }
  // Shows that the formula was really tried on some pixel, since the loop skips all others.
  EXPECT_GT(opaque, 0);
}

TEST_F(LightRaysFilterTest, StopsAnswerTheHost) {
  // A stop from the very first check has to come back as a cancel.
  EXPECT_EQ(RenderFilter(kFilterID, [](HostedFilter&) {}, 1).err, PF_Interrupt_CANCEL);
  // A later stop may fall after the last check the render makes, in which case the frame completes
  // with 0. Either answer will do, but another error will not, and `RenderFilter` still runs
  // `Finish` after each stopped render.
  for (int64_t at = 2; at <= 12; ++at) {
    const Rendered r = RenderFilter(kFilterID, [](HostedFilter& h) { h.SetPopup(kCompositingID, kCompositeInBack); }, at);
    EXPECT_TRUE(r.err == 0 || r.err == PF_Interrupt_CANCEL) << at << ": " << r.err;
  }
}

}  // namespace
