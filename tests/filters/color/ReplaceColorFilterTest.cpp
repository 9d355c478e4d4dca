// "KRV Replace Color" through the test host: the mask view greys the key and transform
// controls through the shell's parameter utilities, the opacity decision, a render reading the
// key colour from the host, and the overlays it and Color Balance HLS register.
#include <gtest/gtest.h>

#include <vector>

#include "filters/FilterHostFixture.h"
#include "filters/color/ColorTestSupport.h"
#include "filters/color/colorbalancehls/ColorBalanceHLSFilter.h"
#include "filters/color/replacecolor/ReplaceColorFilter.h"
#include "filters/color/replacecolor/ReplaceColorRenderer.h"
#include "params/ParameterValue.h"

namespace {

using namespace colortest;
using namespace ReplaceColorFilterNS;

class ReplaceColorFilterTest : public filtertest::FilterHostTest {};

// Controls without effect on the mask: keying acts on alpha and the transforms on the corrected
// colour, and the mask view shows neither.
const uint32_t kGreyedByMask[] = {kKeySelectionID, kHueTransformID, kLightnessTransformID, kSaturationTransformID};

TEST_F(ReplaceColorFilterTest, MaskViewGreysTheKeyAndTransformControls) {
  filtertest::HostedFilter hosted(kFilterID);
  hosted.host.SetRequireBalancedSuites(true);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  for (uint32_t id : kGreyedByMask) EXPECT_TRUE(hosted.Enabled(id)) << id;
  // Setting the popup only changes the stored value; the filter reacts when UserChangedParam tells
  // it which parameter moved.
  hosted.SetPopup(kViewPopupID, 1);
  EXPECT_EQ(hosted.dispatcher.UserChangedParam(hosted.IndexOf(kViewPopupID)), 0);
  for (uint32_t id : kGreyedByMask) EXPECT_FALSE(hosted.Enabled(id)) << id;
  // The controls that shape the match stay usable, since the mask is the picture of that match.
  for (uint32_t id : {kKeyColorID, kHueToleranceID, kInvertSelectionID, 116u}) EXPECT_TRUE(hosted.Enabled(id)) << id;
  hosted.SetPopup(kViewPopupID, 0);
  EXPECT_EQ(hosted.dispatcher.UserChangedParam(hosted.IndexOf(kViewPopupID)), 0);
  for (uint32_t id : kGreyedByMask) EXPECT_TRUE(hosted.Enabled(id)) << id;
  // Every suite acquired through the calls was released with its filter object.
  hosted.Finish();
}

// Keying scales alpha by one minus the match and the mask view writes opaque white, so of the four
// combinations only key off with view 0 keeps the source's alpha.
TEST_F(ReplaceColorFilterTest, OpacityIsKeptOnlyWithoutKeySelectionOrMask) {
  filtertest::HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  for (bool key : {false, true}) {
    for (int view : {0, 1}) {
      hosted.SetCheckbox(kKeySelectionID, key);
      hosted.SetPopup(kViewPopupID, view);
      filtertest::InCall(hosted, [&](FilterShell& f) {
        // The cast is not checked at run time, so this test holds only for a filter derived from
        // ColorCorrectionFilter. A failure prints both settings together: "01" is key off with the
        // mask shown.
        EXPECT_EQ(static_cast<ColorCorrectionFilter&>(f).WouldPreserveOpacity(), !key && view == 0) << key << view;
      });
    }
  }
  hosted.Finish();
}

TEST_F(ReplaceColorFilterTest, RendersTheMaskOfTheHostsKeyColour) {
  constexpr int kW = 32, kH = 16;
  // Red takes eight steps within each block of 8 columns, blue one step per block, and green rises
  // by row. Column 13 has red 5/7 and blue 1/3 of white, so the picture spreads over many hues.
  const auto at = [](int x, int y) {
    const double white = double(kBuildWhiteLevel);
    Pix p{};
    p.alpha = Channel(white);
    p.red = Channel(white * (x % 8) / 7);
    p.green = Channel(white * y / (kH - 1));
    p.blue = Channel(white * (x / 8) / 3);
    return p;
  };
  filtertest::HostedFilter hosted(kFilterID);
  hosted.host.SetRequireBalancedSuites(true);
  hosted.BindSource(LayerOf(MakePicture(kW, kH, at)));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  hosted.SetPopup(kViewPopupID, 1);
  hosted.effect.Params().SetColor(hosted.IndexOf(kKeyColorID), PF_Pixel{255, 0, 255, 85});
  hosted.SetSlider(kHueToleranceID, 35.0);
  testhost::OwnedWorld out;
  ASSERT_EQ(hosted.Render(out), 0);
  const std::vector<Pix> got = PixelsOf(out);
  out.Release();
  hosted.Finish();

  // The expected mask is made by running the pass directly on the same settings. Controls not set
  // here keep the struct's defaults, which therefore have to agree with the defaults the filter
  // declares.
  ReplaceColorControls controls;
  controls.view = 1;
  // In the packed word alpha is the lowest byte, followed by red, green and blue, so this key
  // reads 0x55FF00FF.
  controls.keyColor = ParameterValue::FromColour(255, 0, 255, 85).Bits();
  controls.hueTolerance = 35;
  ReplaceColorParams params(nullptr, nullptr);
  PrepareReplaceColor(controls, params);
  const ReplaceColorPass pass(params);
  int selected = 0;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      Pix want{};
      pass(at(x, y), want);
      // Both sides run the same arithmetic, so the pixels must be identical, with no tolerance.
      ASSERT_TRUE(Same(got[size_t(y * kW + x)], want)) << x << "," << y;
      selected += want.red > 0;
    }
  }
  // A mask that is black or selected everywhere could match without the key playing a part; these
  // two bounds demand some of both among the 512 pixels.
  EXPECT_GT(selected, 0);
  EXPECT_LT(selected, kW * kH);
}

TEST_F(ReplaceColorFilterTest, HueDialAndTwoOvalsWhenOverlaysAreShown) {
  const Pix32 red{{255, 230, 32, 32}}, green{{255, 32, 192, 32}}, blue{{255, 32, 32, 230}};
  // The lists are in order of registration. Both filters register the same three widgets and
  // differ only in parameter identifiers: the dial at angle 0, then blue at 15 and green at -15.
  const std::pair<int32_t, std::vector<RecordingContainer::Call>> cases[] = {
      {ColorBalanceHLSFilterNS::kFilterID,
       {{1, red, 0.0f, -1, true}, {2, blue, 15.0f, -1, false}, {3, green, -15.0f, -1, false}}},
      {kFilterID, {{9, red, 0.0f, -1, true}, {10, blue, 15.0f, -1, false}, {11, green, -15.0f, -1, false}}},
  };
  for (const auto& [id, expected] : cases) {
    SCOPED_TRACE(id);
    filtertest::HostedFilter hosted(id);
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    const auto on = RegisteredWidgets(hosted);
    // Fatal, because the loop indexes the expected list by the position in the registered one.
    ASSERT_EQ(on.size(), expected.size());
    for (size_t i = 0; i < on.size(); ++i) {
      EXPECT_EQ(on[i].param, expected[i].param) << i;
      EXPECT_TRUE(Same32(on[i].colour, expected[i].colour)) << i;
      EXPECT_EQ(on[i].angle, expected[i].angle) << i;
      EXPECT_EQ(on[i].centre, -1) << i;
      EXPECT_EQ(on[i].dial, expected[i].dial) << i;
    }
    // With this checkbox off no widget may be registered at all, the dial included.
    hosted.SetCheckbox(0x84002E, false);
    EXPECT_TRUE(RegisteredWidgets(hosted).empty());
    hosted.Finish();
  }
}

}  // namespace
