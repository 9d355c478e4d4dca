// "KRV MinMax" through the test host: its table, the identifiers projects and presets store,
// its answers, handles and supervision, the radii it hands the renderer, and its render with
// the threshold step and the mix, damaged settings included.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "MinMaxReference.h"
#include "filters/FilterHostFixture.h"
#include "filters/color/PresetRenumbering.h"
#include "filters/distort/WidgetRecorder.h"
#include "filters/image/minmax/MinMaxFilter.h"
#include "filters/light/LightFilterTestSupport.h"
#include "filters/stylize/StylizeDescriptorChecks.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"
#include "support/TempFolder.h"
#include "ui/OverlayColors.h"

namespace {

using filtertest::HostedFilter;
using lighttest::kH;
using lighttest::kW;
using lighttest::RenderFilter;
using namespace minmaxtest;

// Fed to ScaleRadii and ThresholdFor as damaged settings. NaN compares false with everything, so a
// plain min/max clamp may let it through, which is why it has its own rows beside the infinities.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class MinMaxFilterTest : public filtertest::FilterHostTest {};

// In table order, starting at row 9 of the filter's table. A null items pointer marks a row whose
// text is not compared. A control inserted in the filter has to be inserted here at the same
// place, because rows are matched by position.
const stylizetest::OwnRowExpectation kOwn[] = {
    {kChannelID, "Channel", 6, "RGB|RGBA|Red|Green|Blue|Alpha"},
    {kOperationID, "Operation", 4, "Minimum|Maximum|Minimum then Maximum|Maximum then Minimum"},
    {kLinkVerticalID, "Link Vertical", 2, ""},
    {kHorizontalRadiusID, "Horizontal Radius", 2, nullptr},
    {kVerticalRadiusID, "Vertical Radius", 2, nullptr},
    {kSmootherInterpolationID, "Enable Smoother Interpolation", 2, ""},
    {kThresholdID, "Threshold", 2, nullptr},
    {kDeviationLimitID, "Deviation Limit", 2, nullptr},
    {kBlendWithOriginalID, "Blend with Original", 1, nullptr},
};

TEST_F(MinMaxFilterTest, TableRowByRow) {
  const std::span<const AEParamInfo> table = MinMaxFilterNS::sParamArray();
  // Fatal on a mismatch, since the lines below index the span up to row 84.
  ASSERT_EQ(table.size(), 85u);
  EXPECT_EQ(table[0].mParamID, 0u);
  EXPECT_EQ(table[1].mParamID, 0x840013u);
  EXPECT_STREQ(table[1].mName, "KRV MinMax");
  EXPECT_EQ(table[2].mParamID, 0x9B0005u);
  EXPECT_EQ(table[7].mParamID, 0x9B0006u);
  EXPECT_EQ(table[8].mParamID, kShowOverlayControlsID);
  EXPECT_STREQ(table[8].mName, "Show Overlay Controls");
  EXPECT_EQ(table[8].mFlags, 0x02);
  for (size_t i = 0; i < std::size(kOwn); ++i) {
    // The nine own rows take indices 9 to 17, right after "Show Overlay Controls" at 8, so the
    // next shared row is expected at 18.
    const AEParamInfo& row = table[9 + i];
    SCOPED_TRACE(kOwn[i].name);
    EXPECT_EQ(row.mParamID, kOwn[i].id);
    EXPECT_STREQ(row.mName, kOwn[i].name);
    EXPECT_EQ(row.mNumber, kOwn[i].number);
    EXPECT_EQ(row.mFlags, 0x20);
    if (kOwn[i].items != nullptr) EXPECT_EQ(stylizetest::Text(row.mText), kOwn[i].items);
  }
  // The first row after the own controls (9 + 9 = 18). Together with 54, 55 and 84 it pins where
  // the following groups begin and end, so an extra or missing row inside a group shows up even if
  // the total still fits.
  EXPECT_EQ(table[18].mParamID, 0x400828u);
  EXPECT_EQ(table[54].mParamID, 0x400829u);
  EXPECT_EQ(table[55].mParamID, 0x610021u);
  EXPECT_EQ(table[84].mParamID, 0x61001Cu);
}

TEST_F(MinMaxFilterTest, DescriptionsStorageAndAnswers) {
  HostedFilter hosted(uint32_t(MinMaxFilterNS::kFilterID));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  EXPECT_TRUE(AERegistry::IsRegistered(182));
  // The preset header under 0x840013, every other control under its own identifier.
  EXPECT_TRUE(hosted.Has(0x840013));
  EXPECT_EQ(hosted.IndexOf(0x840013), 1);
  for (const auto& row : kOwn) {
    // Stored identifiers are what saved projects refer to. Changing one would detach the values
    // already saved under it, so this must fail when an identifier moves.
    EXPECT_EQ(hosted.StoredID(row.id), row.id) << row.name;
    EXPECT_EQ(uint32_t(hosted.Declared(row.id).uu.id), row.id) << row.name;
  }
  EXPECT_EQ(hosted.StoredID(kShowOverlayControlsID), kShowOverlayControlsID);
  // The host counts popup items from 1.
  EXPECT_EQ(hosted.Declared(kChannelID).u.pd.num_choices, 6);
  // Counted from 1, this default is "RGB", and the 2 below is "Maximum". Render tests that leave
  // both popups alone therefore expect a maximum over the colour channels with alpha untouched.
  EXPECT_EQ(hosted.Declared(kChannelID).u.pd.dephault, 1);
  EXPECT_EQ(hosted.Declared(kOperationID).u.pd.dephault, 2);
  EXPECT_EQ(hosted.Declared(kLinkVerticalID).u.bd.dephault, 1);
  EXPECT_EQ(hosted.Declared(kSmootherInterpolationID).u.bd.dephault, 0);
  EXPECT_EQ(hosted.Declared(kShowOverlayControlsID).u.bd.dephault, 1);
  for (uint32_t id : {kHorizontalRadiusID, kVerticalRadiusID}) {
    // Slider values are 16.16 fixed point, hence the factor 65536. 32000 x 65536 = 2097152000
    // still fits a signed 32-bit integer, whose limit lies just below 32768 x 65536.
    EXPECT_EQ(hosted.Declared(id).u.fd.valid_max, 32000 * 65536);
    EXPECT_EQ(hosted.Declared(id).u.fd.slider_max, 127 * 65536);
    EXPECT_EQ(hosted.Declared(id).u.fd.dephault, 0);
  }
  EXPECT_EQ(hosted.Declared(kThresholdID).u.fd.dephault, 0);
  EXPECT_EQ(hosted.Declared(kDeviationLimitID).u.fd.dephault, 100 * 65536);
  EXPECT_EQ(hosted.Declared(kBlendWithOriginalID).u.fd.valid_max, 100 * 65536);
  hosted.Finish();

  // From here the filter object is queried directly, without the host. 182 is the same number
  // whose registration was checked above.
  SetCurrentParamDesciption(182u, false, true);
  MinMaxFilterNS::MinMaxFilter filter;
  EXPECT_EQ(filter.GetNumberOfParams(), 85);
  EXPECT_EQ(filter.GetMyOutFlags(), 0);
  EXPECT_EQ(filter.GetOutFlags2(), 0x1000);
  EXPECT_STREQ(filter.GetFilterName(), "KRV MinMax");
  EXPECT_STREQ(filter.GetFilterCategory(), "KRV Image");
  EXPECT_TRUE(filter.ConvertsKRVSmallNumberParams());
  EXPECT_EQ(filter.GetFieldRenderDefaultValue(), 1);
  // Both start as true so that the checks below prove the call cleared them, rather than left them
  // as they were.
  bool first = true, second = true;
  filter.HasAVXPreGeometrics(first, second);
  EXPECT_FALSE(first);
  EXPECT_FALSE(second);
  // Starts at 2, past the first row and the preset header, and runs to the last of the 85 rows.
  // The host must store each of these controls under the identifier the filter itself uses.
  for (short n = 2; n < 85; ++n) EXPECT_EQ(filter.MapControlIDForHostStorage(n), filter.MapControlID(n)) << n;
  // "Channel" and "Operation" are described with the value-kind flag, "Link Vertical" without.
  const ParamDescription& map = filter.GetParamDescription();
  EXPECT_EQ(map.Find(kChannelID)->mReservedFlag, 1);
  EXPECT_EQ(map.Find(kOperationID)->mReservedFlag, 1);
  EXPECT_EQ(map.Find(kLinkVerticalID)->mReservedFlag, 0);
  EXPECT_EQ(map.Find(kSmootherInterpolationID)->mReservedFlag, 0);
}

// A host that keeps values inside the slider range (Final Cut) gets the same ranges.
TEST_F(MinMaxFilterTest, SliderRangesAlsoWhereValuesStayInsideThem) {
  HostedFilter hosted(uint32_t(MinMaxFilterNS::kFilterID), testhost::HostProfile::Application(PF_APPL_ID_FINAL_CUT, 13, 2));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  struct Range {
    uint32_t id;
    int validMax, sliderMax, dephault;
  };
  // Whole numbers here, multiplied by 65536 at the comparison. The radii are the rows where the
  // two maxima differ: the slider ends at 127 while values up to 32000 stay valid.
  for (const Range& r : {Range{kHorizontalRadiusID, 32000, 127, 0}, Range{kVerticalRadiusID, 32000, 127, 0},
                         Range{kThresholdID, 100, 100, 0}, Range{kDeviationLimitID, 100, 100, 100},
                         Range{kBlendWithOriginalID, 100, 100, 0}}) {
    const PF_ParamDef d = hosted.Declared(r.id);
    EXPECT_EQ(d.u.fd.valid_min, 0) << std::hex << r.id;
    EXPECT_EQ(d.u.fd.valid_max, r.validMax * 65536) << std::hex << r.id;
    EXPECT_EQ(d.u.fd.slider_min, 0) << std::hex << r.id;
    EXPECT_EQ(d.u.fd.slider_max, r.sliderMax * 65536) << std::hex << r.id;
    EXPECT_EQ(d.u.fd.dephault, r.dephault * 65536) << std::hex << r.id;
  }
  hosted.Finish();
}

TEST_F(MinMaxFilterTest, RadiusHandlesFollowLinkVertical) {
  HostedFilter hosted(uint32_t(MinMaxFilterNS::kFilterID));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // "Link Vertical" is on by default, so nothing is set before this check. One handle is expected,
  // carrying the horizontal radius alone.
  const std::vector<distorttest::Widget> linked = {{'o', int(kHorizontalRadiusID), 0, -1, kOverlayColorRed, 0.0f}};
  EXPECT_EQ(distorttest::Widgets(hosted), linked);
  hosted.SetCheckbox(kLinkVerticalID, false);
  // Unlinked, there is still a single handle, but of another kind and carrying both radius
  // identifiers, so one drag can serve both axes.
  const std::vector<distorttest::Widget> apart = {
      {'x', int(kHorizontalRadiusID), int(kVerticalRadiusID), -1, kOverlayColorRed, -1000.0f}};
  distorttest::ExpectWidgetsOnlyWithOverlayControls(hosted, apart);
  hosted.Finish();
}

TEST_F(MinMaxFilterTest, VerticalRadiusGreyedWhileLinked) {
  HostedFilter hosted(uint32_t(MinMaxFilterNS::kFilterID));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // Linking is on by default already; sending it as a change makes the filter answer the change
  // itself. The sequence on, off, on then shows that the greying is undone and comes back.
  hosted.ChangeCheckbox(kLinkVerticalID, true);
  EXPECT_FALSE(hosted.Enabled(kVerticalRadiusID));
  EXPECT_TRUE(hosted.Enabled(kHorizontalRadiusID));
  hosted.ChangeCheckbox(kLinkVerticalID, false);
  EXPECT_TRUE(hosted.Enabled(kVerticalRadiusID));
  hosted.ChangeCheckbox(kLinkVerticalID, true);
  EXPECT_FALSE(hosted.Enabled(kVerticalRadiusID));
  hosted.Finish();
}

// Earlier versions stored the own controls 1 to 5 plain or within group 0x95.
TEST_F(MinMaxFilterTest, PresetsLoadTheSmallNumbersUnderEitherNumbering) {
  krvtest::TempFolder folder;
  HostedFilter hosted(uint32_t(MinMaxFilterNS::kFilterID));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // Both values differ from the defaults (linked, radius 0), so a load that restores nothing
  // cannot pass.
  hosted.SetCheckbox(kLinkVerticalID, false);
  hosted.SetSlider(kHorizontalRadiusID, 12.0);
  const std::string plain = colortest::SavedPreset(hosted, folder.path() / "plain.kvs");
  std::string grouped = plain;
  // Fatal if no identifier was replaced, because the second document would then equal the first
  // and the grouped numbering would go untested.
  ASSERT_TRUE(colortest::Renumber(grouped, kLinkVerticalID, 0x950003));
  for (const std::string* document : std::vector<const std::string*>{&plain, &grouped}) {
    // Puts back values opposite to the saved ones before each load. Without this the second
    // document would find the first one's values in place and pass without loading.
    hosted.SetCheckbox(kLinkVerticalID, true);
    hosted.SetSlider(kHorizontalRadiusID, 0.0);
    EXPECT_TRUE(colortest::LoadPreset(hosted, folder.path() / "load.kvs", *document));
    const testhost::ParamStore& params = hosted.effect.Params();
    EXPECT_EQ(params.ValueAt(hosted.IndexOf(kLinkVerticalID), 0).u.bd.value, 0) << (document == &plain);
    EXPECT_EQ(params.ValueAt(hosted.IndexOf(kHorizontalRadiusID), 0).u.fd.value, testhost::ToFixed(12.0));
  }
  hosted.Finish();
}

TEST(MinMaxFilterRadii, ScaledByResolutionAspectAndFields) {
  using MinMaxFilterNS::ScaleRadii;
  struct Case {
    const char* what;
    float h, v;
    bool link, smoother;
    // Pixel aspect, field factor and the horizontal and vertical resolution scales, in the order
    // ScaleRadii takes them.
    float aspect, field, x, y;
    float wantH, wantV;
  };
  // The correction for a pixel aspect of 0.9: horizontal radii are divided by the aspect, so 9
  // becomes 10.
  const float a = 1.0f / 0.9f;
  // Near-square aspects leave small radii alone: at 0.9 radius 4 stays and 9 is corrected, at 1.2
  // radius 6 stays and 7 becomes 7 / 1.2, about 5.83. The smoother option corrects the small ones
  // too, and an aspect of 0.5 corrects even radius 1, to 2. In the linked row 4 becomes 8 across
  // and 2 down, and the vertical setting of 7 is ignored. Damaged radii end within 0..32000, with
  // NaN as 0.
  const Case cases[] = {
      {"square, full resolution", 3, 5, false, false, 1, 1, 1, 1, 3, 5},
      {"half resolution", 3, 5, false, false, 1, 1, 0.5f, 0.5f, 1.5f, 2.5f},
      {"linked: the field aspect, not the pixel aspect", 4, 7, true, false, 0.5f, 0.5f, 1, 1, 8, 2},
      {"aspect 0.9, radius 4 stays", 4, 0, false, false, 0.9f, 1, 1, 1, 4, 0},
      {"aspect 0.9, radius 9 corrected", 9, 0, false, false, 0.9f, 1, 1, 1, 9 * a, 0},
      {"aspect 0.9, smoother corrects radius 4", 4, 0, false, true, 0.9f, 1, 1, 1, 4 * a, 0},
      {"aspect 1.2, radius 3 stays", 3, 0, false, false, 1.2f, 1, 1, 1, 3, 0},
      {"aspect 1.2, radius 6 stays", 6, 0, false, false, 1.2f, 1, 1, 1, 6, 0},
      {"aspect 1.2, radius 7 corrected", 7, 0, false, false, 1.2f, 1, 1, 1, 7 / 1.2f, 0},
      {"aspect 2 is outside the bands", 1, 0, false, false, 0.5f, 1, 1, 1, 2, 0},
      {"NaN radii", kNaN, kNaN, false, false, 1, 1, 1, 1, 0, 0},
      {"infinite radii", kInf, -kInf, false, false, 1, 1, 1, 1, 32000, 0},
      {"1e30 radii", 1e30f, 1e30f, true, true, 1, 1, 1, 1, 32000, 32000},
  };
  for (const Case& c : cases) {
    const auto r = ScaleRadii(c.h, c.v, c.link, c.smoother, c.aspect, c.field, c.x, c.y);
    EXPECT_FLOAT_EQ(r.horizontal, c.wantH) << c.what;
    EXPECT_FLOAT_EQ(r.vertical, c.wantV) << c.what;
  }
}

TEST(MinMaxFilterRadii, OpacityIsPreservedForTheColourChoices) {
  // The two choices that write alpha cannot preserve opacity; the four below filter colour alone.
  EXPECT_FALSE(MinMaxFilterNS::PreservesOpacity(kChannelRGBA));
  EXPECT_FALSE(MinMaxFilterNS::PreservesOpacity(kChannelAlpha));
  for (int c : {kChannelRGB, kChannelRed, kChannelGreen, kChannelBlue}) EXPECT_TRUE(MinMaxFilterNS::PreservesOpacity(c));
}

// ---- renders ----

lighttest::Rendered RenderWith(const std::function<void(HostedFilter&)>& set);

// The layer as the module receives it in this depth: a render mixed wholly back to the source.
std::vector<Pix> ModuleSource() {
  // Rendered once, on the first call, and kept for the rest of the run; callers receive a copy
  // they may change. The radius of 5 makes these settings differ from the defaults, so
  // DefaultsReturnTheSource does not compare a render with itself.
  static const std::vector<Pix> sPixels = RenderWith([](HostedFilter& h) {
                                            h.SetSlider(kHorizontalRadiusID, 5);
                                            // 100 percent of the original removes the effect,
                                            // leaving the layer after its conversion to this
                                            // build's pixel format. Comparing with that, not with
                                            // the host's input, keeps conversion rounding out of
                                            // the tests.
                                            h.SetSlider(kBlendWithOriginalID, 100);
                                          }).pixels;
  return sPixels;
}

PixWorld Picture() {
  const std::vector<Pix> pixels = ModuleSource();
  // An EXPECT because the fatal ASSERT forms can be used only in functions returning void.
  EXPECT_EQ(pixels.size(), size_t(kW * kH));
  PixWorld world(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) world.Line(y).pixels[x] = pixels[size_t(y * kW + x)];
  return world;
}

// The inverse of Picture: rows from top to bottom without gaps, so index y * width + x matches the
// rendered vectors. Going through Line makes no assumption about how the image spaces its rows.
std::vector<Pix> PixelsOf(const PixWorld& world) {
  std::vector<Pix> pixels;
  for (int y = 0; y < int(world.GetHeight()); ++y)
    pixels.insert(pixels.end(), world.Line(y).pixels, world.Line(y).pixels + world.GetWidth());
  return pixels;
}

// Overloads the image version from the reference header. Comparing bytes is stricter than == for
// floats, as 0.0 and -0.0 differ, while identical NaNs count as equal. The size test must come
// first to bound the memcmp.
bool SameBits(const std::vector<Pix>& a, const std::vector<Pix>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Pix)) == 0;
}

lighttest::Rendered RenderWith(const std::function<void(HostedFilter&)>& set) {
  return RenderFilter(uint32_t(MinMaxFilterNS::kFilterID), set);
}

TEST_F(MinMaxFilterTest, DefaultsReturnTheSource) {
  const lighttest::Rendered r = RenderWith([](HostedFilter&) {});
  ASSERT_EQ(r.err, 0);
  const std::vector<Pix> source = ModuleSource();
  // Fatal, because the loop indexes both vectors by the source's size.
  ASSERT_EQ(r.pixels.size(), source.size());
  for (size_t i = 0; i < source.size(); ++i)
    for (int k = 0; k < 4; ++k)
      ASSERT_EQ(At(r.pixels[i], k), At(source[i], k)) << "pixel " << i << " channel " << k;
}

TEST_F(MinMaxFilterTest, RendersTheWindowExtremesOfTheLayer) {
  const PixWorld source = Picture();
  // ww and wh are the expected window sides, 2 x radius + 1: a linked radius of 3 gives 7 x 7, and
  // an unlinked pair (2, 9) gives 5 x 19. A vertical radius of 0 leaves a window one row high.
  struct Case {
    int channel, operation;
    float h, v;
    bool link;
    int ww, wh;
  };
  const Case cases[] = {
      {kChannelRGBA, kOperationMaximum, 3, 0, true, 7, 7},   {kChannelRGB, kOperationMinimum, 2, 9, false, 5, 19},
      {kChannelAlpha, kOperationMaximum, 10, 0, false, 21, 1}, {kChannelRed, kOperationMinThenMax, 5, 0, true, 11, 11},
      {kChannelRGBA, kOperationMaxThenMin, 1, 4, false, 3, 9},
  };
  for (const Case& c : cases) {
    const lighttest::Rendered r = RenderWith([&](HostedFilter& h) {
      h.SetPopup(kChannelID, c.channel);
      h.SetPopup(kOperationID, c.operation);
      h.SetCheckbox(kLinkVerticalID, c.link);
      h.SetSlider(kHorizontalRadiusID, c.h);
      h.SetSlider(kVerticalRadiusID, c.v);
    });
    ASSERT_EQ(r.err, 0);
    // Names the first pass of the operation. For "Minimum then Maximum" it is false, so the first
    // Extreme takes minima and the second, with !maximum, takes maxima.
    const bool maximum = c.operation == kOperationMaximum || c.operation == kOperationMaxThenMin;
    PixWorld want = Extreme(source, c.ww, c.wh, maximum, c.channel);
    // The second pass reads the first one's result, not the source, so the order of the two
    // operations matters. Both passes filter the same channels, which leaves the others at the
    // source's values throughout.
    if (c.operation > kOperationMaximum) want = Extreme(want, c.ww, c.wh, !maximum, c.channel);
    EXPECT_TRUE(SameBits(r.pixels, PixelsOf(want))) << "channel " << c.channel << " operation " << c.operation;
  }
}

// The threshold step as written: a dead zone of t around the source, then a limit of d.
std::vector<Pix> Thresholded(const std::vector<Pix>& source, std::vector<Pix> result, float threshold,
                             float deviation) {
  // Percent to channel units through the 0..255 scale. 20 percent is 51 of 255: 0.2 in float, 51
  // in 8-bit, and in 16-bit 51 x 32768 / 255 = 6553.6, rounded to 6554. Integer builds round here,
  // before the values are used, so the arithmetic below stays in whole levels.
  auto units = [](float percent) {
    const double v = percent * 2.55;
    if constexpr (kFloat) return v / 255.0;
    else if constexpr (k8Bit) return double(std::lround(v));
    else return double(std::lround(v * 32768.0 / 255.0));
  };
  const double t = units(threshold), d = units(deviation), full = kFloat ? 1.0 : double(kBuildWhiteLevel);
  for (size_t i = 0; i < source.size(); ++i)
    for (int k = 0; k < 4; ++k) {
      const double s = double(At(source[i], k));
      // Reads from the by-value copy of the result, which is then overwritten in place; the
      // caller's vector stays as it was and can serve the next case.
      double v = double(At(result[i], k));
      // With s = 100 and t = 51, a result of 180 becomes 129 and 30 becomes 81, while 120 lies
      // inside the zone and returns to 100. Subtracting t outside the zone avoids a jump at its
      // border.
      if (t != 0.0) v = v > s + t ? v - t : v < s - t ? v + t : s;
      // Applied after the dead zone, so it limits what the threshold left over: with s = 100 and d
      // = 26, the 129 from above becomes 126. A limit of 0 gives s itself, and the full limit
      // skips the clamp.
      if (d != full) v = std::clamp(v, s - d, s + d);
      At(result[i], k) = Level(v);
    }
  return result;
}

TEST_F(MinMaxFilterTest, ThresholdAndDeviationLimitPullTowardTheSource) {
  const std::vector<Pix> source = ModuleSource();
  // Radius 4 gives 9 x 9, because the render below leaves "Link Vertical" on and "Operation" at
  // "Maximum". Changing either default would break this expectation.
  const std::vector<Pix> plain = PixelsOf(Extreme(Picture(), 9, 9, true, kChannelRGBA));
  struct Case {
    float threshold, deviation;
  };
  // Covers each step alone, both together, both extremes that restore the source, and last the
  // neutral pair, where neither step may change a bit.
  for (const Case& c : {Case{20, 100}, Case{0, 10}, Case{20, 10}, Case{100, 100}, Case{0, 0}, Case{0, 100}}) {
    const lighttest::Rendered r = RenderWith([&](HostedFilter& h) {
      h.SetPopup(kChannelID, kChannelRGBA);
      h.SetSlider(kHorizontalRadiusID, 4);
      h.SetSlider(kThresholdID, c.threshold);
      h.SetSlider(kDeviationLimitID, c.deviation);
    });
    ASSERT_EQ(r.err, 0);
    const std::vector<Pix> want = Thresholded(source, plain, c.threshold, c.deviation);
    // Integer builds must match exactly. Float allows for the reference computing in double
    // precision.
    EXPECT_LE(centredtest::Largest(r.pixels, want), kFloat ? 1e-6 : 0.0) << c.threshold << " " << c.deviation;
    // "Threshold" 100 and "Deviation Limit" 0 give the source back.
    if (c.threshold == 100 || c.deviation == 0) EXPECT_LE(centredtest::Largest(r.pixels, source), kFloat ? 1e-6 : 0.0);
    if (c.threshold == 0 && c.deviation == 100) EXPECT_TRUE(SameBits(r.pixels, plain));
  }
}

TEST_F(MinMaxFilterTest, BlendWithOriginalMixesStraight) {
  const std::vector<Pix> source = ModuleSource();
  // Radius 3, linked by default, gives the 7 x 7 window.
  const std::vector<Pix> plain = PixelsOf(Extreme(Picture(), 7, 7, false, kChannelRGBA));
  const lighttest::Rendered r = RenderWith([&](HostedFilter& h) {
    h.SetPopup(kChannelID, kChannelRGBA);
    h.SetPopup(kOperationID, kOperationMinimum);
    h.SetSlider(kHorizontalRadiusID, 3);
    h.SetSlider(kBlendWithOriginalID, 25);
  });
  ASSERT_EQ(r.err, 0);
  double largest = 0;
  for (size_t i = 0; i < source.size(); ++i)
    for (int k = 0; k < 4; ++k) {
      const double s = At(source[i], k), e = At(plain[i], k);
      // 25 percent of the original leaves 75 percent of the effect: s = 200 and e = 100 give 125.
      // Alpha mixes like the colours and does not weight them.
      largest = std::max(largest, std::fabs(double(At(r.pixels[i], k)) - (s + (e - s) * 0.75)));
    }
  // In the integer builds the mix may round differently from this double computation, so one level
  // of difference is accepted.
  EXPECT_LE(largest, kFloat ? 1e-5 : 1.0);
}

// A damaged project's settings: threshold and limit held to 0..100 (NaN as their defaults).
TEST(MinMaxFilterRadii, DamagedThresholdsAreHeld) {
  struct Case {
    // low is the threshold and high the deviation limit, both on the 0..255 scale; runs tells
    // whether the step is needed at all.
    float t, d, low, high;
    bool runs;
  };
  // 20 and 10 percent become 51 and 25.5. NaN gives the neutral pair 0 and 255, while infinities
  // go to the nearest end of the range. The last row shows that runs is not a plain test against
  // that pair: 0.1 and 99.9 percent keep their converted values, 0.255 and 254.745, yet the step
  // stays off.
  const Case cases[] = {{0, 100, 0, 255, false},       {20, 10, 51, 25.5f, true},    {kNaN, kNaN, 0, 255, false},
                        {kInf, -kInf, 255, 0, true},   {-1e30f, 1e30f, 0, 255, false}, {100, 100, 255, 255, true},
                        {0.1f, 99.9f, 0.255f, 254.745f, false}};
  for (const Case& c : cases) {
    const auto a = MinMaxFilterNS::ThresholdFor(c.t, c.d);
    EXPECT_NEAR(a.low, c.low, 1e-3f) << c.t;
    EXPECT_NEAR(a.high, c.high, 1e-3f) << c.d;
    EXPECT_EQ(a.runs, c.runs) << c.t << " " << c.d;
  }
}

// Settings beyond the valid ranges, as far as the host's sliders carry them, render defined
// pictures: the whole layer's extreme, the source. (Items beyond the menus: the renderer's tests.)
TEST_F(MinMaxFilterTest, DamagedSettingsRenderDefinedResults) {
  const std::vector<Pix> source = ModuleSource();
  // The expected window is the layer's size made odd, so an even side gains one. Maximum and RGB
  // are the defaults, which the renders below do not change.
  const std::vector<Pix> whole = PixelsOf(Extreme(Picture(), kW | 1, kH | 1, true, kChannelRGB));
  struct Case {
    const char* what;
    double h, v, t, d;
    // Points at one of the two vectors above, which outlive the loop, so the rows share them
    // without copying.
    const std::vector<Pix>* want;
  };
  // 32767 and -32768 are the ends of the whole part of a 16.16 value, the furthest a slider can
  // carry. The negative limit comes with a radius of 3, so the source returns because the limit is
  // held to 0, not because the window is empty of effect.
  const Case cases[] = {
      {"largest radius", 32767, 32767, 0, 100, &whole},
      {"negative radius", -32768, -5, 0, 100, &source},
      {"threshold beyond 100", 0, 0, 32767, 100, &source},
      {"negative limit", 3, 3, 0, -50, &source},
  };
  for (const Case& c : cases) {
    const lighttest::Rendered r = RenderWith([&](HostedFilter& h) {
      h.SetSlider(kHorizontalRadiusID, c.h);
      h.SetSlider(kVerticalRadiusID, c.v);
      h.SetSlider(kThresholdID, c.t);
      h.SetSlider(kDeviationLimitID, c.d);
      // Linking is on by default and would replace the vertical value with the horizontal one, so
      // it is switched off for both settings to reach the filter.
      h.SetCheckbox(kLinkVerticalID, false);
    });
    ASSERT_EQ(r.err, 0) << c.what;
    EXPECT_LE(centredtest::Largest(r.pixels, *c.want), kFloat ? 1e-6 : 0.0) << c.what;
  }
}

}  // namespace
