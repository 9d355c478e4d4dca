// "KRV Vuzo Zez" through the test host: its 113 rows, the ranges After Effects 6.5 and Final
// Cut get, its answers and light defaults, the supervision of its controls, the stroke-width
// handle, the tracker's targets and the render road (brush and masks, the chooser's two
// switches, the mix, the stops).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "chooser/PixelChooserParamIds.h"
#include "filters/FilterHostFixture.h"
#include "filters/blur/CenteredFilterHarness.h"
#include "filters/light/LightHostedRenders.h"
#include "filters/stylize/StylizeDescriptorChecks.h"
#include "filters/stylize/StylizeSupervisionChecks.h"
#include "filters/stylize/gluegun/GlueGunFilter.h"
#include "filters/stylize/gluegun/GlueGunFilterObs.h"
#include "filters/stylize/gluegun/GlueGunParamIds.h"
#include "image/BuildPixel.h"
#include "lighting/LightGroupIDs.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"
#include "testhost/LayerMasks.h"
#include "testhost/Scene.h"
#include "tracker/AEMotionTrackerFilter.h"
#include "ui/OverlayColors.h"

using namespace GlueGunFilterNS;
using namespace gluegunids;

namespace {

using centredtest::Largest;
using filtertest::HostedFilter;

class GlueGunFilterTest : public filtertest::FilterHostTest {};

constexpr int kW = 64, kH = 48;
constexpr int32_t kSecond = 3000;
constexpr uint32_t kMixID = 0x74, kMaskResultID = 0x840016, kClipHeightID = 0x840017;
constexpr uint32_t kMaskGroupID = 0x7A0118;

TEST_F(GlueGunFilterTest, TableRowByRow) {
  const std::span<const AEParamInfo> table = sParamArray();
  ASSERT_EQ(table.size(), 113u);
  stylizetest::ExpectHeadRows(table, "KRV Vuzo Zez");
  EXPECT_EQ(table[1].mParamID, 1u);
  struct Row {
    uint32_t id;
    const char* name;
    int64_t number;
    const char* items;
    int64_t flags;
  };
  const char* none = nullptr;
  const Row own[] = {
      {0x7A0117, "Path Type", 2, "Brush Position|AE Mask", 0x20},
      {0x870001, "Brush Position (Must Animate)", 0, none, 0x20},
      {0x7A0118, "AE Mask", 0, none, 0x20},
      {0x7A0119, "Choose Path", 3, "All Paths Separate|All Paths Combined|Choose Single Path", 0x20},
      {0x7A011A, "Single Path", 0, none, 0x20},
      {0x7A011C, "Position", 0, none, 0x20},
      {0x7A011D, "Path Direction", 4, "Forward|Backward|Forward_Backward|Backward_Forward", 0x20},
      {0x7A011E, "", 0, none, 0x20},
      {0x870003, "Stroke Width", 2, none, 0x20},
      {0x870004, "Density", 2, none, 0x20},
      {0x870005, "Time Span (secs)", 2, none, 0x20},
      {0x870006, "Reflection Amount", 2, none, 0x20},
      {0x870007, "Blob Influence", 2, none, 0x20},
      {0x870008, "Paint Style", 0, none, 0x20},
      {0x870009, "Paint Action", 2, "Plain|Wobbly", 0x20},
      {0x87000A, "Wobble Width", 2, none, 0x20},
      {0x87000B, "Wobble Height", 2, none, 0x20},
      {0x87000C, "Wobble Speed", 2, none, 0x20},
      {0x84001B, "Random Seed", 0, none, 0x20},
      {0x87000D, "", 0, none, 0x20},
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
      {0x840016, "Mask Result", 0, none, 0x20},
      {0x840017, "Clip Height", 0, none, 0x20},
      {0x840015, "", 0, none, 0x20},
  };
  ASSERT_EQ(std::size(own), 43u);
  stylizetest::ExpectOwnRows(table, 3, own);
  // The tracker's 37 rows from 46, the chooser's 30 of variant A from 83.
  EXPECT_EQ(table[46].mParamID, 0x400828u);
  EXPECT_EQ(table[82].mParamID, 0x400829u);
  EXPECT_EQ(table[83].mParamID, 0x610021u);
  EXPECT_EQ(table[112].mParamID, 0x61001Cu);
}

struct Range {
  uint32_t id;
  double validMin, validMax, sliderMin, sliderMax, limitedMin, limitedMax, dephault;
};
const Range kRanges[] = {{kStrokeWidthID, 0, 1024, 0, 25, 0, 500, 4},
                         {kDensityID, 0, 200, 2, 100, 2, 100, 25},
                         {kTimeSpanID, 0, 3000, 0, 20, 0, 20, 0},
                         {kReflectionAmountID, 0, 200, 0, 150, 0, 200, 100},
                         {kBlobInfluenceID, 0, 100, 0, 100, 0, 100, 100},
                         {kWobbleWidthID, 0, 1024, 0, 10, 0, 10, 2.5},
                         {kWobbleHeightID, 0, 1024, 0, 10, 0, 10, 2.5},
                         {kWobbleSpeedID, 0, 500, 0, 100, 0, 100, 25},
                         {kRandomSeedID, 0, 32000, 0, 32000, 0, 32000, 0},
                         {kMixID, 0, 100, 0, 100, 0, 100, 0}};

void ExpectRanges(HostedFilter& h) {
  for (const Range& r : kRanges) {
    SCOPED_TRACE(testing::Message() << std::hex << r.id);
    const PF_ParamDef d = h.Declared(r.id);
    EXPECT_EQ(d.u.fd.valid_min, int32_t(r.validMin * 65536));
    EXPECT_EQ(d.u.fd.valid_max, int32_t(r.validMax * 65536));
    EXPECT_EQ(d.u.fd.slider_min, int32_t(r.sliderMin * 65536));
    EXPECT_EQ(d.u.fd.slider_max, int32_t(r.sliderMax * 65536));
    EXPECT_EQ(d.u.fd.dephault, int32_t(r.dephault * 65536));
  }
}

// The mask-path controls exist from After Effects 7 on; Final Cut widens two sliders.
TEST_F(GlueGunFilterTest, RowsAndRangesPerHost) {
  const uint32_t maskRows[] = {kPathTypeID, kMaskGroupID, kChoosePathID, kSinglePathID, kPositionID,
                               kPathDirectionID, kMaskGroupEndID};
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  EXPECT_TRUE(AERegistry::IsRegistered(kFilterID));
  EXPECT_EQ(hosted.effect.Params().Count(), 113);
  for (uint32_t id : maskRows) EXPECT_TRUE(hosted.Has(id)) << std::hex << id;
  ExpectRanges(hosted);
  hosted.Finish();

  HostedFilter older(kFilterID, testhost::HostProfile::AfterEffects(12, 11));
  ASSERT_EQ(older.dispatcher.Setup(), 0);
  EXPECT_EQ(older.effect.Params().Count(), 106);
  for (uint32_t id : maskRows) EXPECT_FALSE(older.Has(id)) << std::hex << id;
  EXPECT_TRUE(older.Has(kBrushPositionID));
  older.Finish();

  stylizetest::ExpectFinalCutLimits(kFilterID, kRanges);
}

TEST_F(GlueGunFilterTest, AnswersStorageAndDescriptions) {
  SetCurrentParamDesciption(kFilterID, true, true);
  GlueGunFilter filter;
  EXPECT_STREQ(filter.GetFilterName(), "KRV Vuzo Zez");
  EXPECT_STREQ(filter.GetFilterCategory(), "KRV Stylize");
  EXPECT_EQ(filter.GetFilterNameStringID(), 190);
  EXPECT_EQ(filter.GetNumberOfParams(), 113);
  EXPECT_EQ(filter.GetMyOutFlags(), 6);
  EXPECT_EQ(filter.GetOutFlags2(), 0x1004);
  EXPECT_TRUE(filter.SupportsAELights());
  EXPECT_TRUE(filter.UsesNewPCScheme());
  EXPECT_FALSE(filter.HasSplitScreenAuto());
  const std::span<const AEParamInfo> table = sParamArray();
  for (short control = 0; control < 113; ++control) {
    EXPECT_EQ(filter.MapControlID(control), int(table[size_t(control)].mParamID)) << control;
    EXPECT_EQ(filter.MapControlIDForHostStorage(control), int(table[size_t(control)].mParamID)) << control;
  }
  EXPECT_EQ(filter.MapControlID(113), 0);
  EXPECT_EQ(filter.MapControlIDForHostStorage(113), 0);
  std::string items;
  EXPECT_EQ(filter.BuildDynamicPopupString(items, 0), 4);
  EXPECT_EQ(items, "None|PixelChooser|Light Position|Brush Position");

  // The light group's defaults with this filter's Elevation, Ambient, Diffuse and Specular.
  namespace lg = lightgroup;
  const std::pair<uint32_t, float> lightDefaults[] = {
      {lg::kElevationID, 70},      {lg::kAmbientID, 25},  {lg::kDiffuseID, 75},   {lg::kSpecularID, 100},
      {lg::kSpecularSpreadID, 0.02f}, {lg::kMetallicID, 50}, {lg::kNoiseID, 5},    {lg::kIntensityID, 100},
      {lg::kDirectionID, -45},     {lg::kPositionID, 0.25f}, {lg::kPositionYID, 0.25f}};
  for (auto [id, value] : lightDefaults) EXPECT_FLOAT_EQ(filter.GetDefaultValue(id).Float(), value) << std::hex << id;
  EXPECT_EQ(filter.GetDefaultValue(lg::kLightOnID).Bits(), 1u);
  EXPECT_EQ(filter.GetDefaultValue(lg::kLightTypeID).Bits(), 0u);
  // The provider's single-phase switch: described, on, no control.
  EXPECT_EQ(filter.GetDefaultValue(kSinglePhaseID).Bits(), 1u);
  EXPECT_EQ(filter.GetControlNumber(long(kSinglePhaseID)), -1);
  EXPECT_FLOAT_EQ(filter.GetDefaultValue(kBrushPositionID).Float(), 0.5f);
  EXPECT_FLOAT_EQ(filter.GetDefaultValue(kBrushPositionID + 1).Float(), 0.5f);
  EXPECT_EQ(filter.GetDefaultValue(kMaskResultID).Bits(), 1u);
  EXPECT_EQ(filter.GetDefaultValue(kClipHeightID).Bits(), 1u);
  const ParamDescription& map = filter.GetParamDescription();
  for (uint32_t id : {kPathTypeID, kMaskGroupID, kChoosePathID, kSinglePathID, kPathDirectionID, kPositionID,
                      kMaskGroupEndID})
    EXPECT_EQ(map.Find(id)->mParamHostFlags & 0x20u, 0x20u) << std::hex << id;
  EXPECT_EQ(map.Find(kStrokeWidthID)->mParamHostFlags & 0x20u, 0u);
  // A second construction finds every identifier described and changes nothing.
  GlueGunFilter again;
  EXPECT_FLOAT_EQ(again.GetDefaultValue(lg::kAmbientID).Float(), 25.0f);
  EXPECT_FLOAT_EQ(again.GetDefaultValue(kStrokeWidthID).Float(), 4.0f);
}

// The supervision as a user's changes reach it: mask controls against the brush, the single
// path, the wobble sliders, the chooser's group and the light group.
TEST_F(GlueGunFilterTest, SupervisionFollowsTheChoices) {
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  ASSERT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
  const uint32_t maskControls[] = {kMaskGroupID, kChoosePathID, kPositionID, kPathDirectionID, kMaskGroupEndID};
  struct Case {
    int pathType, choosePath;
    bool brush, masks, single;
  };
  const Case cases[] = {{1, 0, false, true, false}, {1, 2, false, true, true}, {0, 2, true, false, false},
                        {1, 1, false, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pathType << " " << c.choosePath);
    hosted.SetPopup(kChoosePathID, c.choosePath);
    stylizetest::ChangePopup(hosted, kPathTypeID, c.pathType);
    EXPECT_EQ(hosted.Enabled(kBrushPositionID), c.brush);
    for (uint32_t id : maskControls) EXPECT_EQ(hosted.Enabled(id), c.masks) << std::hex << id;
    EXPECT_EQ(hosted.Enabled(kSinglePathID), c.single);
  }
  // "Path Direction" goes to the host as "Direction" once supervised.
  EXPECT_STREQ(hosted.Declared(kPathDirectionID).name, "Direction");

  const uint32_t wobble[] = {kWobbleWidthID, kWobbleHeightID, kWobbleSpeedID, kRandomSeedID};
  for (int action : {0, 1, 0}) {
    stylizetest::ChangePopup(hosted, kPaintActionID, action);
    for (uint32_t id : wobble) EXPECT_EQ(hosted.Enabled(id), action == 1) << std::hex << id << " " << action;
  }
  EXPECT_STREQ(hosted.Declared(kWobbleWidthID).name, "Wobble Width");

  const uint32_t group[] = {0x840014, kMaskResultID, kClipHeightID, 0x840015};
  for (int chooser : {0, 1, 0}) {
    stylizetest::ChangePopup(hosted, pixelchooser::kViewModeID, chooser);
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
  stylizetest::ChangePopup(hosted, lightgroup::kLightTypeID, 1);
  EXPECT_FALSE(hosted.Enabled(lightgroup::kDirectionID));
  EXPECT_TRUE(hosted.Enabled(lightgroup::kPositionID));

  // Without an effect reference nothing reaches the host, the chooser's group included: no
  // control changes and no call the host cannot place (the fixture counts those).
  hosted.SetPopup(kPathTypeID, 0);
  hosted.SetPopup(pixelchooser::kViewModeID, 1);
  filtertest::InCall(hosted, [&](FilterShell& shell) {
    PF_InData* in = shell.GetInData();
    const PF_ProgPtr ref = in->effect_ref;
    const size_t updates = hosted.host.Log().UiUpdates().size();
    in->effect_ref = nullptr;
    EXPECT_EQ(dynamic_cast<GlueGunFilter&>(shell).HandleUserChangedSupervisorParameter(), 0);
    in->effect_ref = ref;
    EXPECT_EQ(hosted.host.Log().UiUpdates().size(), updates);
  });
  EXPECT_EQ(hosted.host.Problems().Total(), 0u) << hosted.host.Problems().Describe();
  hosted.SetPopup(pixelchooser::kViewModeID, 0);

  // Without the parameter utilities nothing changes.
  stylizetest::ChangePopup(hosted, kPathTypeID, 0);
  hosted.host.Suites().WithdrawAll(kPFParamUtilsSuite);
  stylizetest::ChangePopup(hosted, kPathTypeID, 1);
  EXPECT_TRUE(hosted.Enabled(kBrushPositionID));
  EXPECT_FALSE(hosted.Enabled(kChoosePathID));
  hosted.Finish();
}

TEST_F(GlueGunFilterTest, HandleAndTrackerTargets) {
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  const auto calls = centredtest::Widgets(hosted);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_FALSE(calls[0].dial);
  EXPECT_EQ(calls[0].param, int(kStrokeWidthID));
  EXPECT_EQ(calls[0].centre, int(kBrushPositionID));
  EXPECT_EQ(calls[0].angle, 0.0f);
  EXPECT_TRUE(centredtest::SameColour(calls[0].colour, kOverlayColorRed));
  hosted.SetCheckbox(0x84002E, false);
  EXPECT_TRUE(centredtest::Widgets(hosted).empty());

  for (auto [item, id] : {std::pair{1, 0x610005}, {2, 0x840006}, {3, 0x870001}, {0, 0}}) {
    hosted.SetPopup(AEMotionTrackerFilter::kApplyID, item);
    filtertest::InCall(hosted, [&](FilterShell& shell) {
      EXPECT_EQ(shell.GetMTApplyParam(0), id) << item;
      EXPECT_EQ(shell.GetMTApplyParam(1), 0);
      EXPECT_EQ(shell.GetMTApplyParam(unsigned(shell.GetNumMotionTrackers())), 0);
    });
  }
  hosted.Finish();
}

// ---- renders ----

testhost::LayerSource Picture() { return centredtest::Stripes(kW, kH); }

// The brush keyed across the frame over the first second; renders at 1 s, noise off.
void BrushAcross(HostedFilter& h) {
  testhost::EffectSettings& s = h.effect.Settings();
  s.mTimeScale = kSecond;
  s.mTimeStep = 100;
  s.mLocalTimeStep = 100;
  s.mTotalTime = 10 * kSecond;
  s.mCurrentTime = kSecond;
  h.effect.Params().SetPoint(h.IndexOf(kBrushPositionID), 0.2 * kW, 0.5 * kH, 0);
  h.effect.Params().SetPoint(h.IndexOf(kBrushPositionID), 0.8 * kW, 0.5 * kH, kSecond);
  h.SetSlider(kStrokeWidthID, 25);  // r = 25 × |(64, 48)| / 500 = 4 px
  if (h.Has(lightgroup::kNoiseID)) h.SetSlider(lightgroup::kNoiseID, 0);
}

using Setting = std::function<void(HostedFilter&)>;

struct Rendered {
  PF_Err err = 0;
  std::vector<Pix> pixels;
};

Rendered RenderWith(const Setting& set, testhost::HostProfile profile = testhost::HostProfile::AfterEffects()) {
  HostedFilter hosted(kFilterID, profile);
  hosted.BindSource(Picture());
  EXPECT_EQ(hosted.dispatcher.Setup(), 0);
  BrushAcross(hosted);
  set(hosted);
  testhost::OwnedWorld out;
  Rendered r;
  r.err = hosted.dispatcher.Render(hosted.effect.Settings().mCurrentTime, &out);
  const PF_LayerDef& w = out.World();
  for (int y = 0; y < w.height; ++y) {
    const Pix* row = reinterpret_cast<const Pix*>(static_cast<const char*>(w.data) + ptrdiff_t(y) * w.rowbytes);
    r.pixels.insert(r.pixels.end(), row, row + w.width);
  }
  out.Release();
  hosted.Finish();
  return r;
}

const Pix& At(const std::vector<Pix>& pixels, int x, int y) { return pixels.at(size_t(y * kW + x)); }

bool Transparent(const Pix& p) { return p.alpha == 0 && p.red == 0 && p.green == 0 && p.blue == 0; }

const double kLevel = BuildTraits::kIsInteger ? 1.0 : 1e-5;

// The glue lies along the brush's trail and nowhere else: the output is transparent away from
// it, the source-derived lit glue on it.
TEST_F(GlueGunFilterTest, BrushPaintsAlongItsTrail) {
  const Rendered r = RenderWith([](HostedFilter&) {});
  ASSERT_EQ(r.err, 0);
  EXPECT_GT(At(r.pixels, kW / 2, kH / 2).alpha, 0);
  EXPECT_TRUE(Transparent(At(r.pixels, kW / 2, 2)));
  EXPECT_TRUE(Transparent(At(r.pixels, 1, kH / 2)));
  // "Stroke Width" 0 paints nothing.
  const Rendered empty = RenderWith([](HostedFilter& h) { h.SetSlider(kStrokeWidthID, 0); });
  for (const Pix& p : empty.pixels) ASSERT_TRUE(Transparent(p));
  // A host before After Effects 7 has no "Path Type" and paints with the brush alike.
  const Rendered older = RenderWith([](HostedFilter&) {}, testhost::HostProfile::AfterEffects(12, 11));
  ASSERT_EQ(older.err, 0);
  EXPECT_LE(Largest(older.pixels, r.pixels), 0.0);
}

// "AE Mask" on a layer without masks, or with "Choose Single Path" and none chosen: nothing is
// drawn and the transparent output stays. Three masks paint along each of them.
TEST_F(GlueGunFilterTest, MaskRoad) {
  for (int choose : {0, 1, 2}) {
    const Rendered r = RenderWith([&](HostedFilter& h) {
      h.SetPopup(kPathTypeID, 1);
      h.SetPopup(kChoosePathID, choose);
    });
    EXPECT_EQ(r.err, 0);
    for (const Pix& p : r.pixels) ASSERT_TRUE(Transparent(p)) << choose;
  }
  auto masks = [](HostedFilter& h) {
    h.effect.Masks().Add(1, testhost::PolygonShape({{4, 4}, {20, 4}, {20, 20}, {4, 20}}, false));
    h.effect.Masks().Add(2, testhost::PolygonShape({{40, 4}, {60, 4}, {60, 20}, {40, 20}}, false));
    h.effect.Masks().Add(3, testhost::PolygonShape({{10, 30}, {50, 30}, {50, 44}, {10, 44}}, false));
    h.SetPopup(kPathTypeID, 1);
    h.effect.Params().SetFixed(h.IndexOf(kPositionID), 0, 0);
    h.effect.Params().SetFixed(h.IndexOf(kPositionID), 360, kSecond);
  };
  for (int choose : {0, 1}) {
    const Rendered r = RenderWith([&](HostedFilter& h) {
      masks(h);
      h.SetPopup(kChoosePathID, choose);
    });
    ASSERT_EQ(r.err, 0);
    SCOPED_TRACE(choose);
    // Glue on every mask's outline, none at the layer's centre between them.
    EXPECT_GT(At(r.pixels, 12, 4).alpha, 0);
    EXPECT_GT(At(r.pixels, 50, 4).alpha, 0);
    EXPECT_GT(At(r.pixels, 30, 44).alpha, 0);
    EXPECT_TRUE(Transparent(At(r.pixels, 30, 12)));
  }
}

// Three masks of equal length, the "Position" a quarter turn over the first second: separate,
// each mask carries its own stroke along the first quarter of its outline; combined, one stroke
// runs a quarter of the joined length, which lies on the first mask alone.
TEST_F(GlueGunFilterTest, MaskStrokesSeparateAndCombined) {
  struct Box {
    int left, top, right, bottom;
  };
  // Each mask's outline with the glue's reach (r = 4 px, and a pixel of fading edge) around it.
  const Box around[] = {{0, 0, 23, 23}, {34, 0, 59, 23}, {18, 24, 43, 48}};
  auto render = [](int choose) {
    return RenderWith([&](HostedFilter& h) {
      h.effect.Masks().Add(1, testhost::PolygonShape({{4, 4}, {16, 4}, {16, 16}, {4, 16}}, false));
      h.effect.Masks().Add(2, testhost::PolygonShape({{40, 4}, {52, 4}, {52, 16}, {40, 16}}, false));
      h.effect.Masks().Add(3, testhost::PolygonShape({{24, 30}, {36, 30}, {36, 42}, {24, 42}}, false));
      h.SetPopup(kPathTypeID, 1);
      h.SetPopup(kChoosePathID, choose);
      h.effect.Params().SetFixed(h.IndexOf(kPositionID), 0, 0);
      h.effect.Params().SetFixed(h.IndexOf(kPositionID), 90, kSecond);
    });
  };
  auto painted = [&](const Rendered& r) {
    int strokes = 0, outside = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        if (Transparent(At(r.pixels, x, y))) continue;
        bool near = false;
        for (const Box& b : around) near = near || (x >= b.left && x < b.right && y >= b.top && y < b.bottom);
        outside += near ? 0 : 1;
      }
    for (const Box& b : around) {
      bool any = false;
      for (int y = b.top; y < b.bottom; ++y)
        for (int x = b.left; x < b.right; ++x) any = any || !Transparent(At(r.pixels, x, y));
      strokes += any ? 1 : 0;
    }
    EXPECT_EQ(outside, 0);
    return strokes;
  };
  const Rendered separate = render(0);
  ASSERT_EQ(separate.err, 0);
  EXPECT_EQ(painted(separate), 3);
  const Rendered combined = render(1);
  ASSERT_EQ(combined.err, 0);
  EXPECT_EQ(painted(combined), 1);
  EXPECT_FALSE(Transparent(At(combined.pixels, 10, 4)));
}

// A mask suite that fails while the paths are read: its error comes back, nothing is drawn.
TEST_F(GlueGunFilterTest, FailingMaskSuiteReturnsItsErrorWithNothingDrawn) {
  const Rendered r = RenderWith([](HostedFilter& h) {
    h.effect.Masks().Add(1, testhost::PolygonShape({{4, 4}, {40, 4}, {40, 40}}, false)).mErrors.mSegments =
        PF_Err_BAD_CALLBACK_PARAM;
    h.SetPopup(kPathTypeID, 1);
    h.effect.Params().SetFixed(h.IndexOf(kPositionID), 0, 0);
    h.effect.Params().SetFixed(h.IndexOf(kPositionID), 360, kSecond);
  });
  EXPECT_EQ(r.err, PF_Err_BAD_CALLBACK_PARAM);
  for (const Pix& p : r.pixels) ASSERT_TRUE(Transparent(p));
}

// Chooser "Inside Rectangle" over the left half.
void ChooseLeftHalf(HostedFilter& h) {
  constexpr uint32_t kRegionBlendID = 0x61000B;
  h.SetPopup(pixelchooser::kViewModeID, 1);
  h.SetSlider(kRegionBlendID, 0);
  h.SetPopup(pixelchooser::kShapeID, 1);
  h.effect.Params().SetPoint(h.IndexOf(pixelchooser::kPoint1ID), 0, 0);
  h.effect.Params().SetPoint(h.IndexOf(pixelchooser::kPoint2ID), kW / 2.0, kH);
}

double FromSource(const Pix& got, int x, int y) {
  const PF_PixelFloat p = Picture().mPixel(0, x, y);
  const double white = double(kBuildWhiteLevel);
  return std::max({std::fabs(got.alpha - p.alpha * white), std::fabs(got.red - p.red * white),
                   std::fabs(got.green - p.green * white), std::fabs(got.blue - p.blue * white)});
}

TEST_F(GlueGunFilterTest, ChooserSwitchesAndMix) {
  const Rendered plain = RenderWith([](HostedFilter&) {});
  // "Mask Result" on at mix 0: unchosen pixels show the source, chosen ones the glue.
  const Rendered masked = RenderWith([](HostedFilter& h) {
    ChooseLeftHalf(h);
    h.SetCheckbox(kClipHeightID, false);
  });
  ASSERT_EQ(masked.err, 0);
  for (int y = 0; y < kH; ++y)
    for (int x = kW / 2 + 2; x < kW; ++x) ASSERT_LE(FromSource(At(masked.pixels, x, y), x, y), kLevel * 1.01) << x;
  EXPECT_GT(FromSource(At(masked.pixels, kW / 4, kH / 2), kW / 4, kH / 2), 10 * kLevel);
  EXPECT_TRUE(Transparent(At(masked.pixels, 4, 2)));

  // "Mask Result" off with "Clip Height": no blend back, the blobs only where chosen.
  const Rendered clipped = RenderWith([](HostedFilter& h) {
    ChooseLeftHalf(h);
    h.SetCheckbox(kMaskResultID, false);
  });
  ASSERT_EQ(clipped.err, 0);
  for (int y = 0; y < kH; ++y)
    for (int x = kW / 2 + 3; x < kW; ++x) ASSERT_TRUE(Transparent(At(clipped.pixels, x, y))) << x << " " << y;
  EXPECT_GT(At(clipped.pixels, kW / 4, kH / 2).alpha, 0);

  // "Mix with Original" 100 without a chooser gives the source back.
  const Rendered mixed = RenderWith([](HostedFilter& h) { h.SetSlider(kMixID, 100); });
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) ASSERT_LE(FromSource(At(mixed.pixels, x, y), x, y), kLevel * 1.01);
  EXPECT_GT(Largest(plain.pixels, mixed.pixels), 10 * kLevel);
}

// With "Use Host Lights" a point light of the composition lights the glue; with no light there
// the refracted source stays unlit, as with the filter's own light off.
TEST_F(GlueGunFilterTest, HostLightsLightTheGlue) {
  auto render = [](bool useHostLights, bool hostLight, bool ownLight) {
    return RenderWith([&](HostedFilter& h) {
      h.SetCheckbox(lightgroup::kUseHostLightsID, useHostLights);
      h.SetCheckbox(lightgroup::kLightOnID, ownLight);
      if (!hostLight) return;
      testhost::SceneLayer& light = h.host.GetScene().AddLayer(AEGP_ObjectType_LIGHT, "Key");
      light.mLightType = AEGP_LightType_POINT;
      light.SetNumber(AEGP_LayerStream_INTENSITY, 100.0);
    });
  };
  const Rendered unlit = render(false, false, false);
  const Rendered none = render(true, false, true);
  const Rendered lit = render(true, true, true);
  ASSERT_EQ(lit.err, 0);
  EXPECT_LE(Largest(none.pixels, unlit.pixels), kLevel * 1.01);
  EXPECT_GT(Largest(lit.pixels, none.pixels), 10 * kLevel);
  // The glue itself is where the brush went, lit or not.
  EXPECT_GT(At(lit.pixels, kW / 2, kH / 2).alpha, 0);
  EXPECT_TRUE(Transparent(At(lit.pixels, kW / 2, 2)));
}

// Damaged or extreme settings and tiny layers render without a fault, in the current filter and
// its obsolete twin: NaN and infinities in every float slider the filter has (the host keeps
// floats as they come), the largest values the host stores, a zero local time step (the setup
// leaves the record unfilled: nothing is drawn), and 1 x 1 and 1 x 480 layers. Every sample
// the render writes is a number.
TEST_F(GlueGunFilterTest, ExtremeSettingsAndTinyLayers) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  // Sets the slider where the filter has it: the twin has no light controls.
  const auto maybe = [](HostedFilter& h, uint32_t id, double value) {
    if (h.Has(id)) h.SetSlider(id, value);
  };
  const auto everySlider = [=](double value, int paintAction) {
    return [=](HostedFilter& h) {
      for (uint32_t id : {kStrokeWidthID, kDensityID, kTimeSpanID, kReflectionAmountID, kBlobInfluenceID,
                          kWobbleWidthID, kWobbleHeightID, kRandomSeedID, kMixID, lightgroup::kElevationID,
                          lightgroup::kIntensityID, lightgroup::kAmbientID, lightgroup::kDiffuseID,
                          lightgroup::kSpecularID, lightgroup::kSpecularSpreadID, lightgroup::kMetallicID,
                          lightgroup::kNoiseID})
        maybe(h, id, value);
      h.SetPopup(kPaintActionID, paintAction);
    };
  };
  struct Case {
    const char* name;
    int width, height;
    Setting set;
    bool transparent;
  };
  const Case cases[] = {
      {"widest stroke", kW, kH, [](HostedFilter& h) { h.SetSlider(kStrokeWidthID, 32767); }, false},
      {"extreme light", kW, kH,
       [=](HostedFilter& h) {
         h.SetSlider(kReflectionAmountID, 32767);
         maybe(h, lightgroup::kElevationID, -32767);
         maybe(h, lightgroup::kSpecularSpreadID, 0);
       },
       false},
      {"NaN", kW, kH, everySlider(kNaN, 0), false},
      {"NaN, wobbly", kW, kH, everySlider(kNaN, 1), false},
      {"+inf, wobbly", kW, kH, everySlider(kInf, 1), false},
      {"-inf, wobbly", kW, kH, everySlider(-kInf, 1), false},
      {"zero local step", kW, kH, [](HostedFilter& h) { h.effect.Settings().mLocalTimeStep = 0; }, true},
      {"1 x 1", 1, 1, [](HostedFilter&) {}, false},
      {"1 x 1, NaN", 1, 1, everySlider(kNaN, 1), false},
      {"1 x 480", 1, 480, [](HostedFilter&) {}, false},
  };
  for (const int32_t filter : {kFilterID, GlueGunFilterObsNS::kFilterID})
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << filter << " " << c.name);
      HostedFilter hosted{uint32_t(filter)};
      hosted.BindSource(centredtest::Stripes(c.width, c.height));
      ASSERT_EQ(hosted.dispatcher.Setup(), 0);
      BrushAcross(hosted);
      c.set(hosted);
      testhost::OwnedWorld out;
      EXPECT_EQ(hosted.dispatcher.Render(hosted.effect.Settings().mCurrentTime, &out), 0);
      const PF_LayerDef& w = out.World();
      bool allClear = true, finite = true;
      for (int y = 0; y < w.height; ++y) {
        const Pix* row = reinterpret_cast<const Pix*>(static_cast<const char*>(w.data) + ptrdiff_t(y) * w.rowbytes);
        for (int x = 0; x < w.width; ++x) {
          allClear = allClear && Transparent(row[x]);
          for (double v : {double(row[x].alpha), double(row[x].red), double(row[x].green), double(row[x].blue)})
            finite = finite && std::isfinite(v);
        }
      }
      EXPECT_TRUE(finite);
      if (c.transparent) EXPECT_TRUE(allClear);
      out.Release();
      hosted.Finish();
    }
}

// A tracker applied to "Brush Position" moves the glue with the tracked feature.
TEST_F(GlueGunFilterTest, TrackerDrivesTheBrush) {
  constexpr uint32_t kTrackerPointID = 0x400002;
  auto tracked = [](bool track) {
    return RenderWith([&](HostedFilter& h) {
      h.effect.Params().SetPoint(h.IndexOf(kBrushPositionID), 0.5 * kW, 0.5 * kH);
      h.effect.Params().SetPoint(h.IndexOf(kTrackerPointID), 12, 12);
      if (track) {
        h.SetPopup(AEMotionTrackerFilter::kApplyID, 3);
        ASSERT_EQ(h.dispatcher.UserChangedParam(h.IndexOf(AEMotionTrackerFilter::kApplyID)), 0);
      }
    });
  };
  const Rendered still = tracked(false);
  const Rendered moved = tracked(true);
  EXPECT_GT(At(still.pixels, kW / 2, kH / 2).alpha, 0);
  EXPECT_GT(Largest(still.pixels, moved.pixels), 10 * kLevel);

  // The tracked glue is the glue of a brush standing on the tracked feature, laid there and
  // not where the brush stood.
  const Rendered onFeature = RenderWith([](HostedFilter& h) {
    h.effect.Params().SetPoint(h.IndexOf(kBrushPositionID), 12, 12);
  });
  EXPECT_LE(Largest(moved.pixels, onFeature.pixels), BuildTraits::kIsInteger ? 0.0 : 1e-6);
  EXPECT_GT(At(moved.pixels, 12, 12).alpha, 0);
  EXPECT_TRUE(Transparent(At(moved.pixels, kW / 2, kH / 2)));
}

// A stop before rendering answers 517 with nothing drawn; one right after the renderer leaves
// the unmixed glue and answers the shell's code.
TEST_F(GlueGunFilterTest, StopsAnswer) {
  auto set = [](HostedFilter& h) {
    BrushAcross(h);
    h.SetSlider(kMixID, 100);
  };
  const lighttest::Stopped full = lighttest::RenderStoppingAt(kFilterID, Picture(), 0, set);
  ASSERT_EQ(full.err, 0);
  ASSERT_GE(full.checks, 3);
  for (int64_t at : {int64_t(1), int64_t(2)}) {
    const lighttest::Stopped s = lighttest::RenderStoppingAt(kFilterID, Picture(), at, set);
    EXPECT_EQ(s.err, PF_Interrupt_CANCEL) << at;
    for (const Pix& p : s.pixels) ASSERT_TRUE(Transparent(p)) << at;
  }
  // The filter's last check comes right after the renderer (the shell checks once more after
  // the filter): the glue stays unmixed and the stop is answered.
  const lighttest::Stopped unmixed = lighttest::RenderStoppingAt(kFilterID, Picture(), 0, BrushAcross);
  const lighttest::Stopped last = lighttest::RenderStoppingAt(kFilterID, Picture(), full.checks - 1, set);
  EXPECT_EQ(last.err, PF_Interrupt_CANCEL);
  EXPECT_EQ(Largest(last.pixels, unmixed.pixels), 0.0);
  EXPECT_GT(lighttest::LargestFromLayer(last.pixels, Picture()), 10 * kLevel);
  EXPECT_LE(lighttest::LargestFromLayer(full.pixels, Picture()), kLevel * 1.01);
}

}  // namespace
