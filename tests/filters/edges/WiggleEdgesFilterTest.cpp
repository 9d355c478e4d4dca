// "KRV Wiggle Edges" through the test host: its 93 rows, the identifiers projects store, the
// ranges and defaults each host gets, its two handles, the supervision of the map view and
// of "Apply PixelChooser", and the chooser's two ways of acting.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "chooser/PixelChooserParamIds.h"
#include "filters/FilterHostFixture.h"
#include "filters/blur/CenteredFilterHarness.h"
#include "filters/edges/wiggleedges/WiggleEdgesFilter.h"
#include "filters/edges/wiggleedges/WiggleEdgesParamIds.h"
#include "filters/light/LightFilterTestSupport.h"
#include "filters/stylize/StylizeDescriptorChecks.h"
#include "image/BuildPixel.h"
#include "shell/registry/AERegistry.h"
#include "tracker/AEMotionTrackerFilter.h"
#include "ui/OverlayColors.h"

using namespace WiggleEdgesFilterNS;

namespace {

using filtertest::HostedFilter;

class WiggleEdgesFilterTest : public filtertest::FilterHostTest {};

// Written out as numbers, so the checks below hold the stored identifiers themselves to their
// values.
constexpr uint32_t kMixID = 0x74;
constexpr uint32_t kShowOverlayID = 0x84002E;
constexpr uint32_t kApplyPixelChooserID = 0x840026;

TEST_F(WiggleEdgesFilterTest, TableRowByRow) {
  const std::span<const AEParamInfo> table = sParamArray();
  ASSERT_EQ(table.size(), 93u);
  stylizetest::ExpectHeadRows(table, "KRV Wiggle Edges");
  // Each row gives identifier, label, a number and the popup's items. For a popup the number is
  // how many items it has, 35 for "Apply Mode".
  const stylizetest::OwnRowExpectation own[] = {
      {kAmplitudeID, "Amplitude", 1, nullptr},
      {kFrequencyID, "Frequency", 1, nullptr},
      {kEdgeOffsetID, "Edge Offset", 3, nullptr},
      {kEdgeSensitivityID, "Edge Sensitivity", 2, nullptr},
      {kShowWiggleMapID, "Show Wiggle Map", 0, ""},
      {kLineWidthID, "Line Width", 1, nullptr},
      {kCenterColorID, "Center Color", 0, nullptr},
      {kOuterColorID, "Outer Color", 0, nullptr},
      {kCenterOpacityID, "Center Color Opacity", 1, nullptr},
      {kOuterOpacityID, "Outer Color Opacity", 1, nullptr},
      {kSourceOpacityID, "Source Opacity", 1, nullptr},
      {kCompositeOrderID, "Composite Order", 2, "On Top|Behind"},
      {kApplyModeID, "Apply Mode", 35,
       "Normal|Add|Subtract Top|Subtract Bottom|Difference|Multiply|AND [Obsolete]|OR [Obsolete]|XOR [Obsolete]|"
       "Maximum|Minimum|Lighten|Darken|Screen|Overlay|Soft Light|Hard Light|Dissolve|Dancing Dissolve|"
       "Soft Dissolve|Dancing Soft Dissolve|Hue|Saturation|Color|Luminosity|Scale Multiply|Scale Screen|"
       "Difference X 2|Difference X 4|Boost Expo 1|Boost Expo 2|Boost Eq Power +|Boost Eq Power -|Boost Bias|"
       "50 50 Mix"},
      {kLineKeyID, "Line Key Options", 3, "None|Key on Line|Key on Inverse Line"},
      {kAreaKeyID, "Area Key Options", 3, "None|Inside|Outside"},
      {kAreaFillID, "Area Fill Options", 3, "None|Inside|Outside"},
      {kLayerBorderID, "Layer Border Options", 4, "Repeat|Mirror|Transparent|Opaque"},
      {kSpeedID, "Speed (Hz)", 2, nullptr},
      {kFreezeID, "Wiggle Freeze (sec)", 3, nullptr},
      {kWiggleCycleID, "Wiggle Cycle", 2, "Repeat|Randomize"},
      {kRandomSeedID, "Random Seed", 1, nullptr},
      {kMixID, "Mix with Original", 1, nullptr},
      {kApplyPixelChooserID, "Apply PixelChooser", 2, "Post Mask|Scale Amplitude"},
  };
  // The filter's own 23 rows begin at index 3, after the head rows, and end at 25, directly before
  // the tracker's.
  stylizetest::ExpectOwnRows(table, 3, own);
  // The tracker's 37 rows from control 26, the chooser's 30 from 63.
  EXPECT_EQ(table[26].mParamID, 0x400828u);
  // The tracker ends at 26 + 37 - 1 = 62, and the chooser's 30 rows fill 63 to 92, the last of the
  // 93.
  EXPECT_EQ(table[62].mParamID, 0x400829u);
  EXPECT_EQ(table[63].mParamID, 0x610021u);
  EXPECT_EQ(table[92].mParamID, 0x61001Cu);
}

using Range = stylizetest::RangeExpectation;

// After the identifier come three pairs of lower and upper bounds, then the default: "Amplitude"
// has 0 to 1000, 0 to 100 and 0 to 200, with a default of 20. The same table serves both hosts'
// checks below.
const Range kRanges[] = {{kAmplitudeID, 0, 1000, 0, 100, 0, 200, 20},
                         {kFrequencyID, 1, 500, 1, 100, 1, 200, 20},
                         {kEdgeOffsetID, -1, 1, -1, 1, -1, 1, 0},
                         {kEdgeSensitivityID, 0, 100, 0, 100, 0, 100, 50},
                         {kLineWidthID, 0, 500, 0, 100, 0, 200, 50},
                         {kCenterOpacityID, 0, 1000, 0, 100, 0, 200, 100},
                         {kOuterOpacityID, 0, 1000, 0, 100, 0, 200, 100},
                         {kSourceOpacityID, 0, 100, 0, 100, 0, 100, 100},
                         {kSpeedID, 0, 100, 0, 2, 0, 10, 1},
                         {kFreezeID, 0, 5, 0, 0.5, 0, 1, 0},
                         {kRandomSeedID, 0, 32000, 0, 32000, 0, 32000, 0},
                         {kMixID, 0, 100, 0, 100, 0, 100, 0}};

TEST_F(WiggleEdgesFilterTest, StorageRangesAndAnswers) {
  HostedFilter hosted(kFilterID);
  // The declared rows exist only once the setup has succeeded, so a failure ends the test here.
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  EXPECT_TRUE(AERegistry::IsRegistered(kFilterID));
  stylizetest::ExpectSliderRanges(hosted, kRanges);
  // The defaults are a yellow centre and a blue outer colour.
  const PF_ParamDef centre = hosted.Declared(kCenterColorID), outer = hosted.Declared(kOuterColorID);
  EXPECT_EQ(centre.u.cd.dephault.red, 255);
  EXPECT_EQ(centre.u.cd.dephault.green, 255);
  EXPECT_EQ(centre.u.cd.dephault.blue, 0);
  EXPECT_EQ(outer.u.cd.dephault.red, 0);
  EXPECT_EQ(outer.u.cd.dephault.green, 0);
  EXPECT_EQ(outer.u.cd.dephault.blue, 255);
  EXPECT_EQ(hosted.Declared(kWiggleCycleID).u.pd.dephault, 2);  // "Randomize", 1-based for the host
  // Item 1 is "Normal", as the host counts popup items from 1.
  EXPECT_EQ(hosted.Declared(kApplyModeID).u.pd.dephault, 1);
  EXPECT_EQ(hosted.Declared(kShowWiggleMapID).u.bd.dephault, 0);
  hosted.Finish();

  stylizetest::ExpectFinalCutLimits(kFilterID, kRanges);

  // The description is selected before the filter is built, because the filter's own description
  // is read right after.
  SetCurrentParamDesciption(kFilterID, true, true);
  WiggleEdgesFilter filter;
  // The edge channel is described without a control: alpha.
  const std::optional<ParamDescriptor> channel = filter.GetParamDescription().Find(kEdgeChannelID);
  ASSERT_TRUE(channel.has_value());
  EXPECT_EQ(channel->mDefaultValue.Int(), 3);
  // Pairs of control index and stored identifier. The stored numbers do not simply follow the
  // order of the rows: "Source Opacity" at control 13 is stored as 19, between 9 and 10. Projects
  // find their values by these numbers, so a row may move but must keep its number. Control 93,
  // one past the last, gives 0.
  const std::pair<short, int> storage[] = {
      {1, 0x840013}, {2, int(kShowOverlayID)}, {3, 1},  {4, 3},   {5, 4},   {6, 5},   {7, int(kShowWiggleMapID)},
      {8, 2},        {9, 6},                   {10, 7}, {11, 8},  {12, 9},  {13, 19}, {14, 10},
      {15, 11},      {16, 12},                 {17, 13}, {18, 14}, {19, 15}, {20, 16}, {21, 17},
      {22, 18},      {23, int(kRandomSeedID)}, {24, 0x74}, {26, 0x400828}, {92, 0x61001C}, {93, 0}};
  for (auto [control, want] : storage) EXPECT_EQ(filter.MapControlIDForHostStorage(control), want) << control;
  std::string items;
  // The return value is the number of items, which must agree with the string it builds.
  EXPECT_EQ(filter.BuildDynamicPopupString(items, 0), 2);
  EXPECT_EQ(items, "None|PixelChooser");
}

TEST_F(WiggleEdgesFilterTest, TwoHandlesOnAmplitudeAndFrequency) {
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  const auto calls = centredtest::Widgets(hosted);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].param, int(kAmplitudeID));
  EXPECT_TRUE(centredtest::SameColour(calls[0].colour, kOverlayColorRed));
  // The two handles lean 15 degrees to either side, which keeps them apart.
  EXPECT_FLOAT_EQ(calls[0].angle, 15.0f);
  EXPECT_EQ(calls[1].param, int(kFrequencyID));
  EXPECT_TRUE(centredtest::SameColour(calls[1].colour, kOverlayColorBlue));
  EXPECT_FLOAT_EQ(calls[1].angle, -15.0f);
  // No handle is tied to a centre parameter; -1 stands for none.
  for (const auto& c : calls) EXPECT_EQ(c.centre, -1);
  hosted.SetCheckbox(kShowOverlayID, false);
  EXPECT_TRUE(centredtest::Widgets(hosted).empty());
  // Choosing the first item after "None" makes the tracker apply to a chooser parameter; "None"
  // gives 0.
  for (auto [item, id] : {std::pair{1, 0x610005}, {0, 0}}) {
    hosted.SetPopup(AEMotionTrackerFilter::kApplyID, item);
    filtertest::InCall(hosted, [&](FilterShell& shell) { EXPECT_EQ(shell.GetMTApplyParam(0), id) << item; });
  }
  hosted.Finish();
}

TEST_F(WiggleEdgesFilterTest, TheMapViewGreysOutTheLineControls) {
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // These act only on drawing, animating or mixing the line, which the map view does not show.
  const uint32_t greyed[] = {kLineWidthID,   kCenterColorID, kOuterColorID,  kCenterOpacityID, kOuterOpacityID,
                             kSourceOpacityID, kCompositeOrderID, kApplyModeID, kLineKeyID,      kAreaKeyID,
                             kAreaFillID,    kSpeedID,       kFreezeID,      kWiggleCycleID,   kMixID};
  // These still shape the map or its edges, so they must stay usable while it is shown.
  const uint32_t kept[] = {kAmplitudeID, kFrequencyID, kEdgeOffsetID, kEdgeSensitivityID, kLayerBorderID,
                           kRandomSeedID};
  // Two full rounds show that the controls come back and that the switch works again after that.
  for (bool shown : {true, false, true, false}) {
    SCOPED_TRACE(shown);
    hosted.ChangeCheckbox(kShowWiggleMapID, shown);
    for (uint32_t id : greyed) EXPECT_EQ(hosted.Enabled(id), !shown) << std::hex << id;
    for (uint32_t id : kept) EXPECT_TRUE(hosted.Enabled(id)) << std::hex << id;
  }
  // Its state depends on the chooser, not on the map view, so it stays greyed out after the last
  // round as well.
  EXPECT_FALSE(hosted.Enabled(kApplyPixelChooserID));  // the chooser is off
  hosted.Finish();
}

// Post Mask keeps the source outside the chooser's rectangle; Scale Amplitude only weakens
// the wiggle there and leaves the line unmasked.
TEST_F(WiggleEdgesFilterTest, PostMaskMasksAndScaleAmplitudeDoesNot) {
  // Item 2, counted from 0, is "Transparent": the frame's border becomes an edge, and the line
  // runs along it.
  auto lineAlongTheFrame = [](HostedFilter& h) { h.SetPopup(kLayerBorderID, 2); };
  const std::vector<Pix> source = lighttest::SourcePixels();
  const std::vector<Pix> whole = lighttest::RenderFilter(kFilterID, lineAlongTheFrame).pixels;
  // The border setting is the same as in the render without a chooser, so the rectangle and the
  // way it acts are the only differences between the three images.
  auto chosen = [&](int apply) {
    return lighttest::RenderFilter(kFilterID, [&](HostedFilter& h) {
             lineAlongTheFrame(h);
             lighttest::ChooseRectangle(h);
             h.SetPopup(kApplyPixelChooserID, apply);
           }).pixels;
  };
  const std::vector<Pix> masked = chosen(0), scaled = chosen(1);
  ASSERT_EQ(masked.size(), source.size());
  ASSERT_EQ(scaled.size(), source.size());
  // The picture's line runs through its top-left corner, far outside the rectangle.
  double wholeMost = 0, maskedMost = 0, scaledMost = 0;
  // Only this corner of 12 by 4 pixels is measured, where the line is present and the chooser's
  // weight is lowest.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 12; ++x) {
      const size_t i = size_t(y * lighttest::kW + x);
      wholeMost = std::max(wholeMost, lighttest::Distance(whole[i], source[i]));
      maskedMost = std::max(maskedMost, lighttest::Distance(masked[i], source[i]));
      scaledMost = std::max(scaledMost, lighttest::Distance(scaled[i], source[i]));
    }
  // The line must be plainly there without the chooser, or a masked corner equal to the source
  // would prove nothing.
  EXPECT_GT(wholeMost, 10 * lighttest::kLevel);
  EXPECT_LE(maskedMost, lighttest::kLevel);
  // Weakening the wiggle moves the line less but does not fade it, so the corner still differs
  // from the source by more than ten levels.
  EXPECT_GT(scaledMost, 10 * lighttest::kLevel);
}

}  // namespace

namespace {

// The map view is mixed with the source by "Mix with Original" like the line is.
TEST_F(WiggleEdgesFilterTest, TheMapViewIsMixedWithTheSource) {
  const std::vector<Pix> source = lighttest::SourcePixels();
  auto view = [](double mix) {
    return lighttest::RenderFilter(kFilterID, [mix](HostedFilter& h) {
             h.SetCheckbox(kShowWiggleMapID, true);
             h.SetSlider(kMixID, mix);
           }).pixels;
  };
  // A mix of 0 gives the map alone and 100 the source alone. The control is greyed out while the
  // map is shown, but its value still takes effect.
  const std::vector<Pix> grey = view(0), mixed = view(100);
  ASSERT_EQ(grey.size(), source.size());
  // The map is an opaque grey image whatever the source's alpha: full alpha and three equal
  // channels in each pixel.
  for (const Pix& p : grey) {
    ASSERT_EQ(double(p.alpha), lighttest::kWhite);
    ASSERT_EQ(p.red, p.green);
    ASSERT_EQ(p.red, p.blue);
  }
  // At 100 the source's own alpha has to return too, not just its colours, with one level allowed
  // for rounding.
  EXPECT_LE(centredtest::Largest(mixed, source), lighttest::kLevel);
}

}  // namespace
