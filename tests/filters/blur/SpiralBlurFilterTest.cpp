// "KRV Spiral Blur" through the test host: its table with the Beat Reactor's rows, storage
// identifiers, dynamic-flags callbacks and output flags, the supervision of "Falloff", its dial
// and handles, and renders with the spiral renderer's spiral mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "CenteredFilterHarness.h"
#include "filters/blur/spiralblur/SpiralBlurFilter.h"
#include "filters/blur/zoomblur/ZoomBlurFilter.h"
#include "params/ParamDescriptionSlots.h"
#include "shell/registry/AERegistry.h"
#include "ui/OverlayColors.h"

using namespace KRVSpiralBlurFilterNS;
using centredtest::Largest;

namespace {

class SpiralBlurFilterTest : public filtertest::FilterHostTest {};

std::string Text(const char* s) { return s != nullptr ? s : ""; }

TEST_F(SpiralBlurFilterTest, TableStorageCallbacksAndAnswers) {
  const std::span<const AEParamInfo> table = sParamArray();
  ASSERT_EQ(table.size(), 151u);
  struct Row {
    uint32_t id;
    const char* name;
    int64_t number;
  };
  const Row own[] = {{kKindID, "Kind", 2},          {kZoomID, "Zoom", 2},     {kSpinAmountID, "Spin Amount", 2},
                     {kFalloffID, "Falloff", 1},    {kCenterID, "Center", 2}, {0x74, "Mix with Original", 1}};
  for (size_t i = 0; i < std::size(own); ++i) {
    const AEParamInfo& row = table[9 + i];
    EXPECT_EQ(row.mParamID, own[i].id) << i;
    EXPECT_EQ(Text(row.mName), own[i].name);
    EXPECT_EQ(row.mNumber, own[i].number) << own[i].name;
    EXPECT_EQ(row.mFlags, 32) << own[i].name;
  }
  // The Beat Reactor's "Apply Parameter" popups name the two parameters it may drive.
  const auto apply = std::count_if(table.begin(), table.end(), [](const AEParamInfo& r) {
    return Text(r.mName).rfind("Apply Parameter", 0) == 0 && Text(r.mText) == "Unused|Zoom|Spin Amount";
  });
  EXPECT_EQ(apply, 3);
  const auto shape = std::find_if(table.begin(), table.end(), [](const AEParamInfo& r) { return Text(r.mName) == "Shape"; });
  ASSERT_NE(shape, table.end());
  EXPECT_EQ(shape->mNumber, 11);

  filtertest::HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  EXPECT_TRUE(AERegistry::IsRegistered(kFilterID));
  std::unique_ptr<FilterCallbacks> callbacks(AERegistry::BuildCallbacks(kFilterID));
  EXPECT_NE(callbacks, nullptr);
  for (uint32_t stored = 1; stored <= 5; ++stored) EXPECT_EQ(hosted.StoredID(table[8 + stored].mParamID), stored);
  EXPECT_EQ(hosted.StoredID(0x74), 0x74u);
  EXPECT_EQ(hosted.Declared(kZoomID).u.fd.slider_max, 100 << 16);
  EXPECT_EQ(hosted.Declared(kZoomID).u.fd.valid_max, 1000 << 16);
  EXPECT_EQ(hosted.Declared(kSpinAmountID).param_type, PF_Param_ANGLE);
  hosted.Finish();

  SetCurrentParamDesciption(kFilterID, true, true);
  SpiralBlurFilter filter;
  EXPECT_TRUE(filter.HasAudioReactor());
  EXPECT_EQ(filter.GetOutFlags2(), 0x1000);
  EXPECT_EQ(filter.GetFilterNameStringID(), 212);
  EXPECT_EQ(filter.GetPCSpecialControlNumber(), 13);
  EXPECT_EQ(filter.MapControlIDForHostStorage(1), 0x840013);
  std::string items;
  EXPECT_EQ(filter.BuildDynamicPopupString(items, 0), 3);
  EXPECT_EQ(items, "None|PixelChooser|Center");
}

TEST_F(SpiralBlurFilterTest, FalloffDialAndHandlesFollowTheKind) {
  filtertest::HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  ASSERT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
  for (int kind : {1, 0}) {
    hosted.SetPopup(kKindID, kind);
    ASSERT_EQ(hosted.dispatcher.UserChangedParam(hosted.IndexOf(kKindID)), 0);
    EXPECT_EQ(hosted.Enabled(kFalloffID), kind == 1);
    const auto calls = centredtest::Widgets(hosted);
    ASSERT_EQ(calls.size(), kind == 1 ? 3u : 2u);
    EXPECT_TRUE(calls[0].dial);
    EXPECT_EQ(calls[0].param, int(kSpinAmountID));
    EXPECT_TRUE(centredtest::SameColour(calls[0].colour, kOverlayColorRed));
    EXPECT_EQ(calls[1].param, int(kZoomID));
    EXPECT_EQ(calls[1].angle, 15.0f);
    EXPECT_EQ(calls[1].centre, int(kCenterID));
    EXPECT_TRUE(centredtest::SameColour(calls[1].colour, kOverlayColorBlue));
    if (calls.size() == 3) {
      EXPECT_EQ(calls[2].param, int(kFalloffID));
      EXPECT_EQ(calls[2].angle, -15.0f);
      EXPECT_TRUE(centredtest::SameColour(calls[2].colour, kOverlayColorGreen));
    }
  }
  hosted.Finish();
}

// Where typed values cannot leave the slider (Final Cut), the "Zoom" slider of Spiral and Zoom
// Blur reaches 300 either way; the valid range stays.
TEST_F(SpiralBlurFilterTest, FinalCutWidensTheZoomSlider) {
  static_assert(ZoomBlurFilterNS::kZoomID == kZoomID);
  for (uint32_t filterId : {uint32_t(kFilterID), uint32_t(ZoomBlurFilterNS::kFilterID)}) {
    for (bool finalCut : {false, true}) {
      SCOPED_TRACE(testing::Message() << filterId << (finalCut ? " in Final Cut" : ""));
      filtertest::HostedFilter hosted(filterId, finalCut ? testhost::HostProfile::Application(PF_APPL_ID_FINAL_CUT, 13, 2)
                                                         : testhost::HostProfile::AfterEffects());
      ASSERT_EQ(hosted.dispatcher.Setup(), 0);
      const PF_ParamDef zoom = hosted.Declared(kZoomID);
      const int32_t reach = finalCut ? 300 : 100;
      EXPECT_EQ(zoom.u.fd.slider_min, -reach * 65536);
      EXPECT_EQ(zoom.u.fd.slider_max, reach * 65536);
      EXPECT_EQ(zoom.u.fd.valid_min, -1000 << 16);
      EXPECT_EQ(zoom.u.fd.valid_max, 1000 << 16);
      hosted.Finish();
    }
  }
}

constexpr int kW = 40, kH = 30;

testhost::LayerSource Picture() {
  testhost::LayerSource layer;
  layer.mWidth = kW;
  layer.mHeight = kH;
  layer.mPixel = [](int32_t, int32_t x, int32_t y) {
    return PF_PixelFloat{x < 6 ? 0.5f : 1.0f, float(x) / kW, float(y) / kH, float((x * 7 + y * 3) % 11) / 11.0f};
  };
  return layer;
}

std::vector<Pix> RenderSpiral(int kind, double zoom, double spin, double mix = 0.0) {
  return centredtest::RenderPixels(kFilterID, Picture(), [&](filtertest::HostedFilter& hosted) {
    hosted.SetPopup(kKindID, kind);
    hosted.SetSlider(kZoomID, zoom);
    hosted.effect.Params().SetFixed(hosted.IndexOf(kSpinAmountID), spin);
    hosted.SetSlider(0x74, mix);
  });
}

TEST_F(SpiralBlurFilterTest, DefaultsGiveTheSourceAndABlurZoomsBothWaysAlike) {
  const std::vector<Pix> source = RenderSpiral(0, 0.0, 0.0, 100.0);
  EXPECT_LE(Largest(RenderSpiral(0, 0.0, 0.0), source), BuildTraits::kIsInteger ? 0.0 : 1e-6);
  const std::vector<Pix> in = RenderSpiral(0, 100.0, 0.0);
  // The same but for zoom 100's exponent, which moves from exactly 1 to 1.00001.
  EXPECT_LE(Largest(in, RenderSpiral(0, -100.0, 0.0)), 0.001 * double(kBuildWhiteLevel));
  EXPECT_GT(Largest(in, source), 0.05 * double(kBuildWhiteLevel));
  // A smear outward differs from one inward.
  EXPECT_GT(Largest(RenderSpiral(1, 100.0, 30.0), RenderSpiral(1, -100.0, 30.0)), 0.05 * double(kBuildWhiteLevel));
}

}  // namespace

namespace {

// A white dot 16 pixels right of "Center" (placed off the middle) on opaque black; brightness
// along the ray through it, `d` pixels from the centre.
constexpr int kRayW = 64, kRayH = 24;
constexpr double kRayCentreX = 12.0, kRayCentreY = 12.0;
constexpr int kDotDistance = 16;

std::vector<double> Ray(int kind, double zoom) {
  testhost::LayerSource layer;
  layer.mWidth = kRayW;
  layer.mHeight = kRayH;
  layer.mPixel = [](int32_t, int32_t x, int32_t y) {
    const float v = x == int(kRayCentreX) + kDotDistance && y == int(kRayCentreY) ? 1.0f : 0.0f;
    return PF_PixelFloat{1.0f, v, v, v};
  };
  const std::vector<Pix> out = centredtest::RenderPixels(kFilterID, layer, [&](filtertest::HostedFilter& hosted) {
    hosted.SetPopup(kKindID, kind);
    hosted.SetSlider(kZoomID, zoom);
    hosted.SetSlider(kFalloffID, 0.0);
    hosted.effect.Params().SetPoint(hosted.IndexOf(kCenterID), kRayCentreX, kRayCentreY);
  });
  std::vector<double> ray;
  for (int d = 0; int(kRayCentreX) + d < kRayW; ++d)
    ray.push_back(double(out[size_t(int(kRayCentreY) * kRayW + int(kRayCentreX) + d)].red) / double(kBuildWhiteLevel));
  return ray;
}

// "Zoom" 100 with no spin: a "Blur" averages each pixel over 0.71 to 1.41 times its distance
// from "Center", so the dot lights the ray from about 11 to 23 pixels out, for +100 and -100
// alike; a "Smear" at +100 takes the trail between the pixel and the centre (the dot is drawn
// outward, 16 to 32), at -100 beyond the pixel (drawn inward, 8 to 16). Bilinear reads at the
// ends of a range leave a trace under a thousandth.
TEST_F(SpiralBlurFilterTest, ZoomSpreadsAlongTheRayFromTheCentre) {
  struct Case {
    int kind;
    double zoom;
    std::vector<int> lit, dark;
  };
  const Case cases[] = {{0, 100.0, {12, 16, 22}, {9, 25}},  {0, -100.0, {12, 16, 22}, {9, 25}},
                        {1, 100.0, {17, 24, 31}, {13, 35}}, {1, -100.0, {9, 12, 15}, {6, 18}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " zoom " << c.zoom);
    const std::vector<double> ray = Ray(c.kind, c.zoom);
    for (int d : c.lit) EXPECT_GT(ray[size_t(d)], 0.005) << d;
    for (int d : c.dark) EXPECT_LT(ray[size_t(d)], 0.001) << d;
  }
}

}  // namespace
