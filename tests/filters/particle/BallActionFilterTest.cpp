// "KRV Diza Rivira" through the test host: its 125 rows and their descriptions, the frame's
// answers (flags, name, control numbers, tracker targets, widgets), the descriptions a slot
// keeps, the hosts before After Effects 7, the supervision, and the render road (the chooser's
// options, "Mask Source", the mask strokes, a failing mask suite, the worker count).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "chooser/PixelChooserParamIds.h"
#include "compat/Multiprocessing.h"
#include "filters/FilterHostFixture.h"
#include "filters/blur/CenteredFilterHarness.h"
#include "filters/distort/DistortDescriptionCheck.h"
#include "filters/distort/DistortTrackerCheck.h"
#include "filters/particle/ParticleFilterHarness.h"
#include "filters/particle/ballaction/BallActionFilter.h"
#include "filters/stylize/StylizeSupervisionChecks.h"
#include "filters/stylize/gluegun/GlueGunParamIds.h"
#include "image/BuildPixel.h"
#include "lighting/LightGroupIDs.h"
#include "params/ParamDescription.h"
#include "params/ParamDescriptionSlots.h"
#include "shell/registry/AERegistry.h"
#include "testhost/LayerMasks.h"
#include "testhost/Scene.h"
#include "ui/OverlayColors.h"

using namespace BallActionFilterNS;

namespace {

using filtertest::HostedFilter;
using Setting = std::function<void(HostedFilter&)>;

class BallActionFilterTest : public filtertest::FilterHostTest {};


// The rows 0 to 57 as published: identifier, name, popup items, count, flags.
using Row = particletest::OwnRowText;
// The three groups hold 3, 14 and 8 rows, and TableRowByRow requires 58 in total, so WithMaskRoad
// supplies the other 33. A row added to the filter therefore has to be entered here and counted in
// that test as well.
const std::vector<Row> kRows = particletest::WithMaskRoad(
    {
    {0x0, "", 0, nullptr},
    {0x840013, "KRV Diza Rivira", 0, nullptr},
    {0x84002E, "Show Overlay Controls", 0, "", 0x2},
    },
    {
    {0x1, "Scatter", 2, nullptr},
    {0x2, "Rotation Axis", 9, "X Axis|Y Axis|Z Axis|XY Axis|XZ Axis|YZ Axis|XYZ Axis|X15Z Axis|XY15Z Axis"},
    {0x3, "Rotation", 2, nullptr},
    {0x4, "Twist Property", 13,
     "X Axis|Y Axis|Center X|Center Y|Radius|Random|Red|Green|Blue|Brightness|Diamond|Rectangular|Fast Top"},
    {0x5, "Twist Angle", 2, nullptr},
    {0x880006, "Perspective", 2, nullptr},
    {0x6, "Grid Spacing", 2, nullptr},
    {0x7, "Ball Size", 2, nullptr},
    {0x880009, "Size Randomization", 2, nullptr},
    {0x9, "Instability State", 2, nullptr},
    {0x88000B, "Random Seed", 0, nullptr},
    {0x84002F, "Use Host Lights", 0, ""},
    {0x88000C, "Lighting", 3, "None|Simple|Standard"},
    {0x88000D, "Shading", 2, nullptr},
    },
    {
    {0x74, "Mix with Original", 1, nullptr},
    {0x88000E, "Apply PixelChooser", 0, nullptr},
    {0x88000F, "Mask Source", 0, ""},
    {0x880010, "Mask Result", 0, ""},
    {0x880011, "Modify Ball Size", 0, ""},
    {0x880012, "Modify Scatter", 0, ""},
    {0x880013, "Modify Twist Angle", 0, ""},
    {0x880014, "", 0, nullptr},
    });

// Rows 58 to 124: the tracker's and the chooser's, by identifier, with their host flags.

TEST_F(BallActionFilterTest, TableRowByRow) {
  // The sizes are asserted before any row is compared, so a table that is too short stops the test
  // instead of being read past its end. The two parts must add up: 58 own rows and 67 shared ones
  // make 125.
  const std::span<const AEParamInfo> table = sParamArray();
  ASSERT_EQ(table.size(), 125u);
  ASSERT_EQ(std::size(kRows), 58u);
  particletest::ExpectOwnRows(table, kRows);
  const std::vector<particletest::SharedRow> shared = particletest::TrackerAndChooserRows(false);
  ASSERT_EQ(shared.size(), 67u);
  // The shared rows follow the own rows directly, so the comparison starts at index 58, the count
  // of kRows. Adding an own row shifts this start.
  particletest::ExpectSharedRows(table, 58, shared);
}

// Every own row's description, on After Effects and on Final Cut (its five other sliders).
TEST_F(BallActionFilterTest, DescriptionsAndLimitedRanges) {
  using distorttest::Range;
  distorttest::ForEachDescribingHost(kFilterID, [](HostedFilter&, FilterShell&, const ParamDescription& map,
                                                   bool limited) {
    using Ranged = particletest::RangedRow;
    // Angles accept just under 100 turns either way (100 × 360 = 36000), while the dial shows a
    // single turn either way.
    const Range angle{-35999, 35999}, dial{-360, 360};
    std::vector<Ranged> ranged = particletest::MaskRoadRanged();
    // Each row gives identifier, type, three ranges and the default value. The second and third
    // range differ here only for 0x1, 0x6 and 0x7; for Grid Spacing (0x6) they are 1 to 10 and 0
    // to 50.
    const Ranged own[] = {
        {0x1, kParamTypeSlider, {-1024, 1024}, {0, 100}, {-1024, 1024}, 0},
        {0x3, kParamTypeAngle, angle, dial, dial, 0},
        {0x5, kParamTypeAngle, angle, dial, dial, 0},
        {0x880006, kParamTypeSlider, {0, 500}, {0, 100}, {0, 100}, 55},
        {0x6, kParamTypeSlider, {0, 50}, {1, 10}, {0, 50}, 5},
        {0x7, kParamTypeSlider, {0, 100}, {0, 4}, {0, 10}, 1},
        {0x880009, kParamTypeSlider, {0, 100}, {0, 100}, {0, 100}, 0},
        {0x9, kParamTypeAngle, angle, dial, dial, 0},
        {0x88000B, kParamTypeSlider, {0, 32000}, {0, 32000}, {0, 32000}, 1024},
        {0x88000D, kParamTypeSlider, {0, 100}, {0, 100}, {0, 100}, 50},
        {0x840004, kParamTypeSlider, {0, 500}, {0, 100}, {0, 100}, 50},
        {0x840005, kParamTypeAngle, angle, dial, dial, -45},
        {0x84000A, kParamTypeSlider, {0, 1000}, {0, 200}, {0, 200}, 100},
        {0x84000C, kParamTypeSlider, {0, 100}, {0, 100}, {0, 100}, 10},
        {0x84000D, kParamTypeSlider, {0, 100}, {0, 100}, {0, 100}, 100},
        {0x84000E, kParamTypeSlider, {0, 100}, {0, 100}, {0, 100}, 50},
        {0x84000F, kParamTypeSlider, {0.001f, 0.5f}, {0.004f, 0.25f}, {0.004f, 0.25f}, 0.02f},
        {0x840010, kParamTypeSlider, {0, 100}, {0, 100}, {0, 100}, 50},
        {0x840011, kParamTypeSlider, {0, 1000}, {0, 100}, {0, 100}, 5},
        {0x74, kParamTypeSlider, {0, 100}, {0, 100}, {0, 100}, 0},
    };
    // The mask road's rows and these are joined so that one call checks both with the same limited
    // flag.
    ranged.insert(ranged.end(), std::begin(own), std::end(own));
    particletest::ExpectRanged(map, ranged, limited);
    using Word = particletest::WordRow;
    // Popup values count their items from 0: the 1 for Lighting (0x88000C) picks "Simple" out of
    // "None|Simple|Standard".
    const Word words[] = {
        {0x84002E, kParamTypeCheckbox, 1}, {0x2, kParamTypePopup, 0},         {0x4, kParamTypePopup, 0},
        {0x84002F, 63, 0},                 {0x88000C, kParamTypePopup, 1},    {0x840003, kParamTypePopup, 0},
        {0x88000E, 23, 0},                 {0x88000F, kParamTypeCheckbox, 0}, {0x880010, kParamTypeCheckbox, 1},
        {0x880011, kParamTypeCheckbox, 0}, {0x880012, kParamTypeCheckbox, 0}, {0x880013, kParamTypeCheckbox, 0},
        {0x880014, 24, 0},                 {0x840001, kParamTypeCheckbox, 1},
    };
    particletest::ExpectWords(map, words);
    particletest::ExpectWords(map, particletest::MaskRoadWords());
    // The mask and stroke controls need After Effects 7.
    for (uint32_t id : {0x7A011Fu, 0x7A0118u, 0x87000Du, 0x84001Bu, 0x870005u})
      EXPECT_NE(map.Find(id)->mParamHostFlags & 0x20u, 0u) << std::hex << id;
    // The counterexample to the loop above: if every description carried the 0x20 bit, the loop
    // would pass without proving anything.
    EXPECT_EQ(map.Find(0x1)->mParamHostFlags & 0x20u, 0u);
  });
}

// A description held before the first construction is replaced for the identifiers the
// filter assigns and kept for those it adds only where missing.
TEST_F(BallActionFilterTest, AssignedDescriptionsReplaceKeptOnesStay) {
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // A reference to the filter's current descriptions, not a copy, so what the second construction
  // writes below shows up in the same map.
  ParamDescription& map = *GetCurrentParamInfoPtr(unsigned(kFilterID));
  // The maximum of 7 serves as a marker. It differs from the filter's own maxima for the
  // identifiers checked, such as 1024 and 100, so a later look at mMaxFloat tells a replaced
  // description from a kept one.
  const ParamDescriptor other(0.0f, 7.0f, 0.0f, 7.0f, 3.0f, kParamTypeSlider, 0);
  // Two kinds are mixed on purpose: the first three identifiers are ones the filter assigns, the
  // last three ones it adds only where missing.
  for (uint32_t id : {kScatterID, kShadingID, 0x74u, 0x870004u, 0x880010u, 0x84000Cu}) map.Replace(id, other);
  // Building a second shell is the step under test. Its constructor runs against the altered map;
  // the object itself is needed for nothing else.
  const std::unique_ptr<FilterShell> again(AERegistry::BuildFilter(kFilterID, false));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(map.Find(kScatterID)->mMaxFloat, 1024.0f);
  EXPECT_EQ(map.Find(kShadingID)->mMaxFloat, 100.0f);
  EXPECT_EQ(map.Find(0x74)->mMaxFloat, 100.0f);
  // The marker is still there, so for these identifiers the construction left the existing
  // description alone.
  for (uint32_t id : {0x870004u, 0x880010u, 0x84000Cu}) EXPECT_EQ(map.Find(id)->mMaxFloat, 7.0f) << std::hex << id;
  hosted.Finish();
}

TEST_F(BallActionFilterTest, HostsBeforeAfterEffects7HaveNoMaskControls) {
  HostedFilter hosted(kFilterID, testhost::HostProfile::AfterEffects(6, 5));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  for (uint32_t id : {0x7A011Fu, 0x7A0118u, 0x7A0119u, 0x870003u, 0x84001Bu, 0x87000Du})
    EXPECT_FALSE(hosted.Has(id)) << std::hex << id;
  // Shows that Has() can answer true on this host, so the absences above are not simply the result
  // of an empty parameter list.
  EXPECT_TRUE(hosted.Has(kScatterID));
  // Asking for the mask option must stay harmless when its control does not exist: the answer is
  // 0, which reads as switched off.
  filtertest::InCall(hosted, [](FilterShell& shell) { EXPECT_EQ(shell.GetOption(kApplyAEMaskID), 0u); });
  hosted.Finish();
}

// Records every widget with its radius kind.
class WidgetRecorder : public ContainerOverlay {
 public:
  // One recorded widget. Both kinds share the record: dial tells them apart, and radius is -1 for
  // a master overlay, which has no radius kind.
  struct Call {
    bool dial;
    int param, centre;
    Pix32 colour;
    float angle;
    int radius;
  };
  using ContainerOverlay::ContainerOverlay;
  // Stores the call and does not pass it on to the base class, so the list holds exactly what the
  // filter registered, in order. The vector argument is not recorded.
  void AddXYMasterOverlay(int param, Pix32 colour, float angle, int centre, Vector2) override {
    calls.push_back({false, param, centre, colour, angle, -1});
  }
  // The dial's offset goes into the angle field, so one comparison loop can handle both kinds of
  // widget.
  void AddRotationOverlay(int param, float offset, Pix32 colour, RotationWidgetRadius radius, int centre) override {
    calls.push_back({true, param, centre, colour, offset, int(radius)});
  }
  std::vector<Call> calls;
};

TEST_F(BallActionFilterTest, FrameAnswers) {
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  EXPECT_EQ(AERegistry::sAEFilterMap().at(kFilterID).callbacks, nullptr);
  filtertest::InCall(hosted, [](FilterShell& shell) {
    EXPECT_EQ(shell.GetMyOutFlags(), PF_OutFlags(0x1000));
    EXPECT_EQ(shell.GetOutFlags2(), PF_OutFlags2(0x1004));
    EXPECT_EQ(shell.GetFilterNameStringID(), 173);
    EXPECT_EQ(shell.GetThumbnailId(), 9000);
    EXPECT_STREQ(shell.GetFilterCategory(), "KRV Particle");
    // The table's indices run from 0 to 124, so 125 is the first one past the end and must give 0
    // rather than a read beyond the table. Index 0 also gives 0, but there it is the identifier of
    // the row itself.
    EXPECT_EQ(shell.MapControlID(125), 0);
    EXPECT_EQ(shell.MapControlID(0), 0);
    // "Scatter" sits at index 20: the three leading rows and 17 of the mask road come before it.
    EXPECT_EQ(shell.MapControlID(20), 0x1);
    EXPECT_EQ(shell.MapControlIDForHostStorage(1), 0x840013);
    EXPECT_FALSE(shell.HasSplitScreenAuto());
    EXPECT_TRUE(shell.NeedsTransparentDestImage());
    EXPECT_TRUE(shell.HasMotionTracker());
    EXPECT_TRUE(shell.ConvertsKRVSmallNumberParams());
    EXPECT_TRUE(shell.CanReadVersion1SequenceData());
    EXPECT_EQ(shell.GetParamSliderFactor(0x7), 1.0f);
    // Both flags start as true, so reading false afterwards proves that the call wrote them.
    bool first = true, second = true;
    shell.HasAVXPreGeometrics(first, second);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    char about[256] = {};
    EXPECT_EQ(shell.About(about), 0);
    // rfind with position 0 can match only at the start, so this tests for a prefix and leaves the
    // rest of the text free.
    EXPECT_EQ(std::string(about).rfind("KRV Diza Rivira", 0), 0u);
    const int* ez = shell.GetEZModeControls();
    ASSERT_NE(ez, nullptr);
    std::vector<int> list;
    // The list carries no length and ends at -1. Without that terminator this loop would run past
    // the array.
    for (const int* p = ez; *p != -1; ++p) list.push_back(*p);
    ASSERT_EQ(list.size(), 30u);
    EXPECT_EQ(list[5], 0x880006);
    EXPECT_EQ(list[13], 0x840002);
    EXPECT_EQ(list.back(), 0x74);
    // The first entry is already the terminator, so the list of controls to check out is empty.
    EXPECT_EQ(*shell.GetCheckOutControls(), -1);
  });

  // Registers the widgets on a fresh recorder at each use and copies the calls out, because the
  // recorder is gone once the inner function returns. The same function can thus be asked again
  // after a control has changed.
  auto widgets = [&] {
    std::vector<WidgetRecorder::Call> calls;
    filtertest::InCall(hosted, [&](FilterShell& shell) {
      WidgetRecorder container(nullptr, shell);
      shell.RegisterGenericWidgets(nullptr, container);
      calls = container.calls;
    });
    return calls;
  };
  const auto calls = widgets();
  ASSERT_EQ(calls.size(), 4u);
  // The order counts as well as the content: the dials for "Rotation" and "Twist Angle" come
  // first, then the overlays for "Scatter" and "Perspective".
  const WidgetRecorder::Call want[] = {{true, 3, -1, kOverlayColorRed, 0.0f, kRotationRadiusSmall},
                                       {true, 5, -1, kOverlayColorBlue, 0.0f, kRotationRadiusMedium},
                                       {false, 1, -1, kOverlayColorGreen, 15.0f, -1},
                                       {false, 0x880006, -1, kOverlayColorYellow, -15.0f, -1}};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(calls[i].dial, want[i].dial);
    EXPECT_EQ(calls[i].param, want[i].param);
    EXPECT_EQ(calls[i].centre, -1);
    EXPECT_EQ(calls[i].angle, want[i].angle);
    EXPECT_EQ(calls[i].radius, want[i].radius);
    EXPECT_TRUE(centredtest::SameColour(calls[i].colour, want[i].colour));
  }
  // "Show Overlay Controls" governs all four widgets, so switching it off must leave none.
  hosted.SetCheckbox(0x84002E, false);
  EXPECT_TRUE(widgets().empty());
  hosted.Finish();
  distorttest::ExpectTrackerDrives(kFilterID, "None|PixelChooser|Light Postion", {0, 0x610005, 0x840006});
}

TEST_F(BallActionFilterTest, Supervision) {
  HostedFilter hosted(kFilterID);
  // Set before Setup, so suites taken during setup are covered too. The problem count at the end
  // of the test relies on it.
  hosted.host.SetRequireBalancedSuites(true);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  ASSERT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
  // "Lighting" greys under host lights; "Shading" lives only with "Simple" and no host lights.
  for (bool host : {false, true})
    for (int lighting : {0, 1, 2}) {
      SCOPED_TRACE(testing::Message() << host << " " << lighting);
      // Both values are in place before the enabled states are read. With host lights off and
      // lighting 1, "Lighting" and "Shading" are live and the elevation is grey; with host lights
      // on, both "Lighting" and "Shading" are grey whatever the popup says.
      hosted.SetCheckbox(lightgroup::kUseHostLightsID, host);
      stylizetest::ChangePopup(hosted, kLightingID, lighting);
      EXPECT_EQ(hosted.Enabled(kLightingID), !host);
      EXPECT_EQ(hosted.Enabled(kShadingID), lighting == 1 && !host);
      if (!host) EXPECT_EQ(hosted.Enabled(lightgroup::kElevationID), lighting == 2);
    }
  // The loop ends with host lights on, so they are switched off again before the next checks.
  hosted.SetCheckbox(lightgroup::kUseHostLightsID, false);
  particletest::ExpectMaskRoadEnabling(hosted);
  const uint32_t options[] = {0x88000E, 0x88000F, 0x880010, 0x880011, 0x880012, 0x880013, 0x880014};
  // Going back to 0 at the end checks that the options are greyed again, not only that they start
  // out grey.
  for (int chooser : {0, 1, 0}) {
    stylizetest::ChangePopup(hosted, pixelchooser::kViewModeID, chooser);
    for (uint32_t id : options) EXPECT_EQ(hosted.Enabled(id), chooser != 0) << std::hex << id;
  }
  EXPECT_EQ(hosted.host.Problems().Total(), 0u) << hosted.host.Problems().Describe();
  hosted.Finish();
}

// ---- renders ----

constexpr int kW = 48, kH = 36;

// An opaque layer whose colour tells the position: red is x / 48 and green is y / 36, so pixel
// (24, 9) has red 0.5 and green 0.25. The stroke test uses this to find where a ball took its
// colour. Full alpha matters, since only exactly opaque samples make balls.
testhost::LayerSource Picture() {
  testhost::LayerSource layer;
  layer.mWidth = kW;
  layer.mHeight = kH;
  layer.mPixel = [](int32_t, int32_t x, int32_t y) {
    return PF_PixelFloat{1.0f, float(x) / kW, float(y) / kH, 0.5f};
  };
  return layer;
}

using particletest::Covered;
using particletest::Rendered;
using particletest::SameBits;
using particletest::Transparent;
using particletest::kSecond;

Rendered RenderWith(const Setting& set, const testhost::LayerSource& layer = Picture()) {
  return particletest::RenderFilter(kFilterID, set, layer);
}

void ChooseLeftHalf(HostedFilter& h) { particletest::ChooseLeftHalf(h, kW, kH); }

TEST_F(BallActionFilterTest, BallsCoverTheLayerAndTheOptionsNeedTheChooser) {
  const Rendered plain = RenderWith([](HostedFilter&) {});
  ASSERT_EQ(plain.err, 0);
  // More than half of the 1728 pixels must be covered, so the comparisons below are not made
  // between two empty images.
  EXPECT_GT(Covered(plain), kW * kH / 2);
  // With the chooser off its options change nothing.
  const Rendered optionsOnly = RenderWith([](HostedFilter& h) {
    for (uint32_t id : {kMaskSourceID, kModifyBallSizeID, kModifyScatterID, kModifyTwistAngleID})
      h.SetCheckbox(id, true);
  });
  EXPECT_TRUE(SameBits(plain, optionsOnly));
  // "Mask Source" with the chooser on the left half: balls only from the left half, and
  // "Mask Result" off leaves the right half transparent.
  const Rendered masked = RenderWith([](HostedFilter& h) {
    ChooseLeftHalf(h);
    h.SetCheckbox(kMaskSourceID, true);
    h.SetCheckbox(kMaskResultID, false);
  });
  ASSERT_EQ(masked.err, 0);
  // The 8 pixel margin leaves room for balls that reach over the middle. At the default spacing
  // the grid points lie at x = 6, 18, 30 and 42; the last one in the left half is 18, and its ball
  // with a radius of 12 ends at 30, short of the first tested column, 32.
  for (int y = 0; y < kH; ++y)
    for (int x = kW / 2 + 8; x < kW; ++x) ASSERT_TRUE(Transparent(masked.pixels[size_t(y * kW + x)])) << x << "," << y;
  // Pixel (6, 18) is itself a grid point in the chosen half, so a ball must cover it. This rules
  // out passing with an entirely empty image.
  EXPECT_FALSE(Transparent(masked.pixels[size_t(kH / 2 * kW + 6)]));
  // "Modify Ball Size" with a weight of 0 on the right half: no balls there either.
  const Rendered sized = RenderWith([](HostedFilter& h) {
    ChooseLeftHalf(h);
    h.SetCheckbox(kModifyBallSizeID, true);
    h.SetCheckbox(kMaskResultID, false);
  });
  for (int y = 0; y < kH; ++y)
    for (int x = kW / 2 + 8; x < kW; ++x) ASSERT_TRUE(Transparent(sized.pixels[size_t(y * kW + x)]));
  // "Mask Result" at mix 0 gives the source back where nothing is chosen.
  const Rendered result = RenderWith(ChooseLeftHalf);
  // Pixel (45, 10) lies in the half that is not chosen. "Mask Result" is on by default, so the
  // opaque source must show here.
  const Pix p = result.pixels[size_t(10 * kW + kW - 3)];
  EXPECT_NEAR(double(p.alpha), double(kBuildWhiteLevel), BuildTraits::kIsInteger ? 1 : 1e-5);
}

using particletest::Polygon;
// Two rectangles side by side and a wide one below. Each is wide enough to leave an inside that
// strokes along its outline do not reach.
const Polygon kMasks[] = {{{4, 4}, {20, 4}, {20, 14}, {4, 14}},
                          {{28, 4}, {44, 4}, {44, 14}, {28, 14}},
                          {{8, 22}, {40, 22}, {40, 32}, {8, 32}}};

// Three masks, "Position" keyed from 0° at 0 s to 360° at 1 s (or left still), balls every 2
// units without shading.
void ThreeMasks(HostedFilter& h, bool keyed = true) {
  particletest::PaintMasks(h, kMasks, keyed, 25);
  h.SetSlider(kGridSpacingID, 0);  // balls every 2 units
  // Without lighting a ball keeps the colour it took from the layer, which the colour comparison
  // below depends on.
  h.SetPopup(kLightingID, kLightingNone);
}

// What the mask road counted and made.
using particletest::gMaskPathCount;

TEST_F(BallActionFilterTest, MaskStrokesBecomeTheBalls) {
  // Held by pointer so that the watch can be ended after the three counted renders and before the
  // later ones.
  auto watch = std::make_unique<particletest::StrokeCountWatch<BallActionFilter>>(kFilterID);
  const Rendered separate = RenderWith([](HostedFilter& h) {
    ThreeMasks(h);
    h.SetPopup(0x7A0119, 0);
  });
  // Read straight after its render, since the next render sets the count anew: 3 paths separately,
  // 1 combined, 0 without masks.
  EXPECT_EQ(gMaskPathCount, 3);
  const Rendered combined = RenderWith([](HostedFilter& h) {
    ThreeMasks(h);
    h.SetPopup(0x7A0119, 1);
  });
  EXPECT_EQ(gMaskPathCount, 1);
  const Rendered none = RenderWith([](HostedFilter& h) { h.SetCheckbox(kApplyAEMaskID, true); });
  EXPECT_EQ(gMaskPathCount, 0);
  watch.reset();
  ASSERT_EQ(separate.err, 0);
  ASSERT_EQ(combined.err, 0);
  // The balls lie along the strokes: away from every outline nothing is drawn, on them the
  // painted colours of the layer.
  const Rendered plain = RenderWith([](HostedFilter& h) { h.SetSlider(kGridSpacingID, 0); h.SetPopup(kLightingID, 0); });
  int along = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const Pix& p = separate.pixels[size_t(y * kW + x)];
      // This block lies inside the first rectangle (4 to 20 by 4 to 14), about 4 pixels or more
      // from each side, so no ball on the outline reaches it.
      if (x >= 12 && x <= 16 && y >= 8 && y <= 10) ASSERT_TRUE(Transparent(p)) << x << "," << y;
      if (!Transparent(p)) ++along;
    }
  EXPECT_GT(along, 50);
  EXPECT_LT(along, Covered(plain));
  // Each ball has the colour the strokes cut out of the layer at its grid point, a few pixels
  // away at most: red runs with x, green with y.
  const double white = double(kBuildWhiteLevel);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const Pix& p = separate.pixels[size_t(y * kW + x)];
      // Partly covered pixels at a ball's edge are left out, as their values need not be the plain
      // colour of the layer.
      if (p.alpha != BuildTraits::kWhite) continue;
      // The tolerance is 3.5 pixels expressed as colour: 3.5 / 48 is about 0.073. A ball paints
      // one colour over all its pixels, so a pixel beside the ball's grid point differs a little
      // from its own place in the gradient.
      EXPECT_NEAR(double(p.red) / white, double(x) / kW, 3.5 / kW) << x << "," << y;
      EXPECT_NEAR(double(p.green) / white, double(y) / kH, 3.5 / kH) << x << "," << y;
    }
  // A static "Position" paints no stroke: the working image is the cleared output, no ball.
  const Rendered still = RenderWith([](HostedFilter& h) {
    ThreeMasks(h, false);
    // A constant 90 that is not keyed: the value alone must not produce a stroke, only its change
    // over time does.
    h.effect.Params().SetFixed(h.IndexOf(gluegunids::kPositionID), 90);
  });
  ASSERT_EQ(still.err, 0);
  EXPECT_EQ(Covered(still), 0);
  // With no masks the road renders as if off.
  EXPECT_TRUE(SameBits(none, RenderWith([](HostedFilter& h) { (void)h; })));
}

TEST_F(BallActionFilterTest, FailingMaskSuiteReturnsItsErrorWithNothingDrawn) {
  const Rendered r = RenderWith([](HostedFilter& h) {
    // The mask itself is valid; only the suite's segment query fails. The error therefore arises
    // in the middle of reading the path, after the mask has been found.
    h.effect.Masks().Add(1, testhost::PolygonShape({{4, 4}, {40, 4}, {40, 30}}, false)).mErrors.mSegments =
        PF_Err_BAD_CALLBACK_PARAM;
    h.SetCheckbox(kApplyAEMaskID, true);
  });
  // The host's own code must come back unchanged, not a general failure.
  EXPECT_EQ(r.err, PF_Err_BAD_CALLBACK_PARAM);
  for (const Pix& p : r.pixels) ASSERT_TRUE(Transparent(p));
}

// 1 and 16 workers give the same pixels, for each shading and quality and the host lights.
TEST_F(BallActionFilterTest, WorkerCountDoesNotChangeTheImage) {
  // The second setting brings in two random sources, the light's noise and the scatter. These are
  // the likeliest to depend on how the rows are divided, because each worker has to reach the same
  // random state for its part.
  const Setting settings[] = {
      [](HostedFilter& h) { h.SetPopup(kLightingID, kLightingSimple); },
      [](HostedFilter& h) {
        h.SetPopup(kLightingID, kLightingStandard);
        h.SetSlider(lightgroup::kNoiseID, 5);
        h.SetSlider(kScatterID, 30);
      },
      [](HostedFilter& h) { particletest::UseOnePointLight(h, lightgroup::kUseHostLightsID); },
  };
  for (int quality : {0, 1})
    for (size_t i = 0; i < std::size(settings); ++i) {
      SCOPED_TRACE(testing::Message() << quality << " " << i);
      auto render = [&](unsigned workers) {
        return particletest::RenderOnWorkers(kFilterID, workers, quality != 0, settings[i], Picture());
      };
      const Rendered one = render(1), many = render(16);
      ASSERT_EQ(one.err, 0);
      EXPECT_TRUE(SameBits(one, many));
    }
}

// Sources a damaged project or a wild float image may hand in.
TEST_F(BallActionFilterTest, SmallAndWildSources) {
  for (int size : {0, 1}) {
    testhost::LayerSource tiny = Picture();
    // The picture function divides by kW and kH rather than by the layer's size, so a size of 0
    // causes no division by zero.
    tiny.mWidth = tiny.mHeight = size;
    EXPECT_EQ(RenderWith([](HostedFilter&) {}, tiny).err, 0);
  }
  testhost::LayerSource wild = Picture();
  wild.mPixel = [](int32_t, int32_t x, int32_t y) {
    // Red, green and blue step through the four values in different patterns, so they meet in many
    // combinations. Pixel (1, 2) gets red +infinity, green 5 and blue -infinity. Alpha stays 1, so
    // these samples still make balls.
    const float v[] = {std::nanf(""), HUGE_VALF, -HUGE_VALF, 5.0f};
    return PF_PixelFloat{1.0f, v[x % 4], v[(x + y) % 4], v[y % 4]};
  };
  // Runs through the four twist measures taken from colour, which turn a channel value into a
  // table index. This relies on their constants being consecutive.
  for (int property = kTwistRed; property <= kTwistBrightness; ++property)
    EXPECT_EQ(RenderWith([&](HostedFilter& h) { h.SetPopup(kTwistPropertyID, property); }, wild).err, 0);
}

}  // namespace
