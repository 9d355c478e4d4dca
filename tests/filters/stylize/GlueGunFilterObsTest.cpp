// The obsolete "KRV Vuzo Zez" through the test host: its 87 rows and their descriptions, the
// identifiers older projects store, its answers and fixed light, the supervision of its
// controls, and its render against the brush road run by hand with the older stroke setup.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "GlueGunTestFilter.h"
#include "chooser/PixelChooserParamIds.h"
#include "filters/FilterHostFixture.h"
#include "filters/blur/CenteredFilterHarness.h"
#include "filters/stylize/StylizeDescriptorChecks.h"
#include "filters/stylize/StylizeSupervisionChecks.h"
#include "filters/stylize/gluegun/GlueGunFilterObs.h"
#include "filters/stylize/gluegun/GlueGunParamIds.h"
#include "filters/stylize/gluegun/GlueGunParams.h"
#include "filters/stylize/gluegun/GlueGunRenderer.h"
#include "filters/stylize/gluegun/GlueGunSetup.h"
#include "image/BuildPixel.h"
#include "lighting/LightGroupIDs.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"
#include "tracker/AEMotionTrackerFilter.h"

using namespace GlueGunFilterObsNS;
using namespace gluegunids;

namespace {

using filtertest::HostedFilter;

// Checks the obsolete filter in two ways: the answers it gives the host (row table, declared
// controls, stored identifiers, defaults, greying) and the pixels it draws. For the pixels,
// RenderTwin runs the whole filter through its dispatcher, while RenderByHand runs the older
// stroke setup and the renderer directly inside the glue test filter. Both take their source from
// Picture and their brush keys from KeyTheBrush, so a differing pixel points at the filter's own
// wiring. RenderByHand writes to the shared GlueFilter() object, so its renders need the
// GlueGunObsReference fixture.
class GlueGunFilterObsTest : public filtertest::FilterHostTest {};

constexpr int kW = 64, kH = 48;
// Host time units in one second: a time of kSecond is 1 s, and the time step of 100 used below is
// 1/30 s.
constexpr int32_t kSecond = 3000;
constexpr uint32_t kMixID = 0x74, kMaskResultID = 0x840016, kClipHeightID = 0x840017;

TEST_F(GlueGunFilterObsTest, TableRowByRow) {
  const std::span<const AEParamInfo> table = sParamArray();
  ASSERT_EQ(table.size(), 87u);
  EXPECT_EQ(table[0].mParamID, 0u);
  EXPECT_EQ(table[1].mParamID, 1u);
  EXPECT_STREQ(table[1].mName, "KRV Vuzo Zez");
  const char* none = nullptr;
  const stylizetest::OwnRowExpectation own[] = {
      {0x870001, "Brush Position (Must Animate)", 0, none},
      {0x870003, "Stroke Width", 2, none},
      {0x870004, "Density", 2, none},
      {0x870005, "Time Span (secs)", 2, none},
      {0x870006, "Reflection Amount", 2, none},
      {0x870007, "Blob Influence", 2, none},
      {0x870008, "Paint Style", 0, none},
      {0x870009, "Paint Action", 2, "Plain|Wobbly"},
      {0x87000A, "Wobble Width", 2, none},
      {0x87000B, "Wobble Height", 2, none},
      {0x87000C, "Wobble Speed", 0, none},
      {0x84001B, "Random Seed", 0, none},
      {0x87000D, "", 0, none},
      {0x74, "Mix with Original", 1, none},
      {0x840014, "Apply PixelChooser", 0, none},
      {0x840016, "Mask Result", 0, none},
      {0x840017, "Clip Height", 0, none},
      {0x840015, "", 0, none},
  };
  // The 18 own rows start at table index 2 and so end at 19, which is why the tracker has to begin
  // at 20. Adding or removing an own row moves each index checked below.
  stylizetest::ExpectOwnRows(table, 2, own);
  // The tracker's 37 rows from 20, the chooser's 30 from 57.
  EXPECT_EQ(table[20].mParamID, 0x400828u);
  EXPECT_EQ(table[56].mParamID, 0x400829u);
  EXPECT_EQ(table[57].mParamID, 0x610021u);
  EXPECT_EQ(table[86].mParamID, 0x61001Cu);
}

// Limits in the units the user sees. The valid pair is what the host accepts as a value, the
// slider pair only the span the slider covers, so "Density" may be typed as 0 although its slider
// starts at 2.
struct Range {
  uint32_t id;
  double validMin, validMax, sliderMin, sliderMax, dephault;
};
// "Blob Influence" is a fraction and "Wobble Speed" an angle; the rest as the current filter.
const Range kRanges[] = {{kStrokeWidthID, 0, 1024, 0, 25, 4},       {kDensityID, 0, 200, 2, 100, 25},
                         {kTimeSpanID, 0, 3000, 0, 20, 0},          {kReflectionAmountID, 0, 200, 0, 150, 100},
                         {kBlobInfluenceID, 0, 1, 0, 1, 1},         {kWobbleWidthID, 0, 1024, 0, 10, 2.5},
                         {kWobbleHeightID, 0, 1024, 0, 10, 2.5},    {kRandomSeedID, 0, 32000, 0, 32000, 0},
                         {kMixID, 0, 100, 0, 100, 0}};

TEST_F(GlueGunFilterObsTest, DeclaredUnderTheOlderIdentifiers) {
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  EXPECT_TRUE(AERegistry::IsRegistered(kFilterID));
  EXPECT_EQ(hosted.effect.Params().Count(), 87);
  for (const Range& r : kRanges) {
    SCOPED_TRACE(testing::Message() << std::hex << r.id);
    const PF_ParamDef d = hosted.Declared(r.id);
    // Sliders are declared in 16.16 fixed point: 2.5 becomes 163840. The largest limit here,
    // 32000, becomes 2097152000 and still fits int32_t; 32768 would not.
    EXPECT_EQ(d.u.fd.valid_min, int32_t(r.validMin * 65536));
    EXPECT_EQ(d.u.fd.valid_max, int32_t(r.validMax * 65536));
    EXPECT_EQ(d.u.fd.slider_min, int32_t(r.sliderMin * 65536));
    EXPECT_EQ(d.u.fd.slider_max, int32_t(r.sliderMax * 65536));
    EXPECT_EQ(d.u.fd.dephault, int32_t(r.dephault * 65536));
  }
  // An angle control keeps its default in another member of the parameter union (ad, not fd), so
  // "Wobble Speed" cannot be a row of kRanges and is checked apart.
  EXPECT_EQ(hosted.Declared(kWobbleSpeedID).param_type, PF_Param_ANGLE);
  EXPECT_EQ(hosted.Declared(kWobbleSpeedID).u.ad.dephault, 360 * 65536);
  // No mask-path, light or overlay controls.
  for (uint32_t id : {kPathTypeID, kChoosePathID, kPositionID, uint32_t(lightgroup::kAmbientID),
                      uint32_t(lightgroup::kLightOnID), 0x84002Eu})
    EXPECT_FALSE(hosted.Has(id)) << std::hex << id;

  // Stored identifiers of the older version; the rest keep their own.
  const std::pair<uint32_t, uint32_t> stored[] = {
      {kBrushPositionID, 1}, {kStrokeWidthID, 2}, {kDensityID, 3},       {kTimeSpanID, 4},
      {kReflectionAmountID, 5}, {kBlobInfluenceID, 6}, {0x870008, 0x870008}, {kPaintActionID, 7},
      {kWobbleWidthID, 8},   {kWobbleHeightID, 9}, {kWobbleSpeedID, 10}, {kRandomSeedID, kRandomSeedID},
      {kMixID, kMixID},      {kMaskResultID, kMaskResultID}, {0x400828, 0x400828}, {0x610021, 0x610021}};
  // Saved projects find their values by these numbers, so they must not shift. Table rows 2 to 7
  // are stored as 1 to 6; row 8, "Paint Style", keeps its own identifier and takes no number, so
  // "Paint Action" in row 9 is 7 and "Wobble Speed" in row 12 is 10.
  for (auto [id, want] : stored) EXPECT_EQ(hosted.StoredID(id), want) << std::hex << id;

  // Values a project holds under those identifiers come back into their rows.
  hosted.SetSlider(kStrokeWidthID, 7.5);
  // 0.25 differs from the default of 1 and must come back unscaled; a percent reading would turn
  // it into 0.0025.
  hosted.SetSlider(kBlobInfluenceID, 0.25);
  // Popup values count from 0 here, so 1 is "Wobbly".
  hosted.SetPopup(kPaintActionID, 1);
  hosted.effect.Params().SetFixed(hosted.IndexOf(kWobbleSpeedID), -90.0);
  filtertest::InCall(hosted, [](FilterShell& shell) {
    EXPECT_FLOAT_EQ(shell.GetParamFloat(kStrokeWidthID), 7.5f);
    EXPECT_FLOAT_EQ(shell.GetParamFloat(kBlobInfluenceID), 0.25f);
    EXPECT_EQ(shell.GetParameterPopup(kPaintActionID), 1);
    EXPECT_FLOAT_EQ(shell.GetParamFloat(kWobbleSpeedID), -90.0f);
    // "Path Type" has no control: the key frame holds its default, the brush.
    EXPECT_EQ(shell.GetOption(kPathTypeID), 0u);
  });

  // The host sees the obsolete flag; no float-colour or host-light bits.
  for (const testhost::CommandRecord& record : hosted.host.Log().Commands()) {
    // Only the global setup record carries the flags compared here. The 0x1004 bits are the ones
    // the current filter answers from GetOutFlags2.
    if (record.mCmd != PF_Cmd_GLOBAL_SETUP) continue;
    EXPECT_EQ(record.mOutFlags, PF_OutFlags(0x4208016));
    EXPECT_EQ(record.mOutFlags2 & 0x1004, 0);
  }
  EXPECT_TRUE(centredtest::Widgets(hosted).empty());
  hosted.Finish();
}

TEST_F(GlueGunFilterObsTest, AnswersAndFixedLight) {
  // This filter is built without a host or dispatcher, so its description has to be made current
  // first; the defaults read below come from it.
  SetCurrentParamDesciption(kFilterID, true, true);
  GlueGunFilter filter;
  EXPECT_STREQ(filter.GetFilterName(), "KRV Vuzo Zez");
  EXPECT_STREQ(filter.GetPresetMatchName(), "KRV Vuzo Zez");
  EXPECT_EQ(filter.GetNumberOfParams(), 87);
  EXPECT_EQ(filter.GetMyOutFlags(), 0x200006);
  EXPECT_EQ(filter.GetOutFlags2(), 0);
  EXPECT_FALSE(filter.SupportsAELights());
  EXPECT_TRUE(filter.UsesNewPCScheme());
  char about[256] = {};
  filter.About(about);
  // rfind with position 0 can match only at the start, so this is a "begins with" test.
  EXPECT_EQ(std::string(about).rfind("Obsolete ", 0), 0u) << about;
  const std::pair<short, int> storage[] = {{0, 0},        {1, 0x840013}, {2, 1},         {7, 6},      {8, 0x870008},
                                           {9, 7},        {12, 10},      {13, 0x84001B}, {14, 0x87000D}, {15, 0x74},
                                           {20, 0x400828}, {86, 0x61001C}, {87, 0}};
  // Row 1 has identifier 1 in the table but is stored as 0x840013, because the older numbering
  // gives 1 to "Brush Position" in row 2; otherwise two rows would share a stored identifier.
  // Control 87 is one past the last row and answers 0.
  for (auto [control, want] : storage) EXPECT_EQ(filter.MapControlIDForHostStorage(control), want) << control;
  EXPECT_EQ(filter.MapControlID(86), 0x61001C);
  EXPECT_EQ(filter.MapControlID(87), 0);
  std::string items;
  EXPECT_EQ(filter.BuildDynamicPopupString(items, 0), 4);
  EXPECT_EQ(items, "None|PixelChooser|Light Position|Brush Position");

  namespace lg = lightgroup;
  // With no light controls, these defaults are the light the filter renders with. RenderByHand
  // repeats five of them as literals, so a change here has to be made there as well.
  const std::pair<uint32_t, float> lightDefaults[] = {
      {lg::kElevationID, 70}, {lg::kAmbientID, 10},        {lg::kDiffuseID, 40},
      {lg::kSpecularID, 50},  {lg::kSpecularSpreadID, 0.0125f}, {lg::kMetallicID, 50}};
  for (auto [id, value] : lightDefaults) EXPECT_FLOAT_EQ(filter.GetDefaultValue(id).Float(), value) << std::hex << id;
  EXPECT_FLOAT_EQ(filter.GetDefaultValue(kBlobInfluenceID).Float(), 1.0f);
  EXPECT_FLOAT_EQ(filter.GetDefaultValue(kWobbleSpeedID).Float(), 360.0f);
  EXPECT_EQ(filter.GetDefaultValue(kPathTypeID).Bits(), 0u);
  // Described with the value 1 although the filter declares no control for it.
  EXPECT_EQ(filter.GetDefaultValue(0x84002E).Bits(), 1u);
  const ParamDescription& map = filter.GetParamDescription();
  for (uint32_t id : {kPathTypeID, 0x7A0118u, kChoosePathID, kSinglePathID, kPathDirectionID, kPositionID,
                      kMaskGroupEndID})
    EXPECT_EQ(map.Find(id)->mParamHostFlags & 0x20u, 0x20u) << std::hex << id;
}

// "Plain" greys the wobble rows and "Random Seed"; the chooser "Off" greys its group.
TEST_F(GlueGunFilterObsTest, SupervisionOfTheWobbleAndTheChooser) {
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  ASSERT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
  const uint32_t wobble[] = {kWobbleWidthID, kWobbleHeightID, kWobbleSpeedID, kRandomSeedID};
  // Going back to 0 shows that the rows are greyed again and not only enabled once. It also leaves
  // them greyed for the check at the end of this test.
  for (int action : {0, 1, 0}) {
    stylizetest::ChangePopup(hosted, kPaintActionID, action);
    for (uint32_t id : wobble) EXPECT_EQ(hosted.Enabled(id), action == 1) << std::hex << id << " " << action;
    EXPECT_TRUE(hosted.Enabled(kBrushPositionID));
  }
  const uint32_t group[] = {0x840014, kMaskResultID, kClipHeightID, 0x840015};
  for (int chooser : {0, 1, 0}) {
    stylizetest::ChangePopup(hosted, pixelchooser::kViewModeID, chooser);
    for (uint32_t id : group) EXPECT_EQ(hosted.Enabled(id), chooser != 0) << std::hex << id << " " << chooser;
  }
  // Without the parameter utilities nothing changes.
  hosted.host.Suites().WithdrawAll(kPFParamUtilsSuite);
  stylizetest::ChangePopup(hosted, kPaintActionID, 1);
  // The loop above ended on "Plain" with this row greyed. Switching to "Wobbly" would normally
  // enable it, so a row that is still greyed shows the change did not get through.
  EXPECT_FALSE(hosted.Enabled(kWobbleWidthID));
  hosted.Finish();
}

// ---- render ----

testhost::LayerSource Picture() { return centredtest::Stripes(kW, kH); }

// Moves the brush from (12.8, 24) at time 0 to (51.2, 24) at 1 s and sets the current time to 1 s,
// so the stroke has a trail to paint. The local time step must not be zero: the setup would then
// leave the record unfilled and nothing would be drawn. The index is passed in because the two
// filters number their controls separately.
void KeyTheBrush(testhost::Effect& effect, int brushIndex) {
  testhost::EffectSettings& s = effect.Settings();
  s.mTimeScale = kSecond;
  s.mTimeStep = 100;
  s.mLocalTimeStep = 100;
  s.mTotalTime = 10 * kSecond;
  s.mCurrentTime = kSecond;
  effect.Params().SetPoint(brushIndex, 0.2 * kW, 0.5 * kH, 0);
  effect.Params().SetPoint(brushIndex, 0.8 * kW, 0.5 * kH, kSecond);
}

// Copies the pixels out so they outlive the world, which the callers release right afterwards.
// Rows are found through rowbytes, since a row in memory may be longer than its visible width.
std::vector<Pix> Pixels(const PF_LayerDef& w) {
  std::vector<Pix> pixels;
  for (int y = 0; y < w.height; ++y) {
    const Pix* row = reinterpret_cast<const Pix*>(static_cast<const char*>(w.data) + ptrdiff_t(y) * w.rowbytes);
    pixels.insert(pixels.end(), row, row + w.width);
  }
  return pixels;
}

using Setting = std::function<void(HostedFilter&)>;

// Renders one frame of the obsolete filter at 1 s. The caller's setting runs last, after Setup has
// declared the controls and the common values are in place, so it can override any of them.
// Failures are reported with EXPECT because gtest's ASSERT macros cannot be used in a function
// that returns a value.
std::vector<Pix> RenderTwin(const Setting& set) {
  HostedFilter hosted(kFilterID);
  hosted.BindSource(Picture());
  EXPECT_EQ(hosted.dispatcher.Setup(), 0);
  KeyTheBrush(hosted.effect, hosted.IndexOf(kBrushPositionID));
  hosted.SetSlider(kStrokeWidthID, 25);
  set(hosted);
  testhost::OwnedWorld out;
  EXPECT_EQ(hosted.dispatcher.Render(kSecond, &out), 0);
  std::vector<Pix> pixels = Pixels(out.World());
  out.Release();
  hosted.Finish();
  return pixels;
}

// The test host plays the suite's host and also runs the stroke test filter.
struct SuiteHost : filtertest::FilterHostTest {
  using FilterHostTest::SetUp;
  using FilterHostTest::TearDown;
  // gtest leaves TestBody pure virtual; without this empty body the fixture could not be created
  // as a plain member.
  void TestBody() override {}
};

// Runs two fixtures at once, since each test body needs the filter host and RenderByHand also
// needs the glue test filter. The suite's host comes up first and goes down last, so it is there
// for the whole life of the glue fixture.
class GlueGunObsReference : public gluetest::GlueFilterTest {
 protected:
  void SetUp() override {
    mSuite.SetUp();
    GlueFilterTest::SetUp();
  }
  void TearDown() override {
    GlueFilterTest::TearDown();
    mSuite.TearDown();
  }
  SuiteHost mSuite;
};

// The brush road by hand on a filter whose descriptions hold the twin's values: the older
// stroke setup, the renderer's compatibility shading, nothing mixed back.
std::vector<Pix> RenderByHand(int paintAction) {
  // These values go onto the shared filter object before GlueHost is created, so that the
  // descriptions the host works with already hold them.
  gluetest::GlueFilter().wobbleSpeedIsAngle = true;
  KRVLightParamInitData& light = gluetest::GlueFilter().light;
  light.mElevation = 70;
  light.mAmbient = 10;
  light.mDiffuse = 40;
  light.mSpecular = 50;
  light.mSpecularSpread = 0.0125f;
  gluetest::GlueHost host(kW, kH);
  host.effect.Params().BindLayer(0, std::make_shared<testhost::LayerSource>(Picture()));
  KeyTheBrush(host.effect, host.IndexOf(kBrushPositionID));
  const std::pair<uint32_t, double> sliders[] = {{kStrokeWidthID, 25},      {kDensityID, 25},
                                                 {kReflectionAmountID, 100}, {kBlobInfluenceID, 1},
                                                 {kWobbleWidthID, 2.5},    {kWobbleHeightID, 2.5},
                                                 {kWobbleSpeedID, 360}};
  // Apart from the stroke width of 25, which RenderTwin sets too, these are the obsolete filter's
  // own defaults from kRanges. If a default changes there, the two renders part until this list
  // follows.
  for (auto [id, value] : sliders) host.SetSlider(id, value);
  host.SetPopup(kPaintActionID, paintAction);
  bool ran = false;
  gluetest::GlueFilter().render = [&](FilterShell& f, const PixWorld& source, const PixWorld& dest) {
    ran = true;
    GlueGunParams params;
    GlueGunFilterObsNS::GlueGunSetup setup;
    setup.mNumStrokes = 1;
    // A failed setup is returned as the render's error, so the check on the dispatcher's result
    // reports it and the renderer never sees a half-filled record.
    const int failed = setup.GlueGunParamSetup(&f, dest, params, nullptr);
    if (failed != 0) return PF_Err(failed);
    EXPECT_TRUE(params.mCompatibilityShading);
    EXPECT_NEAR(params.mLightParams.mLightVector.x, -0.43685f, 1e-5);
    EXPECT_NEAR(params.mLightParams.mLightVector.z, 0.78633f, 1e-5);
    EXPECT_NEAR(params.mDabs[0].mWobbleSpeed, -5.688889f, 1e-5);
    // The older setup takes the slider's 1 as the full fraction; read as a percentage it would
    // arrive as 0.01. Checking the record here separates a setup fault from a drawing fault.
    EXPECT_FLOAT_EQ(params.mDabs[0].mBlobInfluence, 1.0f);
    GlueGunFilterNS::GlueGunRenderer(f.GetHost(), *f.GetKeyFrame(), source, dest, 1, params).Render();
    return PF_Err(0);
  };
  testhost::OwnedWorld out;
  EXPECT_EQ(host.dispatcher.Render(kSecond, &out), 0);
  // The callback captures locals of this function by reference, so it must not stay on the shared
  // filter after the return.
  gluetest::GlueFilter().render = nullptr;
  // Without this, a callback that was never called would skip all of its checks unnoticed.
  EXPECT_TRUE(ran);
  std::vector<Pix> pixels = Pixels(out.World());
  out.Release();
  return pixels;
}

// Compares bytes, not values: in a float build 0.0 and -0.0 count as different, and two NaNs with
// the same bits as equal.
bool Same(const Pix& a, const Pix& b) { return std::memcmp(&a, &b, sizeof(Pix)) == 0; }

TEST_F(GlueGunObsReference, RendersTheBrushRoadWithTheOlderSetup) {
  for (int action : {0, 1}) {
    SCOPED_TRACE(action);
    const std::vector<Pix> twin = RenderTwin([&](HostedFilter& h) { h.SetPopup(kPaintActionID, action); });
    const std::vector<Pix> reference = RenderByHand(action);
    ASSERT_EQ(twin.size(), reference.size());
    size_t painted = 0, differing = 0, referencePainted = 0;
    for (size_t i = 0; i < twin.size(); ++i) {
      if (!Same(twin[i], reference[i])) {
        ++differing;
        // The index is turned back into a position: 100 is x 36, y 1. Only alpha is printed, so
        // two equal numbers mean the pixels differ in colour.
        ADD_FAILURE() << "pixel " << i % kW << ", " << i / kW << ": " << double(twin[i].alpha) << " "
                      << double(reference[i].alpha);
      }
      painted += twin[i].alpha > 0;
      referencePainted += reference[i].alpha > 0;
    }
    EXPECT_EQ(differing, 0u) << referencePainted << " painted by hand, " << painted << " by the filter";
    // The stroke covers part of the layer, not all of it.
    EXPECT_GT(painted, 0u);
    // Two empty or two completely filled pictures would also agree pixel for pixel; these bounds
    // require between 1 and 3071 painted pixels of the 3072.
    EXPECT_LT(painted, twin.size());
  }
}

// "Mix with Original" 100 gives the source back; without the chooser "Mask Result" and "Clip
// Height" change nothing.
TEST_F(GlueGunObsReference, MixAndChooserSwitchesActAsInTheCurrentFilter) {
  const std::vector<Pix> plain = RenderTwin([](HostedFilter&) {});
  const std::vector<Pix> switchesOff = RenderTwin([](HostedFilter& h) {
    h.SetCheckbox(kMaskResultID, false);
    h.SetCheckbox(kClipHeightID, false);
  });
  for (size_t i = 0; i < plain.size(); ++i) ASSERT_TRUE(Same(plain[i], switchesOff[i])) << i;
  const std::vector<Pix> mixed = RenderTwin([](HostedFilter& h) { h.SetSlider(kMixID, 100); });
  const testhost::LayerSource source = Picture();
  const double white = double(BuildTraits::kWhite);
  // Integer pixels may be one step off through rounding; float pixels get only a small arithmetic
  // tolerance.
  const double level = BuildTraits::kIsInteger ? 1.0 : 1e-5;
  for (size_t i = 0; i < mixed.size(); ++i) {
    // The source picture gives channels from 0 to 1, so each is multiplied by the build's white
    // level before it is compared.
    const PF_PixelFloat want = source.mPixel(0, int32_t(i % kW), int32_t(i / kW));
    ASSERT_NEAR(double(mixed[i].alpha), want.alpha * white, level) << i;
    ASSERT_NEAR(double(mixed[i].red), want.red * white, level) << i;
    ASSERT_NEAR(double(mixed[i].blue), want.blue * white, level) << i;
  }
}

}  // namespace
