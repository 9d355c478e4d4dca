// "KRV Spin Blur" through the test host: its table, storage identifiers and answers, the
// supervision of "Spin Falloff", its dial and handle, the tracker's "Center" target and renders
// on the family's road with the spiral renderer in its spin mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "CenteredFilterHarness.h"
#include "filters/blur/spinblur/SpinBlurFilter.h"
#include "params/ParamDescriptionSlots.h"
#include "shell/registry/AERegistry.h"
#include "tracker/AEMotionTrackerFilter.h"
#include "ui/OverlayColors.h"

using namespace SpinBlurFilterNS;
using centredtest::Largest;

namespace {

// Checks the filter from three sides: its parameter table against what the host holds after Setup,
// the controls and overlay as "Kind" changes, and rendered pixels. Tests that hold a hosted filter
// themselves call Setup before reading any declared parameter and Finish at the end. The render
// test goes through RenderSpin, which sets the controls by parameter identifier and returns the
// pixels of Picture row by row.
class SpinBlurFilterTest : public filtertest::FilterHostTest {};

TEST_F(SpinBlurFilterTest, TableStorageAndAnswers) {
  const std::span<const AEParamInfo> table = sParamArray();
  ASSERT_EQ(table.size(), 82u);
  struct Row {
    uint32_t id;
    const char* name;
    int64_t number;
  };
  const Row own[] = {{kKindID, "Kind", 2}, {kSpinAmountID, "Spin Amount", 2}, {kSpinFalloffID, "Spin Falloff", 1},
                     {kCenterID, "Center", 2}, {0x74, "Mix with Original", 1}};
  // The filter's own rows start at index 9 of the table, so this pins their order as well as their
  // contents: a row inserted ahead of them shifts every comparison.
  for (size_t i = 0; i < std::size(own); ++i) {
    const AEParamInfo& row = table[9 + i];
    EXPECT_EQ(row.mParamID, own[i].id) << i;
    EXPECT_STREQ(row.mName, own[i].name);
    EXPECT_EQ(row.mNumber, own[i].number) << own[i].name;
    EXPECT_EQ(row.mFlags, 32) << own[i].name;
  }
  EXPECT_STREQ(table[9].mText, "Blur|Smear");
  // A row's name may be null, and a std::string built from a null pointer is undefined behaviour,
  // so null is read as an empty name.
  const auto shape = std::find_if(table.begin(), table.end(), [](const AEParamInfo& r) { return std::string(r.mName ? r.mName : "") == "Shape"; });
  ASSERT_NE(shape, table.end());
  EXPECT_EQ(shape->mNumber, 11);

  filtertest::HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  EXPECT_TRUE(AERegistry::IsRegistered(kFilterID));
  // Stored identifiers follow table order: 1 belongs to table[9], "Kind", and 4 to table[12],
  // "Center". "Mix with Original" comes next in the table but keeps 0x74 instead of taking 5.
  for (uint32_t stored = 1; stored <= 4; ++stored) EXPECT_EQ(hosted.StoredID(table[8 + stored].mParamID), stored);
  EXPECT_EQ(hosted.StoredID(0x74), 0x74u);
  EXPECT_EQ(hosted.Declared(kSpinAmountID).param_type, PF_Param_ANGLE);
  // Slider values are 16.16 fixed point, so 50 << 16 is a default of 50.0.
  EXPECT_EQ(hosted.Declared(kSpinFalloffID).u.fd.dephault, 50 << 16);
  hosted.Finish();

  SetCurrentParamDesciption(kFilterID, true, true);
  SpinBlurFilter filter;
  EXPECT_EQ(filter.GetMyOutFlags(), 0);
  EXPECT_EQ(filter.GetOutFlags2(), 0x1000);
  EXPECT_EQ(filter.GetFilterNameStringID(), 211);
  EXPECT_FALSE(filter.HasAudioReactor());
  EXPECT_EQ(filter.GetPCSpecialControlNumber(), 12);
  EXPECT_EQ(filter.MapControlIDForHostStorage(1), 0x840013);
  std::string items;
  EXPECT_EQ(filter.BuildDynamicPopupString(items, 0), 3);
  EXPECT_EQ(items, "None|PixelChooser|Center");
  EXPECT_EQ(filter.GetDefaultValue(0x8F0023).Int(), 1);
  EXPECT_EQ(filter.GetDefaultValue(0x8F0024).Float(), 1.0f);
}

TEST_F(SpinBlurFilterTest, SpinFalloffDialAndHandleFollowTheKind) {
  filtertest::HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  ASSERT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
  // Popup values count from 0, so 1 is "Smear". Going 1, 0, 1 shows the slider switching off and
  // also coming back on.
  for (int kind : {1, 0, 1}) {
    hosted.SetPopup(kKindID, kind);
    ASSERT_EQ(hosted.dispatcher.UserChangedParam(hosted.IndexOf(kKindID)), 0);
    EXPECT_EQ(hosted.Enabled(kSpinFalloffID), kind == 1);
    EXPECT_STREQ(hosted.Declared(kSpinFalloffID).name, "Spin Falloff");
    const auto calls = centredtest::Widgets(hosted);
    // Stops the test before calls[0] is read from a list of the wrong length. "Blur" draws the
    // dial alone; "Smear" adds the falloff handle.
    ASSERT_EQ(calls.size(), kind == 1 ? 2u : 1u);
    EXPECT_TRUE(calls[0].dial);
    EXPECT_EQ(calls[0].param, int(kSpinAmountID));
    EXPECT_EQ(calls[0].centre, int(kCenterID));
    EXPECT_TRUE(centredtest::SameColour(calls[0].colour, kOverlayColorRed));
    if (calls.size() == 2) {
      EXPECT_FALSE(calls[1].dial);
      EXPECT_EQ(calls[1].param, int(kSpinFalloffID));
      EXPECT_EQ(calls[1].angle, 0.0f);
      EXPECT_TRUE(centredtest::SameColour(calls[1].colour, kOverlayColorBlue));
    }
  }
  // The tracker's third item drives "Center".
  hosted.SetPopup(AEMotionTrackerFilter::kApplyID, 2);
  filtertest::InCall(hosted, [](FilterShell& shell) { EXPECT_EQ(shell.GetMTApplyParam(0), int(kCenterID)); });
  hosted.Finish();
}

// Odd sides give a middle pixel, (20, 20), with 20 pixels on each side; the picture and the probes
// both measure from it.
constexpr int kW = 41, kH = 41;

// Opaque, with colour varying round the middle and a partly transparent corner.
testhost::LayerSource Picture() {
  testhost::LayerSource layer;
  layer.mWidth = kW;
  layer.mHeight = kH;
  layer.mPixel = [](int32_t, int32_t x, int32_t y) {
    // Red depends on direction alone: 0.9 to the right of the middle, 0.5 below, 0.1 to the left.
    // The pixels with alpha 0.4 lie over 23 pixels out, clear of the circle probed at 12.
    const float a = std::atan2(float(y - 20), float(x - 20));
    return PF_PixelFloat{x + y < 8 ? 0.4f : 1.0f, 0.5f + 0.4f * std::cos(a), 0.5f + 0.4f * std::sin(a), float(x) / kW};
  };
  return layer;
}

std::vector<Pix> RenderSpin(int kind, double spin, double mix = 0.0) {
  return centredtest::RenderPixels(kFilterID, Picture(), [&](filtertest::HostedFilter& hosted) {
    hosted.SetPopup(kKindID, kind);
    hosted.effect.Params().SetFixed(hosted.IndexOf(kSpinAmountID), spin);
    hosted.SetSlider(0x74, mix);
  });
}

TEST_F(SpinBlurFilterTest, DefaultsGiveTheSourceAndAFullTurnAveragesRoundTheCircle) {
  // A mix of 100 returns the original through the same host path, so both sides of the comparison
  // have the same layout and bit depth.
  const std::vector<Pix> source = RenderSpin(0, 0.0, 100.0);
  EXPECT_LE(Largest(RenderSpin(0, 0.0), source), BuildTraits::kIsInteger ? 0.0 : 1e-6);
  // Round the whole circle every pixel at one distance from the centre gets the same colour.
  const std::vector<Pix> turned = RenderSpin(0, 360.0);
  auto at = [&](double degrees) {
    const double a = degrees * std::numbers::pi / 180.0;
    // Rows come first in the index: 0 degrees is column 32 of row 20, so 20 * 41 + 32 = 852.
    return turned[size_t(std::lround(20 + 12 * std::sin(a)) * kW + std::lround(20 + 12 * std::cos(a)))];
  };
  const double tolerance = 0.03 * double(kBuildWhiteLevel);
  // In the source these four points differ in red by up to 0.8, so agreement within 0.03 of white
  // shows that the turn really averaged them.
  for (double d : {90.0, 180.0, 270.0}) EXPECT_LE(centredtest::Distance(at(0.0), at(d)), tolerance) << d;
  // A cosine round the circle averages to its middle.
  EXPECT_NEAR(double(at(0.0).red) / double(kBuildWhiteLevel), 0.5, 0.03);
}

}  // namespace
