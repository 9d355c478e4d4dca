// "KRV Spotlight" through the test host: its rows, the ranges a Final Cut host gets, the
// identifiers projects store, its answers, "Gel Layer" and "Color" following "Render", its
// handles and tracker targets, the gel layer (its own, none, or one the host cannot give) and
// the mix with the source.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "LightHostedRenders.h"
#include "chooser/PixelChooserParamIds.h"
#include "filters/FilterHostFixture.h"
#include "filters/blur/CenteredFilterHarness.h"
#include "filters/light/spotlight/KRVSpotlightRenderer.h"
#include "filters/light/spotlight/SpotlightFilter.h"
#include "filters/stylize/StylizeRoadLayers.h"
#include "filters/stylize/StylizeSupervisionChecks.h"
#include "image/BuildPixel.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"
#include "tracker/AEMotionTrackerFilter.h"
#include "ui/OverlayColors.h"

namespace {

using namespace KRVSpotlightFilterNS;
using centredtest::Largest;
using filtertest::HostedFilter;

class SpotlightFilterTest : public filtertest::FilterHostTest {};

constexpr uint32_t kMixID = 0x74;
constexpr int kW = 48, kH = 36;
// Tolerance step for the pixel comparisons below: one whole level where channels are integers,
// 1e-5 where they are floats. Tests that two renders differ ask for more than ten of these, so
// rounding alone cannot satisfy them.
const double kLevel = BuildTraits::kIsInteger ? 1.0 : 1e-5;

// Building a std::string from a null pointer is undefined, so rows without item text are read as
// empty. A null and an empty text therefore compare equal here.
std::string Text(const char* text) { return text != nullptr ? text : ""; }

TEST_F(SpotlightFilterTest, TableRowByRow) {
  struct Row {
    uint32_t id;
    const char* name;
    int64_t number;
    const char* text;
  };
  // The order is part of the check: entry i must sit at table index 3 + i. "From" is thus index 3,
  // "Gel Layer" index 12 and "Mix with Original" index 13, which is why the later checks can use
  // 12 and 14 as plain numbers.
  const Row rows[] = {
      {kFromXID, "From", 0, nullptr},          {kToXID, "To", 0, nullptr},
      {kOffsetXID, "Offset", 0, nullptr},      {kHeightID, "Height", 1, nullptr},
      {kConeAngleID, "Cone Angle", 1, nullptr}, {kEdgeSoftnessID, "Edge Softness", 1, nullptr},
      {kIntensityID, "Intensity", 3, nullptr}, {kRenderID, "Render", 9, kRenderItems},
      {kColorID, "Color", 0, nullptr},         {kGelLayerID, "Gel Layer", 0, nullptr},
      {kMixID, "Mix with Original", 1, nullptr},
  };
  const std::span<const AEParamInfo> table = sParamArray();
  // The size is asserted before any indexing, because a span does not check its bounds and the
  // test reads as far as index 51.
  ASSERT_EQ(table.size(), 81u);
  EXPECT_STREQ(table[1].mName, "KRV Spotlight");
  EXPECT_EQ(table[2].mParamID, 0x84002Eu);
  EXPECT_EQ(table[2].mFlags, 0x02);
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].name);
    const AEParamInfo& row = table[3 + i];
    EXPECT_EQ(row.mParamID, rows[i].id);
    EXPECT_STREQ(row.mName, rows[i].name);
    EXPECT_EQ(row.mNumber, rows[i].number);
    EXPECT_EQ(Text(row.mText), Text(rows[i].text));
    EXPECT_EQ(row.mFlags, 0x20);
  }
  // The "(-" entry counts as an item. It takes position 4, so "Gel Only" is 5 and not 4, and the
  // nine entries agree with the 9 stored in the "Render" row.
  EXPECT_EQ(Text(kRenderItems), "Light Only|Light Add|Light Add+|Light Shadow|(-|Gel Only|Gel Add|Gel Add+|Gel Shadow");
  EXPECT_EQ(table[12].mDefault, -1);
  EXPECT_EQ(table[14].mParamID, 0x400828u);
  EXPECT_EQ(table[51].mParamID, 0x610021u);
}

TEST_F(SpotlightFilterTest, RangesStorageAndAnswers) {
  for (const bool finalCut : {false, true}) {
    SCOPED_TRACE(finalCut ? "Final Cut" : "After Effects");
    HostedFilter hosted(kFilterID, finalCut ? testhost::HostProfile::Application(PF_APPL_ID_FINAL_CUT, 13, 2)
                                            : testhost::HostProfile::AfterEffects());
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    const PF_ParamDef cone = hosted.Declared(kConeAngleID);
    // Slider numbers are 16.16 fixed point, so 360 << 16 is 360 degrees. Both hosts accept the
    // same valid range and default; the slider's upper end alone differs, 180 in Final Cut and 30
    // in After Effects.
    EXPECT_EQ(cone.u.fd.valid_min, 0);
    EXPECT_EQ(cone.u.fd.valid_max, 360 << 16);
    EXPECT_EQ(cone.u.fd.slider_min, 1 << 16);
    EXPECT_EQ(cone.u.fd.slider_max, (finalCut ? 180 : 30) << 16);
    EXPECT_EQ(cone.u.fd.dephault, 10 << 16);
    EXPECT_EQ(hosted.Declared(kIntensityID).u.fd.valid_max, 2 << 16);
    EXPECT_EQ(hosted.Declared(kIntensityID).u.fd.precision, 3);
    const PF_ParamDef colour = hosted.Declared(kColorID);
    EXPECT_EQ(colour.u.cd.dephault.alpha, 255);
    EXPECT_EQ(colour.u.cd.dephault.blue, 255);
    // The host's popup default counts from 1, the filter's own value from 0. The 4 here and the 3
    // that GetDefaultValue gives below are the same item, "Light Shadow".
    EXPECT_EQ(hosted.Declared(kRenderID).u.pd.dephault, 4);
    hosted.Finish();
  }

  SetCurrentParamDesciption(uint32_t(kFilterID), true, true);
  SpotlightFilter filter;
  EXPECT_STREQ(filter.GetFilterName(), "KRV Spotlight");
  EXPECT_STREQ(filter.GetPresetMatchName(), "KRV Spotlight");
  EXPECT_STREQ(filter.GetFilterCategory(), "KRV Light");
  EXPECT_EQ(filter.GetNumberOfParams(), 81);
  EXPECT_EQ(filter.GetMyOutFlags(), 0);
  EXPECT_EQ(filter.GetOutFlags2(), 0x1000);
  EXPECT_TRUE(filter.HasMotionTracker());
  EXPECT_EQ(filter.GetPCSpecialControlNumber(), -1);
  // Defaults come back in the renderer's units, not the slider's. The light starts at 0.9 of the
  // width and 0.1 of the height, and an edge softness of 25 percent is 0.25.
  EXPECT_FLOAT_EQ(filter.GetDefaultValue(kFromXID).Float(), 0.9f);
  EXPECT_FLOAT_EQ(filter.GetDefaultValue(kFromYID).Float(), 0.1f);
  EXPECT_FLOAT_EQ(filter.GetDefaultValue(kHeightID).Float(), 0.5f);
  EXPECT_FLOAT_EQ(filter.GetDefaultValue(kEdgeSoftnessID).Float(), 0.25f);
  EXPECT_FLOAT_EQ(filter.GetDefaultValue(kIntensityID).Float(), 0.75f);
  EXPECT_EQ(filter.GetDefaultValue(kRenderID).Int(), 3);
  EXPECT_EQ(filter.GetDefaultValue(kGelLayerID).Int(), -1);
  EXPECT_EQ(filter.GetParameterType(kHeightID), 39);
  EXPECT_EQ(filter.GetParameterType(kEdgeSoftnessID), 39);
  std::string items;
  // The return value is the number of items and the text is written into the argument. The
  // positions matter: 2, 3 and 4 are the three points, the numbers HandlesAndTrackerTargets sets
  // in the apply popup.
  EXPECT_EQ(filter.BuildDynamicPopupString(items, 0), 5);
  EXPECT_EQ(items, "None|PixelChooser|From Point|To Point|Offset");
  struct Stored {
    short index;
    int id;
  };
  // Stored numbers do not follow the row order: index 10 answers 8, index 11 answers 6 and index
  // 12 answers 9. They cannot be derived from a position, so moving a row must not change its
  // number, or saved projects would attach values to the wrong control.
  for (const Stored s : {Stored{1, 0x840013}, {2, 0x84002E}, {3, 1}, {4, 2}, {5, int(kOffsetXID)}, {6, 3}, {7, 4},
                         {8, 5}, {9, 7}, {10, 8}, {11, 6}, {12, 9}, {13, int(kMixID)}, {14, 0x400828}})
    EXPECT_EQ(filter.MapControlIDForHostStorage(s.index), s.id) << s.index;
  // With 81 rows the last index is 80, so 81 is the first one past the end and must answer 0.
  EXPECT_EQ(filter.MapControlID(81), 0);

  // A second construction finds every identifier described and changes nothing.
  const ParameterValue cone = filter.GetDefaultValue(kConeAngleID);
  SpotlightFilter again;
  EXPECT_EQ(again.GetDefaultValue(kConeAngleID), cone);
  EXPECT_FLOAT_EQ(again.GetDefaultValue(kFromXID).Float(), 0.9f);
}

// "Gel Layer" is enabled for the gel modes, "Color" for the three light modes that colour.
TEST_F(SpotlightFilterTest, GelLayerAndColorFollowRender) {
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // The default mode is "Light Shadow", item 3, which uses neither a gel nor a colour, so both
  // controls must be disabled before "Render" is touched.
  ASSERT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
  EXPECT_FALSE(hosted.Enabled(kGelLayerID));
  EXPECT_FALSE(hosted.Enabled(kColorID));
  // Item 4 is left out because it is the separator. The closing 0 checks the way back from a gel
  // mode: "Gel Layer" must be disabled again and "Color" enabled again.
  for (const int mode : {0, 1, 2, 3, 5, 6, 7, 8, 0}) {
    SCOPED_TRACE(mode);
    stylizetest::ChangePopup(hosted, kRenderID, mode);
    EXPECT_EQ(hosted.Enabled(kGelLayerID), mode > 3);
    EXPECT_EQ(hosted.Enabled(kColorID), mode <= 2);
  }
  // The last mode was 0, so "Color" is enabled. Mode 5 would normally disable it; with the suite
  // gone the change must pass without failing and leave the control as it was.
  hosted.host.Suites().WithdrawAll(kPFParamUtilsSuite);
  stylizetest::ChangePopup(hosted, kRenderID, 5);
  EXPECT_TRUE(hosted.Enabled(kColorID));
  hosted.Finish();
}

TEST_F(SpotlightFilterTest, HandlesAndTrackerTargets) {
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  struct Widget {
    uint32_t param;
    Pix32 colour;
    float angle;
  };
  // Compared by index, so the order of the handles counts as well. All four turn around the "To"
  // point, and their angles differ so that no two lie in the same direction.
  const Widget want[] = {{kHeightID, kOverlayColorRed, 15.0f},
                         {kConeAngleID, kOverlayColorGreen, -15.0f},
                         {kEdgeSoftnessID, kOverlayColorBlue, 45.0f},
                         {kIntensityID, kOverlayColorYellow, -45.0f}};
  const auto calls = centredtest::Widgets(hosted);
  ASSERT_EQ(calls.size(), std::size(want));
  for (size_t i = 0; i < calls.size(); ++i) {
    EXPECT_FALSE(calls[i].dial);
    EXPECT_EQ(calls[i].param, int(want[i].param)) << i;
    EXPECT_EQ(calls[i].centre, int(kToXID)) << i;
    EXPECT_EQ(calls[i].angle, want[i].angle) << i;
    EXPECT_TRUE(centredtest::SameColour(calls[i].colour, want[i].colour)) << i;
  }
  // This is the checkbox in table row 2; switching it off must remove every handle, not just some.
  hosted.SetCheckbox(0x84002E, false);
  EXPECT_TRUE(centredtest::Widgets(hosted).empty());
  // Popup item on the left, expected parameter on the right. Item 0 names no target and answers 0,
  // and a second target, index 1, answers 0 whatever the item is.
  for (auto [item, id] : {std::pair{2, int(kFromXID)}, {3, int(kToXID)}, {4, int(kOffsetXID)}, {1, 0x610005}, {0, 0}}) {
    hosted.SetPopup(AEMotionTrackerFilter::kApplyID, item);
    filtertest::InCall(hosted, [&](FilterShell& shell) {
      EXPECT_EQ(shell.GetMTApplyParam(0), id) << item;
      EXPECT_EQ(shell.GetMTApplyParam(1), 0);
    });
  }
  hosted.Finish();
}

testhost::LayerSource Picture(int w = kW, int h = kH) { return stylizetest::GradientPicture(w, h); }

// An opaque picture with hard red squares three pixels wide: red is 0 at (0, 0) and 1 at (3, 0).
// Projected as a gel it cannot be mistaken for the gradient of the source.
testhost::LayerSource Checks(int w, int h) {
  testhost::LayerSource layer;
  layer.mWidth = w;
  layer.mHeight = h;
  layer.mPixel = [](int32_t, int32_t x, int32_t y) {
    return PF_PixelFloat{1.0f, (x / 3 + y / 3) % 2 ? 1.0f : 0.0f, 0.3f, float(x % 4) / 3.0f};
  };
  return layer;
}

using Setting = std::function<void(HostedFilter&)>;

std::vector<Pix> Render(const Setting& set, const testhost::LayerSource& source = Picture()) {
  return centredtest::RenderPixels(uint32_t(kFilterID), source, set);
}

// A null gel leaves the layer control unbound. The pointer is captured, not the picture, so the
// gel must live until the setting has run; running it makes the copy that gets bound. Intensity 2
// is the top of the slider's valid range and keeps the projection bright.
Setting Gel(int mode, const testhost::LayerSource* gel) {
  return [=](HostedFilter& h) {
    h.SetPopup(kRenderID, mode);
    h.SetSlider(kConeAngleID, 30);
    h.SetSlider(kIntensityID, 2);
    if (gel != nullptr)
      h.effect.Params().BindLayer(h.IndexOf(kGelLayerID), std::make_shared<testhost::LayerSource>(*gel));
  };
}

// The gel layer is projected when there is one, the layer itself otherwise; its own size and
// tiny ones are read without faults; every checkout is checked in (Finish).
TEST_F(SpotlightFilterTest, TheGelLayerOrTheSource) {
  const testhost::LayerSource checks = Checks(kW, kH), picture = Picture();
  const std::vector<Pix> own = Render(Gel(kGelOnly, nullptr));
  // Binding a copy of the source must equal binding nothing, exactly. The next check shows that a
  // bound gel is used at all; without it, a filter that ignored gels would pass.
  EXPECT_EQ(Largest(Render(Gel(kGelOnly, &picture)), own), 0.0);
  EXPECT_GT(Largest(Render(Gel(kGelOnly, &checks)), own), 10 * kLevel);
  for (const auto& [w, h] : {std::pair{1, 1}, {1, 480}, {4, 3}, {400, 300}}) {
    const testhost::LayerSource gel = Checks(w, h);
    for (int mode : {kGelOnly, kGelAdd, kGelAddPlus, kGelShadow}) EXPECT_EQ(Render(Gel(mode, &gel)).size(), size_t(kW * kH));
  }
  // The light modes never check the gel out: a bound gel changes nothing.
  EXPECT_EQ(Largest(Render(Gel(kLightAdd, &checks)), Render(Gel(kLightAdd, nullptr))), 0.0);
}

// The separator names no mode: the output stays transparent. (The host refuses values past
// the items; the renderer's tests feed those.)
TEST_F(SpotlightFilterTest, TheSeparatorLeavesTheClearedOutput) {
  const std::vector<Pix> out = Render([](HostedFilter& h) { h.SetPopup(kRenderID, kSeparator); });
  // The size is asserted first, since the loop would accept an empty result without checking
  // anything.
  ASSERT_EQ(out.size(), size_t(kW * kH));
  for (const Pix& p : out) ASSERT_EQ(double(p.alpha), 0.0);
}

// "Mix with Original" 100 gives the source back; 0 the light alone.
TEST_F(SpotlightFilterTest, MixWithOriginalHundredReturnsTheSource) {
  auto lit = [](HostedFilter& h) {
    h.SetPopup(kRenderID, kLightAdd);
    h.SetSlider(kConeAngleID, 30);
  };
  const std::vector<Pix> alone = Render(lit);
  const std::vector<Pix> mixed = Render([&](HostedFilter& h) {
    lit(h);
    h.SetSlider(kMixID, 100);
  });
  // Shows that the slider acts. Without it, a light that changed nothing would also pass the
  // comparison with the source.
  EXPECT_GT(Largest(mixed, alone), 10 * kLevel);
  EXPECT_LE(lighttest::LargestFromLayer(mixed, Picture()), kLevel * 1.01);
}

// With a chooser region the weights alone blend the light with the source, also at "Mix with
// Original" 0: far from the oval the source stays, at its middle the light.
TEST_F(SpotlightFilterTest, TheChooserMixesAtMixZero) {
  auto lit = [](HostedFilter& h) {
    h.SetPopup(kRenderID, kLightOnly);
    h.SetSlider(kConeAngleID, 30);
    // Both points sit at (24, 18), the centre of the 48 x 36 frame, so the light shines straight
    // down and the middle pixel lies inside the cone.
    h.effect.Params().SetPoint(h.IndexOf(kFromXID), 24, 18);
    h.effect.Params().SetPoint(h.IndexOf(kToXID), 24, 18);
  };
  // The source is taken through the filter at mix 100 rather than from the picture itself, so it
  // has been through the same conversions and can be compared byte for byte.
  const std::vector<Pix> source = Render([](HostedFilter& h) { h.SetSlider(kMixID, 100); });
  const std::vector<Pix> light = Render(lit);
  const std::vector<Pix> chosen = Render([&](HostedFilter& h) {
    lit(h);
    h.SetPopup(pixelchooser::kViewModeID, 1);
    h.SetPopup(pixelchooser::kShapeID, 3);
    // The two points have (24, 18) as their midpoint, which centres the region on the lit pixel.
    h.effect.Params().SetPoint(h.IndexOf(pixelchooser::kPoint1ID), 12, 9);
    h.effect.Params().SetPoint(h.IndexOf(pixelchooser::kPoint2ID), 36, 27);
    h.SetSlider(pixelchooser::kRegionBlendID, 0);
  });
  for (const auto& [x, y] : {std::pair{47, 35}, {0, 35}, {47, 0}}) {
    const size_t i = size_t(y * kW + x);
    EXPECT_EQ(std::memcmp(&chosen[i], &source[i], sizeof(Pix)), 0) << x << "," << y;
  }
  const size_t middle = size_t(18 * kW + 24);
  // The light must differ visibly from the source here, or the next check would also pass if the
  // chooser had kept the source.
  EXPECT_GT(centredtest::Distance(light[middle], source[middle]), 10 * kLevel);
  EXPECT_LE(centredtest::Distance(chosen[middle], light[middle]), kLevel);
}

}  // namespace
