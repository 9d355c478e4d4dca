// "KRV Veruz Oriz" through the test host: its table transcribed row by row, the identifiers
// projects store, the out flags and the dynamic query, the descriptions and the limited-host
// maxima, supervision by style and cycle, the composition window, and the road around the
// ramp (the composite keeping the source's alpha, the mix, "Replace Geometry", stops).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "filters/FilterHostFixture.h"
#include "filters/common/ChooserRoadPicture.h"
#include "filters/common/CompWindowChecks.h"
#include "filters/distort/DistortHostRender.h"
#include "filters/edges/common/GradientOverlayWidget.h"
#include "filters/edges/veruzoriz/PowerRampFilter.h"
#include "filters/light/LightFilterTestSupport.h"
#include "filters/stylize/StylizeDescriptorChecks.h"
#include "filters/stylize/StylizeSupervisionChecks.h"
#include "shell/registry/AERegistry.h"
#include "tracker/AEMotionTrackerFilter.h"

namespace {

using filtertest::HostedFilter;
using lighttest::RenderFilter;
using namespace PowerRampFilterNS;

// This identifier lies outside the 0x92 and 0x84 groups of the other own rows; the row table, the
// slider ranges and Ramp all reach "Mix with Original" through it.
constexpr uint32_t kMixID = 0x74;

// Adds nothing to the shared host fixture; it only gives these tests their own suite name.
class PowerRampFilterTest : public filtertest::FilterHostTest {};

// The rows are in table order, and where a row has item text its number is the count of items:
// "RGB|RGBA|RGBA with Apply Modes|A" goes with 4. The four positions take every second identifier
// (0x920002, 4, 6, 8), while colours and opacities are consecutive, which is what lets the tests
// below write kColor1 + k and kOpacity1 + k.
constexpr stylizetest::OwnRowExpectation kOwnRows[] = {
    {0x92008C, "Preview Mode", 2, "Off|View Guide Lines"},
    {0x920012, "Ramp Style", 4, "RGB|RGBA|RGBA with Apply Modes|A"},
    {0x920001, "Ramp Geometry", 2, "Linear|Radial"},
    {0x920025, "Ramp Cycling", 2, nullptr},
    {0x92001B, "Ramp Stretch", 1, nullptr},
    {0x920019, "Ramp Cycle", 3, "None|Mirror|Repeat"},
    {0x92001A, "Cycle Phase", 2, nullptr},
    {0x920026, "", 2, nullptr},
    {0x84002A, "Ramp Ease", 1, nullptr},
    {0x920002, "Position 1", 2, nullptr},
    {0x92000A, "Color 1", 1, nullptr},
    {0x92000E, "Opacity 1", 1, nullptr},
    {0x920004, "Position 2", 2, nullptr},
    {0x92000B, "Color 2", 1, nullptr},
    {0x92000F, "Opacity 2", 1, nullptr},
    {0x920006, "Position 3", 2, nullptr},
    {0x92000C, "Color 3", 1, nullptr},
    {0x920010, "Opacity 3", 1, nullptr},
    {0x920008, "Position 4", 2, nullptr},
    {0x92000D, "Color 4", 1, nullptr},
    {0x920011, "Opacity 4", 1, nullptr},
    {0x92008D, "Offset", 2, nullptr},
    {0x920017, "Ramp Noise", 2, nullptr},
    {0x920013, "Noise Amount", 1, nullptr},
    {0x920014, "Noise Blur", 1, nullptr},
    {0x920015, "Noise Frequency", 1, nullptr},
    {0x920016, "Noise Channel", 9, "None|RGBA|RGB|RGBA mono|RGB mono|Alpha|Red|Green|Blue"},
    {0x920018, "", 2, nullptr},
    {0x840029, "Apply Mode", 33,
     "Normal|Add|Subtract Top|Subtract Bottom|Difference|Multiply|AND [Obsolete]|OR [Obsolete]|XOR [Obsolete]|"
     "Maximum|Minimum|Lighten|Darken|Screen|Overlay|Soft Light|Hard Light|Dissolve|Dancing Dissolve|Hue|"
     "Saturation|Color|Luminosity|Scale Multiply|Scale Screen|Difference X 2|Difference X 4|Boost Expo 1|"
     "Boost Expo 2|Boost Eq Power +|Boost Eq Power -|Boost Bias|50 50 Mix"},
    {0x840026, "Apply PixelChooser", 2, "Post Mask|Replace Geometry"},
    {kMixID, "Mix with Original", 1, nullptr},
};

// The fixed indexes frame the own rows: 31 of them starting at index 8 end at 38, so index 39 must
// already hold the next block. Adding or removing an own row shifts every index after it, and the
// total of 174 with it.
TEST_F(PowerRampFilterTest, TableRowByRow) {
  const std::span<const AEParamInfo> table = sParamArray();
  // An assertion rather than an expectation, because the lines below index up to 173 and would
  // read past a shorter table.
  ASSERT_EQ(table.size(), 174u);
  EXPECT_EQ(table[0].mParamID, 0u);
  EXPECT_EQ(table[1].mParamID, 1u);
  EXPECT_STREQ(table[1].mName, "KRV Veruz Oriz");
  EXPECT_EQ(table[2].mParamID, 0x9B0005u);
  EXPECT_EQ(table[7].mParamID, 0x9B0006u);
  stylizetest::ExpectOwnRows(table, 8, kOwnRows);
  EXPECT_EQ(table[39].mParamID, 0x400828u);
  EXPECT_EQ(table[75].mParamID, 0x400829u);
  EXPECT_EQ(table[76].mParamID, 0x610021u);
  EXPECT_EQ(table[105].mParamID, 0x61001Cu);
  EXPECT_EQ(table[106].mParamID, 0xCA4u);
  EXPECT_EQ(table[173].mParamID, 0xBBAu);
  // Counts the rows the loop really checked; without it the test would also pass if none of the
  // three identifiers were in the table.
  int applyPopups = 0;
  // Starts at the row checked above as 0xCA4 and skips everything that is not one of the three
  // popups, so their exact positions in this last block are left open.
  for (const AEParamInfo& row : table.subspan(106)) {
    if (row.mParamID != 0xBCD && row.mParamID != 0xBCE && row.mParamID != 0xBCF) continue;
    ++applyPopups;
    EXPECT_EQ(stylizetest::Text(row.mText), "Unused|Cycle Phase|Ramp Stretch") << std::hex << row.mParamID;
    EXPECT_EQ(row.mNumber, 3);
  }
  EXPECT_EQ(applyPopups, 3);
}

// One default host serves most of the test: the shell's answers are read inside a call, the
// parameter defaults from what Setup declared. It is finished before the Avid host is set up for
// the one row that the default host does not get.
TEST_F(PowerRampFilterTest, StorageAnswersAndDescriptions) {
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  EXPECT_TRUE(AERegistry::IsRegistered(kFilterID));
  // The control number is the row's index in the table. Fifteen controls map to the small numbers
  // 1 to 15 in ascending order: index 10 is "Ramp Geometry" and gives 1, index 38 is "Mix with
  // Original" and gives 15. The last four pairs are controls that answer with their own parameter
  // identifier, such as index 9 for "Ramp Style". Saved projects depend on these numbers, so they
  // must not be renumbered when rows move.
  const std::pair<short, int> stored[] = {
      {1, 0x840013}, {10, 1},  {17, 2},  {18, 3},  {20, 4},  {21, 5},  {23, 6},  {24, 7},
      {26, 8},       {27, 9},  {31, 10}, {32, 11}, {33, 12}, {34, 13}, {36, 14}, {38, 15},
      {9, int(kRampStyle)}, {19, int(kOpacity1)}, {29, int(kOffset)}, {37, int(kApplyPixelChooser)}};
  filtertest::InCall(hosted, [&](FilterShell& shell) {
    for (auto [control, id] : stored) EXPECT_EQ(shell.MapControlIDForHostStorage(control), id) << control;
    EXPECT_EQ(shell.GetNumberOfParams(), 174);
    EXPECT_EQ(shell.GetMyOutFlags(), 0x100004);
    EXPECT_EQ(shell.GetOutFlags2(), 0x1000);
    EXPECT_EQ(shell.GetThumbnailId(), 9000);
    EXPECT_EQ(shell.GetFilterNameStringID(), 249);
    EXPECT_STREQ(shell.GetFilterCategory(), "KRV Edges");
    EXPECT_STREQ(shell.GetFilterName(), "KRV Veruz Oriz");
    EXPECT_TRUE(shell.HasAudioReactor());
    EXPECT_TRUE(shell.HasSplitScreenAuto());
    EXPECT_TRUE(shell.HasCompWindowEventHandling());
    EXPECT_FALSE(shell.NeedsTransparentDestImage());
    std::string items;
    // The return value is the number of items in the string, here seven including "None".
    EXPECT_EQ(shell.BuildDynamicPopupString(items, 0), 7);
    EXPECT_EQ(items, "None|PixelChooser|Position 1|Position 2|Position 3|Position 4|Offset");
  });
  // The items are zero-based positions in the popup string above, so 2 is "Position 1" and 6 is
  // "Offset". Item 0, "None", comes last and must give 0, so a target kept from item 6 would show
  // up as a failure.
  const std::pair<int, int> targets[] = {{1, 0x610005}, {2, int(kPosition1)}, {3, int(kPosition2)},
                                         {4, int(kPosition3)}, {5, int(kPosition4)}, {6, int(kOffset)}, {0, 0}};
  for (auto [item, target] : targets) {
    hosted.SetPopup(AEMotionTrackerFilter::kApplyID, item);
    filtertest::InCall(hosted, [&](FilterShell& shell) { EXPECT_EQ(shell.GetMTApplyParam(0), target) << item; });
  }
  using Range = stylizetest::RangeExpectation;
  // Kept in a named array because the limited-host check at the end of the test takes the same
  // rows. For the opacities the first and the fourth stand for all four.
  const Range sliders[] = {
      {kRampStretch, -100, 100, -100, 100, -100, 100, 0}, {kRampEase, -100, 100, -100, 100, -100, 100, 0},
      {kOpacity1, 0, 100, 0, 100, 0, 100, 100},           {kOpacity1 + 3, 0, 100, 0, 100, 0, 100, 100},
      {kNoiseAmount, 0, 2000, 0, 100, 0, 200, 0},         {kNoiseBlur, 0, 200, 0, 100, 0, 100, 0},
      {kNoiseFrequency, 0, 50, 0, 10, 0, 50, 0},          {kMixID, 0, 100, 0, 100, 0, 100, 0},
  };
  stylizetest::ExpectSliderRanges(hosted, sliders);
  // Written as fractions of the layer; the check below converts them to the host's units.
  const std::pair<uint32_t, std::pair<double, double>> points[] = {
      {kPosition1, {0.2, 0.5}}, {kPosition2, {0.4, 0.5}}, {kPosition3, {0.6, 0.5}},
      {kPosition4, {0.8, 0.5}}, {kOffset, {0.5, 0.5}}};
  for (const auto& [id, at] : points) {
    const PF_ParamDef d = hosted.Declared(id);
    // The host holds a point's default as a percentage in 16.16 fixed point: 0.2 is 20 percent,
    // stored as 20 * 65536 = 1310720, and dividing by 65536 gives 20 again.
    EXPECT_NEAR(d.u.td.x_dephault / 65536.0, 100 * at.first, 1e-3) << std::hex << id;
    EXPECT_NEAR(d.u.td.y_dephault / 65536.0, 100 * at.second, 1e-3) << std::hex << id;
  }
  const uint8_t colours[4][3] = {{45, 18, 130}, {239, 2, 31}, {255, 239, 1}, {212, 251, 150}};
  for (int k = 0; k < 4; ++k) {
    const PF_ParamDef d = hosted.Declared(kColor1 + uint32_t(k));
    EXPECT_EQ(d.u.cd.dephault.red, colours[k][0]) << k;
    EXPECT_EQ(d.u.cd.dephault.green, colours[k][1]) << k;
    EXPECT_EQ(d.u.cd.dephault.blue, colours[k][2]) << k;
  }
  // Popups 1-based as the host shows them.
  const std::pair<uint32_t, int> popups[] = {{kRampStyle, 1}, {kRampGeometry, 1}, {kRampCycle, 1},
                                             {kNoiseChannel, 4}, {kApplyMode, 1},  {kApplyPixelChooser, 1}};
  // "Noise Channel" is the one popup here that does not start on its first item: 4 is "RGBA mono".
  // The same item is 3 when a test sets it, since SetPopup counts from 0.
  for (auto [id, item] : popups) EXPECT_EQ(hosted.Declared(id).u.pd.dephault, item) << std::hex << id;
  // The row is in the table for every host, yet this host is not given it; under the Avid profile
  // below it is declared, with "Off" as its default.
  EXPECT_FALSE(hosted.Has(kPreviewMode));
  hosted.Finish();
  filtertest::HostedFilter avid(kFilterID, testhost::HostProfile::Application(PF_APPL_ID_AVID, 13, 2));
  ASSERT_EQ(avid.dispatcher.Setup(), 0);
  EXPECT_EQ(avid.Declared(kPreviewMode).u.pd.dephault, 1);
  avid.Finish();
  stylizetest::ExpectFinalCutLimits(kFilterID, sliders);
}

TEST_F(PowerRampFilterTest, OutFlagsAndTheDynamicQuery) {
  // The two expected values differ only in bit 0x100000, which is absent under the Premiere
  // profile.
  for (bool premiere : {false, true}) {
    HostedFilter hosted(kFilterID, premiere ? testhost::HostProfile::Premiere(13, 0)
                                            : testhost::HostProfile::AfterEffects());
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    filtertest::InCall(hosted, [&](FilterShell& shell) { EXPECT_EQ(shell.GetMyOutFlags(), premiere ? 0x4 : 0x100004); });
    hosted.Finish();
  }
  // The query must clear the flag for host version 13.2 and leave it set for 6.0.
  for (auto [major, minor, nonParamVary] : {std::tuple{13, 2, false}, {6, 0, true}}) {
    HostedFilter hosted(kFilterID, testhost::HostProfile::AfterEffects(int16_t(major), int16_t(minor)));
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    std::unique_ptr<FilterCallbacks> callbacks(AERegistry::BuildCallbacks(kFilterID));
    ASSERT_NE(callbacks, nullptr);
    ASSERT_NE(callbacks->dynamicQuery, nullptr);
    PF_InData in{};
    PF_OutData out{};
    // Set beforehand so that clearing it can be seen: with a zeroed field, a query that did
    // nothing would pass the 13.2 case.
    out.out_flags = PF_OutFlag_NON_PARAM_VARY;
    EXPECT_EQ(callbacks->dynamicQuery(&in, &out), 0);
    EXPECT_EQ((out.out_flags & PF_OutFlag_NON_PARAM_VARY) != 0, nonParamVary) << major;
    hosted.Finish();
  }
}

// Each "Ramp Style" and "Ramp Cycle" row of the supervision tables.
TEST_F(PowerRampFilterTest, SupervisionByStyleAndCycle) {
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // Styles are zero-based here. "RGB" (0) uses the colours without opacities, "A" (3) the
  // opacities without colours, and only "RGBA with Apply Modes" (2) enables all three groups.
  const struct {
    int style;
    bool applyMode, colours, opacities;
  } styles[] = {{0, true, true, false}, {1, false, true, true}, {2, true, true, true}, {3, false, false, true}};
  for (const auto& s : styles) {
    // The same host goes through all the styles, so each row also checks that controls disabled by
    // the previous style are enabled again, such as the apply mode between 1 and 2.
    stylizetest::ChangePopup(hosted, kRampStyle, s.style);
    EXPECT_EQ(hosted.Enabled(kApplyMode), s.applyMode) << s.style;
    for (uint32_t k = 0; k < 4; ++k) {
      EXPECT_EQ(hosted.Enabled(kColor1 + k), s.colours) << s.style << " " << k;
      EXPECT_EQ(hosted.Enabled(kOpacity1 + k), s.opacities) << s.style << " " << k;
    }
  }
  // The loop above ends on style 3, which disables the colours. Style 2 enables both colours and
  // opacities, so any change in the fourth pair below comes from the cycle alone.
  stylizetest::ChangePopup(hosted, kRampStyle, 2);
  // "Mirror" (1) and "Repeat" (2) both enable the phase, but only "Repeat" disables the fourth
  // colour and opacity.
  const struct {
    int cycle;
    bool phase, fourth;
  } cycles[] = {{0, false, true}, {1, true, true}, {2, true, false}};
  for (const auto& c : cycles) {
    stylizetest::ChangePopup(hosted, kRampCycle, c.cycle);
    EXPECT_EQ(hosted.Enabled(kCyclePhase), c.phase) << c.cycle;
    EXPECT_EQ(hosted.Enabled(kColor1 + 3), c.fourth) << c.cycle;
    EXPECT_EQ(hosted.Enabled(kOpacity1 + 3), c.fourth) << c.cycle;
    EXPECT_TRUE(hosted.Enabled(kColor1)) << c.cycle;
  }
  // The routing popup stays disabled until the chooser's view mode is switched on, so the order
  // matters: this has to be read before the change below.
  EXPECT_FALSE(hosted.Enabled(kApplyPixelChooser));
  stylizetest::ChangePopup(hosted, lighttest::chooser::kViewModeID, lighttest::chooser::kOn);
  EXPECT_TRUE(hosted.Enabled(kApplyPixelChooser));
  hosted.Finish();
}

TEST_F(PowerRampFilterTest, CompositionWindowHandling) {
  compwindowchecks::ExpectCompWindowHandling(kFilterID, GradientOverlayWidget::mGradientMouseOverState,
                                             GradientOverlayWidget::kRing);
}

// A strong ramp: "Mix with Original" at `mix`, the chooser at `view` over its oval with
// "Apply PixelChooser" at `apply` unless negative.
std::function<void(HostedFilter&)> Ramp(int apply = -1, double mix = 0, int view = lighttest::chooser::kOn) {
  // Captures by value, because the returned function runs after Ramp's parameters are gone.
  return [=](HostedFilter& h) {
    h.SetSlider(kMixID, mix);
    // With no routing the chooser's controls are left alone and `view` has no effect; Ramp()
    // therefore renders with the chooser at its defaults.
    if (apply < 0) return;
    h.SetPopup(lighttest::chooser::kViewModeID, view);
    h.SetPopup(lighttest::chooser::kShapeID, 3);  // inside an oval
    h.SetSlider(lighttest::chooser::kRegionBlendID, 0);
    h.SetPopup(kApplyPixelChooser, apply);
  };
}

// Passes Ramp itself and not a finished setup, so the shared check can build its own variants of
// mix and view.
TEST_F(PowerRampFilterTest, MixAndViewsAndStops) { chooserroad::ExpectMixViewAndStop(kFilterID, Ramp, kPostMask); }

// The defaults: the ramp composited in "Normal" keeps the source's alpha, colour 1 left of
// Position 1 and colour 4 right of Position 4 where the source is opaque.
TEST_F(PowerRampFilterTest, DefaultsKeepTheSourceAlpha) {
  const testhost::LayerSource layer = chooserroad::Picture();
  const std::vector<Pix> source = chooserroad::Pixels(layer);
  const std::vector<Pix> out = RenderFilter(kFilterID, Ramp(), 0, layer).pixels;
  // Has to stop the test on a mismatch, since the loop below indexes both vectors with one
  // counter.
  ASSERT_EQ(out.size(), source.size());
  // (The picture's levels here are rounded from its floats, the host's may lie one below.)
  for (size_t i = 0; i < out.size(); ++i)
    ASSERT_LE(std::fabs(double(out[i].alpha) - double(source[i].alpha)), lighttest::kLevel) << i;
  // A straight "Normal" over an opaque pixel is the ramp's colour.
  const std::vector<Pix> opaque = RenderFilter(kFilterID, Ramp(), 0, testhost::SolidLayer(lighttest::kW, lighttest::kH, {1, 1, 1, 1})).pixels;
  // Row 15 at column 2, and below it the second column from the right. By default Position 1 lies
  // at 20 percent of the width and Position 4 at 80, so the two samples fall outside the gradient
  // and show the plain end colours.
  const Pix& left = opaque[size_t(15 * lighttest::kW + 2)];
  const Pix& right = opaque[size_t(15 * lighttest::kW + lighttest::kW - 2)];
  // The layer is white, where all channels are equal, so these strict comparisons fail if the ramp
  // is not drawn. Colour 1 is 45, 18, 130 by default and colour 4 is 212, 251, 150.
  EXPECT_LT(double(left.red), double(left.blue));    // dark blue
  EXPECT_GT(double(right.green), double(right.blue));  // light green
}

// "Replace Geometry" with the chooser off draws the geometric ramp; with the chooser on the
// ramp follows the weight and the result is not masked by it.
TEST_F(PowerRampFilterTest, ReplaceGeometry) {
  const testhost::LayerSource layer = chooserroad::Picture();
  const std::vector<Pix> plain = RenderFilter(kFilterID, Ramp(), 0, layer).pixels;
  // The third argument 0 turns the chooser's view off, so the routing has nothing to read and the
  // result must equal the default ramp exactly.
  EXPECT_TRUE(lighttest::Same(RenderFilter(kFilterID, Ramp(kReplaceGeometry, 0, 0), 0, layer).pixels, plain));
  const std::vector<Pix> replaced = RenderFilter(kFilterID, Ramp(kReplaceGeometry), 0, layer).pixels;
  const std::vector<Pix> masked = RenderFilter(kFilterID, Ramp(kPostMask), 0, layer).pixels;
  EXPECT_FALSE(lighttest::Same(replaced, plain));
  // Differing from the plain ramp alone could also mean the weight was applied as a mask;
  // comparing with "Post Mask" over the same oval rules that out.
  EXPECT_FALSE(lighttest::Same(replaced, masked));
}

// The noise added to the ramp is the same on one worker and on sixteen for every "Noise
// Channel" item, on heights that do and do not fill the noise's tiles of rows.
TEST_F(PowerRampFilterTest, OneAndSixteenWorkersAgreeWithNoise) {
  for (int height : {31, 33, 2160})
    for (int channel = 0; channel < 9; ++channel) {
      SCOPED_TRACE(testing::Message() << "height " << height << " channel " << channel);
      distorttest::ExpectSameOnOneAndSixteenWorkers([&] {
        // The tallest picture is only 24 pixels wide, which keeps eighteen renders at 2160 rows
        // affordable; the low ones are 70 wide.
        return distorttest::RenderFilter(kFilterID, distorttest::Picture(height > 100 ? 24 : 70, height),
                                         [&](HostedFilter& h) {
                                           // Must stay above the noise threshold tested below, or
                                           // both worker counts would render the same noiseless
                                           // ramp and the comparison would prove nothing.
                                           h.SetSlider(kNoiseAmount, 50);
                                           h.SetSlider(kNoiseBlur, 3);
                                           h.SetPopup(kNoiseChannel, channel);
                                         });
      });
    }
}

// "Noise Amount" 50 changes the ramp; 0.005 (or less) runs no noise at all.
TEST_F(PowerRampFilterTest, NoiseOnlyAboveItsThreshold) {
  const testhost::LayerSource layer = chooserroad::Picture();
  const std::vector<Pix> plain = RenderFilter(kFilterID, Ramp(), 0, layer).pixels;
  // Sets only the amount, so the noise goes to the default channel item, "RGBA mono".
  const auto noisy = [&](double amount) {
    return RenderFilter(kFilterID, [=](HostedFilter& h) { h.SetSlider(kNoiseAmount, amount); }, 0, layer).pixels;
  };
  // Shows that the amount reaches the picture at all; without it the equality below would also
  // hold if noise were never drawn.
  EXPECT_FALSE(lighttest::Same(noisy(50), plain));
  // Tests the limit value itself: 0.005 still counts as no noise, and the output must be identical
  // to the plain ramp, not merely close.
  EXPECT_TRUE(lighttest::Same(noisy(0.005), plain));
}

}  // namespace
