// "KRV Duruzududo" through the test host: its 105 rows, its answers, descriptions and light
// defaults, the supervision of the chooser's group and the light group with balanced suites,
// the two handles, the tracker's targets and the render road (the layer as its own blobs, a
// "Blob Layer", the host's lights, the chooser's switches, the mix, "Side By Side", the stops).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "chooser/PixelChooserParamIds.h"
#include "filters/FilterHostFixture.h"
#include "filters/blur/CenteredFilterHarness.h"
#include "filters/color/ColorTestSupport.h"
#include "filters/distort/DistortDescriptionCheck.h"
#include "filters/distort/DistortTrackerCheck.h"
#include "filters/light/LightHostedRenders.h"
#include "filters/stylize/StylizeDescriptorChecks.h"
#include "filters/stylize/StylizeSupervisionChecks.h"
#include "filters/stylize/common/BumpGroupIDs.h"
#include "filters/stylize/duruzududo/DuruzududoFilter.h"
#include "image/BuildPixel.h"
#include "lighting/LightGroupIDs.h"
#include "params/ParamDescription.h"
#include "shell/render/SplitScreenFilter.h"
#include "testhost/Scene.h"
#include "ui/OverlayColors.h"

using namespace DuruzududoFilterNS;
using namespace bumpgroupids;

namespace {

using centredtest::Largest;
using filtertest::HostedFilter;
using stylizetest::ChangePopup;

class DuruzududoFilterTest : public filtertest::FilterHostTest {};

constexpr uint32_t kMixID = 0x74, kModifyHeightID = 0x840017, kModifyLightingID = 0x840018,
                   kModifyDisplacementID = 0x840019;

std::string Text(const char* text) { return text != nullptr ? text : "(none)"; }

TEST_F(DuruzududoFilterTest, TableRowByRow) {
  const std::span<const AEParamInfo> table = sParamArray();
  ASSERT_EQ(table.size(), 105u);
  EXPECT_EQ(table[0].mParamID, 0u);
  EXPECT_STREQ(table[1].mName, "KRV Duruzududo");
  const uint32_t compare[] = {0x9B0005, 0x9B0001, 0x9B0003, 0x9B0004, 0x9B0007, 0x9B0006};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(table[2 + i].mParamID, compare[i]) << i;
    EXPECT_EQ((table[2 + i].mFlags & 0x2) != 0, i >= 1 && i <= 3) << i;
  }
  struct Row {
    uint32_t id;
    const char* name;
    int64_t number;
    const char* items;
    int64_t flags;
  };
  const char* none = nullptr;
  const Row own[] = {
      {0x84002E, "Show Overlay Controls", 0, "", 0x02},
      {0x850001, "Blob Layer", 0, none, 0x20},
      {0x850002, "Channel", 8, "Red|Green|Blue|Alpha|Luminance|Lightness|Hue|Saturation", 0x20},
      {0x850003, "Smoothness", 2, none, 0x20},
      {0x850005, "Displacement", 2, none, 0x20},
      {0x850006, "Cut Off", 2, none, 0x20},
      {0x84002F, "Use Host Lights", 0, none, 0x60},
      {0x840001, "Light/Shadow On", 0, none, 0x60},
      {0x840002, "Light Geometry", 0, none, 0x20},
      {0x840003, "Light Type", 2, "Distant|Point", 0x60},
      {0x840004, "Elevation", 0, none, 0x20},
      {0x840005, "Direction", 0, none, 0x20},
      {0x840006, "Position", 0, none, 0x20},
      {0x840008, "", 0, none, 0x20},
      {0x840009, "Light Properties", 0, none, 0x20},
      {0x84000A, "Light Intensity", 0, none, 0x20},
      {0x84000B, "Light Color", 0, none, 0x20},
      {0x84000C, "Ambient", 0, none, 0x20},
      {0x84000D, "Diffuse", 0, none, 0x20},
      {0x84000E, "Specular", 0, none, 0x20},
      {0x84000F, "Specular Spread", 0, none, 0x20},
      {0x840010, "Metallic", 0, none, 0x20},
      {0x840011, "Noise", 0, none, 0x20},
      {0x840012, "", 0, none, 0x20},
      {0x74, "Mix with Original", 1, none, 0x20},
      {0x840014, "Apply PixelChooser", 0, none, 0x20},
      {0x840017, "Modify Blob Height", 0, none, 0x20},
      {0x840018, "Modify Lighting", 0, none, 0x20},
      {0x840019, "Modify Displacement", 0, none, 0x20},
      {0x840015, "", 0, none, 0x20},
  };
  ASSERT_EQ(std::size(own), 30u);
  for (size_t i = 0; i < std::size(own); ++i) {
    const AEParamInfo& row = table[8 + i];
    SCOPED_TRACE(testing::Message() << (8 + i) << " " << own[i].name);
    EXPECT_EQ(row.mParamID, own[i].id);
    EXPECT_STREQ(row.mName, own[i].name);
    if (own[i].id != 0x84002E) {
      EXPECT_EQ(row.mNumber, own[i].number);
      EXPECT_EQ(Text(row.mText), Text(own[i].items));
    }
    EXPECT_EQ(row.mFlags, own[i].flags);
  }
  // The tracker's 37 rows from 38, the chooser's 30 of variant A from 75.
  EXPECT_EQ(table[38].mParamID, 0x400828u);
  EXPECT_EQ(table[74].mParamID, 0x400829u);
  EXPECT_EQ(table[75].mParamID, 0x610021u);
  EXPECT_EQ(table[104].mParamID, 0x61001Cu);
}

TEST_F(DuruzududoFilterTest, AnswersAndDescriptions) {
  SetCurrentParamDesciption(kFilterID, true, true);
  DuruzududoFilter filter;
  EXPECT_STREQ(filter.GetFilterName(), "KRV Duruzududo");
  EXPECT_STREQ(filter.GetFilterCategory(), "KRV Stylize");
  EXPECT_EQ(filter.GetFilterNameStringID(), 187);
  EXPECT_EQ(filter.GetNumberOfParams(), 105);
  EXPECT_EQ(filter.GetMyOutFlags(), 4);
  EXPECT_EQ(filter.GetOutFlags2(), 0x1004);
  EXPECT_TRUE(filter.UsesNewPCScheme());
  EXPECT_TRUE(filter.HasSplitScreenAuto());
  const std::span<const AEParamInfo> table = sParamArray();
  for (short control = 0; control < 105; ++control)
    EXPECT_EQ(filter.MapControlID(control), int(table[size_t(control)].mParamID)) << control;
  EXPECT_EQ(filter.MapControlID(105), 0);
  std::string items;
  EXPECT_EQ(filter.BuildDynamicPopupString(items, 0), 3);
  EXPECT_EQ(items, "None|PixelChooser|Light Position");
  // "Boost Depth": described, off, no control.
  EXPECT_EQ(filter.GetDefaultValue(kBoostDepthID).Bits(), 0u);
  EXPECT_EQ(filter.GetControlNumber(long(kBoostDepthID)), -1);
}

// The blob group, the light defaults and the switches; Final Cut widens "Smoothness" and
// "Displacement".
TEST_F(DuruzududoFilterTest, DescriptionsAndLimitedRanges) {
  using distorttest::Range;
  distorttest::ForEachDescribingHost(kFilterID, [](HostedFilter&, FilterShell&, const ParamDescription& map,
                                                   bool limited) {
    struct Slider {
      uint32_t id;
      Range valid, slider, limitedSlider;
      float dephault;
    };
    const Slider sliders[] = {
        {kSmoothnessID, {0, 1000}, {0.25f, 25}, {0, 100}, 10},
        {kDisplacementID, {-1024, 1024}, {-100, 100}, {-300, 300}, 10},
        {kCutOffID, {0, 100}, {0, 100}, {0, 100}, 0},
        {kMixID, {0, 100}, {0, 100}, {0, 100}, 0},
    };
    for (const Slider& s : sliders)
      distorttest::ExpectDescription(map, s.id, kParamTypeSlider, s.valid, limited ? s.limitedSlider : s.slider,
                                     s.dephault);
    // Ambient and diffuse 50, spread 0.03; elevation 70 and specular 100 as the group's.
    for (auto [id, value] : {std::pair{0x840004u, 70.0f}, {0x84000Cu, 50.0f}, {0x84000Du, 50.0f},
                             {0x84000Eu, 100.0f}, {0x84000Fu, 0.03f}})
      EXPECT_FLOAT_EQ(map.Find(id)->mDefaultValue.Float(), value) << std::hex << id;
    struct Word {
      uint32_t id;
      uint8_t type;
      uint32_t word;
    };
    const Word words[] = {{kChannelID, kParamTypePopup, 4},      {kModifyHeightID, kParamTypeCheckbox, 1},
                          {kModifyLightingID, kParamTypeCheckbox, 1}, {kModifyDisplacementID, kParamTypeCheckbox, 0},
                          {kBoostDepthID, kParamTypeCheckbox, 0},  {0x84002E, kParamTypeCheckbox, 1}};
    for (const Word& w : words) distorttest::ExpectDescription(map, w.id, w.type, std::nullopt, std::nullopt, 0, w.word);
  });
  const struct {
    uint32_t id;
    float limitedMin, limitedMax;
  } finalCut[] = {{kSmoothnessID, 0, 100}, {kDisplacementID, -300, 300}};
  stylizetest::ExpectFinalCutLimits(kFilterID, finalCut);
}

// Every supervised change goes through the shell's one acquisition of the parameter utilities:
// the host's balance check fails a filter that acquires per change and keeps the suite.
TEST_F(DuruzududoFilterTest, SupervisionOfTheChooserGroupAndTheLight) {
  HostedFilter hosted(kFilterID);
  hosted.host.SetRequireBalancedSuites(true);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  ASSERT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
  const uint32_t group[] = {0x840014, kModifyHeightID, kModifyLightingID, kModifyDisplacementID, 0x840015};
  for (const int chooser : {0, 1, 0, 2}) {
    ChangePopup(hosted, pixelchooser::kViewModeID, chooser);
    for (uint32_t id : group) EXPECT_EQ(hosted.Enabled(id), chooser != 0) << std::hex << id << " " << chooser;
  }
  // The light group's rules: off disables its controls, a point light swaps Direction for Position.
  hosted.ChangeCheckbox(lightgroup::kLightOnID, false);
  EXPECT_FALSE(hosted.Enabled(lightgroup::kAmbientID));
  EXPECT_FALSE(hosted.Enabled(lightgroup::kDirectionID));
  hosted.ChangeCheckbox(lightgroup::kLightOnID, true);
  EXPECT_TRUE(hosted.Enabled(lightgroup::kAmbientID));
  EXPECT_TRUE(hosted.Enabled(lightgroup::kDirectionID));
  EXPECT_FALSE(hosted.Enabled(lightgroup::kPositionID));
  ChangePopup(hosted, lightgroup::kLightTypeID, 1);
  EXPECT_FALSE(hosted.Enabled(lightgroup::kDirectionID));
  EXPECT_TRUE(hosted.Enabled(lightgroup::kPositionID));

  // Without an effect reference nothing reaches the host, the chooser's group included: no
  // control changes and no call the host cannot place.
  hosted.SetPopup(pixelchooser::kViewModeID, 1);
  stylizetest::ExpectNothingReachesTheHostWithoutAnEffect(hosted, [](FilterShell& shell) {
    return dynamic_cast<DuruzududoFilter&>(shell).HandleUserChangedSupervisorParameter();
  });
  ChangePopup(hosted, pixelchooser::kViewModeID, 2);

  // Without the parameter utilities the group keeps its state.
  hosted.host.Suites().WithdrawAll(kPFParamUtilsSuite);
  ChangePopup(hosted, pixelchooser::kViewModeID, 0);
  EXPECT_TRUE(hosted.Enabled(kModifyHeightID));
  hosted.Finish();
}

TEST_F(DuruzududoFilterTest, WidgetsAndTrackerTargets) {
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  const auto calls = centredtest::Widgets(hosted);
  ASSERT_EQ(calls.size(), 2u);
  const struct {
    uint32_t id;
    Pix32 colour;
    float angle;
  } want[] = {{kSmoothnessID, kOverlayColorRed, 15.0f}, {kDisplacementID, kOverlayColorBlue, -15.0f}};
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_FALSE(calls[i].dial);
    EXPECT_EQ(calls[i].param, int(want[i].id));
    EXPECT_EQ(calls[i].centre, -1);
    EXPECT_EQ(calls[i].angle, want[i].angle);
    EXPECT_TRUE(centredtest::SameColour(calls[i].colour, want[i].colour)) << i;
  }
  hosted.SetCheckbox(0x84002E, false);
  EXPECT_TRUE(centredtest::Widgets(hosted).empty());
  hosted.Finish();
  distorttest::ExpectTrackerDrives(kFilterID, "None|PixelChooser|Light Position", {0, 0x610005, 0x840006});
}

constexpr int kW = 48, kH = 36;
constexpr PF_PixelFloat kBright{0.8f, 0.9f, 0.7f, 0.8f};
constexpr PF_PixelFloat kBlack{1.0f, 0.0f, 0.0f, 0.0f};

testhost::LayerSource Layer(std::function<PF_PixelFloat(int32_t, int32_t)> pixel) {
  testhost::LayerSource layer;
  layer.mWidth = kW;
  layer.mHeight = kH;
  layer.mPixel = [pixel](int32_t, int32_t x, int32_t y) { return pixel(x, y); };
  return layer;
}

// Bright on the left, black on the right.
testhost::LayerSource Halves() {
  return Layer([](int32_t x, int32_t) { return x < kW / 2 ? kBright : kBlack; });
}

testhost::LayerSource Hills() {
  return Layer([](int32_t x, int32_t y) {
    const float v = 0.5f + 0.4f * std::sin(float(x) * 0.4f) * std::cos(float(y) * 0.3f);
    return PF_PixelFloat{1.0f, v, 0.8f * v, 1.0f - v};
  });
}

using Setting = std::function<void(HostedFilter&)>;

std::vector<Pix> Render(const testhost::LayerSource& source, const Setting& set) {
  const lighttest::Stopped s = lighttest::RenderStoppingAt(kFilterID, source, 0, set);
  EXPECT_EQ(s.err, 0);
  return s.pixels;
}

const Pix& At(const std::vector<Pix>& pixels, int x, int y) { return pixels.at(size_t(y * kW + x)); }

double FromLayer(const Pix& got, const testhost::LayerSource& layer, int x, int y) {
  const PF_PixelFloat p = layer.mPixel(0, x, y);
  const double white = double(kBuildWhiteLevel);
  return std::max({std::fabs(got.alpha - p.alpha * white), std::fabs(got.red - p.red * white),
                   std::fabs(got.green - p.green * white), std::fabs(got.blue - p.blue * white)});
}

const double kLevel = BuildTraits::kIsInteger ? 1.01 : 1e-5;

void Unsmoothed(HostedFilter& h) {
  h.SetSlider(kSmoothnessID, 0);
  h.SetCheckbox(lightgroup::kLightOnID, false);
}

void BindBlobLayer(HostedFilter& h, const testhost::LayerSource& layer) {
  h.effect.Params().BindLayer(h.IndexOf(kBumpLayerID), std::make_shared<testhost::LayerSource>(layer));
}

// Without a "Blob Layer" the layer's own luminance shapes the blobs: its bright half stays the
// source, unlit and unmoved where flat, its black half is cut away; a black layer is cut away
// wholly. A "Blob Layer" shapes them instead.
TEST_F(DuruzududoFilterTest, BlobsFollowTheLuminanceOfTheBlobImage) {
  const testhost::LayerSource halves = Halves();
  const std::vector<Pix> own = Render(halves, Unsmoothed);
  for (int y = 1; y < kH - 1; ++y) {
    for (int x = 1; x < kW / 2 - 2; ++x) ASSERT_LE(FromLayer(At(own, x, y), halves, x, y), kLevel) << x << "," << y;
    for (int x = kW / 2 + 1; x < kW; ++x) ASSERT_EQ(At(own, x, y).alpha, 0) << x << "," << y;
  }
  for (const Pix& p : Render(Layer([](int32_t, int32_t) { return kBlack; }), [](HostedFilter&) {}))
    ASSERT_EQ(p.alpha, 0);

  // The halves mirrored as the "Blob Layer" over hills: the hills on the right, nothing on the left.
  const testhost::LayerSource hills = Hills();
  const std::vector<Pix> layered = Render(hills, [](HostedFilter& h) {
    Unsmoothed(h);
    h.SetSlider(kDisplacementID, 0);
    BindBlobLayer(h, Layer([](int32_t x, int32_t) { return x >= kW / 2 ? kBright : kBlack; }));
  });
  for (int y = 1; y < kH - 1; ++y) {
    for (int x = 0; x < kW / 2 - 1; ++x) ASSERT_EQ(At(layered, x, y).alpha, 0) << x << "," << y;
    for (int x = kW / 2 + 2; x < kW - 1; ++x)
      ASSERT_LE(FromLayer(At(layered, x, y), hills, x, y), kLevel) << x << "," << y;
  }
}

testhost::LayerSource White(int width, int height) {
  testhost::LayerSource layer;
  layer.mWidth = width;
  layer.mHeight = height;
  layer.mPixel = [](int32_t, int32_t, int32_t) { return PF_PixelFloat{1.0f, 1.0f, 1.0f, 1.0f}; };
  return layer;
}

// A "Blob Layer" of another size, checked out at the layer's size: a small white one and a large
// one both leave the source, unlit and unmoved, over the whole layer.
TEST_F(DuruzududoFilterTest, BlobLayersOfOtherSizes) {
  const testhost::LayerSource hills = Hills();
  for (auto [width, height] : {std::pair{8, 6}, {100, 80}, {1, 1}}) {
    SCOPED_TRACE(testing::Message() << width << " x " << height);
    const std::vector<Pix> got = Render(hills, [&](HostedFilter& h) {
      Unsmoothed(h);
      BindBlobLayer(h, White(width, height));
    });
    EXPECT_LE(lighttest::LargestFromLayer(got, hills), kLevel);
  }
  // One without pixels leaves the layer's own blobs and is no failure of the render.
  EXPECT_EQ(Largest(Render(hills, [](HostedFilter& h) { BindBlobLayer(h, White(0, 0)); }),
                    Render(hills, [](HostedFilter&) {})),
            0.0);
}

// Extreme settings and tiny layers render without a fault.
TEST_F(DuruzududoFilterTest, ExtremeSettingsAndTinyLayers) {
  struct Case {
    const char* name;
    int width, height;
    Setting set;
  };
  const Case cases[] = {
      {"extreme blobs", kW, kH,
       [](HostedFilter& h) {
         h.SetSlider(kSmoothnessID, 32767);
         h.SetSlider(kDisplacementID, -32767);
         h.SetSlider(kCutOffID, -32767);
       }},
      {"extreme light", kW, kH,
       [](HostedFilter& h) {
         h.SetSlider(lightgroup::kElevationID, -32767);
         h.SetSlider(lightgroup::kSpecularSpreadID, 0);
         h.SetSlider(lightgroup::kAmbientID, 32767);
       }},
      {"1 x 1", 1, 1, [](HostedFilter&) {}},
      {"1 x 480", 1, 480, [](HostedFilter&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const lighttest::Stopped s = lighttest::RenderStoppingAt(kFilterID, White(c.width, c.height), 0, c.set);
    EXPECT_EQ(s.err, 0);
    EXPECT_EQ(s.pixels.size(), size_t(c.width * c.height));
  }
}

// "Cut Off" 100 leaves nothing; "Mix with Original" 100 puts the source back over all of it.
TEST_F(DuruzududoFilterTest, CutOffAndMix) {
  const testhost::LayerSource hills = Hills();
  for (const Pix& p : Render(hills, [](HostedFilter& h) { h.SetSlider(kCutOffID, 100); })) ASSERT_EQ(p.alpha, 0);
  const std::vector<Pix> plain = Render(hills, [](HostedFilter&) {});
  const std::vector<Pix> mixed = Render(hills, [](HostedFilter& h) {
    h.SetSlider(kCutOffID, 100);
    h.SetSlider(kMixID, 100);
  });
  EXPECT_LE(lighttest::LargestFromLayer(mixed, hills), kLevel);
  EXPECT_GT(lighttest::LargestFromLayer(plain, hills), 10 * kLevel);
}

// With "Use Host Lights" a point light of the composition lights the blobs; with no light there
// the refracted source stays unlit, as with the filter's own light off.
TEST_F(DuruzududoFilterTest, HostLightsLightTheBlobs) {
  const testhost::LayerSource hills = Hills();
  auto render = [&](bool useHostLights, bool hostLight, bool ownLight) {
    return Render(hills, [&](HostedFilter& h) {
      h.SetCheckbox(lightgroup::kUseHostLightsID, useHostLights);
      h.SetCheckbox(lightgroup::kLightOnID, ownLight);
      if (!hostLight) return;
      testhost::SceneLayer& light = h.host.GetScene().AddLayer(AEGP_ObjectType_LIGHT, "Key");
      light.mLightType = AEGP_LightType_POINT;
      light.SetNumber(AEGP_LayerStream_INTENSITY, 100.0);
    });
  };
  const std::vector<Pix> unlit = render(false, false, false);
  const std::vector<Pix> none = render(true, false, true);
  const std::vector<Pix> lit = render(true, true, true);
  EXPECT_LE(Largest(none, unlit), kLevel);
  EXPECT_GT(Largest(lit, none), 10 * kLevel);
}

void ChooseLeftHalf(HostedFilter& h) {
  constexpr uint32_t kRegionBlendID = 0x61000B;
  h.SetPopup(pixelchooser::kViewModeID, 1);
  h.SetSlider(kRegionBlendID, 0);
  h.SetPopup(pixelchooser::kShapeID, 1);
  h.effect.Params().SetPoint(h.IndexOf(pixelchooser::kPoint1ID), 0, 0);
  h.effect.Params().SetPoint(h.IndexOf(pixelchooser::kPoint2ID), kW / 2.0, kH);
}

// The chooser acts only through its switches: all three off renders as without the chooser,
// never mixed back by its weights; with them the unchosen half changes. Without the chooser
// the switches change nothing.
TEST_F(DuruzududoFilterTest, ChooserActsThroughItsSwitchesOnly) {
  const testhost::LayerSource hills = Hills();
  const std::vector<Pix> plain = Render(hills, [](HostedFilter&) {});
  const auto switches = [](bool height, bool lighting, bool displacement) {
    return [=](HostedFilter& h) {
      h.SetCheckbox(kModifyHeightID, height);
      h.SetCheckbox(kModifyLightingID, lighting);
      h.SetCheckbox(kModifyDisplacementID, displacement);
    };
  };
  EXPECT_EQ(Largest(Render(hills, switches(false, false, true)), plain), 0.0);
  EXPECT_EQ(Largest(Render(hills,
                           [&](HostedFilter& h) {
                             ChooseLeftHalf(h);
                             switches(false, false, false)(h);
                           }),
                    plain),
            0.0);
  for (int which = 0; which < 3; ++which) {
    SCOPED_TRACE(which);
    const std::vector<Pix> weighted = Render(hills, [&](HostedFilter& h) {
      ChooseLeftHalf(h);
      switches(which == 0, which == 1, which == 2)(h);
    });
    EXPECT_GT(Largest(weighted, plain), 10 * kLevel);
  }
}

// "Side By Side" at its defaults: the source's columns from round(W / 4) on in the left half,
// the same columns of the blobs in the right.
TEST_F(DuruzududoFilterTest, SideBySideShowsTheSourceBesideTheBlobs) {
  const testhost::LayerSource hills = Hills();
  const std::vector<Pix> blobs = Render(hills, [](HostedFilter&) {});
  const std::vector<Pix> got =
      Render(hills, [](HostedFilter& h) { h.SetPopup(compare::kModeID, compare::kSideBySide); });
  const int half = kW / 2, start = int(std::lround(kW / 4.0));
  for (int y = 0; y < kH; ++y)
    for (int k = 0; k < half; ++k) {
      ASSERT_LE(FromLayer(At(got, k, y), hills, start + k, y), kLevel) << k << "," << y;
      ASSERT_EQ(centredtest::Distance(At(got, half + k, y), At(blobs, start + k, y)), 0.0) << k << "," << y;
    }
}

// A stop before the render answers 517 with nothing drawn; the filter's last check, after the
// renderer, leaves the blobs unmixed and answers the latched stop.
TEST_F(DuruzududoFilterTest, StopsAnswer) {
  const testhost::LayerSource hills = Hills();
  const auto mix = [](HostedFilter& h) { h.SetSlider(kMixID, 100); };
  const lighttest::Stopped full = lighttest::RenderStoppingAt(kFilterID, hills, 0, mix);
  ASSERT_EQ(full.err, 0);
  ASSERT_GE(full.checks, 3);
  for (int64_t at : {int64_t(1), int64_t(2)}) {
    const lighttest::Stopped s = lighttest::RenderStoppingAt(kFilterID, hills, at, mix);
    EXPECT_EQ(s.err, PF_Interrupt_CANCEL) << at;
    for (const Pix& p : s.pixels) ASSERT_EQ(p.alpha, 0) << at;
  }
  const std::vector<Pix> unmixed = Render(hills, [](HostedFilter&) {});
  const lighttest::Stopped last = lighttest::RenderStoppingAt(kFilterID, hills, full.checks - 1, mix);
  EXPECT_EQ(last.err, PF_Interrupt_CANCEL);
  EXPECT_EQ(Largest(last.pixels, unmixed), 0.0);
  EXPECT_LE(lighttest::LargestFromLayer(full.pixels, hills), kLevel);
}

}  // namespace
