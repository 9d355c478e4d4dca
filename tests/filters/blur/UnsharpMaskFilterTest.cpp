// "KRV Unsharp Mask" as the host sees it: registered, its 84 rows in order and equal to the
// documented table, the identifiers projects store, "Link Vertical" greying "Vertical Radius",
// the flicker filter after sharpening, and the chooser's weights applied
// even at "Mix with Original" 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "filters/FilterHostFixture.h"
#include "filters/blur/ChannelBlurRows.h"
#include "filters/blur/unsharpmask/KRVUnsharpMaskFilter.h"
#include "image/BuildPixel.h"
#include "params/ParamDescriptionSlots.h"
#include "shell/registry/AERegistry.h"

using namespace KRVUnsharpMaskFilterNS;
using channelblurtest::DocumentedRow;

namespace {

class UnsharpMaskFilter : public filtertest::FilterHostTest {};

// The shared rows as "KRV Channel Blur" documents them, with this filter's own nine rows and
// the chooser without "Apply PixelChooser".
std::vector<DocumentedRow> DocumentedRows() {
  // The first 8 shared rows are taken over and row 1 gets this filter's name. With the 9 own rows
  // that makes 17, so the tail copied below has to bring 67 more to reach the 84 the tests demand.
  const std::vector<DocumentedRow> channelBlur = channelblurtest::DocumentedRows();
  std::vector<DocumentedRow> rows(channelBlur.begin(), channelBlur.begin() + 8);
  rows[1].name = "KRV Unsharp Mask";
  const std::vector<DocumentedRow> own = {
      {0x84002E, "Show Overlay Controls", 0x02, 0},
      {0x8F0018, "Channel", 0x20, 6, "RGB|RGBA|Red|Green|Blue|Alpha"},
      {0x8F0019, "Amount", 0x20, 2},
      {0x8F001A, "Threshold", 0x20, 1},
      {0x8F0003, "Link Vertical", 0x20, 0},
      {0x8F0004, "Horizontal Radius", 0x20, 1},
      {0x8F0005, "Vertical Radius", 0x20, 1},
      {0x840025, "Reduce Flicker", 0x20, 4, "Off|1-2-1|2-3-2|1-1-1"},
      {0x74, "Mix with Original", 0x20, 1},
  };
  rows.insert(rows.end(), own.begin(), own.end());
  // Rows 8 to 20 of the channel blur's table are its own controls, which the nine rows above
  // replace, so copying resumes at 21. Identifier 0x610022 is the "Apply PixelChooser" popup this
  // filter does not have; leaving it in would shift every later row by one.
  for (size_t i = 21; i < channelBlur.size(); ++i)
    if (channelBlur[i].id != 0x610022) rows.push_back(channelBlur[i]);
  return rows;
}

// Building a std::string from a null pointer is undefined, so a row without a name or text is
// compared as the empty string.
std::string Text(const char* s) { return s != nullptr ? s : ""; }

TEST_F(UnsharpMaskFilter, TheTableEqualsTheDocumentedRowsRowByRow) {
  const std::vector<DocumentedRow> documented = DocumentedRows();
  const std::span<const AEParamInfo> table = sParamArray();
  // Both sizes are asserted before the loop, because it indexes the two tables with one counter
  // and a shorter one would be read past its end.
  ASSERT_EQ(documented.size(), 84u);
  ASSERT_EQ(table.size(), documented.size());
  for (size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE("control " + std::to_string(i) + " " + documented[i].name);
    EXPECT_EQ(uint32_t(table[i].mParamID), documented[i].id);
    EXPECT_EQ(Text(table[i].mName), documented[i].name);
    EXPECT_EQ(table[i].mFlags, documented[i].flags);
    EXPECT_EQ(table[i].mNumber, documented[i].number);
    // A documented row with null items makes no statement about the text, so the table's text is
    // compared for the popups listed with their items.
    if (documented[i].items != nullptr) EXPECT_EQ(Text(table[i].mText), documented[i].items);
  }
}

TEST_F(UnsharpMaskFilter, TheHostDeclaresEveryRowUnderItsStoredIdentifier) {
  filtertest::HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.GlobalSetup(), 0);
  EXPECT_TRUE(AERegistry::IsRegistered(kFilterID));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  const std::vector<DocumentedRow> documented = DocumentedRows();
  const testhost::ParamStore& params = hosted.effect.Params();
  ASSERT_EQ(params.Count(), 84);
  // Indexed by control number minus 9. Control 11, "Threshold", is stored as earlier[2] = 6, while
  // "Link Vertical" and the two radii after it hold 3, 4 and 5: the stored numbers do not follow
  // the order on screen. Changing one would detach the saved values of existing projects.
  const uint32_t earlier[] = {1, 2, 6, 3, 4, 5};  // controls 9 to 14
  // Control 0 is the effect's input layer, which After Effects supplies itself, so the declared
  // controls start at 1.
  for (int i = 1; i < params.Count(); ++i) {
    const PF_ParamDef def = params.Declared(i);
    SCOPED_TRACE(documented[size_t(i)].name);
    const uint32_t stored = i == 1 ? 0x840013u : i >= 9 && i <= 14 ? earlier[i - 9] : documented[size_t(i)].id;
    EXPECT_EQ(uint32_t(def.uu.id), stored);
    // Control 1 and the group ends are checked by identifier alone; their declared names are not
    // compared.
    if (i >= 2 && def.param_type != PF_Param_GROUP_END) EXPECT_STREQ(def.name, documented[size_t(i)].name);
  }
  hosted.Finish();
}

// Kinds, ranges and defaults of the own rows as the host shows them.
void ExpectOwnRows(const filtertest::HostedFilter& hosted, double sliderMax) {
  // Expected values go through the same fixed-point conversion as the declared ones, because a
  // bound such as 0.1 has no exact 16.16 form.
  const auto slider = [&](uint32_t id, double min, double max, double sMin, double sMax, double def) {
    const PF_ParamDef d = hosted.Declared(id);
    SCOPED_TRACE(d.name);
    // The definition holds a union, so its slider fields mean something only once the type is
    // known to be a fixed slider. The assertion leaves just this lambda; the remaining rows are
    // still checked.
    ASSERT_EQ(d.param_type, PF_Param_FIX_SLIDER);
    EXPECT_EQ(d.u.fd.valid_min, testhost::ToFixed(min));
    EXPECT_EQ(d.u.fd.valid_max, testhost::ToFixed(max));
    EXPECT_EQ(d.u.fd.slider_min, testhost::ToFixed(sMin));
    EXPECT_EQ(d.u.fd.slider_max, testhost::ToFixed(sMax));
    EXPECT_EQ(d.u.fd.dephault, testhost::ToFixed(def));
  };
  // Only Amount and the two radii follow sliderMax. Their valid maximum stays 500 in either host,
  // so a value typed beyond the slider's reach is accepted in both.
  slider(kAmountID, 0, 500, 0, sliderMax, 50);
  slider(kThresholdID, 0, 255, 0, 255, 0);
  slider(kHorizontalRadiusID, 0.1, 500, 0.1, sliderMax, 1);
  slider(kVerticalRadiusID, 0.1, 500, 0.1, sliderMax, 1);
  slider(0x74, 0, 100, 0, 100, 0);
  EXPECT_EQ(hosted.Declared(kChannelID).u.pd.dephault, 1);  // 1-based: "RGB"
  // Popup defaults count from 1 in the declaration, so 1 is "Off" here, while SetPopup in the
  // render tests counts from 0.
  EXPECT_EQ(hosted.Declared(kReduceFlickerID).u.pd.dephault, 1);
  EXPECT_EQ(hosted.Declared(kLinkVerticalID).u.bd.dephault, 1);
  EXPECT_EQ(hosted.Declared(0x84002E).u.bd.dephault, 1);
}

TEST_F(UnsharpMaskFilter, OwnRowsHaveTheirRangesAndFinalCutWidensThreeSliders) {
  {
    // The inner block destroys this host before the one with the Final Cut profile is built, so
    // the two never exist together.
    filtertest::HostedFilter hosted(kFilterID);
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    ExpectOwnRows(hosted, 100.0);
    hosted.Finish();
  }
  filtertest::HostedFilter hosted(kFilterID, testhost::HostProfile::Application(PF_APPL_ID_FINAL_CUT, 13, 2));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  ExpectOwnRows(hosted, 300.0);
  hosted.Finish();
}

TEST_F(UnsharpMaskFilter, LinkVerticalGreysTheVerticalRadius) {
  filtertest::HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // The first greying comes from this call, not from a change by the user: "Link Vertical" is on
  // by default, so the radius has to be grey before anything is touched.
  ASSERT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
  EXPECT_FALSE(hosted.Enabled(kVerticalRadiusID));
  hosted.ChangeCheckbox(kLinkVerticalID, false);
  EXPECT_TRUE(hosted.Enabled(kVerticalRadiusID));
  // Enabling the control must leave its name as it was.
  EXPECT_STREQ(hosted.Declared(kVerticalRadiusID).name, "Vertical Radius");
  hosted.ChangeCheckbox(kLinkVerticalID, true);
  EXPECT_FALSE(hosted.Enabled(kVerticalRadiusID));
  hosted.Finish();
}

constexpr int kW = 20, kH = 12;

// Opaque stripes and a gradient: edges for the sharpening to act on.
testhost::LayerSource Picture() {
  testhost::LayerSource layer;
  layer.mWidth = kW;
  layer.mHeight = kH;
  layer.mPixel = [](int32_t, int32_t x, int32_t y) {
    // Integer division makes cells 3 pixels wide and 2 high. At (3, 0) the sum is 1 + 0, odd,
    // giving 0.2; at (4, 3) it is 1 + 1, even, giving 0.8. Blue takes the opposite value and green
    // climbs from 0 on the top row to 1 on the last.
    const float stripe = (x / 3 + y / 2) % 2 == 0 ? 0.8f : 0.2f;
    return PF_PixelFloat{1.0f, stripe, float(y) / (kH - 1), 1.0f - stripe};
  };
  return layer;
}

using Image = std::vector<std::array<double, 4>>;  // alpha, red, green, blue as fractions of white

Image Pixels(const testhost::OwnedWorld& out) {
  Image pixels;
  const PF_LayerDef& w = out.World();
  for (int y = 0; y < w.height; ++y) {
    // Rows are stepped by rowbytes, since a row may be padded beyond its pixels. The signed cast
    // keeps the product right for a negative stride too.
    const Pix* row = reinterpret_cast<const Pix*>(static_cast<const char*>(w.data) + ptrdiff_t(y) * w.rowbytes);
    for (int x = 0; x < w.width; ++x) {
      const double white = double(kBuildWhiteLevel);
      pixels.push_back({row[x].alpha / white, row[x].red / white, row[x].green / white, row[x].blue / white});
    }
  }
  return pixels;
}

// The tests fill this by position, so the order of the fields matters: {1} selects flicker item 1,
// "1-2-1", and {0, false, 0.0} renders with Amount 0.
struct RenderSettings {
  int flicker = 0;
  bool chooser = false;
  double amount = 200.0;
};

Image RenderPicture(const RenderSettings& s) {
  filtertest::HostedFilter hosted(kFilterID);
  hosted.BindSource(Picture());
  // EXPECT is used here because the ASSERT macros return without a value and cannot stand in a
  // function that returns an image.
  EXPECT_EQ(hosted.dispatcher.Setup(), 0);
  hosted.SetPopup(kReduceFlickerID, s.flicker);
  hosted.SetSlider(kAmountID, s.amount);
  if (s.chooser) {
    hosted.SetPopup(0x610021, 1);  // "On"
    hosted.SetPopup(0x610004, 1);  // "Inside Rectangle"
  }
  testhost::OwnedWorld out;
  EXPECT_EQ(hosted.Render(out), 0);
  // The pixels are copied out first, since the world's memory is given up by the release on the
  // next line.
  Image pixels = Pixels(out);
  out.Release();
  hosted.Finish();
  return pixels;
}

// One level of the integer builds (rounding of the line filter); float exact up to rounding.
constexpr double kLevel = BuildTraits::kIsInteger ? 1.0 / double(kBuildWhiteLevel) : 1e-6;

TEST_F(UnsharpMaskFilter, ReduceFlickerFiltersRowsAfterSharpening) {
  const Image sharp = RenderPicture({});
  const Image filtered = RenderPicture({1});
  ASSERT_EQ(filtered.size(), size_t(kW * kH));
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      for (int c = 0; c < 4; ++c) {
        // Rows beyond the picture repeat the edge row. For y = 0 the row above is row 0 itself, so
        // the expected value is (3 * row 0 + row 1) / 4.
        const auto at = [&](int yy) { return sharp[size_t(std::clamp(yy, 0, kH - 1) * kW + x)][size_t(c)]; };
        // The weights 1-2-1 run down a column and apply to alpha as well. Values 0.8, 0.8 and 0.2
        // one above the other give (0.8 + 1.6 + 0.2) / 4 = 0.65.
        const double expected = (at(y - 1) + 2.0 * at(y) + at(y + 1)) / 4.0;
        ASSERT_NEAR(filtered[size_t(y * kW + x)][size_t(c)], expected, kLevel) << x << "," << y << " channel " << c;
      }
}

TEST_F(UnsharpMaskFilter, TheChooserMixesBackByItsWeightsAtMixZero) {
  const Image sharp = RenderPicture({});
  // Amount 0 stands for the source, so all three pictures pass through the same host and
  // conversion and differ by the settings alone.
  const Image source = RenderPicture({0, false, 0.0});
  const Image chosen = RenderPicture({0, true});
  // If sharpening changed nothing, no weight could be recovered and the loop below would pass
  // without checking a pixel.
  ASSERT_NE(sharp, source);
  // Each pixel is the source moved toward the sharpened picture by one weight for all four
  // channels: 0 in the top-left corner, rising inside the default box (centre to near the
  // bottom-right).
  const auto weightAt = [&](size_t i) {
    // The weight is solved from the channel that sharpening moved furthest, where rounding
    // disturbs the quotient least. Source 0.2, sharpened 0.0 and chosen 0.15 give -0.05 / -0.2 =
    // 0.25.
    size_t widest = 0;
    for (size_t c = 1; c < 4; ++c)
      if (std::fabs(sharp[i][c] - source[i][c]) > std::fabs(sharp[i][widest] - source[i][widest])) widest = c;
    const double span = sharp[i][widest] - source[i][widest];
    // A span under 1e-3 is too small to divide by, so -1 marks the pixel as telling nothing and
    // the loop skips it.
    return std::fabs(span) < 1e-3 ? -1.0 : (chosen[i][widest] - source[i][widest]) / span;
  };
  double most = 0.0;
  for (size_t i = 0; i < chosen.size(); ++i) {
    const double w = weightAt(i);
    if (w < 0.0) continue;
    most = std::max(most, w);
    // The weight came from one channel; the other three must agree with it, which shows that the
    // chooser mixes whole pixels.
    for (size_t c = 0; c < 4; ++c)
      ASSERT_NEAR(chosen[i][c], source[i][c] + w * (sharp[i][c] - source[i][c]), 2 * kLevel) << i << " channel " << c;
  }
  // Pixel (1, 1) must also be one that sharpening visibly changed, since the marker -1 would fail
  // this check.
  EXPECT_NEAR(weightAt(size_t(1 * kW + 1)), 0.0, kLevel);
  EXPECT_GT(most, 0.2);  // the box's soft edge spans most of this small picture
}

}  // namespace
