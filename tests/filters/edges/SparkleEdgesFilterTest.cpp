// "KRV Sparkle Edges" through the test host: its 95 rows, the identifiers projects store, the
// ranges and defaults each host gets, its handles, the supervision of the links and the map
// view, the chooser's two uses and the time in seconds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "chooser/PixelChooserParamIds.h"
#include "filters/FilterHostFixture.h"
#include "filters/blur/CenteredFilterHarness.h"
#include "filters/edges/sparkleedges/SparkleEdgesFilter.h"
#include "filters/edges/sparkleedges/SparkleEdgesParamIds.h"
#include "filters/light/LightFilterTestSupport.h"
#include "filters/stylize/StylizeDescriptorChecks.h"
#include "image/BuildPixel.h"
#include "shell/registry/AERegistry.h"
#include "tracker/AEMotionTrackerFilter.h"
#include "ui/OverlayColors.h"

using namespace SparkleEdgesFilterNS;

namespace {

using filtertest::HostedFilter;

// Adds nothing to the base fixture; it gives these tests their suite name and runs each of them on
// the shared host set-up.
class SparkleEdgesFilterTest : public filtertest::FilterHostTest {};

// The identifiers are spelled out as numbers because projects store them: a renumbering in the
// filter then fails here.
constexpr uint32_t kMixID = 0x74;
constexpr uint32_t kShowOverlayID = 0x84002E;
// Four characters packed with the first in the highest byte: 'A' 0x41, 'V' 0x56, 'X' 0x58, '0'
// 0x30 give 0x41565830.
constexpr uint32_t kAvid = (uint32_t('A') << 24) | (uint32_t('V') << 16) | (uint32_t('X') << 8) | uint32_t('0');

TEST_F(SparkleEdgesFilterTest, TableRowByRow) {
  const std::span<const AEParamInfo> table = sParamArray();
  ASSERT_EQ(table.size(), 95u);
  stylizetest::ExpectHeadRows(table, "KRV Sparkle Edges");
  // The filter's own rows in table order. There are 25, starting at index 3 behind the head rows,
  // so they fill 3 to 27. Inserting or moving a row shifts every later index, including those used
  // with MapControlIDForHostStorage below.
  const stylizetest::OwnRowExpectation own[] = {
      {kDensityID, "Sparkle Density", 1, nullptr},
      {kHSizeID, "Sparkle H. Size", 1, nullptr},
      {kLinkSizeID, "Link Vertical", 2, ""},
      {kVSizeID, "Sparkle V. Size", 1, nullptr},
      {kEdgeOffsetID, "Edge Offset", 3, nullptr},
      {kEdgeSensitivityID, "Edge Sensitivity", 2, nullptr},
      {kShowMapID, "Show Sparkle Map", 2, ""},
      {kHEdgeRangeID, "H. Edge Range", 1, nullptr},
      {kLinkRangeID, "Link Vertical", 2, ""},
      {kVEdgeRangeID, "V. Edge Range", 1, nullptr},
      {kStrengthID, "Sparkle Strength", 1, nullptr},
      {kColorAID, "Sparkle Color A", 1, nullptr},
      {kColorBID, "Sparkle Color B", 1, nullptr},
      {kColorRandomnessID, "Color Randomness", 1, nullptr},
      {kOrbitSpeedID, "Orbit Speed", 1, nullptr},
      {kOrbitSizeID, "Orbit Size", 1, nullptr},
      {kViewableID, "Viewable Sparkles", 1, nullptr},
      {kFlashFrequencyID, "Flash Frequency", 1, nullptr},
      {kFadeFlashID, "Fade Flash", 2, ""},
      {kCompositeOptionsID, "Composite Options", 4,
       "Matte Sparkles on Top|Matte Sparkles Behind|Key Sparkles|Key Inverse Sparkles"},
      {kBorderOptionsID, "Layer Border Options", 4, "Repeat|Mirror|Transparent|Opaque"},
      {kSourceOpacityID, "Source Opacity", 1, nullptr},
      {kRandomSeedID, "Random Seed", 1, nullptr},
      {kMixID, "Mix with Original", 1, nullptr},
      {kApplyPixelChooserID, "Apply PixelChooser", 2, "Post Mask|Scale Strength"},
  };
  stylizetest::ExpectOwnRows(table, 3, own);
  // The remaining rows are pinned by their ends only: 28 to 64 and 65 to 94. With 3 head rows and
  // 25 own rows that makes 3 + 25 + 37 + 30 = 95.
  EXPECT_EQ(table[28].mParamID, 0x400828u);
  EXPECT_EQ(table[64].mParamID, 0x400829u);
  EXPECT_EQ(table[65].mParamID, 0x610021u);
  EXPECT_EQ(table[94].mParamID, 0x61001Cu);
}

// One numeric row in plain units, not yet in fixed point. The limited pair is not read by the loop
// over the declared parameters; it serves the Final Cut check, which takes the whole array.
struct Range {
  uint32_t id;
  double validMin, validMax, sliderMin, sliderMax, limitedMin, limitedMax, dephault;
};

// Only numeric rows belong here, since the loop reads the fixed-point member of the parameter
// union. Colours, checkboxes and popups live in other members and are checked separately. The
// limited range can be narrower than the valid one: Edge Sensitivity accepts 1000 but is limited
// to 300.
const Range kRanges[] = {{kDensityID, 0, 200, 0, 100, 0, 200, 50},
                         {kHSizeID, 0, 200, 0, 100, 0, 200, 20},
                         {kVSizeID, 0, 200, 0, 100, 0, 200, 20},
                         {kEdgeOffsetID, -1, 1, -1, 1, -1, 1, 0},
                         {kEdgeSensitivityID, 0, 1000, 0, 100, 0, 300, 45},
                         {kHEdgeRangeID, 0, 1000, 0, 100, 0, 200, 40},
                         {kVEdgeRangeID, 0, 1000, 0, 100, 0, 200, 40},
                         {kStrengthID, 0, 1000, 0, 100, 0, 400, 100},
                         {kColorRandomnessID, 0, 1000, 0, 100, 0, 500, 0},
                         {kOrbitSpeedID, 0, 1000, 0, 100, 0, 300, 10},
                         {kOrbitSizeID, 0, 1000, 0, 100, 0, 300, 10},
                         {kViewableID, 0, 100, 0, 100, 0, 100, 50},
                         {kFlashFrequencyID, 0, 30, 0, 10, 0, 30, 1},
                         {kSourceOpacityID, 0, 100, 0, 100, 0, 100, 100},
                         {kRandomSeedID, 0, 32000, 0, 32000, 0, 32000, 0},
                         {kMixID, 0, 100, 0, 100, 0, 100, 0}};

TEST_F(SparkleEdgesFilterTest, StorageRangesAndAnswers) {
  HostedFilter hosted(kFilterID);
  // An assertion, not an expectation: the declared parameters read below exist only after a
  // successful setup.
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  EXPECT_TRUE(AERegistry::IsRegistered(kFilterID));
  for (const Range& r : kRanges) {
    SCOPED_TRACE(testing::Message() << std::hex << r.id);
    const PF_ParamDef d = hosted.Declared(r.id);
    // The host stores 16.16 fixed point, so 200 becomes 13107200 and -1 becomes -65536. The
    // largest value here, 32000, gives 2097152000 and still fits int32_t; 32768 would not.
    EXPECT_EQ(d.u.fd.valid_min, int32_t(r.validMin * 65536));
    EXPECT_EQ(d.u.fd.valid_max, int32_t(r.validMax * 65536));
    EXPECT_EQ(d.u.fd.slider_min, int32_t(r.sliderMin * 65536));
    EXPECT_EQ(d.u.fd.slider_max, int32_t(r.sliderMax * 65536));
    EXPECT_EQ(d.u.fd.dephault, int32_t(r.dephault * 65536));
  }
  // Both colours default to opaque white, in 8-bit channels.
  for (uint32_t id : {kColorAID, kColorBID}) {
    const PF_ParamDef d = hosted.Declared(id);
    EXPECT_EQ(d.u.cd.dephault.red, 255);
    EXPECT_EQ(d.u.cd.dephault.green, 255);
    EXPECT_EQ(d.u.cd.dephault.blue, 255);
    EXPECT_EQ(d.u.cd.dephault.alpha, 255);
  }
  for (auto [id, on] : {std::pair{kShowOverlayID, 1}, {kLinkSizeID, 1}, {kLinkRangeID, 1}, {kShowMapID, 0},
                        {kFadeFlashID, 0}})
    EXPECT_EQ(hosted.Declared(id).u.bd.dephault, on) << std::hex << id;
  for (uint32_t id : {kCompositeOptionsID, kBorderOptionsID, kApplyPixelChooserID})
    EXPECT_EQ(hosted.Declared(id).u.pd.dephault, 1) << std::hex << id;  // the first item, 1-based
  hosted.Finish();

  // The same filter under another host profile. The fade checkbox, 0 in the first instance, must
  // now default to 1, so defaults depend on the host that is present at setup.
  HostedFilter avid(kFilterID, testhost::HostProfile::Application(kAvid, 12, 0));
  ASSERT_EQ(avid.dispatcher.Setup(), 0);
  EXPECT_EQ(avid.Declared(kFadeFlashID).u.bd.dephault, 1);  // Avid starts with the fade on
  avid.Finish();

  stylizetest::ExpectFinalCutLimits(kFilterID, kRanges);

  SetCurrentParamDesciption(kFilterID, true, true);
  // From here a filter object is asked directly, without a hosted instance around it.
  SparkleEdgesFilter filter;
  EXPECT_EQ(filter.MapControlIDForHostStorage(1), 0x840013);
  EXPECT_EQ(filter.MapControlIDForHostStorage(2), int(kShowOverlayID));
  // Rows 3 to 24 map to consecutive identifiers two below their index: Sparkle Density at 3 gives
  // 1, Source Opacity at 24 gives 22. The rows around this run do not follow the rule and are
  // checked one by one.
  for (short control = 3; control <= 24; ++control) EXPECT_EQ(filter.MapControlIDForHostStorage(control), control - 2);
  EXPECT_EQ(filter.MapControlIDForHostStorage(25), int(kRandomSeedID));
  EXPECT_EQ(filter.MapControlIDForHostStorage(27), int(kApplyPixelChooserID));
  EXPECT_EQ(filter.MapControlIDForHostStorage(94), 0x61001C);
  EXPECT_EQ(filter.GetNumberOfParams(), 95);
  EXPECT_EQ(filter.GetFilterNameStringID(), 250);
  EXPECT_EQ(filter.GetMyOutFlags(), 4);
  EXPECT_EQ(filter.GetOutFlags2(), 0x1000);
  EXPECT_EQ(filter.GetNumberRTLayersinAVX(), 2);
  std::string items;
  // The return value is the number of items, and the string joins them with a bar: two names, one
  // bar.
  EXPECT_EQ(filter.BuildDynamicPopupString(items, 0), 2);
  EXPECT_EQ(items, "None|PixelChooser");
}

// Records both forms of the handle.
class TwoFormContainer : public ContainerOverlay {
 public:
  // A call of either form in one record. The one-size form has no x and y parameters, so -2 fills
  // both; the two-size form passes -1 as master when it has none, and the two markers must stay
  // distinct.
  struct Call {
    int master, x, y, centre;
    Pix32 colour;
    float angle;
  };
  using ContainerOverlay::ContainerOverlay;
  void AddXYMasterOverlay(int param, Pix32 colour, float angle, int centre, Vector2) override {
    calls.push_back({param, -2, -2, centre, colour, angle});
  }
  void AddXYMasterOverlay(int master, int x, int y, Pix32 colour, float angle, float, int centre) override {
    calls.push_back({master, x, y, centre, colour, angle});
  }
  // Kept in the order of registration, which the tests rely on when they index it.
  std::vector<Call> calls;
};

// Registers the filter's widgets into a new container and returns what was recorded, so each call
// shows only the handles for the current parameter values. The records are copied out because the
// container lives only inside the callback.
std::vector<TwoFormContainer::Call> Handles(HostedFilter& hosted) {
  std::vector<TwoFormContainer::Call> calls;
  filtertest::InCall(hosted, [&](FilterShell& shell) {
    TwoFormContainer container(nullptr, shell);
    shell.RegisterGenericWidgets(nullptr, container);
    calls = container.calls;
  });
  return calls;
}

TEST_F(SparkleEdgesFilterTest, DensityAndSizeHandles) {
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  auto calls = Handles(hosted);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].master, int(kDensityID));
  EXPECT_EQ(calls[0].angle, 15.0f);
  EXPECT_EQ(calls[0].centre, -1);
  EXPECT_TRUE(centredtest::SameColour(calls[0].colour, kOverlayColorRed));
  EXPECT_EQ(calls[1].master, int(kHSizeID));
  EXPECT_EQ(calls[1].x, -2);  // the one-size form
  EXPECT_EQ(calls[1].angle, -15.0f);
  EXPECT_TRUE(centredtest::SameColour(calls[1].colour, kOverlayColorBlue));
  // With the link off, the second handle drives two parameters: its master becomes -1 and x and y
  // carry the horizontal and vertical size identifiers. The number of handles stays at two.
  hosted.SetCheckbox(kLinkSizeID, false);
  calls = Handles(hosted);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].master, -1);
  EXPECT_EQ(calls[1].x, int(kHSizeID));
  EXPECT_EQ(calls[1].y, int(kVSizeID));
  EXPECT_EQ(calls[1].angle, -1000.0f);
  EXPECT_EQ(calls[1].centre, -1);
  EXPECT_TRUE(centredtest::SameColour(calls[1].colour, kOverlayColorBlue));
  hosted.SetCheckbox(kShowOverlayID, false);
  EXPECT_TRUE(Handles(hosted).empty());
  // Item 1 of the tracker's apply popup leads to parameter 0x610005. Item 0, which a 1-based popup
  // does not offer, must give 0, meaning no parameter.
  for (auto [item, id] : {std::pair{1, 0x610005}, {0, 0}}) {
    hosted.SetPopup(AEMotionTrackerFilter::kApplyID, item);
    filtertest::InCall(hosted, [&](FilterShell& shell) { EXPECT_EQ(shell.GetMTApplyParam(0), id) << item; });
  }
  hosted.Finish();
}

// Controls that the map view disables. V. Size is among them but also depends on its link, so it
// needs its own case when the map is switched off again.
const uint32_t kSparkleControls[] = {kDensityID,     kHSizeID,        kLinkSizeID,       kVSizeID,   kColorAID,
                                     kColorBID,      kColorRandomnessID, kOrbitSpeedID,  kOrbitSizeID, kViewableID,
                                     kFlashFrequencyID, kFadeFlashID, kSourceOpacityID,  kRandomSeedID};
// Controls that stay enabled while the map is shown. V. Edge Range and Apply PixelChooser are in
// neither list, because the range link and the chooser decide their state.
const uint32_t kNeverDisabled[] = {kEdgeOffsetID, kEdgeSensitivityID, kHEdgeRangeID,   kLinkRangeID,
                                   kStrengthID,   kCompositeOptionsID, kBorderOptionsID, kMixID};

TEST_F(SparkleEdgesFilterTest, LinksAndTheMapViewAreSupervised) {
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  hosted.ChangeCheckbox(kShowMapID, false);  // one supervision pass over the fresh instance
  // Both links default to on, so the vertical halves start disabled.
  EXPECT_FALSE(hosted.Enabled(kVEdgeRangeID));
  EXPECT_FALSE(hosted.Enabled(kVSizeID));
  EXPECT_TRUE(hosted.Enabled(kHSizeID));
  EXPECT_FALSE(hosted.Enabled(kApplyPixelChooserID));  // the chooser is off
  hosted.ChangeCheckbox(kShowMapID, true);
  for (uint32_t id : kSparkleControls) EXPECT_FALSE(hosted.Enabled(id)) << std::hex << id;
  for (uint32_t id : kNeverDisabled) EXPECT_TRUE(hosted.Enabled(id)) << std::hex << id;
  hosted.ChangeCheckbox(kShowMapID, false);
  // Leaving the map view must not simply enable everything: the size link is still on, so V. Size
  // has to remain disabled.
  for (uint32_t id : kSparkleControls) EXPECT_EQ(hosted.Enabled(id), id != kVSizeID) << std::hex << id;
  hosted.ChangeCheckbox(kLinkSizeID, false);
  EXPECT_TRUE(hosted.Enabled(kVSizeID));
  // The two links act separately; releasing the size link above said nothing about the range.
  hosted.ChangeCheckbox(kLinkRangeID, false);
  EXPECT_TRUE(hosted.Enabled(kVEdgeRangeID));
  hosted.Finish();
}

// The frame's border lined with sparkles, at half the source's opacity.
void LineTheFrame(HostedFilter& h) {
  h.SetPopup(kBorderOptionsID, 2);
  // Half opacity makes the rendered destination differ from the source even where no sparkle
  // falls. Without it, the masked and scaled results could not be told apart outside the
  // rectangle.
  h.SetSlider(kSourceOpacityID, 50);
  h.SetSlider(kDensityID, 100);
}

// "Post Mask" mixes through the chooser's map even at "Mix with Original" 0: outside its
// rectangle the source comes back whole. "Scale Strength" masks nothing: outside, the
// prepared destination at half opacity stays, without sparkles.
TEST_F(SparkleEdgesFilterTest, TheChooserMasksOrScalesTheStrength) {
  // The first render leaves the apply popup at its default, item 1, "Post Mask"; only the second
  // selects the other mode.
  const std::vector<Pix> source = lighttest::SourcePixels();
  const std::vector<Pix> masked = lighttest::RenderFilter(kFilterID, [&](HostedFilter& h) {
    LineTheFrame(h);
    lighttest::ChooseRectangle(h);
  }).pixels;
  const std::vector<Pix> scaled = lighttest::RenderFilter(kFilterID, [&](HostedFilter& h) {
    LineTheFrame(h);
    lighttest::ChooseRectangle(h);
    h.SetPopup(kApplyPixelChooserID, kScaleStrength);
  }).pixels;
  // The loop below indexes all three vectors with one offset, so unequal sizes must stop the test.
  ASSERT_EQ(masked.size(), source.size());
  ASSERT_EQ(scaled.size(), source.size());
  for (auto [x, y] : lighttest::kOutside) {
    const size_t i = size_t(y * lighttest::kW + x);
    EXPECT_LE(lighttest::Distance(masked[i], source[i]), lighttest::kLevel) << x << "," << y;
    // Opacity halves alpha and leaves the colour alone: a source pixel with alpha 1.0 and red 0.7
    // is expected at alpha 0.5 and red still 0.7.
    EXPECT_NEAR(double(scaled[i].alpha), double(source[i].alpha) / 2, lighttest::kLevel) << x << "," << y;
    EXPECT_NEAR(double(scaled[i].red), double(source[i].red), lighttest::kLevel) << x << "," << y;
  }
}

// The time handed to the renderer is in seconds: the same second at two frame rates renders
// alike.
TEST_F(SparkleEdgesFilterTest, TimeIsInSeconds) {
  // Renders one frame at time / scale seconds in a fresh instance. The checks inside are EXPECT
  // because ASSERT returns without a value, which a lambda returning pixels cannot do.
  auto at = [](int32_t time, uint32_t scale) {
    HostedFilter hosted(kFilterID);
    hosted.BindSource(lighttest::Picture());
    EXPECT_EQ(hosted.dispatcher.Setup(), 0);
    LineTheFrame(hosted);
    hosted.effect.Settings().mTimeScale = scale;
    testhost::OwnedWorld out;
    EXPECT_EQ(hosted.dispatcher.Render(time, &out), 0);
    // The pixels are copied before the world that owns them is released.
    std::vector<Pix> pixels = colortest::PixelsOf(out);
    out.Release();
    hosted.Finish();
    return pixels;
  };
  // 30/24 and 125/100 are both 1.25 s, while 130/100 is 1.3 s. The unequal third frame matters: a
  // renderer that ignored time would pass the first comparison alone.
  const std::vector<Pix> a = at(30, 24), b = at(125, 100), c = at(130, 100);
  EXPECT_TRUE(lighttest::Same(a, b));
  EXPECT_FALSE(lighttest::Same(a, c));
}

}  // namespace
