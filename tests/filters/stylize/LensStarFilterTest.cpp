// "KRV Lens Star" through the test host: its 84 rows, the identifiers projects store, the
// ranges a Final Cut host gets, its answers, its dial and two handles, the tracker's target,
// and the render road (the apply mode over the renderer's output, the chooser's map at amount
// 0, nothing mixed without the chooser).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "chooser/PixelChooserParamIds.h"
#include "filters/FilterHostFixture.h"
#include "filters/blur/CenteredFilterHarness.h"
#include "filters/distort/WidgetRecorder.h"
#include "filters/stylize/StylizeDescriptorChecks.h"
#include "filters/stylize/lensstar/LensStarFilter.h"
#include "filters/stylize/lensstar/LensStarParams.h"
#include "image/BuildPixel.h"
#include "shell/registry/AERegistry.h"
#include "tracker/AEMotionTrackerFilter.h"
#include "ui/OverlayColors.h"

using namespace LensStarFilterNS;

namespace {

using centredtest::Largest;
using filtertest::HostedFilter;

class LensStarFilterTest : public filtertest::FilterHostTest {};

// Rendered pixels lie row after row, so (x, y) is at y * kW + x: (12, 6) is entry 6 * 48 + 12 =
// 300.
constexpr int kW = 48, kH = 36;
constexpr uint32_t kApplyModeID = 0x840027, kApplyMixID = 0x840028;

TEST_F(LensStarFilterTest, TableRowByRow) {
  const std::span<const AEParamInfo> table = sParamArray();
  // Fatal on a mismatch, because the checks below index the table up to 83.
  ASSERT_EQ(table.size(), 84u);
  stylizetest::ExpectHeadRows(table, "KRV Lens Star");
  EXPECT_EQ(table[1].mParamID, 1u);
  struct Row {
    uint32_t id;
    const char* name;
    int64_t number;  // decimals shown, or popup items
    const char* items;
  };
  // These 14 rows fill table indices 3 to 16. The identifiers jump from 0x7A0085 to 0x7A0087,
  // which is why the storage test picks "Add Original" apart.
  const Row own[] = {
      {0x7A007B, "Color to Match", 0, nullptr},
      {0x7A007C, "Match Tolerance", 1, nullptr},
      {0x7A007D, "Hard Match", 0, nullptr},
      {0x7A007E, "Star Length", 1, nullptr},
      {0x7A007F, "Star Angle", 1, nullptr},
      {0x7A0080, "Star Brightness", 1, nullptr},
      {0x7A0081, "Star Color", 0, nullptr},
      {0x7A0082, "Colorize", 1, nullptr},
      {0x7A0083, "Rainbow", 1, nullptr},
      {0x7A0084, "Rainbow Loops", 2, nullptr},
      {0x7A0085, "Rainbow Phase", 1, nullptr},
      {0x7A0087, "Add Original", 1, nullptr},
      {0x840027, "Apply Mode", 27,
       "Normal|Lighten|Darken|Multiply|Screen|Difference|Lighter|Darker|Scale Multiply|Scale Screen|"
       "Difference X 2|Difference X 4|Add|Subtract|Overlay|Soft Light|Hard Light|Hue|Saturation|Color|"
       "Lightness|Boost Expo 1|Boost Expo 2|Boost Eq Power +|Boost Eq Power -|Boost Bias|50 50 Mix"},
      {0x840028, "Apply Mix", 1, nullptr},
  };
  stylizetest::ExpectOwnRows(table, 3, own);
  // The tracker's 37 rows, then the chooser's 30 of the plain variant.
  EXPECT_EQ(table[17].mParamID, 0x400828u);
  EXPECT_EQ(table[19].mFlags, 0x42);
  EXPECT_EQ(table[42].mParamID, 0x40082Fu);
  // The seam between two blocks: the tracker starts at 17, and 17 + 37 = 54 is the chooser's first
  // row, which puts its last at 54 + 30 - 1 = 83.
  EXPECT_EQ(table[53].mParamID, 0x400829u);
  EXPECT_EQ(table[54].mParamID, 0x610021u);
  EXPECT_EQ(table[60].mParamID, 0x610004u);
  EXPECT_EQ(stylizetest::Text(table[60].mText),
            "All|Inside Rectangle|Outside Rectangle|Inside Oval|Outside Oval|Distance to Point|Distance to Edge|"
            "Clock Wipe|Linear Gradient|Distance to Line");
  EXPECT_EQ(table[61].mParamID, 0x610005u);
  EXPECT_EQ(table[61].mFlags, 0x820);
  EXPECT_EQ(table[83].mParamID, 0x61001Cu);
}

// The valid and slider pairs are compared with the records the filter declares to the test host;
// the limited pair is for the Final Cut check. Values are in plain units, not fixed point.
struct Range {
  uint32_t id;
  double validMin, validMax, sliderMin, sliderMax, limitedMin, limitedMax, dephault;
};

// Star brightness is the one entry whose limited maximum, 200, differs from its slider maximum,
// 100. The two angles are left out, as they use another member of the record and have only their
// defaults checked.
constexpr Range kRanges[] = {
    {kMatchToleranceID, 0, 200, 0, 100, 0, 100, 10},  {kStarLengthID, 0, 1000, 0, 100, 0, 100, 30},
    {kStarBrightnessID, 0, 2000, 0, 100, 0, 200, 100}, {kColorizeID, 0, 100, 0, 100, 0, 100, 0},
    {kRainbowID, 0, 100, 0, 100, 0, 100, 0},           {kRainbowLoopsID, 0, 100, 0, 10, 0, 10, 1},
    {kAddOriginalID, 0, 100, 0, 100, 0, 100, 100},     {kApplyMixID, 0, 100, 0, 100, 0, 100, 100},
};

TEST_F(LensStarFilterTest, StorageRangesAndAnswers) {
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  EXPECT_TRUE(AERegistry::IsRegistered(kFilterID));
  EXPECT_EQ(AERegistry::BuildCallbacks(kFilterID), nullptr);
  for (uint32_t i = 0; i < 12; ++i) {
    // The first eleven identifiers are consecutive and the twelfth skips one. They are stored as 1
    // to 12: i = 3 is 0x7A007E, "Star Length", stored as 4.
    const uint32_t id = i < 11 ? kColorToMatchID + i : kAddOriginalID;
    EXPECT_EQ(hosted.StoredID(id), i + 1) << std::hex << id;
  }
  for (uint32_t id : {0x84002Eu, kApplyModeID, kApplyMixID}) EXPECT_EQ(hosted.StoredID(id), id) << std::hex << id;
  for (const Range& r : kRanges) {
    SCOPED_TRACE(testing::Message() << std::hex << r.id);
    const PF_ParamDef d = hosted.Declared(r.id);
    // The record holds 16.16 fixed point: a maximum of 200 is 200 * 65536 = 13107200. The largest
    // entry, 2000, gives 131072000 and still fits an int32_t.
    EXPECT_EQ(d.u.fd.valid_min, int32_t(r.validMin * 65536));
    EXPECT_EQ(d.u.fd.valid_max, int32_t(r.validMax * 65536));
    EXPECT_EQ(d.u.fd.slider_min, int32_t(r.sliderMin * 65536));
    EXPECT_EQ(d.u.fd.slider_max, int32_t(r.sliderMax * 65536));
    EXPECT_EQ(d.u.fd.dephault, int32_t(r.dephault * 65536));
  }
  EXPECT_EQ(hosted.Declared(kStarAngleID).u.ad.dephault, 30 * 65536);
  EXPECT_EQ(hosted.Declared(kRainbowPhaseID).u.ad.dephault, 0);
  EXPECT_EQ(hosted.Declared(kHardMatchID).u.bd.dephault, 1);
  EXPECT_EQ(hosted.Declared(0x84002E).u.bd.dephault, 1);
  EXPECT_EQ(hosted.Declared(kApplyModeID).u.pd.dephault, 1);  // 1-based: "Normal"
  const PF_ParamDef starColour = hosted.Declared(kStarColorID);
  EXPECT_EQ(starColour.u.cd.dephault.alpha, 255);
  EXPECT_EQ(starColour.u.cd.dephault.red, 0);
  EXPECT_EQ(starColour.u.cd.dephault.green, 179);
  EXPECT_EQ(starColour.u.cd.dephault.blue, 212);
  EXPECT_EQ(hosted.Declared(kColorToMatchID).u.cd.dephault.green, 255);
  filtertest::InCall(hosted, [](FilterShell& shell) {
    EXPECT_EQ(shell.GetMyOutFlags(), 0);
    EXPECT_EQ(shell.GetOutFlags2(), 0x1000);
    EXPECT_EQ(shell.GetFilterNameStringID(), 267);
    EXPECT_EQ(shell.GetThumbnailId(), 9000);
    EXPECT_STREQ(shell.GetFilterName(), "KRV Lens Star");
    EXPECT_STREQ(shell.GetFilterCategory(), "KRV Stylize");
    EXPECT_EQ(shell.GetNumberOfParams(), 84);
    EXPECT_EQ(shell.GetFieldRenderDefaultValue(), 1);
    EXPECT_EQ(shell.GetFieldRenderPopupContent(), 2);
    EXPECT_FALSE(shell.NeedsTransparentDestImage());
    EXPECT_FALSE(shell.HasSplitScreenAuto());
    EXPECT_TRUE(shell.HasMotionTracker());
    // Samples the edges of each block: controls 3 and 14 give 1 and 12, the apply, tracker and
    // chooser controls keep their identifiers, and 84, one past the last row, gives 0.
    const std::pair<short, int> storage[] = {{1, 0x840013}, {2, 0x84002E}, {3, 1},         {4, 2},
                                             {5, 3},        {14, 12},      {15, 0x840027}, {16, 0x840028},
                                             {17, 0x400828}, {83, 0x61001C}, {84, 0}};
    for (auto [control, want] : storage) EXPECT_EQ(shell.MapControlIDForHostStorage(control), want) << control;
    const int* ez = shell.GetEZModeControls();
    // The list holds table identifiers, not stored ones. The comparison reads 15 integers through
    // the pointer, terminator included, so a list with an extra control fails at the last one.
    const std::vector<int> want = {0x7A007B, 0x7A007C, 0x7A007D, 0x7A007E, 0x7A007F, 0x7A0080, 0x7A0081, 0x7A0082,
                                   0x7A0083, 0x7A0084, 0x7A0085, 0x7A0087, 0x840027, 0x840028, -1};
    EXPECT_EQ(std::vector<int>(ez, ez + want.size()), want);
    EXPECT_EQ(shell.GetCheckOutControls()[0], -1);
    std::string items;
    EXPECT_EQ(shell.BuildDynamicPopupString(items, 0), 2);
    EXPECT_EQ(items, "None|PixelChooser");
  });
  hosted.Finish();
  stylizetest::ExpectFinalCutLimits(kFilterID, kRanges);
  // This filter is built directly and not through the host, so the test selects its description
  // map first.
  SetCurrentParamDesciption(kFilterID, true, true);
  LensStarFilter filter;
  EXPECT_TRUE(filter.UsesNewPCScheme());
  EXPECT_EQ(filter.GetNumberRTLayersinAVX(), 1);
}

TEST_F(LensStarFilterTest, WidgetsAndTracker) {
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  distorttest::ExpectWidgetsOnlyWithOverlayControls(
      hosted, {{'r', int(kStarAngleID), 0, -1, kOverlayColorRed, 0.0f},
               {'o', int(kStarLengthID), 0, -1, kOverlayColorGreen, 15.0f},
               {'o', int(kStarBrightnessID), 0, -1, kOverlayColorBlue, -15.0f}});
  // Both items run on one effect, 1 before 0, so the answer has to follow the popup and not stay
  // at its first value. 0x610005 is table row 61, just after the shape popup.
  for (auto [item, want] : {std::pair{1, 0x610005}, {0, 0}}) {
    hosted.SetPopup(AEMotionTrackerFilter::kApplyID, item);
    filtertest::InCall(hosted, [&](FilterShell& shell) {
      EXPECT_EQ(shell.GetMTApplyParam(0), want) << item;
      EXPECT_EQ(shell.GetMTApplyParam(1), 0);
    });
  }
  hosted.Finish();
}

// A dim ground with white dots for stars.
testhost::LayerSource Picture() {
  testhost::LayerSource layer;
  layer.mWidth = kW;
  layer.mHeight = kH;
  // Time is ignored, so each render sees the same picture. Red varies with x and blue with y,
  // which makes a displaced pixel show: (2, 20) has red 0.12 and blue 0.05 * 6 = 0.3.
  layer.mPixel = [](int32_t, int32_t x, int32_t y) {
    if ((x == 10 && y == 9) || (x == 35 && y == 26) || (x == 30 && y == 8)) return PF_PixelFloat{1, 1, 1, 1};
    return PF_PixelFloat{1.0f, 0.1f + 0.01f * float(x % 10), 0.2f, 0.05f * float(y % 7)};
  };
  return layer;
}

std::vector<Pix> Render(const std::function<void(HostedFilter&)>& set) {
  return centredtest::RenderPixels(kFilterID, Picture(), set);
}

// Answers the largest channel difference, in levels of the build's depth. The source runs from 0
// to 1, so the pixel is scaled down to it and the result back up: with a white of 255, a green of
// 56 against 0.2, which is 51, gives 5.
double FromSource(const Pix& got, int x, int y) {
  const PF_PixelFloat p = Picture().mPixel(0, x, y);
  const double white = double(kBuildWhiteLevel);
  return std::max({std::fabs(got.alpha / white - p.alpha), std::fabs(got.red / white - p.red),
                   std::fabs(got.green / white - p.green), std::fabs(got.blue / white - p.blue)}) *
         white;
}

// One level allows for storing the source as integers: at a white of 255, red 0.12 is 30.6 and no
// whole number matches it. Float builds need room only for arithmetic error.
const double kLevel = BuildTraits::kIsInteger ? 1.0 : 1e-5;

// "Normal" leaves the renderer's output whatever "Apply Mix" says; another mode follows it.
TEST_F(LensStarFilterTest, ApplyMode) {
  const std::vector<Pix> stars = Render([](HostedFilter&) {});
  // (12, 6) lies on the steep ray of the star at (10, 9), "Star Angle" 30.
  EXPECT_GT(FromSource(stars[size_t(6 * kW + 12)], 12, 6), 0.3 * double(kBuildWhiteLevel));
  // (2, 20) is clear of the rays and, with "Add Original" at its default of 100, must still be the
  // source.
  EXPECT_LE(FromSource(stars[size_t(20 * kW + 2)], 2, 20), kLevel);
  // The limit is exactly 0.0 and not kLevel, because under "Normal" the mix must not touch the
  // output at all.
  EXPECT_EQ(Largest(Render([](HostedFilter& h) { h.SetSlider(kApplyMixID, 30); }), stars), 0.0);
  // Items count from 0 here, so 3 is "Multiply", the fourth name in the list.
  const std::vector<Pix> multiplied = Render([](HostedFilter& h) { h.SetPopup(kApplyModeID, 3); });
  const std::vector<Pix> multipliedLess = Render([](HostedFilter& h) {
    h.SetPopup(kApplyModeID, 3);
    h.SetSlider(kApplyMixID, 30);
  });
  // Ten levels is well above rounding. The second check sets the default mix of 100 against 30.
  EXPECT_GT(Largest(multiplied, stars), 10 * kLevel);
  EXPECT_GT(Largest(multiplied, multipliedLess), 10 * kLevel);
  // "Add Original" 0 over "Normal": only the rays are left.
  const std::vector<Pix> rays = Render([](HostedFilter& h) { h.SetSlider(kAddOriginalID, 0); });
  // With no original added, a pixel off the rays is empty even in alpha, while the ray pixel below
  // keeps its own.
  EXPECT_EQ(double(rays[size_t(20 * kW + 2)].alpha), 0.0);
  EXPECT_GT(double(rays[size_t(6 * kW + 12)].alpha), 0.3 * double(kBuildWhiteLevel));
}

// The chooser's map limits the stars at amount 0: outside the chosen box the source, inside
// the unlimited picture.
TEST_F(LensStarFilterTest, TheChoosersMapLimitsTheStars) {
  const std::vector<Pix> stars = Render([](HostedFilter&) {});
  const std::vector<Pix> chosen = Render([](HostedFilter& h) {
    h.SetPopup(pixelchooser::kViewModeID, 1);
    h.SetPopup(pixelchooser::kShapeID, 1);  // "Inside Rectangle"
    // With the blend at 0, the checks below expect a pixel to be wholly source or wholly stars,
    // with no mixture between.
    h.SetSlider(pixelchooser::kRegionBlendID, 0);
  });
  // On the rays of the stars at (10, 9) and (30, 8), and of the one at (35, 26).
  for (auto [x, y] : {std::pair{12, 6}, {13, 11}, {32, 5}}) {
    // Proves that a ray crosses the pixel; otherwise the next check would pass even if the chooser
    // did nothing.
    EXPECT_GT(FromSource(stars[size_t(y * kW + x)], x, y), 0.1 * double(kBuildWhiteLevel)) << x << "," << y;
    // The extra 1% absorbs rounding in FromSource's division and multiplication when a pixel is
    // one full level off.
    EXPECT_LE(FromSource(chosen[size_t(y * kW + x)], x, y), kLevel * 1.01) << x << "," << y;
  }
  // The star itself, then the same two offsets from it. The two renders are compared with each
  // other, since the stars must come through unchanged here.
  for (auto [x, y] : {std::pair{35, 26}, {37, 23}, {38, 28}}) {
    const size_t at = size_t(y * kW + x);
    EXPECT_LE(centredtest::Distance(stars[at], chosen[at]), kLevel) << x << "," << y;
  }
}

}  // namespace
