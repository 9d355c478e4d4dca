// "KRV Zoom Blur" through the test host: its table, storage identifiers and answers, the
// supervision of "Falloff", its on-screen controls, and renders on the family's road.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "CenteredFilterHarness.h"
#include "filters/blur/zoomblur/ZoomBlurFilter.h"
#include "params/ParamDescriptionSlots.h"
#include "shell/registry/AERegistry.h"
#include "ui/OverlayColors.h"

using namespace ZoomBlurFilterNS;
using centredtest::Distance;
using centredtest::Largest;
using centredtest::RecordingContainer;
using centredtest::Widgets;

namespace {

// Checks the zoom blur filter from its parameter table through to rendered pixels. The first test
// reads the static table and compares it with what the host holds after Setup, then questions a
// filter object directly. The supervision test changes Kind and watches both the Falloff control
// and the recorded overlay widgets. The rendering tests share one synthetic picture, with a Look
// carrying the settings of each render, so two renders differ only in the fields a test names. The
// last test renders an extreme layer and checks just the returned error code.
class ZoomBlurFilterTest : public filtertest::FilterHostTest {};

TEST_F(ZoomBlurFilterTest, TableStorageAndAnswers) {
  const std::span<const AEParamInfo> table = sParamArray();
  // An assertion that stops the test, since the rows up to index 14 are read below without further
  // bounds checks.
  ASSERT_EQ(table.size(), 82u);
  struct Row {
    uint32_t id;
    const char* name;
    int64_t number;
    const char* text;
  };
  const Row own[] = {{0x84002E, "Show Overlay Controls", 0, ""},
                     {kKindID, "Kind", 2, "Blur|Smear"},
                     {kZoomID, "Zoom", 2, nullptr},
                     {kFalloffID, "Falloff", 1, nullptr},
                     {kCenterXID, "Center", 0, nullptr},
                     {0x74, "Mix with Original", 1, nullptr}};
  for (size_t i = 0; i < std::size(own); ++i) {
    // The filter's own six rows sit at indices 8 to 13.
    const AEParamInfo& row = table[8 + i];
    EXPECT_EQ(row.mParamID, own[i].id) << i;
    EXPECT_STREQ(row.mName, own[i].name);
    // The number's meaning depends on the row: for Kind it equals the two entries of "Blur|Smear",
    // for Zoom the precision of 2 that the host's declaration shows below.
    EXPECT_EQ(row.mNumber, own[i].number) << own[i].name;
    EXPECT_EQ(row.mFlags, i == 0 ? 2 : 32) << own[i].name;
    // A null text in the expected rows means that the row's text is not compared.
    if (own[i].text != nullptr) {
      EXPECT_STREQ(row.mText, own[i].text);
    }
  }
  EXPECT_EQ(table[14].mParamID, 0x400828);  // the tracker group follows
  // The chooser's "Shape" offers "Distance to Effect Center".
  const auto shape = std::find_if(table.begin(), table.end(), [](const AEParamInfo& r) { return std::string(r.mName ? r.mName : "") == "Shape"; });
  ASSERT_NE(shape, table.end());
  EXPECT_EQ(shape->mNumber, 11);
  // The hidden settings have descriptions but no rows.
  for (uint32_t hidden : {kInterpolationID, kGainID, kGainTimesFourID}) {
    EXPECT_TRUE(std::none_of(table.begin(), table.end(), [hidden](const AEParamInfo& r) { return r.mParamID == hidden; }));
  }

  filtertest::HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  EXPECT_TRUE(AERegistry::IsRegistered(kFilterID));
  // The four main controls are stored under small ordinals, not under their parameter IDs, while
  // the mix slider keeps 0x74. Saved projects depend on such numbers staying put.
  EXPECT_EQ(hosted.StoredID(kKindID), 1u);
  EXPECT_EQ(hosted.StoredID(kZoomID), 2u);
  EXPECT_EQ(hosted.StoredID(kFalloffID), 3u);
  EXPECT_EQ(hosted.StoredID(kCenterXID), 4u);
  EXPECT_EQ(hosted.StoredID(0x74), 0x74u);
  const PF_ParamDef zoom = hosted.Declared(kZoomID);
  // Slider limits are 16.16 fixed point, so 1000 is held as 1000 << 16. The valid range is ten
  // times as wide as the slider's travel.
  EXPECT_EQ(zoom.u.fd.valid_min, -1000 << 16);
  EXPECT_EQ(zoom.u.fd.valid_max, 1000 << 16);
  EXPECT_EQ(zoom.u.fd.slider_min, -100 << 16);
  EXPECT_EQ(zoom.u.fd.slider_max, 100 << 16);
  EXPECT_EQ(zoom.u.fd.precision, 2);
  EXPECT_EQ(hosted.Declared(kFalloffID).u.fd.dephault, 50 << 16);
  EXPECT_EQ(hosted.Declared(kKindID).u.pd.dephault, 1);
  hosted.Finish();

  // The filter below is built without a hosted wrapper, so its description is selected by hand
  // before it is asked for types and defaults.
  SetCurrentParamDesciption(kFilterID, true, true);
  ZoomBlurFilter filter;
  EXPECT_EQ(filter.GetMyOutFlags(), 0);
  EXPECT_EQ(filter.GetOutFlags2(), 0x1000);
  EXPECT_EQ(filter.GetFilterNameStringID(), 215);
  EXPECT_FALSE(filter.HasAudioReactor());
  EXPECT_EQ(filter.GetPCSpecialControlNumber(), 12);
  EXPECT_EQ(filter.MapControlIDForHostStorage(1), 0x840013);
  // Control 12, the special control number above, maps to 4, the same storage number the host
  // reported for Center.
  EXPECT_EQ(filter.MapControlIDForHostStorage(12), 4);
  EXPECT_EQ(filter.MapControlIDForHostStorage(13), 0x74);
  std::string items;
  // The return value equals the number of entries in the string, which are separated by bars.
  EXPECT_EQ(filter.BuildDynamicPopupString(items, 0), 3);
  EXPECT_EQ(items, "None|PixelChooser|Center");
  EXPECT_EQ(filter.GetParameterType(kInterpolationID), kParamTypePopup);
  EXPECT_EQ(filter.GetDefaultValue(kInterpolationID).Int(), 1);
  EXPECT_EQ(filter.GetDefaultValue(kGainID).Float(), 1.0f);
  EXPECT_EQ(filter.GetDefaultValue(kGainTimesFourID).Int(), 0);
  // The table has one Center row, under the X identifier, but Y has a default of its own. It is a
  // fraction of the image, unlike the layer pixels given to SetPoint in the renders.
  EXPECT_EQ(filter.GetDefaultValue(kCenterYID).Float(), 0.5f);
  // The renderer's colour-style switch is not described here: it reads 0.
  EXPECT_EQ(filter.GetParameterType(kColourStyleID), kParamTypeUndescribed);
  EXPECT_EQ(filter.GetDefaultValue(kColourStyleID).Int(), 0);
}

TEST_F(ZoomBlurFilterTest, FalloffAndItsHandleExistOnlyForSmear) {
  filtertest::HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  ASSERT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
  // Smear comes round twice so that Falloff must also return after Blur has disabled it.
  for (int kind : {kKindSmear, kKindBlur, kKindSmear}) {
    hosted.SetPopup(kKindID, kind);
    ASSERT_EQ(hosted.dispatcher.UserChangedParam(hosted.IndexOf(kKindID)), 0);
    EXPECT_EQ(hosted.Enabled(kFalloffID), kind == kKindSmear);
    EXPECT_STREQ(hosted.Declared(kFalloffID).name, "Falloff");
    const std::vector<RecordingContainer::Call> calls = Widgets(hosted);
    // The zoom handle is drawn for both kinds and comes first; the falloff handle is added second
    // for Smear, at the opposite angle.
    ASSERT_EQ(calls.size(), kind == kKindSmear ? 2u : 1u);
    EXPECT_EQ(calls[0].param, int(kZoomID));
    EXPECT_EQ(calls[0].centre, int(kCenterXID));
    EXPECT_EQ(calls[0].angle, 15.0f);
    EXPECT_EQ(calls[0].colour.red, kOverlayColorRed.red);
    if (calls.size() == 2) {
      EXPECT_EQ(calls[1].param, int(kFalloffID));
      EXPECT_EQ(calls[1].angle, -15.0f);
      EXPECT_EQ(calls[1].colour.blue, kOverlayColorBlue.blue);
    }
  }
  // The loop ends on Smear, when two handles would be drawn, so an empty list shows that the
  // checkbox hides both.
  hosted.SetCheckbox(0x84002E, false);
  EXPECT_TRUE(Widgets(hosted).empty());
  hosted.Finish();
}

constexpr int kW = 40, kH = 30;

// Opaque black with a white 3 x 3 square right of the middle row's centre, on a partly
// transparent coloured ramp below.
testhost::LayerSource Picture() {
  testhost::LayerSource layer;
  layer.mWidth = kW;
  layer.mHeight = kH;
  layer.mPixel = [](int32_t, int32_t x, int32_t y) {
    // Channels run alpha, red, green, blue. At x 20, y 25 this gives alpha 0.65 and 0.5 in each
    // colour; alpha stays below 1 across the ramp.
    if (y > 20) return PF_PixelFloat{0.3f + 0.7f * float(x) / kW, float(x) / kW, 0.5f, float(y - 20) / 10.0f};
    const bool square = x >= 29 && x <= 31 && y >= 14 && y <= 16;
    const float v = square ? 1.0f : 0.0f;
    return PF_PixelFloat{1.0f, v, v, v};
  };
  return layer;
}

// Filled by position, so the order of the fields matters: {kKindBlur, 50.0, 50.0, 100.0} sets mix
// to 100 and leaves the centre in the middle of the 40 x 30 picture.
struct Look {
  int kind = kKindBlur;
  double zoom = 0.0, falloff = 50.0, mix = 0.0;
  double centerX = 20.0, centerY = 15.0;  // layer pixels
};

std::vector<Pix> RenderLook(const Look& look) {
  return centredtest::RenderPixels(kFilterID, Picture(), [&](filtertest::HostedFilter& hosted) {
    hosted.SetPopup(kKindID, look.kind);
    hosted.SetSlider(kZoomID, look.zoom);
    hosted.SetSlider(kFalloffID, look.falloff);
    hosted.SetSlider(0x74, look.mix);
    hosted.effect.Params().SetPoint(hosted.IndexOf(kCenterXID), look.centerX, look.centerY);
  });
}

// Red alone is enough on rows 0 to 20, where the three colours are equal. Pixels are stored row by
// row, so (36, 15) is index 636.
double Brightness(const std::vector<Pix>& pixels, int x, int y) {
  return double(pixels[size_t(y * kW + x)].red) / double(kBuildWhiteLevel);
}

TEST_F(ZoomBlurFilterTest, RendersAsTheZoomAndKindSay) {
  // "Mix with Original" 100 gives the source back as the host handed it.
  const std::vector<Pix> source = RenderLook({kKindBlur, 50.0, 50.0, 100.0});
  // Integer builds must return the source exactly; float builds may differ by rounding.
  const double exact = BuildTraits::kIsInteger ? 0.0 : 1e-6;
  EXPECT_LE(Largest(RenderLook({kKindBlur, 0.0}), source), exact) << "zoom 0";
  EXPECT_LE(Largest(RenderLook({kKindSmear, 100.0, 100.0}), source), exact) << "smear with falloff 100";
  EXPECT_LE(Largest(RenderLook({kKindSmear, -100.0, 100.0}), source), exact) << "smear -100 with falloff 100";

  const std::vector<Pix> in = RenderLook({kKindBlur, 100.0});
  // A blur spreads its taps evenly to both sides of the pixel, so the sign of the zoom must make
  // no difference at all.
  EXPECT_EQ(Largest(in, RenderLook({kKindBlur, -100.0})), 0.0) << "blur in and out";
  EXPECT_GT(Largest(in, source), 0.1 * double(kBuildWhiteLevel));
  // The pixel on the centre samples only itself.
  EXPECT_LE(Distance(in[size_t(15 * kW + 20)], source[size_t(15 * kW + 20)]), BuildTraits::kIsInteger ? 2.0 : 1e-6);

  // The square lies 9 to 11 pixels right of the centre. A smear outward draws it out beyond
  // (pixel 36 samples 18 to 36 ... towards the centre); inward it trails towards the centre.
  const std::vector<Pix> out = RenderLook({kKindSmear, 100.0, 0.0});
  const std::vector<Pix> back = RenderLook({kKindSmear, -100.0, 0.0});
  EXPECT_GT(Brightness(out, 36, 15), 0.05);
  // Pixel 26 lies 6 right of the centre. Zoom 100 is a scale of 2, so the smear reads offsets 6
  // down to 3, x 26 to 23, short of the square that starts at 29.
  EXPECT_EQ(Brightness(out, 26, 15), 0.0);
  EXPECT_GT(Brightness(back, 26, 15), 0.05);
  // With the sign reversed, pixel 36 reads away from the centre and so never meets the square on
  // its left.
  EXPECT_EQ(Brightness(back, 36, 15), 0.0);
}

// 16383 pixels of twice the width: the reach from the left edge is 32766 full-resolution units,
// beyond where the tap ratio of zoom 1000 rounds to 1; the count saturates and the render ends.
TEST_F(ZoomBlurFilterTest, AReachBeyondSixteenThousandUnitsRendersCleanly) {
  filtertest::HostedFilter hosted(kFilterID);
  testhost::LayerSource layer;
  layer.mWidth = 16383;
  layer.mHeight = 2;
  layer.mPixelAspect = {2, 1};
  layer.mPixel = [](int32_t, int32_t x, int32_t) { return PF_PixelFloat{1.0f, float(x % 7) / 7.0f, 0.5f, 0.25f}; };
  hosted.BindSource(layer);
  hosted.effect.Settings().mPixelAspect = {2, 1};
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  hosted.SetSlider(kZoomID, 1000.0);
  // With the centre on the left edge the whole width counts as reach: 16383 pixels times 2.
  hosted.effect.Params().SetPoint(hosted.IndexOf(kCenterXID), 0.0, 1.0);
  testhost::OwnedWorld out;
  EXPECT_EQ(hosted.Render(out), 0);
  out.Release();
  hosted.Finish();
}

}  // namespace
