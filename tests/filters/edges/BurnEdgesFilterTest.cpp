// "KRV Burn Edges" through the test host: its 86 rows, the identifiers projects store, the
// ranges and defaults each host gets, its one handle, the supervision of the disappearing
// edge and its fade, and the chooser's mix.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "chooser/PixelChooserParamIds.h"
#include "filters/FilterHostFixture.h"
#include "filters/blur/CenteredFilterHarness.h"
#include "filters/light/LightFilterTestSupport.h"
#include "filters/stylize/StylizeDescriptorChecks.h"
#include "filters/edges/burnedges/BurnEdgesFilter.h"
#include "filters/edges/burnedges/BurnEdgesParamIds.h"
#include "image/BuildPixel.h"
#include "shell/registry/AERegistry.h"
#include "tracker/AEMotionTrackerFilter.h"
#include "ui/OverlayColors.h"

using namespace BurnEdgesFilterNS;

namespace {

using filtertest::HostedFilter;

class BurnEdgesFilterTest : public filtertest::FilterHostTest {};

// The mix is stored under this same number, as the storage table below shows for control 18.
constexpr uint32_t kMixID = 0x74;
constexpr uint32_t kShowOverlayID = 0x84002E;

TEST_F(BurnEdgesFilterTest, TableRowByRow) {
  const std::span<const AEParamInfo> table = sParamArray();
  // Stops the test on a wrong size, since the checks below index the table up to row 85.
  ASSERT_EQ(table.size(), 86u);
  stylizetest::ExpectHeadRows(table, "KRV Burn Edges");
  const stylizetest::OwnRowExpectation own[] = {
      {kBurnWidthID, "Burn Width", 1, nullptr},
      {kConformAlphaID, "Conform Alpha", 2, ""},
      {kDisappearingEdgeID, "Disappearing Edge", 2, ""},
      {kFadeWidthID, "Fade Width", 1, nullptr},
      {kColor1ID, "Color 1", 1, nullptr},
      {kColor2ID, "Color 2", 1, nullptr},
      {kColor3ID, "Color 3", 1, nullptr},
      {kColor4ID, "Color 4", 1, nullptr},
      {kColorBlendID, "Color Blend", 1, nullptr},
      {kBurnProgressionID, "Burn Progression", 1, nullptr},
      {kTextureAmountID, "Texture Amount", 1, nullptr},
      {kTextureGrainSizeID, "Texture Grain Size", 1, nullptr},
      {kBurnIntensityID, "Burn Intensity", 1, nullptr},
      {kLayerBorderOptionsID, "Layer Border Options", 4, "Repeat|Mirror|Transparent|Opaque"},
      {kAddOriginalID, "Add Original", 1, nullptr},
      {kMixID, "Mix with Original", 1, nullptr},
  };
  // The sixteen own rows begin at index 3 and so end at 18, right before the tracker's first.
  stylizetest::ExpectOwnRows(table, 3, own);
  // The tracker's 37 rows from control 19, the chooser's 30 from 56.
  EXPECT_EQ(table[19].mParamID, 0x400828u);
  // The last of the tracker's 37 rows: 19 + 37 - 1 = 55. Checking the first and last row of each
  // block shows a shift without listing the rows between.
  EXPECT_EQ(table[55].mParamID, 0x400829u);
  EXPECT_EQ(table[56].mParamID, 0x610021u);
  // The chooser's last row and the table's: 56 + 30 - 1 = 85.
  EXPECT_EQ(table[85].mParamID, 0x61001Cu);
}

struct Range {
  uint32_t id;
  // In the user's units. The limited pair is for the Final Cut check alone; ExpectDescriptions
  // doesn't look at it.
  double validMin, validMax, sliderMin, sliderMax, limitedMin, limitedMax, dephault;
};

// Rows with a numeric range only. "Burn Width", for example, accepts 0 to 1000, shows 0 to 100 on
// its slider, 0 to 400 in the limited form, and starts at 40.
const Range kRanges[] = {{kBurnWidthID, 0, 1000, 0, 100, 0, 400, 40},
                         {kFadeWidthID, 0, 100, 0, 100, 0, 100, 0},
                         {kColorBlendID, 0, 100, 0, 100, 0, 100, 100},
                         {kBurnProgressionID, -1000, 1000, -100, 100, -100, 100, 0},
                         {kTextureAmountID, 0, 200, 0, 100, 0, 200, 20},
                         {kTextureGrainSizeID, 0, 100, 0, 100, 0, 100, 15},
                         {kBurnIntensityID, 0, 500, 0, 100, 0, 300, 100},
                         {kAddOriginalID, 0, 100, 0, 100, 0, 100, 100},
                         {kMixID, 0, 100, 0, 100, 0, 100, 0}};

// The ranges, defaults and colours After Effects gets.
void ExpectDescriptions(HostedFilter& h) {
  for (const Range& r : kRanges) {
    SCOPED_TRACE(testing::Message() << std::hex << r.id);
    const PF_ParamDef d = h.Declared(r.id);
    // The host keeps 16.16 fixed point, so one unit is 65536: a limit of 1000 arrives as 65536000,
    // which still fits in 32 bits.
    EXPECT_EQ(d.u.fd.valid_min, int32_t(r.validMin * 65536));
    EXPECT_EQ(d.u.fd.valid_max, int32_t(r.validMax * 65536));
    EXPECT_EQ(d.u.fd.slider_min, int32_t(r.sliderMin * 65536));
    EXPECT_EQ(d.u.fd.slider_max, int32_t(r.sliderMax * 65536));
    EXPECT_EQ(d.u.fd.dephault, int32_t(r.dephault * 65536));
  }
  const struct {
    uint32_t id;
    uint8_t red, green, blue;
  } colours[] = {{kColor1ID, 0, 0, 0}, {kColor2ID, 96, 32, 0}, {kColor3ID, 160, 64, 0}, {kColor4ID, 255, 128, 0}};
  for (const auto& c : colours) {
    const PF_ParamDef d = h.Declared(c.id);
    EXPECT_EQ(d.u.cd.dephault.red, c.red);
    EXPECT_EQ(d.u.cd.dephault.green, c.green);
    EXPECT_EQ(d.u.cd.dephault.blue, c.blue);
    EXPECT_EQ(d.u.cd.dephault.alpha, 255);
  }
  EXPECT_EQ(h.Declared(kLayerBorderOptionsID).u.pd.dephault, 1);  // "Repeat", 1-based for the host
  // "Conform Alpha" is left to the caller, because its default depends on the host.
  EXPECT_EQ(h.Declared(kDisappearingEdgeID).u.bd.dephault, 1);
}

TEST_F(BurnEdgesFilterTest, StorageRangesAndAnswers) {
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  EXPECT_TRUE(AERegistry::IsRegistered(kFilterID));
  ExpectDescriptions(hosted);
  EXPECT_EQ(hosted.Declared(kConformAlphaID).u.bd.dephault, 1);
  hosted.Finish();

  // The second host starts only after the first has finished, so the two set-ups don't overlap.
  HostedFilter premiere(kFilterID, testhost::HostProfile::Premiere(9, 0));
  ASSERT_EQ(premiere.dispatcher.Setup(), 0);
  EXPECT_EQ(premiere.Declared(kConformAlphaID).u.bd.dephault, 0);  // Premiere Pro starts without it
  premiere.Finish();

  stylizetest::ExpectFinalCutLimits(kFilterID, kRanges);

  // The filter below is built without a host, so nothing else selects the descriptions it works
  // with. This call has to come first.
  SetCurrentParamDesciption(kFilterID, true, true);
  BurnEdgesFilter filter;
  // Most own controls are stored under a running number, 1 for control 3 up to 13 for control 17.
  // "Conform Alpha" and "Fade Width" keep their own identifiers and take no number, which is why
  // control 5 is 2 and control 7 is 3. Projects hold these values, so they must not move. Control
  // 86 is one past the last and answers 0.
  const std::pair<short, int> storage[] = {{1, 0x840013}, {2, int(kShowOverlayID)}, {3, 1}, {4, int(kConformAlphaID)},
                                           {5, 2}, {6, int(kFadeWidthID)}, {7, 3}, {8, 4}, {9, 5}, {10, 6}, {11, 7},
                                           {12, 8}, {13, 9}, {14, 10}, {15, 11}, {16, 12}, {17, 13}, {18, 0x74},
                                           {19, 0x400828}, {85, 0x61001C}, {86, 0}};
  for (auto [control, want] : storage) EXPECT_EQ(filter.MapControlIDForHostStorage(control), want) << control;
  std::string items;
  // Returns the number of items it wrote, which has to agree with the string checked next.
  EXPECT_EQ(filter.BuildDynamicPopupString(items, 0), 2);
  EXPECT_EQ(items, "None|PixelChooser");
  EXPECT_EQ(filter.GetFieldRenderDefaultValue(), 1);
  EXPECT_EQ(filter.GetFieldRenderPopupContent(), 2);
}

TEST_F(BurnEdgesFilterTest, OneHandleOnTheProgression) {
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  const auto calls = centredtest::Widgets(hosted);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].param, int(kBurnProgressionID));
  EXPECT_TRUE(centredtest::SameColour(calls[0].colour, kOverlayColorRed));
  hosted.SetCheckbox(kShowOverlayID, false);
  EXPECT_TRUE(centredtest::Widgets(hosted).empty());
  // Items count from 0: "PixelChooser" is 1 and drives a point of the chooser, while "None" is 0
  // and drives nothing.
  for (auto [item, id] : {std::pair{1, 0x610005}, {0, 0}}) {
    hosted.SetPopup(AEMotionTrackerFilter::kApplyID, item);
    filtertest::InCall(hosted, [&](FilterShell& shell) { EXPECT_EQ(shell.GetMTApplyParam(0), id) << item; });
  }
  hosted.Finish();
}

TEST_F(BurnEdgesFilterTest, TheEdgeAndItsFadeAreSupervised) {
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  struct Case {
    // The edge is enabled exactly when "Conform Alpha" is on. The fade is disabled in one case
    // only, with "Conform Alpha" on and the disappearing edge off.
    bool conform, disappearing, edgeEnabled, fadeEnabled;
  } cases[] = {{true, true, true, true}, {true, false, true, false}, {false, false, false, true},
               {false, true, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.conform << c.disappearing);
    // The edge is changed while "Conform Alpha" still has its value from the case before, so the
    // second change has to work out both states afresh.
    hosted.ChangeCheckbox(kDisappearingEdgeID, c.disappearing);
    hosted.ChangeCheckbox(kConformAlphaID, c.conform);
    EXPECT_EQ(hosted.Enabled(kDisappearingEdgeID), c.edgeEnabled);
    EXPECT_EQ(hosted.Enabled(kFadeWidthID), c.fadeEnabled);
  }
  hosted.Finish();
}

// The chooser's mix runs through its map at "Mix with Original" 0 too: outside its rectangle
// the source, where the whole frame's border burns without the chooser; inside, the burn.
TEST_F(BurnEdgesFilterTest, TheChooserMixesThroughItsMapAtMixZero) {
  // Shared by both renders, so the chooser's rectangle is the only difference between them.
  auto burnTheFrame = [](HostedFilter& h) {
    // Counted from 0, item 2 of "Repeat|Mirror|Transparent|Opaque" is "Transparent".
    h.SetPopup(kLayerBorderOptionsID, 2);
    h.SetSlider(kBurnWidthID, 20);
  };
  const std::vector<Pix> source = lighttest::SourcePixels();
  const std::vector<Pix> whole = lighttest::RenderFilter(kFilterID, burnTheFrame).pixels;
  const std::vector<Pix> chosen = lighttest::RenderFilter(kFilterID, [&](HostedFilter& h) {
    burnTheFrame(h);
    lighttest::ChooseRectangle(h);
  }).pixels;
  // Has to hold before the pixels are looked up by index below.
  ASSERT_EQ(chosen.size(), source.size());
  for (auto [x, y] : lighttest::kOutside) {
    const size_t i = size_t(y * lighttest::kW + x);
    // Shows that the burn does reach this pixel without the chooser. Otherwise finding the source
    // there on the next line would prove nothing about the map.
    EXPECT_GT(lighttest::Distance(whole[i], source[i]), 10 * lighttest::kLevel) << x << "," << y;
    // Allows one level of difference, for rounding on the way through the mix.
    EXPECT_LE(lighttest::Distance(chosen[i], source[i]), lighttest::kLevel) << x << "," << y;
  }
  // Keeps the largest change among the inside points, as the burn need not mark each of them: one
  // clear change is enough.
  double inside = 0;
  for (auto [x, y] : lighttest::kInside) {
    const size_t i = size_t(y * lighttest::kW + x);
    inside = std::max(inside, lighttest::Distance(chosen[i], source[i]));
  }
  EXPECT_GT(inside, 10 * lighttest::kLevel);
}

}  // namespace
