// "KRV Glass Wipe" through the test host: its table, its descriptions (the map starts empty:
// its own, the wipe group's, the light group's with the filter's light defaults), host
// storage, answers, overlays and supervision, and the render: the ends, the copy of its own
// "Percent Done", the stop before the render, the order of reveal, layers of other sizes,
// damaged values and 1 against 16 workers with the light's noise.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "HostedTransition.h"
#include "compat/Multiprocessing.h"
#include "filters/FilterHostFixture.h"
#include "filters/color/ColorTestSupport.h"
#include "filters/distort/DistortDescriptionCheck.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "filters/transition/glasswipe/GlassWipeFilter.h"
#include "filters/transition/glasswipe/GlassWipeIds.h"
#include "image/BuildPixel.h"
#include "lighting/LightGroupIDs.h"
#include "shell/FilterShell.h"
#include "ui/OverlayColors.h"

using namespace GlassWipeFilterNS;
using namespace transitionparams;

namespace {

using filtertest::HostedFilter;
using transitiontest::Rendered;
using transitiontest::Setting;

using GlassWipe = transitiontest::ShadowedTransitionTest;

constexpr int kW = 64, kH = 48;
constexpr double kWhite = double(kBuildWhiteLevel);
constexpr uint32_t kShowOverlaysID = 0x84002E;

// Lightness rising from left to right, so the right is revealed first.
testhost::LayerSource Picture(int w = kW, int h = kH) {
  testhost::LayerSource layer;
  layer.mWidth = w;
  layer.mHeight = h;
  layer.mPixel = [w](int32_t, int32_t x, int32_t y) {
    const float v = float(x) / float(std::max(w - 1, 1));
    return PF_PixelFloat{1.0f, v, 0.3f + 0.4f * float(y % 7) / 7.0f, v};
  };
  return layer;
}

std::shared_ptr<testhost::LayerSource> Solid(int w, int h, PF_PixelFloat colour) {
  return std::make_shared<testhost::LayerSource>(testhost::SolidLayer(w, h, colour));
}

constexpr PF_PixelFloat kRevealColour{1.0f, 0.0f, 0.0f, 1.0f};

void PctDone(HostedFilter& h, double percent) {
  h.SetPopup(kAnimationID, int(kPctDone));
  h.SetSlider(kOwnPercentDoneID, percent);
}

void Bind(HostedFilter& h, uint32_t id, std::shared_ptr<testhost::LayerSource> layer) {
  h.effect.Params().BindLayer(h.IndexOf(id), std::move(layer));
}

Rendered RenderWith(const Setting& set, int64_t stopAt = 0, int64_t* checks = nullptr, int w = kW, int h = kH) {
  return transitiontest::RenderHosted(kFilterID, Picture(w, h), set, {stopAt, 0, checks});
}

bool SamePix(const Pix& a, const Pix& b) { return std::memcmp(&a, &b, sizeof(Pix)) == 0; }

bool Finite(const Pix& p) {
  return std::isfinite(double(p.alpha)) && std::isfinite(double(p.red)) && std::isfinite(double(p.green)) &&
         std::isfinite(double(p.blue));
}

TEST_F(GlassWipe, TableRowByRow) {
  const std::span<const AEParamInfo> table = sParamArray();
  ASSERT_EQ(table.size(), 23u);
  struct Row {
    uint32_t id;
    const char* name;
    int64_t flags;
  };
  const Row rows[] = {
      {0, "", 0},
      {0x840013, "KRV Glass Wipe", -1},
      {0x84002e, "Show Overlay Controls", 0x2},
      {0x710038, "Animation", 0x20},
      {3, "Percent Done", 0x800},
      {0x7100b0, "Animation Tuning", 0x20},
      {0x7100af, "View Ease Curve", 0x20},
      {0x7100ab, "Hold In", 0x2},
      {0x7100ac, "Hold Out", 0x2},
      {0x7100ad, "Ease In", 0x2},
      {0x7100ae, "Ease Out", 0x2},
      {0x7100b1, "", 0x20},
      {1, "Layer to Reveal", 0x20},
      {2, "Gradient Layer", 0x20},
      {0x860002, "Channel", 0x20},
      {5, "Smoothness", 0x20},
      {4, "Displacement", 0x20},
      {0x840009, "Lighting", 0x20},
      {0x840005, "Direction", 0x20},
      {0x84000b, "Color", 0x20},
      {0x84000e, "Specular Intensity", 0x20},
      {0x840010, "Metallic", 0x20},
      {0x840012, "", 0x20},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(testing::Message() << "row " << i);
    EXPECT_EQ(uint32_t(table[i].mParamID), rows[i].id);
    if (i > 0) {
      EXPECT_STREQ(table[i].mName, rows[i].name);
    }
    if (i >= 2) {
      EXPECT_EQ(table[i].mFlags, rows[i].flags);
    }
  }
  EXPECT_STREQ(table[3].mText, "Auto|Pct. Done");
  EXPECT_STREQ(table[14].mText, "Red|Green|Blue|Alpha|Luminance|Lightness|Hue|Saturation");
  EXPECT_EQ(table[14].mNumber, 8);
  for (int layerRow : {12, 13}) {
    EXPECT_EQ(table[size_t(layerRow)].mHasDefault, 1);
    EXPECT_EQ(table[size_t(layerRow)].mDefault, 0xFFFFFFFFu);
  }
  for (int twoDecimals : {4, 15, 16, 20, 21}) EXPECT_EQ(table[size_t(twoDecimals)].mNumber, 2) << twoDecimals;
}

TEST_F(GlassWipe, DescriptionsStorageAndAnswers) {
  using distorttest::Range;
  distorttest::ForEachDescribingHost(kFilterID, [&](HostedFilter& hosted, FilterShell& shell,
                                                    const ParamDescription& map, bool limited) {
    // The controls as declared, with the Final Cut slider ranges.
    transitiontest::ExpectSlider(hosted, kSmoothnessID, 2, 1000, limited ? 2 : 5, limited ? 50 : 25, 10);
    transitiontest::ExpectSlider(hosted, kDisplacementID, -1024, 1024, limited ? -200 : -50, limited ? 200 : 50, 25);
    transitiontest::ExpectSlider(hosted, kOwnPercentDoneID, 0, 100, 0, 100, 0);
    distorttest::ExpectDescription(map, kChannelID, kParamTypePopup, {}, {}, 0, 5);
    distorttest::ExpectDescription(map, kAnimationID, kParamTypePopup, {}, {}, 0, 1);
    distorttest::ExpectDescription(map, kRevealLayerID, 19, {}, {}, 0, 0xFFFFFFFFu);
    distorttest::ExpectDescription(map, kGradientLayerID, 19, {}, {}, 0, 0xFFFFFFFFu);
    distorttest::ExpectDescription(map, kShowOverlaysID, kParamTypeCheckbox, {}, {}, 0, 1);
    // The wipe group's Percent Done, which has no control here.
    ASSERT_TRUE(map.Find(kPercentDoneID).has_value());
    EXPECT_EQ(map.Find(kPercentDoneID)->mMaxFloat, 100.0f);
    // The light group from the filter's defaults; the controls without rows keep them.
    using namespace lightgroup;
    const struct {
      uint32_t id;
      float value;
    } light[] = {{kElevationID, 65},  {kAmbientID, 100},        {kDiffuseID, 0},    {kSpecularID, 50},
                 {kSpecularSpreadID, 0.01f}, {kDirectionID, -45}, {kIntensityID, 100}, {kMetallicID, 50},
                 {kNoiseID, 5}};
    for (const auto& l : light) {
      ASSERT_TRUE(map.Find(l.id).has_value()) << std::hex << l.id;
      EXPECT_FLOAT_EQ(map.Find(l.id)->mDefaultValue.Float(), l.value) << std::hex << l.id;
    }
    EXPECT_EQ(map.Find(kLightOnID)->mDefaultValue.Bits(), 1u);
    EXPECT_EQ(map.Find(kLightTypeID)->mDefaultValue.Bits(), 0u) << "distant";
    // Nothing of the standard table: the map started empty.
    EXPECT_FALSE(map.Find(0x7A0008).has_value());
    // Host storage: the rows' own identifiers.
    EXPECT_EQ(shell.MapControlIDForHostStorage(1), 0x840013);
    for (int row = 2; row < 23; ++row)
      EXPECT_EQ(shell.MapControlIDForHostStorage(short(row)), int32_t(sParamArray()[size_t(row)].mParamID)) << row;
    EXPECT_EQ(shell.MapControlID(22), 0x840012);
    EXPECT_EQ(shell.MapControlID(23), 0);
  });

  const std::unique_ptr<FilterShell> filter =
      transitiontest::ExpectAnswers(kFilterID, {"KRV Glass Wipe", 189, 4, 0x1000, false, false, false});
  ASSERT_NE(filter, nullptr);
  EXPECT_STREQ(filter->GetPresetMatchName(), "KRV Glass Wipe");
  EXPECT_EQ(filter->GetNumberOfParams(), 23);
  EXPECT_EQ(filter->GetNumberRTLayersinAVX(), 2);
  EXPECT_EQ(filter->GetFieldRenderDefaultValue(), 0);
  EXPECT_TRUE(filter->ConvertsKRVSmallNumberParams());
  EXPECT_EQ(filter->GetCheckOutControls()[0], -1);
  const int want[] = {0x710038, 3,        1,        2,        0x860002, 5,        4,        0x840009, 0x840005, 0x84000b,
                      0x84000e, 0x840012, 0x7100b0, 0x7100ab, 0x7100ac, 0x7100ad, 0x7100ae, 0x7100af, 0x7100b1, -1};
  const int* ez = filter->GetEZModeControls();
  for (size_t i = 0; i < std::size(want); ++i) EXPECT_EQ(ez[i], want[i]) << i;
}

TEST_F(GlassWipe, OverlaysAndSupervision) {
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  PctDone(hosted, 50);
  auto calls = colortest::RegisteredWidgets(hosted);
  ASSERT_EQ(calls.size(), 3u);
  transitiontest::ExpectHandles(calls, {{kOwnPercentDoneID, kOverlayColorRed, 0, -1},
                                        {kSmoothnessID, kOverlayColorGreen, 30, -1},
                                        {kDisplacementID, kOverlayColorBlue, -30, -1}});
  hosted.SetPopup(kAnimationID, 0);
  calls = colortest::RegisteredWidgets(hosted);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].param, int(kSmoothnessID));
  hosted.SetCheckbox(kShowOverlaysID, false);
  EXPECT_TRUE(colortest::RegisteredWidgets(hosted).empty());

  EXPECT_EQ(hosted.dispatcher.UserChangedParam(hosted.IndexOf(kAnimationID)), 0);
  EXPECT_FALSE(hosted.Enabled(kOwnPercentDoneID));
  EXPECT_TRUE(hosted.Enabled(kHoldInID));
  EXPECT_TRUE(hosted.Enabled(kRevealLayerID));
  hosted.SetPopup(kAnimationID, int(kPctDone));
  EXPECT_EQ(hosted.dispatcher.UserChangedParam(hosted.IndexOf(kAnimationID)), 0);
  EXPECT_TRUE(hosted.Enabled(kOwnPercentDoneID));
  EXPECT_FALSE(hosted.Enabled(kHoldInID));
  hosted.Finish();
}

// 0 % is the layer; 100 % the Layer to Reveal, or the layer without one.
TEST_F(GlassWipe, TheEnds) {
  const testhost::LayerSource picture = Picture();
  const Rendered start = RenderWith([](HostedFilter& h) {
    PctDone(h, 0);
    Bind(h, kRevealLayerID, Solid(kW, kH, kRevealColour));
  });
  const Rendered plainEnd = RenderWith([](HostedFilter& h) { PctDone(h, 100); });
  const Rendered end = RenderWith([](HostedFilter& h) {
    PctDone(h, 100);
    Bind(h, kRevealLayerID, Solid(kW, kH, kRevealColour));
  });
  ASSERT_EQ(start.err, 0);
  ASSERT_EQ(end.err, 0);
  ASSERT_EQ(start.pixels.size(), size_t(kW * kH));
  for (size_t i = 0; i < start.pixels.size(); ++i) {
    EXPECT_TRUE(SamePix(start.pixels[i], plainEnd.pixels[i])) << i;
    EXPECT_EQ(double(end.pixels[i].blue), kWhite) << i;
    EXPECT_EQ(double(end.pixels[i].red), 0.0) << i;
  }
}

// The wipe reveals the brightest parts first, keeps the layer where the gradient is below the
// threshold, and draws the border between.
TEST_F(GlassWipe, RevealsTheBrightestFirst) {
  const Rendered half = RenderWith([](HostedFilter& h) {
    PctDone(h, 50);
    h.SetSlider(kSmoothnessID, 2);
    Bind(h, kRevealLayerID, Solid(kW, kH, kRevealColour));
  });
  ASSERT_EQ(half.err, 0);
  const Rendered start = RenderWith([](HostedFilter& h) { PctDone(h, 0); });
  for (int y = 0; y < kH; ++y) {
    // The left columns are dark: the layer; the right ones bright: the revealed layer.
    EXPECT_TRUE(SamePix(half.pixels[size_t(y * kW + 2)], start.pixels[size_t(y * kW + 2)])) << y;
    EXPECT_EQ(double(half.pixels[size_t(y * kW + kW - 2)].blue), kWhite) << y;
    EXPECT_EQ(double(half.pixels[size_t(y * kW + kW - 2)].red), 0.0) << y;
  }
  // A border band that is neither.
  const Pix& middle = half.pixels[size_t(10 * kW + kW / 2)];
  EXPECT_FALSE(SamePix(middle, start.pixels[size_t(10 * kW + kW / 2)]));
  EXPECT_NE(double(middle.red), 0.0);
}

// The stop check before the render answers 517; a stop after the map also ends with it.
TEST_F(GlassWipe, StopsAnswer517) {
  const Setting wipe = [](HostedFilter& h) { PctDone(h, 50); };
  EXPECT_EQ(RenderWith(wipe, 1).err, PF_Interrupt_CANCEL);
  int64_t checks = 0;
  ASSERT_EQ(RenderWith(wipe, 0, &checks).err, 0);
  ASSERT_GE(checks, 3);
  for (int64_t n = 2; n <= 3; ++n) EXPECT_EQ(RenderWith(wipe, n).err, PF_Interrupt_CANCEL) << n;
}

// Worlds that cannot be had end the render with out of memory or fall back to the layer; the
// layers checked out are given back on every path (Finish checks the host's balance).
TEST_F(GlassWipe, FailedAllocationsReleaseTheLayers) {
  bool failed = false;
  for (int successes = 0; successes < 8; ++successes) {
    for (double percent : {50.0, 100.0}) {
      HostedFilter hosted(kFilterID);
      hosted.BindSource(Picture());
      ASSERT_EQ(hosted.dispatcher.Setup(), 0);
      PctDone(hosted, percent);
      Bind(hosted, kRevealLayerID, Solid(kW, kH, kRevealColour));
      Bind(hosted, kGradientLayerID, Solid(kW, kH, PF_PixelFloat{1, 0.7f, 0.7f, 0.7f}));
      hosted.host.Worlds().FailAllocationAfter(successes);
      testhost::OwnedWorld out;
      const PF_Err err = hosted.dispatcher.Render(0, &out);
      hosted.host.Worlds().FailAllocationAfter(-1);
      EXPECT_TRUE(err == 0 || err == PF_Err_OUT_OF_MEMORY) << successes << ": " << err;
      failed |= err == PF_Err_OUT_OF_MEMORY;
      out.Release();
      hosted.Finish();
    }
  }
  EXPECT_TRUE(failed);
}

// Layers of other sizes, tiny layers and damaged values render finite pixels (values beyond
// what a project stores go to the renderer directly, in its own test).
TEST_F(GlassWipe, BadInputRendersDefinedImages) {
  // The largest value a project can store in 16.16.
  const double inf = 32767;
  struct Case {
    const char* what;
    Setting set;
    int w = kW, h = kH;
  };
  const Case cases[] = {
      {"Smoothness 0", [](HostedFilter& h) { PctDone(h, 50); h.effect.Params().SetFixed(h.IndexOf(kSmoothnessID), 0.0); }},
      {"Smoothness 32767", [inf](HostedFilter& h) { PctDone(h, 50); h.effect.Params().SetFixed(h.IndexOf(kSmoothnessID), inf); }},
      {"Displacement 32767", [inf](HostedFilter& h) { PctDone(h, 50); h.effect.Params().SetFixed(h.IndexOf(kDisplacementID), inf); }},
      {"Displacement -32767", [inf](HostedFilter& h) { PctDone(h, 50); h.effect.Params().SetFixed(h.IndexOf(kDisplacementID), -inf); }},
      {"Percent Done 32767", [inf](HostedFilter& h) { PctDone(h, inf); }},
      {"reveal and gradient of other sizes",
       [](HostedFilter& h) {
         PctDone(h, 40);
         Bind(h, kRevealLayerID, Solid(9, 5, kRevealColour));
         Bind(h, kGradientLayerID, Solid(100, 70, PF_PixelFloat{1, 0.7f, 0.7f, 0.7f}));
       }},
      {"1 x 1 layers",
       [](HostedFilter& h) {
         PctDone(h, 50);
         Bind(h, kRevealLayerID, Solid(1, 1, kRevealColour));
         Bind(h, kGradientLayerID, Solid(1, 1, PF_PixelFloat{1, 0.7f, 0.7f, 0.7f}));
       },
       1, 1},
      {"1 x 1 layer, high smoothness and displacement",
       [](HostedFilter& h) {
         PctDone(h, 50);
         h.SetSlider(kSmoothnessID, 1000);
         h.SetSlider(kDisplacementID, 1024);
       },
       1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Rendered r = RenderWith(c.set, 0, nullptr, c.w, c.h);
    EXPECT_EQ(r.err, 0);
    ASSERT_EQ(r.pixels.size(), size_t(c.w * c.h));
    for (const Pix& p : r.pixels) ASSERT_TRUE(Finite(p));
  }
}

// The light's noise (5, the group's default) is keyed to the output row: the split of the rows
// among the workers changes nothing.
TEST_F(GlassWipe, OneAndSixteenWorkersAgree) {
  auto at = [](unsigned workers, double percent) {
    MPSetProcessorsForTesting(workers);
    const Rendered r = transitiontest::RenderHosted(kFilterID, Picture(197, 131), [percent](HostedFilter& h) {
      PctDone(h, percent);
      Bind(h, kRevealLayerID, Solid(197, 131, kRevealColour));
    });
    MPSetProcessorsForTesting(0);
    return r;
  };
  for (double percent : {3.0, 50.0, 97.0}) {
    const Rendered one = at(1, percent), sixteen = at(16, percent);
    ASSERT_EQ(one.err, 0);
    ASSERT_EQ(sixteen.err, 0);
    EXPECT_TRUE(transitiontest::SamePixels(one.pixels, sixteen.pixels)) << percent;
  }
}

}  // namespace
