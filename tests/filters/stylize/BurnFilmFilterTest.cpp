// "KRV Burn Film" through the test host: its 79 rows, the identifiers projects store, the
// ranges a Final Cut host gets, its answers, its three handles on "Center", the tracker's use
// of "Center", and the render road (no mix at 0 without the chooser, the source at 100).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "chooser/PixelChooserParamIds.h"
#include "filters/FilterHostFixture.h"
#include "filters/blur/CenteredFilterHarness.h"
#include "filters/stylize/StylizeCenterChecks.h"
#include "filters/stylize/StylizeIdentityChecks.h"
#include "filters/stylize/burnfilm/BurnFilmFilter.h"
#include "image/BuildPixel.h"
#include "shell/registry/AERegistry.h"
#include "tracker/AEMotionTrackerFilter.h"
#include "ui/OverlayColors.h"

using namespace BurnFilmFilterNS;

namespace {

using centredtest::Largest;
using filtertest::HostedFilter;

class BurnFilmFilterTest : public filtertest::FilterHostTest {};

// The frame is wider than it is high, so a swap of x and y in an index or a centre shows up in the
// comparisons.
constexpr int kW = 48, kH = 36;
constexpr uint32_t kMixID = 0x74;
// Tolerance in build units: one whole level where channels are integers, a rounding-sized 1e-5
// where they are floats.
const double kLevel = BuildTraits::kIsInteger ? 1.0 : 1e-5;

// Building a std::string from a null pointer is undefined, so a row without text compares as
// "(none)" and fails readably.
std::string Text(const char* text) { return text != nullptr ? text : "(none)"; }

TEST_F(BurnFilmFilterTest, TableRowByRow) {
  const std::span<const AEParamInfo> table = sParamArray();
  // Asserted, not expected: the checks below index up to table[78].
  ASSERT_EQ(table.size(), 79u);
  EXPECT_EQ(table[0].mParamID, 0u);
  EXPECT_EQ(table[1].mParamID, 1u);
  EXPECT_STREQ(table[1].mName, "KRV Burn Film");
  struct Row {
    uint32_t id;
    const char* name;
    int64_t number;
    int64_t flags;
  };
  // Compared by position, so the order counts even where the identifiers don't ascend (0x7A00BE
  // comes before 0x7A00BD). The trailing spaces in three of the names are part of the comparison.
  const Row own[] = {
      {0x84002E, "Show Overlay Controls", 0, 0x02}, {0x7A00B6, "Burn Amount", 1, 0x20},
      {0x7A00B7, "Center", 0, 0x20},                {0x7A00B9, "Seed", 0, 0x20},
      {0x7A00BB, "Hole Count", 0, 0x20},            {0x7A00BC, "Hole Strength ", 1, 0x20},
      {0x7A00BE, "Initial Scale ", 1, 0x20},        {0x7A00BD, "Alpha Slope ", 1, 0x20},
      {0x7A00BA, "Blacken Edges", 0, 0x20},         {0x74, "Mix with Original", 1, 0x20},
  };
  // The two rows checked above come first, so own[0] is table[2] and own[9], "Mix with Original",
  // is table[11].
  for (size_t i = 0; i < std::size(own); ++i) {
    const AEParamInfo& row = table[2 + i];
    SCOPED_TRACE(own[i].name);
    EXPECT_EQ(row.mParamID, own[i].id);
    EXPECT_STREQ(row.mName, own[i].name);
    // The number given for the overlay checkbox is a filler; only its identifier, name and flags
    // are compared.
    if (own[i].id != 0x84002E) {
      EXPECT_EQ(row.mNumber, own[i].number);
    }
    EXPECT_EQ(row.mFlags, own[i].flags);
  }
  // The tracker's 37 rows, then the chooser's 30 of the variant with "Distance to Effect Center".
  EXPECT_EQ(table[12].mParamID, 0x400828u);
  // The blocks close the table exactly: the tracker starts at 12 and 12 + 37 = 49, the chooser
  // starts at 49 and 49 + 30 = 79.
  EXPECT_EQ(table[37].mParamID, 0x40082Fu);
  EXPECT_EQ(table[48].mParamID, 0x400829u);
  EXPECT_EQ(table[49].mParamID, 0x610021u);
  EXPECT_EQ(table[55].mParamID, 0x610004u);
  EXPECT_EQ(Text(table[55].mText),
            "All|Inside Rectangle|Outside Rectangle|Inside Oval|Outside Oval|Distance to Point|Distance to Edge|"
            "Clock Wipe|Linear Gradient|Distance to Line|Distance to Effect Center");
  EXPECT_EQ(table[74].mParamID, 0x610017u);
  EXPECT_EQ(table[78].mParamID, 0x61001Cu);
}

TEST_F(BurnFilmFilterTest, StorageRangesAndAnswers) {
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  EXPECT_TRUE(AERegistry::IsRegistered(kFilterID));
  struct Range {
    uint32_t id;
    double validMin, validMax, sliderMin, sliderMax, limitedMin, limitedMax, dephault;
  };
  const Range ranges[] = {{kBurnAmountID, 0, 500, 0, 100, 0, 200, 25},
                          {kSeedID, 0, 5000, 0, 500, 0, 500, 0},
                          {kHoleCountID, 1, 5000, 0, 200, 0, 200, 64},
                          {kHoleStrengthID, 1, 10000, 10, 1000, 1, 1000, 100},
                          {kInitialScaleID, 1, 10000, 10, 1000, 1, 1000, 100},
                          {kAlphaSlopeID, 1, 10000, 10, 500, 1, 2000, 100},
                          {kMixID, 0, 100, 0, 100, 0, 100, 0},
                          {kBlurMatteID, 0, 1000, 0, 50, 0, 50, 5}};
  // Both hosts must declare the same valid range and default; only the slider ends switch to the
  // limited columns. Values are 16.16 fixed point, so 500 is declared as 32768000. The largest
  // here, 10000, becomes 655360000 and still fits int32_t; 32768 would not.
  auto expectRanges = [&](HostedFilter& h, bool limited) {
    for (const Range& r : ranges) {
      SCOPED_TRACE(testing::Message() << std::hex << r.id << (limited ? " limited" : ""));
      const PF_ParamDef d = h.Declared(r.id);
      EXPECT_EQ(d.u.fd.valid_min, int32_t(r.validMin * 65536));
      EXPECT_EQ(d.u.fd.valid_max, int32_t(r.validMax * 65536));
      EXPECT_EQ(d.u.fd.slider_min, int32_t((limited ? r.limitedMin : r.sliderMin) * 65536));
      EXPECT_EQ(d.u.fd.slider_max, int32_t((limited ? r.limitedMax : r.sliderMax) * 65536));
      EXPECT_EQ(d.u.fd.dephault, int32_t(r.dephault * 65536));
    }
  };
  expectRanges(hosted, false);
  hosted.Finish();

  HostedFilter finalCut(kFilterID, testhost::HostProfile::Application(PF_APPL_ID_FINAL_CUT, 13, 2));
  ASSERT_EQ(finalCut.dispatcher.Setup(), 0);
  expectRanges(finalCut, true);
  finalCut.Finish();

  SetCurrentParamDesciption(kFilterID, true, true);
  BurnFilmFilter filter;
  stylizetest::ExpectStylizeIdentity(filter, 263, "KRV Burn Film", 79);
  const std::vector<int> ez = {0x7A00B6, 0x7A00B7, 0x7A00B9, 0x7A00BB, 0x7A00BC,
                               0x7A00BE, 0x7A00BD, 0x7A00BA, 0x74,     -1};
  const int* list = filter.GetEZModeControls();
  // The list arrives as a bare pointer without a length. The expected -1 is compared too, which
  // pins the terminator, and nothing beyond it is read.
  for (size_t i = 0; i < ez.size(); ++i) EXPECT_EQ(list[i], ez[i]) << i;
  EXPECT_EQ(filter.GetCheckOutControls()[0], -1);
  // The first number is a control's index in the table, the second the identifier stored for it.
  // Some rows store a small number instead of their table identifier: "Burn Amount" is control 3
  // and stores 1, "Center" is control 4 and stores 2. Others, such as "Hole Count" at 6, store
  // their own. Control 79 is one past the last row and answers 0.
  const std::pair<short, int> storage[] = {{1, 0x840013}, {2, 0x84002E}, {3, 1},        {4, 2},
                                           {5, 3},        {6, 0x7A00BB}, {11, 0x74},    {12, 0x400828},
                                           {78, 0x61001C}, {79, 0}};
  for (auto [control, want] : storage) EXPECT_EQ(filter.MapControlIDForHostStorage(control), want) << control;
  std::string items;
  // The answer is the number of items. Their zero-based places in the string are the popup values
  // used in WidgetsAndTracker: 0 "None", 1 "PixelChooser", 2 "Center".
  EXPECT_EQ(filter.BuildDynamicPopupString(items, 0), 3);
  EXPECT_EQ(items, "None|PixelChooser|Center");
  // Described without a control.
  EXPECT_FLOAT_EQ(filter.GetDefaultValue(kHiddenScaleID).Float(), 100.0f);
  EXPECT_FLOAT_EQ(filter.GetDefaultValue(0x840028).Float(), 100.0f);
}

TEST_F(BurnFilmFilterTest, WidgetsAndTracker) {
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  const auto calls = centredtest::Widgets(hosted);
  // Stops the test before calls[i] could read past a shorter list.
  ASSERT_EQ(calls.size(), 3u);
  const struct {
    uint32_t param;
    Pix32 colour;
    float angle;
  } want[] = {{kBurnAmountID, kOverlayColorRed, 0.0f},
              {kHoleCountID, kOverlayColorGreen, 30.0f},
              {kHoleStrengthID, kOverlayColorBlue, -30.0f}};
  // The handles are compared in the order they are declared. All three hang on "Center" and are
  // told apart by colour and angle.
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_FALSE(calls[i].dial);
    EXPECT_EQ(calls[i].param, int(want[i].param));
    EXPECT_EQ(calls[i].centre, int(kCenterID));
    EXPECT_EQ(calls[i].angle, want[i].angle);
    EXPECT_TRUE(centredtest::SameColour(calls[i].colour, want[i].colour));
  }
  // With "Show Overlay Controls" off, no widget may be left at all.
  hosted.SetCheckbox(0x84002E, false);
  EXPECT_TRUE(centredtest::Widgets(hosted).empty());

  // Only the first pair names its type, because the list's element type is deduced from it. Item 2
  // must answer the identifier of "Center", and "None" must answer 0.
  for (auto [item, id] : {std::pair{2, 0x7A00B7}, {1, 0x610005}, {0, 0}}) {
    hosted.SetPopup(AEMotionTrackerFilter::kApplyID, item);
    filtertest::InCall(hosted, [&](FilterShell& shell) {
      EXPECT_EQ(shell.GetMTApplyParam(0), id) << item;
      // The second target stays 0 for every item, since each drives at most one point.
      EXPECT_EQ(shell.GetMTApplyParam(1), 0);
    });
  }
  hosted.Finish();
}

testhost::LayerSource Picture() { return centredtest::Stripes(kW, kH); }

// The callback changes controls before the render; an empty one leaves the defaults.
std::vector<Pix> Render(const std::function<void(HostedFilter&)>& set) {
  return centredtest::RenderPixels(kFilterID, Picture(), set);
}

// The picture in build units, as the filter receives it.
double LargestFromSource(const std::vector<Pix>& pixels) {
  // Keeps the worst difference of any channel of any pixel, so one stray pixel is enough to fail a
  // bound. The pixels must be kH rows of kW without padding.
  double worst = 0;
  const double white = double(kBuildWhiteLevel);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const Pix& got = pixels[size_t(y * kW + x)];
      const PF_PixelFloat p = Picture().mPixel(0, x, y);
      // The difference is taken in 0..1 and scaled back to build units, so it can be held against
      // kLevel. With a white level of 255, a source value of 0.5 received as 128 counts as 0.5,
      // within the one level allowed.
      worst = std::max({worst, std::fabs(got.alpha / white - p.alpha) * white,
                        std::fabs(got.red / white - p.red) * white, std::fabs(got.green / white - p.green) * white,
                        std::fabs(got.blue / white - p.blue) * white});
    }
  return worst;
}

// The defaults burn a hole at the centre; "Mix with Original" 100 gives the source back, 50
// lies between; "Burn Amount" 0 is the source.
TEST_F(BurnFilmFilterTest, MixWithOriginal) {
  const std::vector<Pix> burnt = Render([](HostedFilter&) {});
  // By the model in the renderer's test, the main hole at these defaults has radius hypot(48, 36)
  // * 0.5 = 30 and lifts the map at the centre to 1 or more, where the colours are halved or
  // darker. A bound this high tells a real burn from rounding.
  EXPECT_GT(LargestFromSource(burnt), 0.3 * double(kBuildWhiteLevel));
  // The extra hundredth leaves room for the division and multiplication by white in
  // LargestFromSource, which could push an exact one-level difference just over.
  EXPECT_LE(LargestFromSource(Render([](HostedFilter& h) { h.SetSlider(kMixID, 100); })), kLevel * 1.01);
  EXPECT_LE(LargestFromSource(Render([](HostedFilter& h) { h.SetSlider(kBurnAmountID, 0); })), kLevel * 1.01);
  const std::vector<Pix> half = Render([](HostedFilter& h) { h.SetSlider(kMixID, 50); });
  // Half must stand clear of both ends by more than ten tolerances, so a mix that snaps to either
  // one fails.
  EXPECT_GT(Largest(half, burnt), 10 * kLevel);
  EXPECT_GT(LargestFromSource(half), 10 * kLevel);
}

// "Distance to Effect Center" weighs as "Distance to Point" with "Point 1" on "Center"; the
// tracker's "Center" item moves the burn as "Center" does.
TEST_F(BurnFilmFilterTest, TheChooserAndTheTrackerUseCenter) {
  // Render is handed over as a function because the shared check makes its own renders with its
  // own settings.
  stylizetest::ExpectChooserAndTrackerUseCenter(Render, kCenterID, kW, kH, kLevel);
}

}  // namespace
