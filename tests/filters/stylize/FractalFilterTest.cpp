// "KRV Fractal" through the test host: its 85 rows, the identifiers projects store, the ranges
// a Final Cut host gets, its answers, the supervision of the seeds and samples with balanced
// suites, its handle, the tracker's and the chooser's use of "Center", and the render road
// (the apply mode, the final mix with and without the chooser's map, a stop before the mix).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "chooser/PixelChooserParamIds.h"
#include "filters/FilterHostFixture.h"
#include "filters/blur/CenteredFilterHarness.h"
#include "filters/color/ColorTestSupport.h"
#include "filters/stylize/StylizeCenterChecks.h"
#include "filters/stylize/StylizeIdentityChecks.h"
#include "filters/stylize/StylizeSupervisionChecks.h"
#include "filters/stylize/fractal/FractalFilter.h"
#include "image/BuildPixel.h"
#include "shell/registry/AERegistry.h"
#include "tracker/AEMotionTrackerFilter.h"
#include "ui/OverlayColors.h"

using namespace FractalFilterNS;

namespace {

using stylizetest::ChangePopup;

using centredtest::Largest;
using filtertest::HostedFilter;

class FractalFilterTest : public filtertest::FilterHostTest {};

// Every picture in these tests has this size, and the pixel positions picked further down are
// chosen for it: the centre is at about (24, 18), and a finished render holds 48 * 36 = 1728
// pixels, row after row, so pixel (x, y) sits at y * kW + x.
constexpr int kW = 48, kH = 36;
constexpr uint32_t kApplyModeID = 0x840027, kApplyMixID = 0x840028, kMixID = 0x74;
// The tolerance in the build's own units: one code value where pixels are integers, 1e-5 where
// they are floats. Pictures that should agree stay within it, and pictures that should differ must
// do so by more than ten times as much, so rounding can pass for neither.
const double kLevel = BuildTraits::kIsInteger ? 1.0 : 1e-5;

// A std::string must not be built from a null pointer, so a row without a text reads as "(none)"
// and shows up as an ordinary mismatch.
std::string Text(const char* text) { return text != nullptr ? text : "(none)"; }

// The table is four blocks in a fixed order: 2 leading rows, 16 of the filter's own, 37 of the
// tracker, 30 of the chooser, which makes 85. A row added to an earlier block shifts every index
// after it, here and in the storage check that goes by row number.
TEST_F(FractalFilterTest, TableRowByRow) {
  const std::span<const AEParamInfo> table = sParamArray();
  // An ASSERT, since the checks below index the table up to row 84.
  ASSERT_EQ(table.size(), 85u);
  EXPECT_EQ(table[0].mParamID, 0u);
  EXPECT_EQ(table[1].mParamID, 1u);
  EXPECT_STREQ(table[1].mName, "KRV Fractal");
  struct Row {
    uint32_t id;
    const char* name;
    int64_t number;
    const char* items;
    int64_t flags;
  };
  const Row own[] = {
      {0x84002E, "Show Overlay Controls", 0, nullptr, 0x02},
      {0x7A009F, "Type", 6, "Mandelbrot|Mandelbrot 4|Julia|Julia 4|Barnsley J1|Lambda", 0x20},
      {0x7A00A0, "Center", 0, nullptr, 0x20},
      {0x7A00A2, "Zoom %", 1, nullptr, 0x20},
      {0x7A00A3, "Aspect Ratio (W:H)", 2, nullptr, 0x20},
      {0x7A00A4, "Seed A", 3, nullptr, 0x20},
      {0x7A00A5, "Seed B", 3, nullptr, 0x20},
      {0x7A00A6, "Detail", 0, nullptr, 0x20},
      {0x7A00A7, "Color Palette", 12,
       "Wild|Earth|Cool Spectrum|Prism|Grayscale|Silver|Clouds|ICE|Loop AB|Loop BA|Loop ABA|Loop BAB", 0x20},
      {0x7A00A8, "Rotate Palette", 1, nullptr, 0x20},
      {0x7A00AA, "Soften Colors", 3, "Off|Palette Rotation|Rotation and Borders", 0x20},
      {0x7A0074, "Sample A", 0, nullptr, 0x20},
      {0x7A0076, "Sample B", 0, nullptr, 0x20},
      {0x840027, "Apply Mode", 27,
       "Normal|Lighten|Darken|Multiply|Screen|Difference|Lighter|Darker|Scale Multiply|Scale Screen|Difference X 2|"
       "Difference X 4|Add|Subtract|Overlay|Soft Light|Hard Light|Hue|Saturation|Color|Lightness|Boost Expo 1|"
       "Boost Expo 2|Boost Eq Power +|Boost Eq Power -|Boost Bias|50 50 Mix",
       0x20},
      {0x840028, "Apply Mix", 1, nullptr, 0x20},
      {0x74, "Mix with Original", 1, nullptr, 0x20},
  };
  // The filter's own rows start at index 2, so own[0] is row 2 and own[15], "Mix with Original",
  // is row 17, just before the tracker's first.
  for (size_t i = 0; i < std::size(own); ++i) {
    const AEParamInfo& row = table[2 + i];
    SCOPED_TRACE(own[i].name);
    EXPECT_EQ(row.mParamID, own[i].id);
    EXPECT_STREQ(row.mName, own[i].name);
    // The number of the overlay switch is left out of the comparison, so the 0 in its entry above
    // is only a filler.
    if (own[i].id != 0x84002E) {
      EXPECT_EQ(row.mNumber, own[i].number);
    }
    EXPECT_EQ(row.mFlags, own[i].flags);
    if (own[i].items != nullptr) {
      EXPECT_EQ(Text(row.mText), own[i].items);
    }
  }
  // The tracker's 37 rows, then the chooser's 30 of the variant with "Distance to Effect Center".
  EXPECT_EQ(table[18].mParamID, 0x400828u);
  // Rows 18 and 54 are the ends of the tracker's block, 55 and 84 those of the chooser's. Together
  // with a few rows between them they pin the position and order of both blocks without listing
  // each row.
  EXPECT_EQ(table[43].mParamID, 0x40082Fu);
  EXPECT_EQ(table[54].mParamID, 0x400829u);
  EXPECT_EQ(table[55].mParamID, 0x610021u);
  EXPECT_EQ(table[61].mParamID, 0x610004u);
  EXPECT_EQ(Text(table[61].mText),
            "All|Inside Rectangle|Outside Rectangle|Inside Oval|Outside Oval|Distance to Point|Distance to Edge|"
            "Clock Wipe|Linear Gradient|Distance to Line|Distance to Effect Center");
  EXPECT_EQ(table[80].mParamID, 0x610017u);
  EXPECT_EQ(table[84].mParamID, 0x61001Cu);
}

TEST_F(FractalFilterTest, StorageRangesAndAnswers) {
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  EXPECT_TRUE(AERegistry::IsRegistered(kFilterID));
  // Pairs of a control's identifier and the one it is stored under. "Type" to "Rotate Palette" are
  // stored as 1 to 9, the others under their own identifier. Saved projects refer to these
  // numbers, so an existing pair has to stay as it is.
  const std::pair<uint32_t, uint32_t> stored[] = {
      {kTypeID, 1},         {kCenterID, 2},       {kZoomID, 3},         {kAspectRatioID, 4},
      {kSeedAID, 5},        {kSeedBID, 6},        {kDetailID, 7},       {kColorPaletteID, 8},
      {kRotatePaletteID, 9}, {kSoftenColorsID, kSoftenColorsID},         {kSampleAID, kSampleAID},
      {kSampleBID, kSampleBID}, {kApplyModeID, kApplyModeID}, {kApplyMixID, kApplyMixID}, {kMixID, kMixID},
      {0x84002E, 0x84002E}};
  for (auto [id, want] : stored) EXPECT_EQ(hosted.StoredID(id), want) << std::hex << id;
  struct Range {
    uint32_t id;
    double validMin, validMax, sliderMin, sliderMax, limitedMin, limitedMax, dephault;
  };
  // Plain values, before the conversion to fixed point. The valid range and the default are the
  // same for both hosts, and only the slider's ends may change: "Seed A" slides from -1 to 1
  // normally and from -5 to 5 in the limited case.
  const Range ranges[] = {{kZoomID, -500, 1000, -500, 1000, -500, 1000, 0},
                          {kSeedAID, -32767, 32767, -1, 1, -5, 5, 0},
                          {kSeedBID, -32767, 32767, -1, 1, -5, 5, 0},
                          {kDetailID, 1, 32767, 1, 256, 1, 256, 50},
                          {kRotatePaletteID, 0, 32767, 0, 255, 0, 2000, 0},
                          {kApplyMixID, 0, 100, 0, 100, 0, 100, 100},
                          {kMixID, 0, 100, 0, 100, 0, 100, 0},
                          {kBlurMatteID, 0, 1000, 0, 50, 0, 50, 5}};
  auto expectRanges = [&](HostedFilter& h, bool limited) {
    for (const Range& r : ranges) {
      SCOPED_TRACE(testing::Message() << std::hex << r.id << (limited ? " limited" : ""));
      const PF_ParamDef d = h.Declared(r.id);
      // The host keeps these values as 16.16 fixed point, so 1000 becomes 65536000. The seeds'
      // limit of 32767 is the largest whole number that fits: 32767 * 65536 = 2147418112 is still
      // an int32_t, while 32768 * 65536 is not.
      EXPECT_EQ(d.u.fd.valid_min, int32_t(r.validMin * 65536));
      EXPECT_EQ(d.u.fd.valid_max, int32_t(r.validMax * 65536));
      EXPECT_EQ(d.u.fd.slider_min, int32_t((limited ? r.limitedMin : r.sliderMin) * 65536));
      EXPECT_EQ(d.u.fd.slider_max, int32_t((limited ? r.limitedMax : r.sliderMax) * 65536));
      EXPECT_EQ(d.u.fd.dephault, int32_t(r.dephault * 65536));
    }
  };
  expectRanges(hosted, false);
  const PF_ParamDef aspect = hosted.Declared(kAspectRatioID);
  // 0.001 * 65536 is 65.536, which fixed point cannot hold exactly, so the smallest aspect ratio
  // is compared with a margin instead of being tested for equality.
  EXPECT_NEAR(aspect.u.fd.valid_min / 65536.0, 0.001, 1e-4);
  EXPECT_EQ(aspect.u.fd.slider_max, 10 * 65536);
  EXPECT_EQ(aspect.u.fd.dephault, 65536);
  EXPECT_EQ(hosted.Declared(kColorPaletteID).u.pd.dephault, 1);  // 1-based: "Wild"
  EXPECT_EQ(hosted.Declared(kColorPaletteID).u.pd.num_choices, 12);
  hosted.Finish();

  HostedFilter finalCut(kFilterID, testhost::HostProfile::Application(PF_APPL_ID_FINAL_CUT, 13, 2));
  ASSERT_EQ(finalCut.dispatcher.Setup(), 0);
  expectRanges(finalCut, true);
  finalCut.Finish();

  SetCurrentParamDesciption(kFilterID, true, true);
  FractalFilter filter;
  stylizetest::ExpectStylizeIdentity(filter, 266, "KRV Fractal", 85);
  EXPECT_FALSE(filter.HasSplitScreenAuto());
  // The -1 that ends the list is compared too, so a list that is longer or shorter than this one
  // fails. It names all the filter's own controls in table order except the overlay switch.
  const std::vector<int> ez = {0x7A009F, 0x7A00A0, 0x7A00A2, 0x7A00A3, 0x7A00A4, 0x7A00A5, 0x7A00A6, 0x7A00A7,
                               0x7A00A8, 0x7A00AA, 0x7A0074, 0x7A0076, 0x840027, 0x840028, 0x74,     -1};
  const int* list = filter.GetEZModeControls();
  for (size_t i = 0; i < ez.size(); ++i) EXPECT_EQ(list[i], ez[i]) << i;
  EXPECT_EQ(filter.GetCheckOutControls()[0], -1);
  // Here the key is the row number in the table, not an identifier. Row 3 is "Type" and gives 1,
  // row 11 is "Rotate Palette" and gives 9, row 12 is the first to keep its own identifier, and
  // 85, one past the last row, gives 0.
  const std::pair<short, int> storage[] = {{1, 0x840013}, {2, 0x84002E}, {3, 1}, {4, 2}, {11, 9},
                                           {12, 0x7A00AA}, {17, 0x74}, {18, 0x400828}, {85, 0}};
  for (auto [control, want] : storage) EXPECT_EQ(filter.MapControlIDForHostStorage(control), want) << control;
  std::string items;
  // The return value is the number of items. Their order matters: the tracker's popup is read by
  // index, and item 2 has to lead to "Center", as the supervision test checks.
  EXPECT_EQ(filter.BuildDynamicPopupString(items, 0), 3);
  EXPECT_EQ(items, "None|PixelChooser|Center");
  // Described without a control: off.
  EXPECT_EQ(filter.GetDefaultValue(kHiddenSwitchID).Int(), 0);
}

TEST_F(FractalFilterTest, SupervisionWidgetAndTracker) {
  HostedFilter hosted(kFilterID);
  // Switched on before Setup, so that setup and all the supervision calls below run under it.
  hosted.host.SetRequireBalancedSuites(true);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  ASSERT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
  // Popup values count from 0, so the seeds belong to "Julia" (2) and everything after it. The
  // order goes through all six types and crosses the limit both ways: 2 enables, 0 disables, 3
  // enables again, and the closing 1 disables once more.
  for (int type : {2, 0, 1, 3, 4, 5, 1}) {
    ChangePopup(hosted, kTypeID, type);
    EXPECT_EQ(hosted.Enabled(kSeedAID), type > 1) << type;
    EXPECT_EQ(hosted.Enabled(kSeedBID), type > 1) << type;
  }
  // "Loop AB" is item 8, the first of the four palettes that use the samples. 7 and 8, the values
  // on either side of the limit, are both tried.
  for (int palette : {8, 0, 7, 9, 10, 11, 4}) {
    ChangePopup(hosted, kColorPaletteID, palette);
    EXPECT_EQ(hosted.Enabled(kSampleAID), palette > 7) << palette;
    EXPECT_EQ(hosted.Enabled(kSampleBID), palette > 7) << palette;
  }
  EXPECT_STREQ(hosted.Declared(kSeedAID).name, "Seed A");
  EXPECT_STREQ(hosted.Declared(kSampleBID).name, "Sample B");

  const auto calls = centredtest::Widgets(hosted);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_FALSE(calls[0].dial);
  EXPECT_EQ(calls[0].param, int(kZoomID));
  EXPECT_EQ(calls[0].centre, -1);
  EXPECT_EQ(calls[0].angle, 0.0f);
  EXPECT_TRUE(centredtest::SameColour(calls[0].colour, kOverlayColorRed));
  hosted.SetCheckbox(0x84002E, false);
  EXPECT_TRUE(centredtest::Widgets(hosted).empty());

  // The items of the tracker's popup in reverse: "Center" gives the identifier of "Center",
  // "PixelChooser" one of the chooser's, "None" gives 0. The second slot stays 0 for each of them.
  for (auto [item, want] : {std::pair{2, 0x7A00A0}, {1, 0x610005}, {0, 0}}) {
    hosted.SetPopup(AEMotionTrackerFilter::kApplyID, item);
    filtertest::InCall(hosted, [&](FilterShell& shell) {
      EXPECT_EQ(shell.GetMTApplyParam(0), want) << item;
      EXPECT_EQ(shell.GetMTApplyParam(1), 0);
    });
  }
  hosted.Finish();
}

testhost::LayerSource Picture() { return centredtest::Stripes(kW, kH); }

std::vector<Pix> Render(const std::function<void(HostedFilter&)>& set) {
  return centredtest::RenderPixels(kFilterID, Picture(), set);
}

// The picture in build units, as the filter receives it.
double FromSource(const Pix& got, int x, int y) {
  // The difference is taken on the 0 to 1 scale of the source and the largest of the four channels
  // is scaled back by white, so the result can be held against kLevel. A channel at half of white
  // where the source has 0.25 gives a quarter of white.
  const PF_PixelFloat p = Picture().mPixel(0, x, y);
  const double white = double(kBuildWhiteLevel);
  return std::max({std::fabs(got.alpha / white - p.alpha), std::fabs(got.red / white - p.red),
                   std::fabs(got.green / white - p.green), std::fabs(got.blue / white - p.blue)}) *
         white;
}

double LargestFromSource(const std::vector<Pix>& pixels) {
  double worst = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) worst = std::max(worst, FromSource(pixels[size_t(y * kW + x)], x, y));
  return worst;
}

// The defaults fill the layer with the fractal; "Normal" ignores "Apply Mix"; another mode
// follows it; "Mix with Original" 100 gives the source back.
TEST_F(FractalFilterTest, ApplyModeAndMixWithOriginal) {
  const std::vector<Pix> fractal = Render([](HostedFilter&) {});
  // One channel of one pixel has to be at least this far from the source. That the whole layer is
  // covered is shown by the alpha check that follows.
  EXPECT_GT(LargestFromSource(fractal), 0.3 * double(kBuildWhiteLevel));
  for (const Pix& p : fractal) ASSERT_EQ(double(p.alpha), double(kBuildWhiteLevel));
  EXPECT_EQ(Largest(Render([](HostedFilter& h) { h.SetSlider(kApplyMixID, 30); }), fractal), 0.0);
  const std::vector<Pix> multiplied = Render([](HostedFilter& h) { h.SetPopup(kApplyModeID, 3); });
  const std::vector<Pix> multipliedLess = Render([](HostedFilter& h) {
    h.SetPopup(kApplyModeID, 3);
    h.SetSlider(kApplyMixID, 30);
  });
  EXPECT_GT(Largest(multiplied, fractal), 10 * kLevel);
  EXPECT_GT(Largest(multiplied, multipliedLess), 10 * kLevel);
  // Dividing by white and multiplying again can push a difference of exactly one level slightly
  // above 1.0, hence the one percent of slack.
  EXPECT_LE(LargestFromSource(Render([](HostedFilter& h) { h.SetSlider(kMixID, 100); })), kLevel * 1.01);
  // Half way must differ from both ends, so a mix that merely switches between fractal and source
  // would fail.
  const std::vector<Pix> half = Render([](HostedFilter& h) { h.SetSlider(kMixID, 50); });
  EXPECT_GT(Largest(half, fractal), 10 * kLevel);
  EXPECT_GT(LargestFromSource(half), 10 * kLevel);
}

// With the chooser's map the mix runs through its weights even at "Mix with Original" 0:
// outside the chosen box the source, inside the fractal.
TEST_F(FractalFilterTest, TheChoosersMapMixesAtZero) {
  const std::vector<Pix> fractal = Render([](HostedFilter&) {});
  const std::vector<Pix> chosen = Render([](HostedFilter& h) {
    h.SetPopup(pixelchooser::kViewModeID, 1);
    h.SetPopup(pixelchooser::kShapeID, 1);  // "Inside Rectangle"
    // No blend makes the box's edge hard, so a pixel shows either the source or the fractal and
    // can be compared with one of them directly.
    h.SetSlider(pixelchooser::kRegionBlendID, 0);
  });
  // Each point misses the box, which starts near the centre, in its own way: (2, 2) on both axes,
  // (5, 20) only by being too far left, (30, 3) only by being too high.
  for (auto [x, y] : {std::pair{2, 2}, {5, 20}, {30, 3}}) {
    const size_t at = size_t(y * kW + x);
    EXPECT_LE(FromSource(chosen[at], x, y), kLevel * 1.01) << x << "," << y;
  }
  for (auto [x, y] : {std::pair{kW - 4, kH - 3}, {kW - 8, kH - 6}}) {
    const size_t at = size_t(y * kW + x);
    EXPECT_LE(centredtest::Distance(fractal[at], chosen[at]), kLevel) << x << "," << y;
  }
}

// A stop at the check after the composite leaves the output unmixed.
TEST_F(FractalFilterTest, AStopAfterTheCompositeSkipsTheMix) {
  // Renders at a mix of 50 and stops at the given check, where 0 means no stop. The count is a
  // difference, so checks made during Setup are not included, and the stop is lifted before the
  // pixels are read. Only the pixels are returned, since a stopped render is judged by its
  // picture.
  auto render = [](int64_t stopAt, int64_t* checks) {
    HostedFilter hosted(kFilterID);
    hosted.BindSource(Picture());
    EXPECT_EQ(hosted.dispatcher.Setup(), 0);
    hosted.SetSlider(kMixID, 50);
    if (stopAt > 0) hosted.host.Abort().AtCall(stopAt);
    const int64_t before = hosted.host.Abort().Checks();
    testhost::OwnedWorld out;
    hosted.dispatcher.Render(0, &out);
    if (checks != nullptr) *checks = hosted.host.Abort().Checks() - before;
    hosted.host.Abort().Never();
    std::vector<Pix> pixels = colortest::PixelsOf(out);
    out.Release();
    hosted.Finish();
    return pixels;
  };
  const std::vector<Pix> unmixed = Render([](HostedFilter&) {});
  int64_t checks = 0;
  const std::vector<Pix> mixed = render(0, &checks);
  // Without a visible mix the search below would prove nothing: a render that was never stopped
  // would already equal the unmixed one.
  ASSERT_GT(Largest(mixed, unmixed), 10 * kLevel);
  ASSERT_GT(checks, 0);
  // The last checks come after the renderer: one of them skips the mix.
  bool skipped = false;
  // Goes backwards from the last check and ends at the first stop whose picture equals the unmixed
  // one exactly. With 5 checks it tries 5, then 4, and so on, which finds the stop without fixing
  // how many checks the renderer makes.
  for (int64_t at = checks; at >= 1 && !skipped; --at) skipped = Largest(render(at, nullptr), unmixed) == 0.0;
  EXPECT_TRUE(skipped);
}

// "Distance to Effect Center" weighs as "Distance to Point" with "Point 1" on "Center"; the
// tracker's "Center" item moves the fractal as "Center" does.
TEST_F(FractalFilterTest, TheChooserAndTheTrackerUseCenter) {
  // Render is handed over as a function, so the shared check works on this filter and this
  // picture, and the size and tolerance passed along have to be the ones Render uses.
  stylizetest::ExpectChooserAndTrackerUseCenter(Render, kCenterID, kW, kH, kLevel);
}

}  // namespace
