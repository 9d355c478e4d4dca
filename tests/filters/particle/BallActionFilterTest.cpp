// "KRV Diza Rivira" through the test host: its 125 rows and their descriptions, the frame's
// answers (flags, name, control numbers, tracker targets, widgets), the descriptions a slot
// keeps, the hosts before After Effects 7, the supervision, and the render road (the chooser's
// options, "Mask Source", the mask strokes, a failing mask suite, the worker count).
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
#include "filters/particle/ParticleFilterChecks.h"
#include "filters/particle/ballaction/BallActionFilter.h"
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

using namespace BallActionFilterNS;

namespace {

using filtertest::HostedFilter;
using Setting = std::function<void(HostedFilter&)>;

class BallActionFilterTest : public filtertest::FilterHostTest {};

// The rows 0 to 57 as published: identifier, name, popup items, count, flags.
using particletest::TableRow;
const TableRow kRows[] = {
    {0x0, "", 0, nullptr},
    {0x840013, "KRV Diza Rivira", 0, nullptr},
    {0x84002E, "Show Overlay Controls", 0, "", 0x2},
    {0x7A011F, "Apply AE Mask", 0, nullptr},
    {0x7A0118, "AE Mask", 0, nullptr},
    {0x870008, "Paint Style", 0, nullptr},
    {0x870009, "Paint Action", 2, "Plain|Wobbly"},
    {0x87000A, "Wobble Width", 2, nullptr},
    {0x87000B, "Wobble Height", 2, nullptr},
    {0x87000C, "Wobble Speed", 2, nullptr},
    {0x84001B, "Random Seed", 0, nullptr},
    {0x87000D, "", 0, nullptr},
    {0x7A0119, "Choose Path", 3, "All Paths Separate|All Paths Combined|Choose Single Path"},
    {0x7A011A, "Single Path", 0, nullptr},
    {0x7A011C, "Position", 2, nullptr},
    {0x7A011D, "Path Direction", 4, "Forward|Backward|Forward_Backward|Backward_Forward"},
    {0x870003, "Stroke Width", 2, nullptr},
    {0x870004, "Density", 2, nullptr},
    {0x870005, "Time Span (secs)", 2, nullptr},
    {0x7A011E, "", 0, nullptr},
    {0x1, "Scatter", 2, nullptr},
    {0x2, "Rotation Axis", 9, "X Axis|Y Axis|Z Axis|XY Axis|XZ Axis|YZ Axis|XYZ Axis|X15Z Axis|XY15Z Axis"},
    {0x3, "Rotation", 2, nullptr},
    {0x4, "Twist Property", 13,
     "X Axis|Y Axis|Center X|Center Y|Radius|Random|Red|Green|Blue|Brightness|Diamond|Rectangular|Fast Top"},
    {0x5, "Twist Angle", 2, nullptr},
    {0x880006, "Perspective", 2, nullptr},
    {0x6, "Grid Spacing", 2, nullptr},
    {0x7, "Ball Size", 2, nullptr},
    {0x880009, "Size Randomization", 2, nullptr},
    {0x9, "Instability State", 2, nullptr},
    {0x88000B, "Random Seed", 0, nullptr},
    {0x84002F, "Use Host Lights", 0, ""},
    {0x88000C, "Lighting", 3, "None|Simple|Standard"},
    {0x88000D, "Shading", 2, nullptr},
    {0x840002, "Light Geometry", 0, nullptr},
    {0x840003, "Light Type", 2, "Distant|Point"},
    {0x840004, "Elevation", 2, nullptr},
    {0x840005, "Direction", 2, nullptr},
    {0x840006, "Position", 0, nullptr},
    {0x840008, "", 0, nullptr},
    {0x840009, "Light Properties", 0, nullptr},
    {0x84000A, "Light Intensity", 2, nullptr},
    {0x84000B, "Light Color", 0, nullptr},
    {0x84000C, "Ambient", 2, nullptr},
    {0x84000D, "Diffuse", 2, nullptr},
    {0x84000E, "Specular", 2, nullptr},
    {0x84000F, "Specular Spread", 2, nullptr},
    {0x840010, "Metallic", 2, nullptr},
    {0x840011, "Noise", 1, nullptr},
    {0x840012, "", 0, nullptr},
    {0x74, "Mix with Original", 1, nullptr},
    {0x88000E, "Apply PixelChooser", 0, nullptr},
    {0x88000F, "Mask Source", 0, ""},
    {0x880010, "Mask Result", 0, ""},
    {0x880011, "Modify Ball Size", 0, ""},
    {0x880012, "Modify Scatter", 0, ""},
    {0x880013, "Modify Twist Angle", 0, ""},
    {0x880014, "", 0, nullptr},
};

TEST_F(BallActionFilterTest, TableRowByRow) {
  const std::span<const AEParamInfo> table = sParamArray();
  ASSERT_EQ(table.size(), 125u);
  ASSERT_EQ(std::size(kRows), 58u);
  particletest::ExpectTableRows(table, kRows);
  // Rows 58 to 124: the tracker's and the chooser's.
  particletest::ExpectSharedRows(table, 58);
}

// Every own row's description, on After Effects and on Final Cut (its five other sliders).
TEST_F(BallActionFilterTest, DescriptionsAndLimitedRanges) {
  using distorttest::Range;
  distorttest::ForEachDescribingHost(kFilterID, [](HostedFilter&, FilterShell&, const ParamDescription& map,
                                                   bool limited) {
    using particletest::Ranged;
    const Range angle{-35999, 35999}, dial{-360, 360};
    const Ranged ranged[] = {
        {0x87000A, kParamTypeSlider, {0, 1024}, {0, 10}, {0, 10}, 2.5f},
        {0x87000B, kParamTypeSlider, {0, 1024}, {0, 10}, {0, 10}, 2.5f},
        {0x87000C, kParamTypeSlider, {0, 500}, {0, 100}, {0, 100}, 25},
        {0x84001B, kParamTypeSlider, {0, 32000}, {0, 32000}, {0, 32000}, 0},
        {0x7A011C, kParamTypeAngle, angle, dial, dial, 0},
        {0x870003, kParamTypeSlider, {0, 1024}, {0, 25}, {0, 500}, 4},
        {0x870004, kParamTypeSlider, {0, 200}, {2, 100}, {2, 100}, 25},
        {0x870005, kParamTypeSlider, {0, 3000}, {0, 20}, {0, 20}, 0},
        {0x870006, kParamTypeSlider, {0, 200}, {0, 150}, {0, 200}, 100},
        {0x870007, kParamTypeSlider, {0, 100}, {0, 100}, {0, 100}, 100},
        {0x1, kParamTypeSlider, {-1024, 1024}, {0, 100}, {-1024, 1024}, 0},
        {0x3, kParamTypeAngle, angle, dial, dial, 0},
        {0x5, kParamTypeAngle, angle, dial, dial, 0},
        {0x880006, kParamTypeSlider, {0, 500}, {0, 100}, {0, 100}, 55},
        {0x6, kParamTypeSlider, {0, 50}, {1, 10}, {0, 50}, 5},
        {0x7, kParamTypeSlider, {0, 100}, {0, 4}, {0, 10}, 1},
        {0x880009, kParamTypeSlider, {0, 100}, {0, 100}, {0, 100}, 0},
        {0x9, kParamTypeAngle, angle, dial, dial, 0},
        {0x88000B, kParamTypeSlider, {0, 32000}, {0, 32000}, {0, 32000}, 1024},
        {0x88000D, kParamTypeSlider, {0, 100}, {0, 100}, {0, 100}, 50},
        {0x840004, kParamTypeSlider, {0, 500}, {0, 100}, {0, 100}, 50},
        {0x840005, kParamTypeAngle, angle, dial, dial, -45},
        {0x84000A, kParamTypeSlider, {0, 1000}, {0, 200}, {0, 200}, 100},
        {0x84000C, kParamTypeSlider, {0, 100}, {0, 100}, {0, 100}, 10},
        {0x84000D, kParamTypeSlider, {0, 100}, {0, 100}, {0, 100}, 100},
        {0x84000E, kParamTypeSlider, {0, 100}, {0, 100}, {0, 100}, 50},
        {0x84000F, kParamTypeSlider, {0.001f, 0.5f}, {0.004f, 0.25f}, {0.004f, 0.25f}, 0.02f},
        {0x840010, kParamTypeSlider, {0, 100}, {0, 100}, {0, 100}, 50},
        {0x840011, kParamTypeSlider, {0, 1000}, {0, 100}, {0, 100}, 5},
        {0x74, kParamTypeSlider, {0, 100}, {0, 100}, {0, 100}, 0},
    };
    particletest::ExpectRanged(map, ranged, limited);
    using particletest::Word;
    const Word words[] = {
        {0x84002E, kParamTypeCheckbox, 1}, {0x7A011F, kParamTypeCheckbox, 0}, {0x7A0118, 23, 0},
        {0x870008, 23, 0},                 {0x870009, kParamTypePopup, 0},    {0x87000D, 24, 0},
        {0x7A0119, kParamTypePopup, 0},    {0x7A011A, 22, 0},                 {0x7A011D, kParamTypePopup, 0},
        {0x7A011E, 24, 0},                 {0x2, kParamTypePopup, 0},         {0x4, kParamTypePopup, 0},
        {0x84002F, 63, 0},                 {0x88000C, kParamTypePopup, 1},    {0x840003, kParamTypePopup, 0},
        {0x88000E, 23, 0},                 {0x88000F, kParamTypeCheckbox, 0}, {0x880010, kParamTypeCheckbox, 1},
        {0x880011, kParamTypeCheckbox, 0}, {0x880012, kParamTypeCheckbox, 0}, {0x880013, kParamTypeCheckbox, 0},
        {0x880014, 24, 0},                 {0x7A0117, kParamTypePopup, 0},    {0x7A011B, kParamTypeCheckbox, 1},
        {0x840001, kParamTypeCheckbox, 1},
    };
    particletest::ExpectWords(map, words);
    // The mask and stroke controls need After Effects 7.
    for (uint32_t id : {0x7A011Fu, 0x7A0118u, 0x87000Du, 0x84001Bu, 0x870005u})
      EXPECT_NE(map.Find(id)->mParamHostFlags & 0x20u, 0u) << std::hex << id;
    EXPECT_EQ(map.Find(0x1)->mParamHostFlags & 0x20u, 0u);
  });
}

// A description held before the first construction is replaced for the identifiers the
// filter assigns and kept for those it adds only where missing.
TEST_F(BallActionFilterTest, AssignedDescriptionsReplaceKeptOnesStay) {
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  ParamDescription& map = *GetCurrentParamInfoPtr(unsigned(kFilterID));
  const ParamDescriptor other(0.0f, 7.0f, 0.0f, 7.0f, 3.0f, kParamTypeSlider, 0);
  for (uint32_t id : {kScatterID, kShadingID, 0x74u, 0x870004u, 0x880010u, 0x84000Cu}) map.Replace(id, other);
  const std::unique_ptr<FilterShell> again(AERegistry::BuildFilter(kFilterID, false));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(map.Find(kScatterID)->mMaxFloat, 1024.0f);
  EXPECT_EQ(map.Find(kShadingID)->mMaxFloat, 100.0f);
  EXPECT_EQ(map.Find(0x74)->mMaxFloat, 100.0f);
  for (uint32_t id : {0x870004u, 0x880010u, 0x84000Cu}) EXPECT_EQ(map.Find(id)->mMaxFloat, 7.0f) << std::hex << id;
  hosted.Finish();
}

TEST_F(BallActionFilterTest, HostsBeforeAfterEffects7HaveNoMaskControls) {
  HostedFilter hosted(kFilterID, testhost::HostProfile::AfterEffects(6, 5));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  for (uint32_t id : {0x7A011Fu, 0x7A0118u, 0x7A0119u, 0x870003u, 0x84001Bu, 0x87000Du})
    EXPECT_FALSE(hosted.Has(id)) << std::hex << id;
  EXPECT_TRUE(hosted.Has(kScatterID));
  filtertest::InCall(hosted, [](FilterShell& shell) { EXPECT_EQ(shell.GetOption(kApplyAEMaskID), 0u); });
  hosted.Finish();
}

// Records every widget with its radius kind.
class WidgetRecorder : public ContainerOverlay {
 public:
  struct Call {
    bool dial;
    int param, centre;
    Pix32 colour;
    float angle;
    int radius;
  };
  using ContainerOverlay::ContainerOverlay;
  void AddXYMasterOverlay(int param, Pix32 colour, float angle, int centre, Vector2) override {
    calls.push_back({false, param, centre, colour, angle, -1});
  }
  void AddRotationOverlay(int param, float offset, Pix32 colour, RotationWidgetRadius radius, int centre) override {
    calls.push_back({true, param, centre, colour, offset, int(radius)});
  }
  std::vector<Call> calls;
};

TEST_F(BallActionFilterTest, FrameAnswers) {
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  EXPECT_EQ(AERegistry::sAEFilterMap().at(kFilterID).callbacks, nullptr);
  filtertest::InCall(hosted, [](FilterShell& shell) {
    EXPECT_EQ(shell.GetMyOutFlags(), PF_OutFlags(0x1000));
    EXPECT_EQ(shell.GetOutFlags2(), PF_OutFlags2(0x1004));
    EXPECT_EQ(shell.GetFilterNameStringID(), 173);
    EXPECT_EQ(shell.GetThumbnailId(), 9000);
    EXPECT_STREQ(shell.GetFilterCategory(), "KRV Particle");
    EXPECT_EQ(shell.MapControlID(125), 0);
    EXPECT_EQ(shell.MapControlID(0), 0);
    EXPECT_EQ(shell.MapControlID(20), 0x1);
    EXPECT_EQ(shell.MapControlIDForHostStorage(1), 0x840013);
    EXPECT_FALSE(shell.HasSplitScreenAuto());
    EXPECT_TRUE(shell.NeedsTransparentDestImage());
    EXPECT_TRUE(shell.HasMotionTracker());
    EXPECT_TRUE(shell.ConvertsKRVSmallNumberParams());
    EXPECT_TRUE(shell.CanReadVersion1SequenceData());
    EXPECT_EQ(shell.GetParamSliderFactor(0x7), 1.0f);
    bool first = true, second = true;
    shell.HasAVXPreGeometrics(first, second);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    char about[256] = {};
    EXPECT_EQ(shell.About(about), 0);
    EXPECT_EQ(std::string(about).rfind("KRV Diza Rivira", 0), 0u);
    const int* ez = shell.GetEZModeControls();
    ASSERT_NE(ez, nullptr);
    std::vector<int> list;
    for (const int* p = ez; *p != -1; ++p) list.push_back(*p);
    ASSERT_EQ(list.size(), 30u);
    EXPECT_EQ(list[5], 0x880006);
    EXPECT_EQ(list[13], 0x840002);
    EXPECT_EQ(list.back(), 0x74);
    EXPECT_EQ(*shell.GetCheckOutControls(), -1);
  });

  auto widgets = [&] {
    std::vector<WidgetRecorder::Call> calls;
    filtertest::InCall(hosted, [&](FilterShell& shell) {
      WidgetRecorder container(nullptr, shell);
      shell.RegisterGenericWidgets(nullptr, container);
      calls = container.calls;
    });
    return calls;
  };
  const auto calls = widgets();
  ASSERT_EQ(calls.size(), 4u);
  const WidgetRecorder::Call want[] = {{true, 3, -1, kOverlayColorRed, 0.0f, kRotationRadiusSmall},
                                       {true, 5, -1, kOverlayColorBlue, 0.0f, kRotationRadiusMedium},
                                       {false, 1, -1, kOverlayColorGreen, 15.0f, -1},
                                       {false, 0x880006, -1, kOverlayColorYellow, -15.0f, -1}};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(calls[i].dial, want[i].dial);
    EXPECT_EQ(calls[i].param, want[i].param);
    EXPECT_EQ(calls[i].centre, -1);
    EXPECT_EQ(calls[i].angle, want[i].angle);
    EXPECT_EQ(calls[i].radius, want[i].radius);
    EXPECT_TRUE(centredtest::SameColour(calls[i].colour, want[i].colour));
  }
  hosted.SetCheckbox(0x84002E, false);
  EXPECT_TRUE(widgets().empty());
  hosted.Finish();
  distorttest::ExpectTrackerDrives(kFilterID, "None|PixelChooser|Light Postion", {0, 0x610005, 0x840006});
}

TEST_F(BallActionFilterTest, Supervision) {
  HostedFilter hosted(kFilterID);
  hosted.host.SetRequireBalancedSuites(true);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  ASSERT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
  // "Lighting" greys under host lights; "Shading" lives only with "Simple" and no host lights.
  for (bool host : {false, true})
    for (int lighting : {0, 1, 2}) {
      SCOPED_TRACE(testing::Message() << host << " " << lighting);
      hosted.SetCheckbox(lightgroup::kUseHostLightsID, host);
      stylizetest::ChangePopup(hosted, kLightingID, lighting);
      EXPECT_EQ(hosted.Enabled(kLightingID), !host);
      EXPECT_EQ(hosted.Enabled(kShadingID), lighting == 1 && !host);
      if (!host) EXPECT_EQ(hosted.Enabled(lightgroup::kElevationID), lighting == 2);
    }
  hosted.SetCheckbox(lightgroup::kUseHostLightsID, false);
  const uint32_t maskRows[] = {0x7A0118, 0x7A0119, 0x7A011C, 0x7A011D, 0x7A011E, 0x870008,
                               0x870009, 0x87000D, 0x870003, 0x870004, 0x870005};
  const uint32_t wobbleRows[] = {0x87000A, 0x87000B, 0x87000C, 0x84001B};
  struct Case {
    bool mask;
    int choose, action;
  };
  for (const Case& c : {Case{false, 0, 0}, Case{true, 0, 0}, Case{true, 2, 0}, Case{true, 2, 1}, Case{false, 2, 1}}) {
    SCOPED_TRACE(testing::Message() << c.mask << " " << c.choose << " " << c.action);
    hosted.SetPopup(0x7A0119, c.choose);
    hosted.SetPopup(0x870009, c.action);
    hosted.ChangeCheckbox(kApplyAEMaskID, !c.mask);
    hosted.ChangeCheckbox(kApplyAEMaskID, c.mask);
    for (uint32_t id : maskRows) EXPECT_EQ(hosted.Enabled(id), c.mask) << std::hex << id;
    EXPECT_EQ(hosted.Enabled(0x7A011A), c.mask && c.choose == 2);
    for (uint32_t id : wobbleRows) EXPECT_EQ(hosted.Enabled(id), c.mask && c.action == 1) << std::hex << id;
  }
  EXPECT_STREQ(hosted.Declared(0x7A011D).name, "Direction");
  const uint32_t options[] = {0x88000E, 0x88000F, 0x880010, 0x880011, 0x880012, 0x880013, 0x880014};
  for (int chooser : {0, 1, 0}) {
    stylizetest::ChangePopup(hosted, pixelchooser::kViewModeID, chooser);
    for (uint32_t id : options) EXPECT_EQ(hosted.Enabled(id), chooser != 0) << std::hex << id;
  }
  EXPECT_EQ(hosted.host.Problems().Total(), 0u) << hosted.host.Problems().Describe();
  hosted.Finish();
}

// ---- renders ----

constexpr int kW = 48, kH = 36;
constexpr int32_t kSecond = 600;

testhost::LayerSource Picture() {
  testhost::LayerSource layer;
  layer.mWidth = kW;
  layer.mHeight = kH;
  layer.mPixel = [](int32_t, int32_t x, int32_t y) {
    return PF_PixelFloat{1.0f, float(x) / kW, float(y) / kH, 0.5f};
  };
  return layer;
}

struct Rendered {
  PF_Err err = 0;
  std::vector<Pix> pixels;
};

Rendered RenderWith(const Setting& set, const testhost::LayerSource& layer = Picture()) {
  HostedFilter hosted(kFilterID);
  hosted.BindSource(layer);
  EXPECT_EQ(hosted.dispatcher.Setup(), 0);
  testhost::EffectSettings& s = hosted.effect.Settings();
  s.mTimeScale = kSecond;
  s.mTimeStep = 100;
  s.mLocalTimeStep = 100;
  s.mTotalTime = 10 * kSecond;
  s.mCurrentTime = kSecond;
  set(hosted);
  testhost::OwnedWorld out;
  Rendered r;
  r.err = hosted.dispatcher.Render(s.mCurrentTime, &out);
  const PF_LayerDef& w = out.World();
  for (int y = 0; y < w.height; ++y) {
    const Pix* row = reinterpret_cast<const Pix*>(static_cast<const char*>(w.data) + ptrdiff_t(y) * w.rowbytes);
    r.pixels.insert(r.pixels.end(), row, row + w.width);
  }
  out.Release();
  hosted.Finish();
  return r;
}

bool Transparent(const Pix& p) { return p.alpha == 0 && p.red == 0 && p.green == 0 && p.blue == 0; }
int Covered(const Rendered& r) {
  int n = 0;
  for (const Pix& p : r.pixels) n += p.alpha != 0;
  return n;
}
bool SameBits(const Rendered& a, const Rendered& b) {
  return a.pixels.size() == b.pixels.size() &&
         std::memcmp(a.pixels.data(), b.pixels.data(), a.pixels.size() * sizeof(Pix)) == 0;
}

// Chooser "Inside Rectangle" over the left half, hard edged.
void ChooseLeftHalf(HostedFilter& h) { particletest::ChooseRectangle(h, kW / 2.0, kH); }

TEST_F(BallActionFilterTest, BallsCoverTheLayerAndTheOptionsNeedTheChooser) {
  const Rendered plain = RenderWith([](HostedFilter&) {});
  ASSERT_EQ(plain.err, 0);
  EXPECT_GT(Covered(plain), kW * kH / 2);
  // With the chooser off its options change nothing.
  const Rendered optionsOnly = RenderWith([](HostedFilter& h) {
    for (uint32_t id : {kMaskSourceID, kModifyBallSizeID, kModifyScatterID, kModifyTwistAngleID})
      h.SetCheckbox(id, true);
  });
  EXPECT_TRUE(SameBits(plain, optionsOnly));
  // "Mask Source" with the chooser on the left half: balls only from the left half, and
  // "Mask Result" off leaves the right half transparent.
  const Rendered masked = RenderWith([](HostedFilter& h) {
    ChooseLeftHalf(h);
    h.SetCheckbox(kMaskSourceID, true);
    h.SetCheckbox(kMaskResultID, false);
  });
  ASSERT_EQ(masked.err, 0);
  for (int y = 0; y < kH; ++y)
    for (int x = kW / 2 + 8; x < kW; ++x) ASSERT_TRUE(Transparent(masked.pixels[size_t(y * kW + x)])) << x << "," << y;
  EXPECT_FALSE(Transparent(masked.pixels[size_t(kH / 2 * kW + 6)]));
  // "Modify Ball Size" with a weight of 0 on the right half: no balls there either.
  const Rendered sized = RenderWith([](HostedFilter& h) {
    ChooseLeftHalf(h);
    h.SetCheckbox(kModifyBallSizeID, true);
    h.SetCheckbox(kMaskResultID, false);
  });
  for (int y = 0; y < kH; ++y)
    for (int x = kW / 2 + 8; x < kW; ++x) ASSERT_TRUE(Transparent(sized.pixels[size_t(y * kW + x)]));
  // "Mask Result" at mix 0 gives the source back where nothing is chosen.
  const Rendered result = RenderWith(ChooseLeftHalf);
  const Pix p = result.pixels[size_t(10 * kW + kW - 3)];
  EXPECT_NEAR(double(p.alpha), double(kBuildWhiteLevel), BuildTraits::kIsInteger ? 1 : 1e-5);
}

// Three masks, "Position" keyed from 0° at 0 s to 360° at 1 s (or left still), balls every 2
// units without shading.
void ThreeMasks(HostedFilter& h, bool keyed = true) {
  particletest::AddThreeMasks(h);
  h.SetCheckbox(kApplyAEMaskID, true);
  if (keyed) {
    h.effect.Params().SetFixed(h.IndexOf(gluegunids::kPositionID), 0, 0);
    h.effect.Params().SetFixed(h.IndexOf(gluegunids::kPositionID), 360, kSecond);
  }
  h.SetSlider(gluegunids::kStrokeWidthID, 25);
  h.SetSlider(kGridSpacingID, 0);  // balls every 2 units
  h.SetPopup(kLightingID, kLightingNone);
}

// What the mask road counted and made.
int32_t gMaskPathCount = -1;
class WatchedBalls : public BallActionFilter {
 public:
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override {
    const PF_Err err = BallActionFilter::Render(source, dest);
    gMaskPathCount = MaskPathCount();
    return err;
  }
};
FilterShell* CreateWatched() { return new WatchedBalls(); }

TEST_F(BallActionFilterTest, MaskStrokesBecomeTheBalls) {
  {
    // The registry is filled by the first call into the module.
    HostedFilter first(kFilterID);
    ASSERT_EQ(first.dispatcher.Setup(), 0);
    first.Finish();
  }
  const AEFilterFunctions real = AERegistry::sAEFilterMap().at(kFilterID);
  AERegistry::RegisterFilter(kFilterID, &CreateWatched, real.callbacks);
  const Rendered separate = RenderWith([](HostedFilter& h) {
    ThreeMasks(h);
    h.SetPopup(0x7A0119, 0);
  });
  EXPECT_EQ(gMaskPathCount, 3);
  const Rendered combined = RenderWith([](HostedFilter& h) {
    ThreeMasks(h);
    h.SetPopup(0x7A0119, 1);
  });
  EXPECT_EQ(gMaskPathCount, 1);
  const Rendered none = RenderWith([](HostedFilter& h) { h.SetCheckbox(kApplyAEMaskID, true); });
  EXPECT_EQ(gMaskPathCount, 0);
  AERegistry::RegisterFilter(kFilterID, real.create, real.callbacks);
  ASSERT_EQ(separate.err, 0);
  ASSERT_EQ(combined.err, 0);
  // The balls lie along the strokes: away from every outline nothing is drawn, on them the
  // painted colours of the layer.
  const Rendered plain = RenderWith([](HostedFilter& h) { h.SetSlider(kGridSpacingID, 0); h.SetPopup(kLightingID, 0); });
  int along = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const Pix& p = separate.pixels[size_t(y * kW + x)];
      if (x >= 12 && x <= 16 && y >= 8 && y <= 10) ASSERT_TRUE(Transparent(p)) << x << "," << y;
      if (!Transparent(p)) ++along;
    }
  EXPECT_GT(along, 50);
  EXPECT_LT(along, Covered(plain));
  // Each ball has the colour the strokes cut out of the layer at its grid point, a few pixels
  // away at most: red runs with x, green with y.
  const double white = double(kBuildWhiteLevel);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const Pix& p = separate.pixels[size_t(y * kW + x)];
      if (p.alpha != BuildTraits::kWhite) continue;
      EXPECT_NEAR(double(p.red) / white, double(x) / kW, 3.5 / kW) << x << "," << y;
      EXPECT_NEAR(double(p.green) / white, double(y) / kH, 3.5 / kH) << x << "," << y;
    }
  // A static "Position" paints no stroke: the working image is the cleared output, no ball.
  const Rendered still = RenderWith([](HostedFilter& h) {
    ThreeMasks(h, false);
    h.effect.Params().SetFixed(h.IndexOf(gluegunids::kPositionID), 90);
  });
  ASSERT_EQ(still.err, 0);
  EXPECT_EQ(Covered(still), 0);
  // With no masks the road renders as if off.
  EXPECT_TRUE(SameBits(none, RenderWith([](HostedFilter& h) { (void)h; })));
}

TEST_F(BallActionFilterTest, FailingMaskSuiteReturnsItsErrorWithNothingDrawn) {
  const Rendered r = RenderWith([](HostedFilter& h) {
    h.effect.Masks().Add(1, testhost::PolygonShape({{4, 4}, {40, 4}, {40, 30}}, false)).mErrors.mSegments =
        PF_Err_BAD_CALLBACK_PARAM;
    h.SetCheckbox(kApplyAEMaskID, true);
  });
  EXPECT_EQ(r.err, PF_Err_BAD_CALLBACK_PARAM);
  for (const Pix& p : r.pixels) ASSERT_TRUE(Transparent(p));
}

// 1 and 16 workers give the same pixels, for each shading and quality and the host lights.
TEST_F(BallActionFilterTest, WorkerCountDoesNotChangeTheImage) {
  const Setting settings[] = {
      [](HostedFilter& h) { h.SetPopup(kLightingID, kLightingSimple); },
      [](HostedFilter& h) {
        h.SetPopup(kLightingID, kLightingStandard);
        h.SetSlider(lightgroup::kNoiseID, 5);
        h.SetSlider(kScatterID, 30);
      },
      [](HostedFilter& h) {
        h.SetCheckbox(lightgroup::kUseHostLightsID, true);
        particletest::AddHostLight(h);
      },
  };
  for (int quality : {0, 1})
    for (size_t i = 0; i < std::size(settings); ++i) {
      SCOPED_TRACE(testing::Message() << quality << " " << i);
      auto render = [&](unsigned workers) {
        MPSetProcessorsForTesting(workers);
        const Rendered r = RenderWith([&](HostedFilter& h) {
          h.effect.Settings().mQuality = quality != 0 ? PF_Quality_HI : PF_Quality_LO;
          settings[i](h);
        });
        MPSetProcessorsForTesting(0);
        return r;
      };
      const Rendered one = render(1), many = render(16);
      ASSERT_EQ(one.err, 0);
      EXPECT_TRUE(SameBits(one, many));
    }
}

// Sources a damaged project or a wild float image may hand in.
TEST_F(BallActionFilterTest, SmallAndWildSources) {
  for (int size : {0, 1}) {
    testhost::LayerSource tiny = Picture();
    tiny.mWidth = tiny.mHeight = size;
    EXPECT_EQ(RenderWith([](HostedFilter&) {}, tiny).err, 0);
  }
  testhost::LayerSource wild = Picture();
  wild.mPixel = [](int32_t, int32_t x, int32_t y) {
    const float v[] = {std::nanf(""), HUGE_VALF, -HUGE_VALF, 5.0f};
    return PF_PixelFloat{1.0f, v[x % 4], v[(x + y) % 4], v[y % 4]};
  };
  for (int property = kTwistRed; property <= kTwistBrightness; ++property)
    EXPECT_EQ(RenderWith([&](HostedFilter& h) { h.SetPopup(kTwistPropertyID, property); }, wild).err, 0);
}

}  // namespace
