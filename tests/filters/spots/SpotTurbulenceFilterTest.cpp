// "KRV Vavi Dededidezo" through the test host: its table, the identifiers projects store, its
// descriptions and answers, handles, supervision, and its render against the renderer run on
// a bare key frame as the transition runs it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TurbulenceReference.h"
#include "TurbulenceTestSupport.h"
#include "filters/spots/SpotTrackerTargets.h"
#include "filters/FilterHostFixture.h"
#include "filters/blur/CenteredFilterHarness.h"
#include "filters/distort/DistortReference.h"
#include "filters/light/LightFilterTestSupport.h"
#include "filters/spots/turbulence/SpotTurbulenceFilter.h"
#include "filters/stylize/StylizeDescriptorChecks.h"
#include "filters/stylize/StylizeSupervisionChecks.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"
#include "ui/spot/SpotShapeTypes.h"

namespace {

using filtertest::HostedFilter;
using namespace SpotTurbulenceFilterNS;
using namespace SpotShapeParams;

constexpr uint32_t kMixID = 0x74;
constexpr uint32_t kFilter = uint32_t(kFilterID);

class SpotTurbulenceFilterTest : public filtertest::FilterHostTest {};

struct Row {
  uint32_t id;
  const char* name;
  // For the popups this is the number of entries in `items`, such as 5 for
  // "Center|Point1|Point2|Point3|Point4", and has to change along with them.
  int64_t number;
  const char* items;
  // Rows that name no flags expect 0x20; "Complexity" is the only one that overrides it.
  int64_t flags = 0x20;
};

// Controls 9 to 30, as the filter declares them.
const Row kOwn[] = {
    {kComplexityID, "Complexity", 0, nullptr, 0x02},
    {kDistortionAmplitudeID, "Distortion Amplitude", 1, nullptr},
    {kVortexSizeID, "Vortex Size", 1, nullptr},
    {kDirectionID, "Direction", 0, nullptr},
    {kDirectionSpreadID, "Direction Spread", 1, nullptr},
    {kSpeedID, "Speed", 1, nullptr},
    {kRandomSeedID, "Random Seed", 0, nullptr},
    {kShape, "Spot Shape", 7, "Triangle|Quadrilateral|Ellipse|Circle|Rectangle|Parallelogram|None"},
    {kGroupStart, "Spot Shape", 0, nullptr},
    {kPreviewModeID, "Preview Mode", 3, "Off|View Gradient|Mask Gradient"},
    {kPosition1, "Position 1", 2, nullptr},
    {kPosition2, "Position 2", 2, nullptr},
    {kPosition3, "Position 3", 2, nullptr},
    {kPosition4, "Position 4", 2, nullptr},
    {kOffset, "Offset", 2, nullptr},
    {kBorderWidth, "Border Width", 1, nullptr},
    {kAngle, "Spot Angle", 0, nullptr},
    {kRotateAbout, "Rotate About", 5, "Center|Point1|Point2|Point3|Point4"},
    {kCornerRounding, "Corner Rounding", 1, nullptr},
    {kInvertSpotID, "Invert Spot", 2, ""},
    {kGroupEnd, "", 0, nullptr},
    {kMixID, "Mix with Original", 1, nullptr},
};

TEST_F(SpotTurbulenceFilterTest, TableRowByRow) {
  const std::span<const AEParamInfo> table = sParamArray();
  // Fatal, because the checks below index up to entry 97 and would read past the end of a shorter
  // table.
  ASSERT_EQ(table.size(), 98u);
  EXPECT_EQ(table[0].mParamID, 0u);
  EXPECT_EQ(table[1].mParamID, 1u);
  EXPECT_STREQ(table[1].mName, "KRV Vavi Dededidezo");
  EXPECT_EQ(table[2].mParamID, 0x9B0005u);
  EXPECT_EQ(table[7].mParamID, 0x9B0006u);
  EXPECT_EQ(table[8].mParamID, kShowOverlayControls);
  EXPECT_EQ(table[8].mFlags, 0x02);
  // Row n of kOwn is compared with entry 9 + n. "Spot Shape" is row 7 and so entry 16, and the
  // group end is row 20 and so entry 29, which the lines below check on their own.
  stylizetest::ExpectOwnRows(table, 9, kOwn);
  EXPECT_EQ(table[16].mParamID, kShape);
  EXPECT_EQ(table[17].mParamID, kGroupStart);
  EXPECT_EQ(table[29].mParamID, kGroupEnd);
  EXPECT_EQ(table[31].mParamID, 0x400828u);
  // The filter's own rows end at entry 30. Of the two runs after them, 31 to 67 and 68 to 97, the
  // first and last entries are pinned, so an entry added or dropped in between shows up as a
  // shift.
  EXPECT_EQ(table[67].mParamID, 0x400829u);
  EXPECT_EQ(table[68].mParamID, 0x610021u);
  EXPECT_EQ(table[97].mParamID, 0x61001Cu);
}

TEST_F(SpotTurbulenceFilterTest, StorageDescriptionsAndAnswers) {
  HostedFilter hosted(kFilter);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  EXPECT_TRUE(AERegistry::IsRegistered(kFilterID));
  // Pairs of a control's identifier and the one its value is stored under. The stored numbers
  // don't follow the table: "Random Seed" is the seventh of the filter's own controls but is
  // stored as 14. Renumbering one would detach the values in existing projects from their control.
  // Controls paired with themselves are stored under their own identifier.
  const std::pair<uint32_t, uint32_t> stored[] = {
      {1, 0x840013},        {kComplexityID, 1}, {kDistortionAmplitudeID, 2}, {kVortexSizeID, 3},
      {kDirectionID, 4},    {kDirectionSpreadID, 5}, {kSpeedID, 6},          {kRandomSeedID, 14},
      {kShape, 7},          {kPosition1, 8},    {kPosition2, 9},             {kPosition3, 10},
      {kPosition4, 11},     {kBorderWidth, 12}, {kInvertSpotID, 13},         {kPreviewModeID, kPreviewModeID},
      {kOffset, kOffset},   {kAngle, kAngle},   {kMixID, kMixID},            {kShowOverlayControls, kShowOverlayControls},
  };
  for (auto [id, want] : stored) EXPECT_EQ(hosted.StoredID(id), want) << std::hex << id;

  struct Slider {
    uint32_t id;
    double validMin, validMax, sliderMin, sliderMax, dephault;
  };
  // The valid range bounds what a control accepts, the slider range only what dragging covers:
  // "Complexity" drags from 1 to 300 but takes 0 to 1000.
  const Slider sliders[] = {{kComplexityID, 0, 1000, 1, 300, 60},   {kDistortionAmplitudeID, 0, 2000, 0, 200, 60},
                            {kVortexSizeID, 0, 2000, 0, 200, 50},   {kDirectionSpreadID, 0, 360, 0, 360, 45},
                            {kSpeedID, 0, 2000, 0, 200, 50},        {kRandomSeedID, 0, 32000, 1, 32000, 1},
                            {kBorderWidth, 0, 1000, 0, 100, 50},    {kCornerRounding, 0, 1000, 0, 100, 0},
                            {kMixID, 0, 100, 0, 100, 0}};
  for (const Slider& s : sliders) {
    const PF_ParamDef d = hosted.Declared(s.id);
    // Declared values are 16.16 fixed point, so a default of 45 is held as 45 x 65536 = 2949120.
    // The largest here, 32000, becomes 2097152000 and still fits 32 bits; anything from 32768 up
    // would not.
    EXPECT_EQ(d.u.fd.valid_min, int32_t(s.validMin * 65536)) << std::hex << s.id;
    EXPECT_EQ(d.u.fd.valid_max, int32_t(s.validMax * 65536)) << std::hex << s.id;
    EXPECT_EQ(d.u.fd.slider_min, int32_t(s.sliderMin * 65536)) << std::hex << s.id;
    EXPECT_EQ(d.u.fd.slider_max, int32_t(s.sliderMax * 65536)) << std::hex << s.id;
    EXPECT_EQ(d.u.fd.dephault, int32_t(s.dephault * 65536)) << std::hex << s.id;
  }
  // "None" by default, the group opened, the preview off, no inversion.
  EXPECT_EQ(hosted.Declared(kShape).u.pd.dephault, 7);
  // Popup defaults count from 1, so 1 is "Off", just as the 7 above is the seventh shape.
  EXPECT_EQ(hosted.Declared(kPreviewModeID).u.pd.dephault, 1);
  EXPECT_EQ(hosted.Declared(kInvertSpotID).u.bd.dephault, 0);
  EXPECT_EQ(hosted.Declared(kGroupStart).flags & PF_ParamFlag_START_COLLAPSED, 0);
  // "Complexity" cannot vary over time.
  EXPECT_NE(hosted.Declared(kComplexityID).flags & PF_ParamFlag_CANNOT_TIME_VARY, 0);
  hosted.Finish();

  struct Limited {
    uint32_t id;
    double limitedMin, limitedMax;
  };
  // These ranges are narrower than the declared ones: "Complexity" runs from 1 to 100 here,
  // against 0 to 1000 above.
  const Limited limits[] = {{kComplexityID, 1, 100}, {kDistortionAmplitudeID, 0, 100}, {kVortexSizeID, 0, 100}};
  stylizetest::ExpectFinalCutLimits(kFilter, limits);

  // The filter below is built directly, without a host, so the description map it answers from has
  // to be selected before it is constructed.
  SetCurrentParamDesciption(unsigned(kFilterID), true, true);
  SpotTurbulenceFilter filter;
  EXPECT_EQ(filter.GetNumberOfParams(), 98);
  // The answers are spelled out here because ExpectSpotAnswers requires 0 for these flags, which
  // this filter does not give.
  EXPECT_EQ(filter.GetMyOutFlags(), 4);
  EXPECT_EQ(filter.GetOutFlags2(), 0x1000);
  EXPECT_EQ(filter.GetThumbnailId(), 9000);
  EXPECT_EQ(filter.GetFilterNameStringID(), 171);
  EXPECT_STREQ(filter.GetFilterCategory(), "KRV Edges");
  EXPECT_TRUE(filter.HasSplitScreenAuto());
  EXPECT_TRUE(filter.HasMotionTracker());
  EXPECT_TRUE(filter.SetCustomUIFlags());
  std::string items;
  EXPECT_EQ(filter.BuildDynamicPopupString(items, 0), 7);
  EXPECT_EQ(items, "None|PixelChooser|Position 1|Position 2|Position 3|Position 4|Offset");
}

TEST_F(SpotTurbulenceFilterTest, TrackerTargets) { spottest::ExpectSpotTrackerTargets(kFilter); }

// Records the handles with their default centres.
class CentreRecorder : public ContainerOverlay {
 public:
  struct Call {
    int param;
    Pix32 colour;
    float angle;
    Vector2 centre;
  };
  using ContainerOverlay::ContainerOverlay;
  // Only records the call and does not forward it, so the handles are not counted in `others`.
  void AddXYMasterOverlay(int param, Pix32 colour, float angle, int, Vector2 centre) override {
    calls.push_back({param, colour, angle, centre});
  }
  // Counts whatever is added besides the handles, then hands it to the base as usual.
  void AddWidget(AEOverlay* widget) override {
    ++others;
    ContainerOverlay::AddWidget(widget);
  }
  std::vector<Call> calls;
  int others = 0;
};

TEST_F(SpotTurbulenceFilterTest, Handles) {
  HostedFilter hosted(kFilter);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // Collects what the filter registers in its current state. Each call uses a new container, so
  // nothing carries over from the previous one, and the results are copied out because the
  // container ends with the call.
  auto record = [&](std::vector<CentreRecorder::Call>& calls, int& others) {
    filtertest::InCall(hosted, [&](FilterShell& shell) {
      CentreRecorder container(nullptr, shell);
      shell.RegisterGenericWidgets(nullptr, container);
      calls = container.calls;
      others = container.others;
    });
  };
  std::vector<CentreRecorder::Call> calls;
  int others = 0;
  record(calls, others);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].param, int(kDistortionAmplitudeID));
  EXPECT_TRUE(centredtest::SameColour(calls[0].colour, kOverlayColorBlue));
  EXPECT_EQ(calls[0].angle, -15.0f);
  EXPECT_EQ(calls[1].param, int(kVortexSizeID));
  EXPECT_TRUE(centredtest::SameColour(calls[1].colour, kOverlayColorGreen));
  EXPECT_EQ(calls[1].angle, 45.0f);
  for (const auto& c : calls) {
    // Without a spot the handles sit at the middle of the frame, given as fractions of its size.
    EXPECT_EQ(c.centre.x, 0.5f);
    EXPECT_EQ(c.centre.y, 0.5f);
  }
  EXPECT_EQ(others, 0);  // no spot: no rotation handle

  hosted.SetPopup(kShape, kSpotCircle);
  record(calls, others);
  // The spot's rotation dial, and both handles about the centre the spot kit answered.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(others, 1);
  // Only the agreement of the two centres is checked, not where the spot places them.
  EXPECT_EQ(calls[0].centre.x, calls[1].centre.x);
  EXPECT_EQ(calls[0].centre.y, calls[1].centre.y);
  // The circle is still chosen, so hiding the controls has to remove the rotation dial as well as
  // the two handles.
  hosted.SetCheckbox(kShowOverlayControls, false);
  record(calls, others);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(others, 0);
  hosted.Finish();
}

// Sets popup `id` to `item` and lets the filter bring its controls up to date.
void Choose(HostedFilter& hosted, uint32_t id, int item) {
  // Setting the popup alone changes only its value; the enabled states are read after
  // UpdateParamsUI has run. A failed ASSERT here ends this helper and not the test that called it.
  hosted.SetPopup(id, item);
  ASSERT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
}

TEST_F(SpotTurbulenceFilterTest, Supervision) {
  const uint32_t spotControls[] = {kPosition1, kOffset, kBorderWidth, kAngle, kRotateAbout, kInvertSpotID};
  const uint32_t turbulence[] = {kComplexityID, kDistortionAmplitudeID, kVortexSizeID, kDirectionID,
                                 kDirectionSpreadID, kSpeedID, kRandomSeedID};
  for (bool compositionUI : {true, false}) {
    // After Effects before 12.10 has no custom composition-window UI.
    SCOPED_TRACE(compositionUI ? "After Effects 13.2" : "After Effects 12.0");
    HostedFilter hosted(kFilter, compositionUI ? testhost::HostProfile::AfterEffects()
                                               : testhost::HostProfile::AfterEffects(12, 0));
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    Choose(hosted, kShape, kSpotNone);
    for (uint32_t id : spotControls) EXPECT_FALSE(hosted.Enabled(id)) << std::hex << id;
    // With no spot there is nothing for the preview to show, unless the composition window can
    // draw its own controls; in 12.0 it is therefore disabled until a shape is chosen.
    EXPECT_EQ(hosted.Enabled(kPreviewModeID), compositionUI);
    for (uint32_t id : turbulence) EXPECT_TRUE(hosted.Enabled(id)) << std::hex << id;

    Choose(hosted, kShape, kSpotRectangle);
    for (uint32_t id : spotControls) EXPECT_TRUE(hosted.Enabled(id)) << std::hex << id;
    EXPECT_TRUE(hosted.Enabled(kPosition2));
    EXPECT_FALSE(hosted.Enabled(kPosition3));  // the rectangle spans Positions 1 and 2
    // A chosen spot enables the preview in both versions.
    EXPECT_TRUE(hosted.Enabled(kPreviewModeID));

    // The rectangle from the step above is still chosen, as each step builds on the state the last
    // one left. While the gradient is viewed, the turbulence controls stay enabled in 13.2 and are
    // disabled in 12.0.
    Choose(hosted, kPreviewModeID, kPreviewViewGradient);
    for (uint32_t id : turbulence) EXPECT_EQ(hosted.Enabled(id), compositionUI) << std::hex << id;
    // Going back to "Off" must enable them again, so the disabling may not outlast the preview.
    Choose(hosted, kPreviewModeID, kPreviewOff);
    for (uint32_t id : turbulence) EXPECT_TRUE(hosted.Enabled(id)) << std::hex << id;
    hosted.Finish();
  }
}

// The filter at 0.5 s on the picture, and the renderer on a bare key frame with the same
// values (seed, direction, size and amplitude written in as the transition writes them).
struct Values {
  // The numbers are the filter's declared defaults. "Speed" and "Direction Spread" have no field:
  // FilterAt leaves them at their declared 50 and 45 and the bare render at what Settings holds,
  // so those defaults have to agree for the two to match.
  double complexity = 60;
  double seed = 1, direction = 0, size = 50, amplitude = 60;
  int32_t shape = kSpotNone;
  bool invert = false;
  bool chooser = false;
  double mix = 0;
};

// Runs the filter through a whole host session and returns both its error and its pixels, leaving
// it to the caller to check the error, as a new host is set up and finished for every call.
lighttest::Rendered FilterAt(const Values& v, int32_t time) {
  HostedFilter hosted(kFilter);
  hosted.BindSource(lighttest::Picture());
  // EXPECT and not ASSERT, since ASSERT can only be used in a function that returns nothing.
  EXPECT_EQ(hosted.dispatcher.Setup(), 0);
  hosted.SetSlider(kComplexityID, v.complexity);
  hosted.SetSlider(kRandomSeedID, v.seed);
  hosted.SetSlider(kDirectionID, v.direction);
  hosted.SetSlider(kVortexSizeID, v.size);
  hosted.SetSlider(kDistortionAmplitudeID, v.amplitude);
  hosted.SetSlider(kMixID, v.mix);
  hosted.SetPopup(kShape, v.shape);
  hosted.SetCheckbox(kInvertSpotID, v.invert);
  // Positions on whole pixels, so that the key frame holds the fractions exactly.
  hosted.effect.Params().SetPoint(hosted.IndexOf(kPosition1), 0.5 * lighttest::kW, 0.5 * lighttest::kH);
  // The host takes points in pixels while the key frame holds fractions; 0.75 of the width here is
  // the p2x of 0.75 in the bare render, and the two have to be changed together.
  hosted.effect.Params().SetPoint(hosted.IndexOf(kPosition2), 0.75 * lighttest::kW, 0.5 * lighttest::kH);
  hosted.effect.Params().SetPoint(hosted.IndexOf(kPosition3), 0.5 * lighttest::kW, 0.25 * lighttest::kH);
  if (v.chooser) lighttest::ChooseRectangle(hosted);
  testhost::OwnedWorld out;
  lighttest::Rendered r;
  r.err = hosted.dispatcher.Render(time, &out);
  // The pixels are copied out before the world that holds them is released.
  r.pixels = colortest::PixelsOf(out);
  out.Release();
  hosted.Finish();
  return r;
}

// Row after row, so pixel (x, y) is at y * width + x, the index the comparisons below use.
std::vector<Pix> PixelsOf(const PixWorld& world) {
  std::vector<Pix> pixels;
  for (int y = 0; y < int(world.GetHeight()); ++y)
    for (int x = 0; x < int(world.GetWidth()); ++x) pixels.push_back(world.Line(y).pixels[x]);
  return pixels;
}

// The picture as the host hands it to the filter: no vortices leave it as it is.
std::vector<Pix> HostedSource() { return FilterAt(Values{.complexity = 0}, 1200).pixels; }

TEST_F(SpotTurbulenceFilterTest, RendersWhatTheRendererRendersOnABareKeyFrame) {
  using namespace turbulencetest;
  // Starting from the filter's own unchanged output gives both renders the same input levels, so a
  // difference between them comes from the rendering and not from how the host delivers the
  // picture.
  const std::vector<Pix> sourcePixels = HostedSource();
  PixWorld source(lighttest::kW, lighttest::kH);
  for (int y = 0; y < lighttest::kH; ++y)
    for (int x = 0; x < lighttest::kW; ++x) source.Line(y).pixels[x] = sourcePixels[size_t(y * lighttest::kW + x)];
  auto bareRender = [&](const Values& v, const ChannelProcessMap* map) {
    // Complexity is not copied from `v`, so the cases compared through this lambda have to keep
    // the default of 60.
    Settings s;
    s.seed = v.seed;
    s.direction = v.direction;
    s.size = v.size;
    s.amplitude = v.amplitude;
    s.shape = v.shape;
    s.invert = v.invert;
    s.p1x = 0.5, s.p1y = 0.5, s.p2x = 0.75, s.p2y = 0.5;
    ValueKeyFrame key;
    Apply(key, s);
    // Position 3 goes straight into the key frame, after Apply has filled it, with the fractions
    // FilterAt turns into pixels: 0.5 across and 0.25 down.
    key.SetParamValue(kPosition3, ParameterValue::FromFloat(0.5f));
    key.SetParamValue(kPosition3 + 1, ParameterValue::FromFloat(0.25f));
    TapHost host;
    const PixWorld dest(lighttest::kW, lighttest::kH);
    WithRenderer(host, key, source, dest, 0.5, map, [](SpotTurbulenceRenderer& r, SpotTurbulenceParams&) { r.Render(); });
    return PixelsOf(dest);
  };
  // The cases are the defaults, strong turbulence without a spot, and an ellipse with the same
  // values both ways round, so that only the inversion differs between the last two.
  const Values cases[] = {{}, {.seed = 77, .direction = 60, .size = 150, .amplitude = 180},
                          {.seed = 5, .size = 120, .amplitude = 200, .shape = kSpotEllipse},
                          {.seed = 5, .size = 120, .amplitude = 200, .shape = kSpotEllipse, .invert = true}};
  for (const Values& v : cases) {
    const lighttest::Rendered filtered = FilterAt(v, 1200);  // 0.5 s at 2400 units a second
    ASSERT_EQ(filtered.err, 0);
    // Guards the comparison that follows: if the filter did nothing, two unchanged pictures would
    // agree and prove nothing.
    EXPECT_FALSE(lighttest::Same(filtered.pixels, sourcePixels)) << v.seed;
    EXPECT_TRUE(lighttest::Same(bareRender(v, nullptr), filtered.pixels)) << "seed " << v.seed << (v.invert ? " inverted" : "");
  }

  // With the chooser on its rectangle the filter displaces the chosen pixels and leaves the
  // others; the renderer with a weight map of 1 and 0 there does the same.
  Values chosen{.seed = 9, .size = 120, .amplitude = 200};
  // The unrestricted render, taken before the chooser is switched on, is what the pixels with full
  // weight are measured against.
  const std::vector<Pix> free = FilterAt(chosen, 1200).pixels;
  chosen.chooser = true;
  const std::vector<Pix> filtered = FilterAt(chosen, 1200).pixels;
  auto map = distorttest::MakeWeightMap(lighttest::kW, lighttest::kH, [](long, long) { return 0.0; });
  // The map starts at zero everywhere, and only the listed inside pixels get full weight, which is
  // kMapCellFull in the integer builds and 1 in the float build.
  for (auto [x, y] : lighttest::kInside) map->Row(y)[x] = BuildTraits::kIsInteger ? MapCell(kMapCellFull) : MapCell(1);
  const std::vector<Pix> bare = bareRender(chosen, map.get());
  bool moved = false;
  for (auto [x, y] : lighttest::kInside) {
    const size_t i = size_t(y * lighttest::kW + x);
    // Full weight must give exactly the unrestricted result, with no trace of the blend.
    EXPECT_EQ(lighttest::Distance(bare[i], free[i]), 0.0) << x << ", " << y;
    // One pixel that changed both with and without the chooser is enough, because a displaced
    // sample can land on a colour equal to the original.
    moved = moved || (lighttest::Distance(filtered[i], sourcePixels[i]) != 0.0 &&
                      lighttest::Distance(free[i], sourcePixels[i]) != 0.0);
  }
  EXPECT_TRUE(moved);
  for (auto [x, y] : lighttest::kOutside) {
    const size_t i = size_t(y * lighttest::kW + x);
    // Outside the rectangle both renders must return the source exactly, even though the vortices
    // cover the same frame.
    EXPECT_EQ(lighttest::Distance(filtered[i], sourcePixels[i]), 0.0) << x << ", " << y;
    EXPECT_EQ(lighttest::Distance(bare[i], sourcePixels[i]), 0.0) << x << ", " << y;
  }
}

// "Mix with Original" mixes the whole frame alpha-aware by its amount, the chooser or not;
// a stop answers 517.
TEST_F(SpotTurbulenceFilterTest, MixAndStop) {
  const std::vector<Pix> sourcePixels = HostedSource();
  // The default amplitude of 60 displaces the picture, so getting the source back shows that a mix
  // of 100 replaces the result completely.
  EXPECT_TRUE(lighttest::Same(FilterAt(Values{.mix = 100}, 1200).pixels, sourcePixels));
  EXPECT_TRUE(lighttest::Same(FilterAt(Values{.chooser = true, .mix = 100}, 1200).pixels, sourcePixels));
  // The last argument requests the stop, where 0 lets a render run to its end; the empty setup
  // leaves every control at its default.
  const lighttest::Rendered stopped = lighttest::RenderFilter(kFilter, [](HostedFilter&) {}, 1);
  EXPECT_EQ(stopped.err, PF_Interrupt_CANCEL);
}

}  // namespace
