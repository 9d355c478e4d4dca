// "KRV Vara" through the test host: its 142 rows and their descriptions on After Effects and
// Final Cut, the descriptions a slot keeps, the frame's answers and widgets, the supervision,
// and the render road (the chooser before and after, the hairfall and weight layers, the mask
// strokes, the worker count, small and wild sources).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "chooser/PixelChooserParamIds.h"
#include "compat/Multiprocessing.h"
#include "filters/FilterHostFixture.h"
#include "filters/blur/CenteredFilterHarness.h"
#include "filters/distort/DistortDescriptionCheck.h"
#include "filters/distort/DistortTrackerCheck.h"
#include "filters/particle/ParticleFilterHarness.h"
#include "filters/particle/common/ParticleMaskRoad.h"
#include "filters/particle/hair/HairFilter.h"
#include "filters/stylize/StylizeSupervisionChecks.h"
#include "filters/stylize/gluegun/GlueGunParamIds.h"
#include "image/BuildPixel.h"
#include "lighting/LightGroupIDs.h"
#include "params/ParamDescription.h"
#include "params/ParamDescriptionSlots.h"
#include "shell/registry/AERegistry.h"
#include "testhost/LayerMasks.h"
#include "testhost/Scene.h"
#include "ui/OverlayColors.h"

using namespace HairFilterNS;

namespace {

using filtertest::HostedFilter;
using Setting = std::function<void(HostedFilter&)>;

// Walks one filter from its static parameter table, through the descriptions and answers a
// simulated host reads, to the pixels it renders. The hosted tests call Setup before touching the
// filter and Finish when done, while the render tests go through RenderWith, which hands a setting
// function to the shared harness and gets back an error code and a pixel list. Most render checks
// compare two images that differ in one setting, so Picture, ShortHair and the 48 by 36 size are
// the common ground they stand on. The strand count watch passes its result through a global,
// which ties its reads to the order of the renders.
class HairFilterTest : public filtertest::FilterHostTest {};


using Row = particletest::OwnRowText;
// Popup values count from zero in this order, so the default 4 of both channel popups means
// Luminance. Rows that use the list must state 8 items.
constexpr const char* kD = "Red|Green|Blue|Alpha|Luminance|Lightness|Hue|Saturation";
// Rows 0 to 73 as published: identifier, name, digits or items count, items.
const std::vector<Row> kRows = particletest::WithMaskRoad(
    {
    {0x0, "", 0, nullptr},
    {0x1, "KRV Vara", 0, nullptr},
    {0x84002E, "Show Overlay Controls", 0, "", 0x2},
    },
    {
    {0x810001, "Density", 2, nullptr},
    {0x810002, "Length", 2, nullptr},
    {0x810003, "Thickness", 2, nullptr},
    {0x810004, "Hairfall Map", 0, nullptr},
    {0x810005, "Hairfall Map Layer", 0, nullptr},
    {0x810006, "Base Hairfall on", 8, kD},
    {0x810007, "Map Smoothness", 2, nullptr},
    {0x810008, "Vara Rotation", 2, nullptr},
    {0x810009, "Spreading", 2, nullptr},
    {0x81000A, "", 0, nullptr},
    {0x81000B, "Gravity", 0, nullptr},
    {0x81000C, "Weight", 2, nullptr},
    {0x81000D, "Growth Style", 6, "Heavy|Light Droopy|Light Stiff|Floating Smooth|Floating Hooked|Constant"},
    {0x81000E, "Gravity Direction", 2, nullptr},
    {0x81000F, "Use Weight Map", 0, ""},
    {0x810010, "Weight Map Layer", 0, nullptr},
    {0x810011, "Base Weight Map on", 8, kD},
    {0x810012, "Weight Map Smoothness", 2, nullptr},
    {0x810013, "", 0, nullptr},
    {0x810014, "Curliness", 0, nullptr},
    {0x810015, "Curl Strength", 2, nullptr},
    {0x810016, "Number of Loops", 2, nullptr},
    {0x810017, "Loop Tightening", 2, nullptr},
    {0x810018, "", 0, nullptr},
    {0x810019, "Vara Color", 0, nullptr},
    {0x81001A, "Vara Color", 0, nullptr},
    {0x81001B, "Color Inheritance", 2, nullptr},
    {0x81001C, "Opacity", 2, nullptr},
    {0x81001D, "", 0, nullptr},
    {0x81001E, "Randomness", 0, nullptr},
    {0x81001F, "Length Randomness", 2, nullptr},
    {0x810020, "Hairfall Randomness", 2, nullptr},
    {0x810021, "Position Randomness", 2, nullptr},
    {0x810022, "Random Seed", 1, nullptr},
    {0x810023, "", 0, nullptr},
    {0x84002F, "Use Host Lights", 0, nullptr},
    {0x840001, "Light/Shadow On", 0, nullptr},
    },
    {
    {0x74, "Mix with Original", 1, nullptr},
    });

// Rows 74 to 141: the tracker's and the chooser's (variant B), with their host flags.

TEST_F(HairFilterTest, TableRowByRow) {
  // The 142 rows are the 74 in kRows followed by 68 shared ones. The sizes are asserted first
  // because the later checks index the table by fixed row numbers.
  const std::span<const AEParamInfo> table = sParamArray();
  ASSERT_EQ(table.size(), 142u);
  ASSERT_EQ(std::size(kRows), 74u);
  particletest::ExpectOwnRows(table, kRows);
  const std::vector<particletest::SharedRow> shared = particletest::TrackerAndChooserRows(true);
  ASSERT_EQ(shared.size(), 68u);
  particletest::ExpectSharedRows(table, 74, shared);
  // Row 112 is entry 112 - 74 = 38 of the shared block. Its item order fixes the values the render
  // tests set: 0 is Post-Effect, 1 Pre-Effect, 2 Both.
  EXPECT_EQ(particletest::Text(table[112].mText), "Post-Effect|Pre-Effect|Both");
}

// Every own row's description, on After Effects and on Final Cut (its ten other sliders).
TEST_F(HairFilterTest, DescriptionsAndLimitedRanges) {
  using distorttest::Range;
  // The lambda runs once for each host that the helper visits. Its last argument tells
  // ExpectRanged which of a row's two slider ranges this host should show, for example 0 to 400 or
  // 0 to 1000 for Density.
  distorttest::ForEachDescribingHost(kFilterID, [](HostedFilter&, FilterShell&, const ParamDescription& map,
                                                   bool limited) {
    using Ranged = particletest::RangedRow;
    // Angles may hold many turns while their dial shows one turn each way. The loop count is an
    // angle too, so its default of 720 is two full turns.
    const Range angle{-35999, 35999}, dial{-360, 360};
    std::vector<Ranged> ranged = particletest::MaskRoadRanged();
    // Each row gives the identifier, the type, the range of legal values, the two slider ranges
    // and the default. Where both slider ranges are equal, the host makes no difference.
    const Ranged own[] = {
        {0x810001, kParamTypeSlider, {0, 10000}, {0, 400}, {0, 1000}, 200},
        {0x810002, kParamTypeSlider, {0, 500}, {0, 100}, {0, 200}, 20},
        {0x810003, kParamTypeSlider, {0, 4}, {0, 3}, {0, 4}, 1},
        {0x810007, kParamTypeSlider, {0, 1000}, {0.25f, 25}, {0, 50}, 10},
        {0x810008, kParamTypeAngle, angle, dial, dial, 0},
        {0x810009, kParamTypeSlider, {-1000, 1000}, {0, 100}, {-500, 500}, 60},
        {0x81000C, kParamTypeSlider, {-100, 100}, {-1, 1}, {-5, 5}, 0.25f},
        {0x81000E, kParamTypeAngle, angle, dial, dial, 180},
        {0x810012, kParamTypeSlider, {0, 1000}, {0.25f, 25}, {0, 50}, 10},
        {0x810015, kParamTypeSlider, {0, 100}, {0, 20}, {0, 50}, 0},
        {0x810016, kParamTypeAngle, angle, dial, dial, 720},
        {0x810017, kParamTypeSlider, {-1, 1}, {-1, 1}, {-1, 1}, 0},
        {0x81001B, kParamTypeSlider, {0, 100}, {0, 100}, {0, 100}, 25},
        {0x81001C, kParamTypeSlider, {0, 100}, {0, 100}, {0, 100}, 75},
        {0x81001F, kParamTypeSlider, {0, 100}, {0, 100}, {0, 100}, 10},
        {0x810020, kParamTypeSlider, {0, 100}, {0, 100}, {0, 100}, 2},
        {0x810021, kParamTypeSlider, {0, 100}, {0, 100}, {0, 100}, 100},
        {0x810022, kParamTypeSlider, {0, 32000}, {0, 32000}, {0, 32000}, 16743},
        {0x840004, kParamTypeSlider, {0, 500}, {0, 100}, {0, 100}, 70},
        {0x840005, kParamTypeAngle, angle, dial, dial, -45},
        {0x84000A, kParamTypeSlider, {0, 1000}, {0, 200}, {0, 200}, 100},
        {0x84000C, kParamTypeSlider, {0, 100}, {0, 100}, {0, 100}, 10},
        {0x84000D, kParamTypeSlider, {0, 100}, {0, 100}, {0, 100}, 50},
        {0x84000E, kParamTypeSlider, {0, 100}, {0, 100}, {0, 100}, 50},
        {0x84000F, kParamTypeSlider, {0.001f, 0.5f}, {0.004f, 0.25f}, {0.004f, 0.25f}, 0.1f},
        {0x840010, kParamTypeSlider, {0, 100}, {0, 100}, {0, 100}, 25},
        {0x840011, kParamTypeSlider, {0, 1000}, {0, 100}, {0, 100}, 5},
        {0x74, kParamTypeSlider, {0, 100}, {0, 100}, {0, 100}, 0},
    };
    // The filter's own rows join the mask road's rows, so one call checks both sets against the
    // same host flag.
    ranged.insert(ranged.end(), std::begin(own), std::end(own));
    particletest::ExpectRanged(map, ranged, limited);
    using Word = particletest::WordRow;
    // These rows have no range, only a type and a default stored as a whole word. A layer row's
    // default is all bits set rather than a number that could be read as a layer index.
    const Word words[] = {
        {0x84002E, kParamTypeCheckbox, 1}, {0x810004, 23, 0},                 {0x810005, 19, 0xFFFFFFFFu},
        {0x810006, kParamTypePopup, 4},    {0x81000A, 24, 0},                 {0x81000D, kParamTypePopup, 0},
        {0x81000F, kParamTypeCheckbox, 0}, {0x810010, 19, 0xFFFFFFFFu},       {0x810011, kParamTypePopup, 4},
        {0x810014, 23, 0},                 {0x810023, 24, 0},                 {0x84002F, 63, 0},
        {0x840001, kParamTypeCheckbox, 1}, {0x840003, kParamTypePopup, 0},
    };
    particletest::ExpectWords(map, words);
    particletest::ExpectWords(map, particletest::MaskRoadWords());
    const std::optional<ParamDescriptor> colour = map.Find(0x81001A);
    // The optional is checked before it is dereferenced. A failure here leaves the lambda, not the
    // whole test function.
    ASSERT_TRUE(colour.has_value());
    EXPECT_EQ(colour->mParameterType, kParamTypeColour);
    const Pix32 c = colour->mDefaultValue.Colour();
    EXPECT_EQ(c.alpha, 255);
    EXPECT_EQ(c.red, 81);
    EXPECT_EQ(c.green, 57);
    EXPECT_EQ(c.blue, 22);
    // The 17 mask and stroke identifiers need After Effects 7.
    for (uint32_t id : {0x7A011Fu, 0x7A0118u, 0x7A0119u, 0x7A011Au, 0x7A011Du, 0x7A011Cu, 0x7A011Eu, 0x870003u,
                        0x870004u, 0x870005u, 0x870008u, 0x870009u, 0x87000Au, 0x87000Bu, 0x87000Cu, 0x84001Bu,
                        0x87000Du})
      EXPECT_NE(map.Find(id)->mParamHostFlags & 0x20u, 0u) << std::hex << id;
    // Density is the counter-example: if the bit were set on every row, the loop above would pass
    // without proving anything about the mask rows.
    EXPECT_EQ(map.Find(0x810001)->mParamHostFlags & 0x20u, 0u);
  });
}

// Every description is added only where missing: one held before stays.
TEST_F(HairFilterTest, DescriptionsHeldBeforeStay) {
  HostedFilter hosted(kFilterID);
  // Setup must come first, because the test needs a slot that is already filled before it
  // overwrites some of the entries.
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  ParamDescription& map = *GetCurrentParamInfoPtr(unsigned(kFilterID));
  // A maximum of 7 serves as the marker. Density normally ends at 10000 and Weight at 100, so a
  // rewritten description would show at once.
  const ParamDescriptor other(0.0f, 7.0f, 0.0f, 7.0f, 3.0f, kParamTypeSlider, 0);
  // The five identifiers are spread over the filter's own controls, the mix slider, the mask
  // strokes and the light group, since each group's descriptions could be added by different code.
  for (uint32_t id : {kDensityID, kWeightID, 0x74u, 0x870004u, 0x84000Cu}) map.Replace(id, other);
  // Building a second shell of the same filter is the act under test: it goes through the
  // description step again while the slot still holds the five replaced entries.
  const std::unique_ptr<FilterShell> again(AERegistry::BuildFilter(kFilterID, false));
  ASSERT_NE(again, nullptr);
  for (uint32_t id : {kDensityID, kWeightID, 0x74u, 0x870004u, 0x84000Cu})
    EXPECT_EQ(map.Find(id)->mMaxFloat, 7.0f) << std::hex << id;
  hosted.Finish();
}

// Six identifiers stand for the mask and stroke rows that carry the host flag 0x20. Density must
// still be there, otherwise a filter with no controls at all would pass.
TEST_F(HairFilterTest, HostsBeforeAfterEffects7HaveNoMaskRoad) {
  HostedFilter hosted(kFilterID, testhost::HostProfile::AfterEffects(6, 5));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  for (uint32_t id : {0x7A011Fu, 0x7A0118u, 0x7A0119u, 0x870003u, 0x84001Bu, 0x87000Du})
    EXPECT_FALSE(hosted.Has(id)) << std::hex << id;
  EXPECT_TRUE(hosted.Has(kDensityID));
  hosted.Finish();
}

// Records every XY widget.
class WidgetRecorder : public ContainerOverlay {
 public:
  struct Call {
    int param;
    Pix32 colour;
    float angle;
  };
  using ContainerOverlay::ContainerOverlay;
  // Stands in for drawing: nothing is shown, the arguments are only stored in the order of
  // registration. The last vector is ignored, and a centre other than -1 counts as a failure.
  void AddXYMasterOverlay(int param, Pix32 colour, float angle, int centre, Vector2) override {
    EXPECT_EQ(centre, -1);
    calls.push_back({param, colour, angle});
  }
  std::vector<Call> calls;
};

// The flags, names and row mapping must be the same on both hosts. Only the number of widgets may
// differ.
TEST_F(HairFilterTest, FrameAnswersAndWidgets) {
  for (bool premiere : {false, true}) {
    SCOPED_TRACE(premiere);
    HostedFilter hosted(kFilterID, premiere ? testhost::HostProfile::Premiere(7, 0) : testhost::HostProfile::AfterEffects());
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    // Declared outside the call because the recorder lives only inside it. The list is copied out
    // before the recorder goes away.
    std::vector<WidgetRecorder::Call> calls;
    filtertest::InCall(hosted, [&](FilterShell& shell) {
      EXPECT_EQ(shell.GetMyOutFlags(), PF_OutFlags(0));
      EXPECT_EQ(shell.GetOutFlags2(), PF_OutFlags2(0x1004));
      EXPECT_EQ(shell.GetFilterNameStringID(), 175);
      EXPECT_STREQ(shell.GetFilterCategory(), "KRV Particle");
      EXPECT_EQ(shell.MapControlID(1), 0x1);
      // The argument is a row number. Three rows open the table and 17 mask road rows follow, so
      // Density is row 3 + 17 = 20.
      EXPECT_EQ(shell.MapControlID(20), int(kDensityID));
      WidgetRecorder container(nullptr, shell);
      shell.RegisterGenericWidgets(nullptr, container);
      calls = container.calls;
    });
    // Listed in registration order, because the loop compares by position. Premiere gets the first
    // two entries and lacks the Thickness widget.
    const WidgetRecorder::Call want[] = {{int(kDensityID), kOverlayColorRed, 0.0f},
                                         {int(kLengthID), kOverlayColorGreen, 30.0f},
                                         {int(kThicknessID), kOverlayColorBlue, -30.0f}};
    // This must be an assertion that stops the test: with more calls than expected, the loop would
    // read past the end of want.
    ASSERT_EQ(calls.size(), premiere ? 2u : 3u);
    for (size_t i = 0; i < calls.size(); ++i) {
      EXPECT_EQ(calls[i].param, want[i].param);
      EXPECT_EQ(calls[i].angle, want[i].angle);
      EXPECT_TRUE(centredtest::SameColour(calls[i].colour, want[i].colour));
    }
    hosted.Finish();
  }
  // The menu items and the identifiers run in parallel: None drives 0, PixelChooser drives
  // 0x610005 and Light Position drives 0x840006.
  distorttest::ExpectTrackerDrives(kFilterID, "None|PixelChooser|Light Position", {0, 0x610005, 0x840006});
}

TEST_F(HairFilterTest, Supervision) {
  HostedFilter hosted(kFilterID);
  // Switched on before Setup, so that suites acquired during setup are counted too. The total is
  // read at the end through Problems.
  hosted.host.SetRequireBalancedSuites(true);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  ASSERT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
  particletest::ExpectMaskRoadEnabling(hosted);
  // The checkbox starts off, so the first pass is a real change. Going on, off and on again proves
  // that the three weight controls are both enabled and disabled by it.
  for (bool weighted : {true, false, true}) {
    hosted.ChangeCheckbox(kUseWeightMapID, weighted);
    for (uint32_t id : {kWeightLayerID, kWeightChannelID, kWeightSmoothnessID})
      EXPECT_EQ(hosted.Enabled(id), weighted) << std::hex << id;
  }
  EXPECT_EQ(hosted.host.Problems().Total(), 0u) << hosted.host.Problems().Describe();
  hosted.Finish();
}

// ---- renders ----

constexpr int kW = 48, kH = 36;

// Opaque, its brightness falling to the right.
testhost::LayerSource Picture() {
  testhost::LayerSource layer;
  layer.mWidth = kW;
  layer.mHeight = kH;
  layer.mPixel = [](int32_t, int32_t x, int32_t y) {
    const float v = 1.0f - float(x) / kW;
    return PF_PixelFloat{1.0f, v, v * 0.8f, float(y) / kH};
  };
  return layer;
}

using particletest::Covered;
using particletest::Rendered;
using particletest::SameBits;
using particletest::Transparent;

// The setting function runs on the hosted filter before the frame is rendered. An empty one
// renders the defaults.
Rendered RenderWith(const Setting& set, const testhost::LayerSource& layer = Picture()) {
  return particletest::RenderFilter(kFilterID, set, layer);
}

// Short strands, so that the halves of the picture stay apart.
void ShortHair(HostedFilter& h) {
  h.SetSlider(kLengthID, 1);
  h.SetSlider(kDensityID, 48);
}

void ChooseLeftHalf(HostedFilter& h) { particletest::ChooseLeftHalf(h, kW, kH); }

// Plain is the yardstick for the other renders. Post-Effect needs no popup change because it is
// the default, value 0.
TEST_F(HairFilterTest, HairCoversTheLayerAndTheChooserPlacesItself) {
  const Rendered plain = RenderWith(ShortHair);
  ASSERT_EQ(plain.err, 0);
  // 48 * 36 / 2 = 864, so more than half of the pixels must carry hair.
  EXPECT_GT(Covered(plain), kW * kH / 2);
  // An integer build may round by one level. A float build gets only a small rounding allowance.
  const double tol = BuildTraits::kIsInteger ? 1 : 1e-5;
  const double white = double(kBuildWhiteLevel);
  // Pixels are stored row after row, so (20, 20) is entry 20 * 48 + 20 = 980.
  auto at = [](const Rendered& r, int x, int y) { return r.pixels[size_t(y * kW + x)]; };
  // Pre-Effect: no hair grows from the right half, and no weighted mix brings the source back.
  const Rendered pre = RenderWith([](HostedFilter& h) {
    ShortHair(h);
    ChooseLeftHalf(h);
    h.SetPopup(pixelchooser::kApplyID, 1);
  });
  ASSERT_EQ(pre.err, 0);
  // The check starts at x = 24 + 6 = 30. The six columns next to the border are left out because
  // strands rooted in the chosen half may lean across it.
  for (int y = 0; y < kH; ++y)
    for (int x = kW / 2 + 6; x < kW; ++x) ASSERT_TRUE(Transparent(at(pre, x, y))) << x << "," << y;
  EXPECT_GT(Covered(pre), kW * kH / 5);
  // Post-Effect: hair everywhere, the source back where nothing is chosen.
  const Rendered post = RenderWith([](HostedFilter& h) {
    ShortHair(h);
    ChooseLeftHalf(h);
  });
  // Column 45 lies in the half that was not chosen. The source is opaque there, so its return
  // shows as full alpha, whether or not a strand crosses that pixel.
  EXPECT_NEAR(double(at(post, kW - 3, 10).alpha), white, tol);
  // SameBits compares whole renders, so the single pixels are wrapped as one-pixel results. In the
  // chosen half the chooser must leave the hair exactly as in the plain render.
  EXPECT_TRUE(SameBits(Rendered{0, {at(post, 5, 10)}}, Rendered{0, {at(plain, 5, 10)}}));
  // Both: the masked hair and the source back on the right.
  const Rendered both = RenderWith([](HostedFilter& h) {
    ShortHair(h);
    ChooseLeftHalf(h);
    h.SetPopup(pixelchooser::kApplyID, 2);
  });
  EXPECT_NEAR(double(at(both, kW - 3, 10).alpha), white, tol);
  // On the left the reference is the Pre-Effect image, not the plain one, since Both also masks
  // the source before the strands grow.
  EXPECT_TRUE(SameBits(Rendered{0, {at(both, 5, 10)}}, Rendered{0, {at(pre, 5, 10)}}));
  // "Mix with Original" 100 plainly gives the source back.
  const Rendered mixed = RenderWith([](HostedFilter& h) {
    ShortHair(h);
    h.SetSlider(0x74, 100);
  });
  const Pix p = at(mixed, 20, 20);
  // At x = 20 red should be 1 - 20/48, about 0.583. The tolerance of one and a half 8-bit levels
  // absorbs rounding in the narrowest pixel format.
  EXPECT_NEAR(double(p.red) / white, 1.0 - 20.0 / kW, 1.5 / 255);
}

TEST_F(HairFilterTest, HairfallLayerSteersTheStrands) {
  const Rendered plain = RenderWith([](HostedFilter&) {});
  // The source itself as the layer changes nothing; a layer rising to the right turns them.
  const Rendered same = RenderWith([](HostedFilter& h) {
    // IndexOf turns the control's identifier into its place in the parameter list, which is what
    // layers are bound by.
    h.effect.Params().BindLayer(h.IndexOf(kHairfallLayerID), std::make_shared<testhost::LayerSource>(Picture()));
  });
  EXPECT_TRUE(SameBits(plain, same));
  testhost::LayerSource rising = Picture();
  rising.mPixel = [](int32_t, int32_t x, int32_t) {
    const float v = float(x) / kW;
    return PF_PixelFloat{1.0f, v, v, v};
  };
  const Rendered turned = RenderWith([&](HostedFilter& h) {
    h.effect.Params().BindLayer(h.IndexOf(kHairfallLayerID), std::make_shared<testhost::LayerSource>(rising));
  });
  // The bound map slopes the opposite way to the source, so an identical image would mean that the
  // layer was ignored.
  EXPECT_FALSE(SameBits(plain, turned));
  // The weight layer is fetched only with "Use Weight Map".
  testhost::LayerSource heavy = Picture();
  heavy.mPixel = [](int32_t, int32_t, int32_t) { return PF_PixelFloat{1.0f, 1.0f, 1.0f, 1.0f}; };
  // Captures heavy by reference and copies it into the bound layer on each call. Changing
  // heavy.mPixel later therefore affects the next render but none of the earlier ones.
  auto weighted = [&](bool on) {
    return RenderWith([&](HostedFilter& h) {
      h.SetCheckbox(kUseWeightMapID, on);
      h.SetSlider(kWeightID, 1);
      h.effect.Params().BindLayer(h.IndexOf(kWeightLayerID), std::make_shared<testhost::LayerSource>(heavy));
    });
  };
  // The reference has the same Weight of 1 and no layer, so the map is the only difference between
  // the compared images.
  const Rendered unweighted = RenderWith([](HostedFilter& h) { h.SetSlider(kWeightID, 1); });
  EXPECT_TRUE(SameBits(weighted(false), unweighted));
  EXPECT_TRUE(SameBits(weighted(true), unweighted));  // a white weight map weighs 1
  // With the checkbox on, a black map must give another image. This shows that the match with the
  // white map was not simply a map that is never read.
  heavy.mPixel = [](int32_t, int32_t, int32_t) { return PF_PixelFloat{1.0f, 0.0f, 0.0f, 0.0f}; };
  EXPECT_FALSE(SameBits(weighted(true), unweighted));
}

using particletest::Polygon;
// Pixel corners of three separate rectangles. The first spans 2 to 24 across and 2 to 20 down, so
// its centre (13, 11) is well clear of the stroked outline.
const Polygon kMasks[] = {{{2, 2}, {24, 2}, {24, 20}, {2, 20}},
                          {{30, 4}, {44, 4}, {44, 14}, {30, 14}},
                          {{8, 26}, {40, 26}, {40, 34}, {8, 34}}};

// With keyed set, the masks are prepared with an animated position, without it with a static one.
// The count tests rely on the default.
void ThreeMasks(HostedFilter& h, bool keyed = true) {
  particletest::PaintMasks(h, kMasks, keyed, 6);
  ShortHair(h);
}

using particletest::gMaskPathCount;

TEST_F(HairFilterTest, MaskStrokesGrowHair) {
  // While the watch lives, a render leaves its number of stroke paths in gMaskPathCount. The next
  // render overwrites it, so each count is read before another render starts.
  auto watch = std::make_unique<particletest::StrokeCountWatch<HairFilter>>(kFilterID);
  const Rendered separate = RenderWith([](HostedFilter& h) { ThreeMasks(h); });
  EXPECT_EQ(gMaskPathCount, 3);
  const Rendered combined = RenderWith([](HostedFilter& h) {
    ThreeMasks(h);
    // Value 1 of this popup joins the masks into one path, so the same three masks give a count of
    // 1.
    h.SetPopup(0x7A0119, 1);
  });
  EXPECT_EQ(gMaskPathCount, 1);
  const Rendered none = RenderWith([](HostedFilter& h) {
    ShortHair(h);
    // The road is switched on with no mask to follow. The count must be 0, and the image is
    // compared further down.
    h.SetCheckbox(particlemask::kApplyAEMaskID, true);
  });
  EXPECT_EQ(gMaskPathCount, 0);
  // The watch ends here, so the remaining renders run on the ordinary filter.
  watch.reset();
  ASSERT_EQ(separate.err, 0);
  ASSERT_EQ(combined.err, 0);
  // Hair along the strokes only: none in the middle of the first mask, 9 pixels from its edges.
  int along = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const Pix& p = separate.pixels[size_t(y * kW + x)];
      // A 3 by 3 block around the centre of the first mask. Hair there would mean that the mask
      // was filled instead of stroked.
      if (x >= 12 && x <= 14 && y >= 10 && y <= 12) EXPECT_TRUE(Transparent(p)) << x << "," << y;
      if (!Transparent(p)) ++along;
    }
  EXPECT_GT(along, 50);
  // Strokes must cover less than the same hair settings grown over the full picture. Together with
  // the lower bound, this rules out both an empty and a full image.
  EXPECT_LT(along, Covered(RenderWith(ShortHair)));
  // A static "Position" paints no stroke: the cleared working image grows nothing.
  const Rendered still = RenderWith([](HostedFilter& h) {
    ThreeMasks(h, false);
    h.effect.Params().SetFixed(h.IndexOf(gluegunids::kPositionID), 90);
  });
  ASSERT_EQ(still.err, 0);
  // This differs from the case below: masks that exist but paint nothing leave an empty image,
  // while having no masks at all leaves the normal one.
  EXPECT_EQ(Covered(still), 0);
  // No masks: the road changes nothing and clears nothing.
  EXPECT_TRUE(SameBits(none, RenderWith(ShortHair)));
}

// A frame split among workers must not depend on the split. Each setting is rendered in both
// qualities with 1 and with 16 workers, and the results must match bit for bit.
TEST_F(HairFilterTest, WorkerCountDoesNotChangeTheImage) {
  const Setting settings[] = {
      [](HostedFilter& h) { h.SetSlider(lightgroup::kNoiseID, 5); },
      [](HostedFilter& h) {
        // Strands of length 500 on a picture 48 pixels wide reach far beyond the area where they
        // are rooted, so they can cross from one worker's share into another's.
        h.SetSlider(kLengthID, 500);
        h.SetSlider(kDensityID, 20);
      },
      [](HostedFilter& h) { particletest::UseOnePointLight(h, lightgroup::kUseHostLightsID); },
  };
  for (int quality : {0, 1})
    for (size_t i = 0; i < std::size(settings); ++i) {
      SCOPED_TRACE(testing::Message() << quality << " " << i);
      auto render = [&](unsigned workers) {
        return particletest::RenderOnWorkers(kFilterID, workers, quality != 0, settings[i], Picture());
      };
      const Rendered one = render(1), many = render(16);
      ASSERT_EQ(one.err, 0);
      // Two empty images would also be equal, so the single-worker render must show some hair
      // first.
      EXPECT_GT(Covered(one), 100);
      EXPECT_TRUE(SameBits(one, many));
    }
}

// Sources and layers a damaged project or a wild float image may hand in.
TEST_F(HairFilterTest, SmallAndWildSources) {
  for (int size : {0, 1}) {
    testhost::LayerSource tiny = Picture();
    tiny.mWidth = tiny.mHeight = size;
    EXPECT_EQ(RenderWith([](HostedFilter&) {}, tiny).err, 0);
    // An empty layer is refused by the layer checkout, which reports it; a 1 × 1 one serves.
    const PF_Err err = RenderWith([&](HostedFilter& h) {
                         h.effect.Params().BindLayer(h.IndexOf(kHairfallLayerID),
                                                     std::make_shared<testhost::LayerSource>(tiny));
                       }).err;
    EXPECT_EQ(err, size == 0 ? PF_Err(PF_Err_INTERNAL_STRUCT_DAMAGED) : PF_Err(0));
  }
  testhost::LayerSource wild = Picture();
  // The remainders cycle the bad values through the channels at different rates. At (1, 0) alpha
  // is 1, red and green are infinite and blue is not a number; at (0, 3) alpha, green and blue are
  // 5 and red is not a number.
  wild.mPixel = [](int32_t, int32_t x, int32_t y) {
    const float v[] = {std::nanf(""), HUGE_VALF, -HUGE_VALF, 5.0f};
    return PF_PixelFloat{x % 5 == 0 ? v[y % 4] : 1.0f, v[x % 4], v[(x + y) % 4], v[y % 4]};
  };
  EXPECT_EQ(RenderWith([](HostedFilter&) {}, wild).err, 0);
  // The weight map must be on for its layer to be read at all. Only the error code is checked, as
  // no particular image is defined for such input.
  EXPECT_EQ(RenderWith([&](HostedFilter& h) {
              h.effect.Params().BindLayer(h.IndexOf(kHairfallLayerID), std::make_shared<testhost::LayerSource>(wild));
              h.SetCheckbox(kUseWeightMapID, true);
              h.effect.Params().BindLayer(h.IndexOf(kWeightLayerID), std::make_shared<testhost::LayerSource>(wild));
            }).err,
            0);
}

}  // namespace
