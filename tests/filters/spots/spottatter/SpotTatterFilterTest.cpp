// "KRV Rode Zadodo" through the test host: its table against the published one, the identifiers
// projects store, its descriptions and answers, handles, "Snap to Cycle" supervision, and its
// render against the renderer run on a bare key frame, the mix, the stop and a chooser view.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "filters/spots/SpotHostedSupport.h"
#include "filters/spots/SpotTrackerTargets.h"
#include "filters/FilterHostFixture.h"
#include "filters/blur/CenteredFilterHarness.h"
#include "filters/blur/MultiPassReference.h"
#include "filters/common/SharedParamIds.h"
#include "filters/light/LightFilterTestSupport.h"
#include "filters/spots/spottatter/SpotTatterFilter.h"
#include "filters/spots/spottatter/SpotTatterParams.h"
#include "filters/spots/spottatter/SpotTatterRenderer.h"
#include "filters/spots/turbulence/SpotTurbulenceFilter.h"
#include "filters/spots/turbulence/SpotTurbulenceParamIds.h"
#include "filters/stylize/StylizeDescriptorChecks.h"
#include "image/PixWorld.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"
#include "ui/spot/SpotShapeTypes.h"
#include "ui/spot/ValueKeyFrame.h"

namespace {

using filtertest::HostedFilter;
using namespace SpotTatterFilterNS;
using namespace SpotShapeParams;

// 0x74 is 116, the identifier of the last row in kPublished.
constexpr uint32_t kMixID = 0x74;
constexpr uint32_t kFilter = uint32_t(kFilterID);

class SpotTatterFilterTest : public filtertest::FilterHostTest {};

// One expected row of the parameter table. items stays null for rows without a list of choices,
// and flags defaults to the value the rows below share, so none of them spells it out.
struct Row {
  uint32_t id;
  const char* name;
  int64_t number;
  const char* items;
  int64_t flags = 0x20;
};

// Controls 9 to 32 as published: the spot group without "Corner Rounding", then the own rows.
const Row kPublished[] = {
    {0x920027, "Spot Shape", 0, nullptr},
    {0x92008C, "Preview Mode", 2, "Off|View Guide Lines"},
    {0x920029, "Spot Shape", 6, "Triangle|Quadrilateral|Ellipse|Circle|Rectangle|Parallelogram"},
    {0x92002A, "Position 1", 2, nullptr},
    {0x92002C, "Position 2", 2, nullptr},
    {0x92002E, "Position 3", 2, nullptr},
    {0x920030, "Position 4", 2, nullptr},
    {0x92008D, "Offset", 2, nullptr},
    {0x920032, "Border Width", 1, nullptr},
    {0x920033, "Border Position", 3, "Inside|Centered|Outside"},
    {0x920034, "Spot Angle", 0, nullptr},
    {0x920035, "Rotate About", 5, "Center|Point1|Point2|Point3|Point4"},
    {0x920028, "", 0, nullptr},
    {0x92004A, "Composite Options", 2, "Matte Spot|Matte Inverse Spot"},
    {0x92004B, "Edge Color", 0, nullptr},
    {0x92004C, "Edge Color Amp", 1, nullptr},
    {0x92004D, "Tatter Style", 17,
     "Frame|Sawtooth|Scallop|InvScallop|Sinusoid|Brick|Frieze|JaggedEdge|Rip|Tear|Shred|Perforate|Rugged|Curvy|"
     "Brushstroke|Noisy1|Noisy2"},
    {0x92004E, "Tatter Amplitude", 1, nullptr},
    {0x92004F, "Tatter Stretch", 1, nullptr},
    {0x920050, "Snap to Cycle", 2, ""},
    {0x920051, "Tatter Skew", 0, nullptr},
    {0x920052, "Tatter Phase", 0, nullptr},
    {0x920053, "Add Original", 1, nullptr},
    {116, "Mix with Original", 1, nullptr},
};

TEST_F(SpotTatterFilterTest, TableRowByRow) {
  const std::span<const AEParamInfo> table = sParamArray();
  // Fatal on a mismatch, because the lines below index the table up to entry 99.
  ASSERT_EQ(table.size(), 100u);
  EXPECT_EQ(table[0].mParamID, 0u);
  EXPECT_EQ(table[1].mParamID, 1u);
  EXPECT_STREQ(table[1].mName, "KRV Rode Zadodo");
  EXPECT_EQ(table[2].mParamID, 0x9B0005u);
  EXPECT_EQ(table[7].mParamID, 0x9B0006u);
  EXPECT_EQ(table[8].mParamID, 0x84002Eu);
  EXPECT_EQ(table[8].mFlags, 0x02);
  // Compares the 24 rows of kPublished from entry 9 on, that is up to entry 32; the fixed entries
  // checked next resume at 33. Adding or removing a row shifts these later indices.
  stylizetest::ExpectOwnRows(table, 9, kPublished);
  EXPECT_EQ(table[33].mParamID, 0x400828u);
  EXPECT_EQ(table[69].mParamID, 0x400829u);
  EXPECT_EQ(table[70].mParamID, 0x610021u);
  EXPECT_EQ(table[99].mParamID, 0x61001Cu);
}

TEST_F(SpotTatterFilterTest, StorageDescriptionsAndAnswers) {
  HostedFilter hosted(kFilter);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  EXPECT_TRUE(AERegistry::IsRegistered(kFilterID));
  // By control number: 1 → 0x840013, 10 → 1, 12 → 2 … 31 → 19; the rest keep their identifiers.
  const std::pair<uint32_t, uint32_t> stored[] = {
      {1, 0x840013},          {kPreviewModeID, 1},     {kPosition1, 2},         {kPosition2, 3},
      {kPosition3, 4},        {kPosition4, 5},         {kBorderWidth, 6},       {kBorderPosition, 7},
      {kAngle, 8},            {kRotateAbout, 9},       {kCompositeOptionsID, 10}, {kEdgeColorID, 11},
      {kEdgeColorAmpID, 12},  {kTatterStyleID, 13},    {kTatterAmplitudeID, 14}, {kTatterStretchID, 15},
      {kSnapToCycleID, 16},   {kTatterSkewID, 17},     {kTatterPhaseID, 18},    {kAddOriginalID, 19},
      {kShape, kShape},       {kOffset, kOffset},      {kMixID, kMixID},        {kGroupStart, kGroupStart},
  };
  // Saved projects refer to a control by its stored number, so a changed pair would attach old
  // settings to the wrong control. The last four pairs check that controls outside the renumbered
  // set keep their own identifier.
  for (auto [id, want] : stored) EXPECT_EQ(hosted.StoredID(id), want) << std::hex << id;

  // Valid limits bound what can be entered, slider limits only the range the slider spans; Border
  // Width, for instance, accepts 1000 while its slider ends at 100.
  struct Slider {
    uint32_t id;
    double validMin, validMax, sliderMin, sliderMax, dephault;
  };
  const Slider sliders[] = {{kBorderWidth, 0, 1000, 0, 100, 25},      {kEdgeColorAmpID, 0, 1000, 0, 100, 100},
                            {kTatterAmplitudeID, 0, 1000, 0, 100, 50}, {kTatterStretchID, 1, 1000, 1, 200, 100},
                            {kAddOriginalID, 0, 100, 0, 100, 100},     {kMixID, 0, 100, 0, 100, 0}};
  for (const Slider& s : sliders) {
    const PF_ParamDef d = hosted.Declared(s.id);
    // The host holds these values as 16.16 fixed point, so a default of 25 is 25 · 65536 =
    // 1638400. The largest limit, 1000, still fits into 32 bits.
    EXPECT_EQ(d.u.fd.valid_min, int32_t(s.validMin * 65536)) << std::hex << s.id;
    EXPECT_EQ(d.u.fd.valid_max, int32_t(s.validMax * 65536)) << std::hex << s.id;
    EXPECT_EQ(d.u.fd.slider_min, int32_t(s.sliderMin * 65536)) << std::hex << s.id;
    EXPECT_EQ(d.u.fd.slider_max, int32_t(s.sliderMax * 65536)) << std::hex << s.id;
    EXPECT_EQ(d.u.fd.dephault, int32_t(s.dephault * 65536)) << std::hex << s.id;
  }
  // Host popups count from 1.
  EXPECT_EQ(hosted.Declared(kShape).u.pd.dephault, 3);          // Ellipse
  EXPECT_EQ(hosted.Declared(kBorderPosition).u.pd.dephault, 2); // Centered
  // Declared defaults are one higher than the values a key frame holds: item 13 here is style 12
  // in the render cases below.
  EXPECT_EQ(hosted.Declared(kTatterStyleID).u.pd.dephault, 13); // Rugged
  EXPECT_EQ(hosted.Declared(kCompositeOptionsID).u.pd.dephault, 1);
  // "Preview Mode" is a popup of the hosts without composition-window controls only.
  EXPECT_FALSE(hosted.Has(kPreviewModeID));
  EXPECT_EQ(hosted.Declared(kSnapToCycleID).u.bd.dephault, 0);
  const PF_ParamDef colour = hosted.Declared(kEdgeColorID);
  EXPECT_EQ(colour.u.cd.dephault.alpha, 255);
  EXPECT_EQ(colour.u.cd.dephault.red, 125);
  EXPECT_EQ(colour.u.cd.dephault.green, 90);
  EXPECT_EQ(colour.u.cd.dephault.blue, 75);
  EXPECT_EQ(hosted.Declared(kGroupStart).flags & PF_ParamFlag_START_COLLAPSED, 0);
  hosted.Finish();
  // A second instance under a host profile that does get the popup; its default 1 is the first
  // item, "Off".
  HostedFilter avid(kFilter, testhost::HostProfile::Application(PF_APPL_ID_AVID, 13, 2));
  ASSERT_EQ(avid.dispatcher.Setup(), 0);
  EXPECT_EQ(avid.Declared(kPreviewModeID).u.pd.dephault, 1);
  avid.Finish();

  struct Limited {
    uint32_t id;
    double limitedMin, limitedMax;
  };
  // The limits of this host differ from the sliders table above: Edge Color Amp stops at 200
  // instead of 1000 and Tatter Stretch at 500, while Tatter Amplitude keeps its range.
  const Limited limits[] = {{kEdgeColorAmpID, 0, 200}, {kTatterAmplitudeID, 0, 1000}, {kTatterStretchID, 1, 500}};
  stylizetest::ExpectFinalCutLimits(kFilter, limits);

  spothosted::ExpectSpotAnswers<SpotTatterFilter>(kFilterID, "KRV Rode Zadodo", 254, 100, true);
}

TEST_F(SpotTatterFilterTest, TrackerTargets) { spottest::ExpectSpotTrackerTargets(kFilter); }

// Stands in for the overlay container and logs the requested handles. The override does not call
// the base class, so a request is recorded and goes no further; the handle's two remaining
// arguments are dropped.
class HandleRecorder : public ContainerOverlay {
 public:
  struct Call {
    int param;
    Pix32 colour;
    float angle;
  };
  using ContainerOverlay::ContainerOverlay;
  void AddXYMasterOverlay(int param, Pix32 colour, float angle, int, Vector2) override {
    calls.push_back({param, colour, angle});
  }
  std::vector<Call> calls;
};

TEST_F(SpotTatterFilterTest, TatterAmplitudeHandleWhileOverlayControlsAreShown) {
  HostedFilter hosted(kFilter);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // Registers the widgets anew on each call, into a fresh recorder, so a second run cannot see
  // handles of the first. The recorder lives only inside the callback, hence the copy into calls
  // before it returns.
  auto record = [&] {
    std::vector<HandleRecorder::Call> calls;
    filtertest::InCall(hosted, [&](FilterShell& shell) {
      HandleRecorder container(nullptr, shell);
      shell.RegisterGenericWidgets(nullptr, container);
      calls = container.calls;
    });
    return calls;
  };
  std::vector<HandleRecorder::Call> calls = record();
  // Fatal, because calls[0] is read next.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].param, int(kTatterAmplitudeID));
  EXPECT_TRUE(centredtest::SameColour(calls[0].colour, kOverlayColorGreen));
  EXPECT_EQ(calls[0].angle, -15.0f);
  // With the overlay controls switched off the same registration must ask for no handle at all.
  hosted.SetCheckbox(familyparams::kShowOverlayControlsID, false);
  EXPECT_TRUE(record().empty());
  hosted.Finish();
}

TEST_F(SpotTatterFilterTest, SnapToCycleOnlyForRoundShapes) {
  HostedFilter hosted(kFilter);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // Round and angular shapes alternate up to the rectangle, so the enabled state has to flip at
  // each of those steps and a state left over from the previous shape is noticed.
  const std::pair<int, bool> shapes[] = {{kSpotTriangle, false},  {kSpotEllipse, true},
                                         {kSpotQuadrilateral, false}, {kSpotCircle, true},
                                         {kSpotRectangle, false}, {kSpotParallelogram, false}};
  for (auto [shape, enabled] : shapes) {
    hosted.SetPopup(kShape, shape);
    // Setting the popup alone does not refresh the controls; the enabled state is read only after
    // this call.
    ASSERT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
    EXPECT_EQ(hosted.Enabled(kSnapToCycleID), enabled) << shape;
  }
  // The spot kit's rules follow: a rectangle spans Positions 1 and 2 only.
  hosted.SetPopup(kShape, kSpotRectangle);
  ASSERT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
  EXPECT_TRUE(hosted.Enabled(kPosition2));
  EXPECT_FALSE(hosted.Enabled(kPosition3));
  hosted.Finish();
}

// The settings a render case changes; positions sit on whole pixels so that the key frame
// holds their fractions exactly.
struct Values {
  // The defaults describe a plain ellipse with style 12, "Rugged", and no mix. A case overrides
  // just the fields it is about.
  int32_t shape = kSpotEllipse;
  int32_t style = 12;
  double amplitude = 50, skew = 0, phase = 0, edgeAmp = 100, addOriginal = 100;
  int32_t option = 0;
  bool snap = false;
  bool chooser = false;
  double mix = 0;
};

// Four x, y pairs in pixels of the 40 × 30 picture. Both render paths read them, so the two cannot
// drift apart.
constexpr float kPoints[8] = {20, 15, 32, 24, 36, 15, 10, 3};
constexpr float kBorder = 200;  // 12.5 pixels on the 40 × 30 picture

// Renders through the host with the settings of v. Controls not set here, such as Border Position,
// Edge Color and Tatter Stretch, keep the filter's defaults. The final 0 lets the render finish;
// the stop test passes 1 instead and expects a cancel.
lighttest::Rendered Filtered(const Values& v) {
  return lighttest::RenderFilter(kFilter, [&](HostedFilter& hosted) {
    hosted.SetPopup(kShape, v.shape);
    hosted.SetPopup(kTatterStyleID, v.style);
    hosted.SetSlider(kTatterAmplitudeID, v.amplitude);
    hosted.SetSlider(kTatterSkewID, v.skew);
    hosted.SetSlider(kTatterPhaseID, v.phase);
    hosted.SetSlider(kEdgeColorAmpID, v.edgeAmp);
    hosted.SetSlider(kAddOriginalID, v.addOriginal);
    hosted.SetSlider(kBorderWidth, kBorder);
    hosted.SetPopup(kCompositeOptionsID, v.option);
    hosted.SetCheckbox(kSnapToCycleID, v.snap);
    hosted.SetSlider(kMixID, v.mix);
    const uint32_t points[] = {kPosition1, kPosition2, kPosition3, kPosition4};
    // The host takes points in pixels, whereas BareRender has to divide the same numbers by the
    // picture's sides.
    for (int k = 0; k < 4; ++k) hosted.effect.Params().SetPoint(hosted.IndexOf(points[k]), kPoints[2 * k], kPoints[2 * k + 1]);
    if (v.chooser) lighttest::ChooseRectangle(hosted);
  }, 0);
}

// Renders the same settings without a host, straight from a key frame. It writes out the values
// that Filtered leaves to the filter's defaults, so a changed default must be changed here too.
// The mix and the chooser are not passed on, which makes it comparable only with cases that leave
// both alone.
std::vector<Pix> BareRender(const Values& v, const std::vector<Pix>& sourcePixels) {
  ValueKeyFrame keys;
  auto f = [&keys](uint32_t id, double value) { keys.SetParamValue(id, ParameterValue::FromFloat(float(value))); };
  auto i = [&keys](uint32_t id, int value) { keys.SetParamValue(id, ParameterValue::FromInt(value)); };
  i(kShape, v.shape);
  // Even entries are x and are divided by the width, odd ones y and by the height: 20 / 40 = 0.5
  // and 15 / 30 = 0.5 for the first point.
  for (int k = 0; k < 8; ++k) f(kPosition1 + uint32_t(k), kPoints[k] / float(k % 2 == 0 ? lighttest::kW : lighttest::kH));
  f(kBorderWidth, kBorder);
  // Counted from 0, this is "Centered", the item the host declares as default 2.
  i(kBorderPosition, 1);
  f(kAngle, 0);
  i(kRotateAbout, 0);
  i(kCompositeOptionsID, v.option);
  // The order is alpha, red, green, blue, matching the default colour the host declares.
  keys.SetParamValue(kEdgeColorID, ParameterValue::FromColour(255, 125, 90, 75));
  f(kEdgeColorAmpID, v.edgeAmp);
  i(kTatterStyleID, v.style);
  f(kTatterAmplitudeID, v.amplitude);
  f(kTatterStretchID, 100);
  i(kSnapToCycleID, v.snap ? 1 : 0);
  f(kTatterSkewID, v.skew);
  f(kTatterPhaseID, v.phase);
  f(kAddOriginalID, v.addOriginal);
  return spothosted::BareRender<SpotTatterParams, SpotTatterRenderer>(keys, sourcePixels);
}

TEST_F(SpotTatterFilterTest, RendersWhatTheRendererRendersOnABareKeyFrame) {
  const std::vector<Pix> sourcePixels = spothosted::HostedSource();
  const Values cases[] = {
      {},
      {.shape = kSpotCircle, .style = 0, .amplitude = 150, .skew = 30, .phase = 200, .snap = true},
      {.shape = kSpotRectangle, .style = 5, .amplitude = 100, .edgeAmp = 0, .addOriginal = 50, .option = 1},
      {.shape = kSpotTriangle, .style = 8, .skew = 90},
  };
  for (const Values& v : cases) {
    const lighttest::Rendered filtered = Filtered(v);
    ASSERT_EQ(filtered.err, 0);
    // Without this a filter and a renderer that both left the picture untouched would pass the
    // comparison below.
    EXPECT_FALSE(lighttest::Same(filtered.pixels, sourcePixels)) << v.style;
    EXPECT_TRUE(lighttest::Same(BareRender(v, sourcePixels), filtered.pixels)) << "style " << v.style;
  }
}

// The chooser's weight mixes even at "Mix with Original" 0: the chosen pixels are tattered,
// the others keep the source; 100 gives the source back; a stop answers 517.
TEST_F(SpotTatterFilterTest, MixChooserAndStop) {
  const std::vector<Pix> sourcePixels = spothosted::HostedSource();
  // At 100 the result must be the source itself, whatever the tatter did.
  EXPECT_TRUE(lighttest::Same(Filtered(Values{.mix = 100}).pixels, sourcePixels));
  // Composite "Add Original" 0 with no rim clears every pixel, so the chooser's part shows.
  const Values cleared{.edgeAmp = 0, .addOriginal = 0};
  // The same settings without the chooser, kept to show what the tatter does where the chooser
  // later holds it back.
  const std::vector<Pix> free = Filtered(cleared).pixels;
  Values chosen = cleared;
  chosen.chooser = true;
  const std::vector<Pix> mixed = Filtered(chosen).pixels;
  // Inside the chosen rectangle the tatter shows through.
  bool shows = false;
  // One changed pixel is enough here. Pixels are stored row by row, so (5, 2) is entry 2 · 40 + 5
  // = 85.
  for (auto [x, y] : lighttest::kInside) {
    const size_t i = size_t(y * lighttest::kW + x);
    shows = shows || lighttest::Distance(mixed[i], sourcePixels[i]) != 0.0;
  }
  EXPECT_TRUE(shows);
  for (auto [x, y] : lighttest::kOutside) {
    const size_t i = size_t(y * lighttest::kW + x);
    EXPECT_EQ(lighttest::Distance(mixed[i], sourcePixels[i]), 0.0) << x << ", " << y;
    // The counterpart to the line before: without the chooser these same pixels do change, so it
    // is the chooser that kept them and not a tatter that never reached them.
    EXPECT_NE(lighttest::Distance(free[i], sourcePixels[i]), 0.0) << x << ", " << y;
  }
  // The stop must come back as the host's cancel code and not as success with a partly rendered
  // picture.
  EXPECT_EQ(lighttest::RenderFilter(kFilter, [](HostedFilter&) {}, 1).err, PF_Interrupt_CANCEL);
}

// A chooser view ("View Chosen Pixels") writes the output itself and returns before the tatter.
TEST_F(SpotTatterFilterTest, ChooserViewReturnsBeforeTheTatter) {
  // Everything but the view mode stays at its default.
  const lighttest::Rendered viewed = lighttest::RenderFilter(kFilter, [](HostedFilter& hosted) {
    hosted.SetPopup(lighttest::chooser::kViewModeID, 2);
  }, 0);
  EXPECT_EQ(viewed.err, 0);
  // The default Values serve as the tattered picture. The view has to differ from it and from the
  // source, so neither a render that ran on nor an untouched output would pass.
  const std::vector<Pix> tattered = Filtered(Values{}).pixels;
  EXPECT_FALSE(lighttest::Same(viewed.pixels, tattered));
  EXPECT_FALSE(lighttest::Same(viewed.pixels, spothosted::HostedSource()));
}

}  // namespace
