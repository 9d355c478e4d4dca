// "KRV Rivu Dozid" through the test host: its table against the published one, the identifiers
// projects store, descriptions and answers, handles, "Bevel Offset" and spot supervision,
// tracker targets, and the render road (the renderer on a bare key frame, the mix, the
// preview, the stop).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filters/FilterHostFixture.h"
#include "filters/blur/CenteredFilterHarness.h"
#include "filters/light/LightFilterTestSupport.h"
#include "filters/spots/SpotHostedSupport.h"
#include "filters/spots/SpotTrackerTargets.h"
#include "filters/spots/spotframe/SpotFrameFilter.h"
#include "filters/spots/spotframe/SpotFrameParams.h"
#include "filters/spots/spotframe/SpotFrameRenderer.h"
#include "filters/stylize/StylizeDescriptorChecks.h"
#include "shell/registry/AERegistry.h"
#include "ui/OverlayColors.h"
#include "ui/spot/SpotShapeOverlayWidget.h"
#include "ui/spot/SpotShapeTypes.h"

namespace {

using filtertest::HostedFilter;
using namespace SpotFrameFilterNS;
using namespace SpotShapeParams;

constexpr uint32_t kMixID = 0x74;
constexpr uint32_t kFilter = uint32_t(kFilterID);

class SpotFrameFilterTest : public filtertest::FilterHostTest {};

// Controls 3 to 24 as published: the spot group without "Border Position", then the own rows.
const stylizetest::OwnRowExpectation kPublished[] = {
    {0x920027, "Spot Shape", 0, nullptr},
    {0x92008C, "Preview Mode", 2, "Off|View Guide Lines"},
    {0x920029, "Spot Shape", 6, "Triangle|Quadrilateral|Ellipse|Circle|Rectangle|Parallelogram"},
    {0x92002A, "Position 1", 2, nullptr},
    {0x92002C, "Position 2", 2, nullptr},
    {0x92002E, "Position 3", 2, nullptr},
    {0x920030, "Position 4", 2, nullptr},
    {0x92008D, "Offset", 2, nullptr},
    {0x920032, "Border Width", 1, nullptr},
    {0x920034, "Spot Angle", 0, nullptr},
    {0x920035, "Rotate About", 5, "Center|Point1|Point2|Point3|Point4"},
    {0x920036, "Corner Rounding", 1, nullptr},
    {0x920028, "", 0, nullptr},
    {0x92003A, "Frame Style", 2, "Single|Double"},
    {0x920041, "Bevel Offset", 1, nullptr},
    {0x92003B, "Frame Color", 0, nullptr},
    {0x92003C, "Frame Opacity", 1, nullptr},
    {0x92003D, "Light Angle", 0, nullptr},
    {0x92003E, "Light Color", 0, nullptr},
    {0x92003F, "Light Intensity", 2, nullptr},
    {0x920040, "Frame Keying", 5, "None|Key Frame|Key Inside|Key Outside|Key Outside + Inside"},
    {0x74, "Mix with Original", 1, nullptr},
};

TEST_F(SpotFrameFilterTest, TableRowByRow) {
  const std::span<const AEParamInfo> table = sParamArray();
  // The fixed indexes below rely on this count, so a mismatch must end the test before they are
  // used.
  ASSERT_EQ(table.size(), 92u);
  stylizetest::ExpectHeadRows(table, "KRV Rivu Dozid");
  // The 22 published rows fill indexes 3 to 24, which puts the first row of the next block at 25.
  stylizetest::ExpectOwnRows(table, 3, kPublished);
  // The blocks 25 to 61 and 62 to 91 are checked only at their ends.
  EXPECT_EQ(table[25].mParamID, 0x400828u);
  EXPECT_EQ(table[61].mParamID, 0x400829u);
  EXPECT_EQ(table[62].mParamID, 0x610021u);
  EXPECT_EQ(table[91].mParamID, 0x61001Cu);
  for (const AEParamInfo& row : table) {
    EXPECT_NE(row.mParamID, 0x9B0005u);  // no "Compare"
    EXPECT_NE(row.mParamID, kBorderPosition);
  }
}

TEST_F(SpotFrameFilterTest, StorageDescriptionsAndAnswers) {
  HostedFilter hosted(kFilter);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  EXPECT_TRUE(AERegistry::IsRegistered(kFilterID));
  // By control number: 1 → 0x840013, 4 → 1, 6 → 2, 7 → 3, 8 → 4, 9 → 5, 11 → 7, 12 → 13,
  // 13 → 14, 14 → 16, 16 → 6, 18 → 8, 19 → 9, 20 → 10, 21 → 11, 22 → 12, 23 → 15.
  const std::pair<uint32_t, uint32_t> stored[] = {
      {1, 0x840013},        {kPreviewModeID, 1},    {kPosition1, 2},        {kPosition2, 3},
      {kPosition3, 4},      {kPosition4, 5},        {kBorderWidth, 7},      {kAngle, 13},
      {kRotateAbout, 14},   {kCornerRounding, 16},  {kFrameStyleID, 6},     {kFrameColorID, 8},
      {kFrameOpacityID, 9}, {kLightAngleID, 10},    {kLightColorID, 11},    {kLightIntensityID, 12},
      {kFrameKeyingID, 15}, {kShape, kShape},       {kOffset, kOffset},     {kBevelOffsetID, kBevelOffsetID},
      {kMixID, kMixID},     {kGroupStart, kGroupStart},
  };
  // The shape, offset, bevel offset, mix and group start are stored under their own identifiers.
  // "Preview Mode" must answer 1 even though this host does not show the control, as checked
  // further down.
  for (auto [id, want] : stored) EXPECT_EQ(hosted.StoredID(id), want) << std::hex << id;
  const spothosted::Slider sliders[] = {{kBorderWidth, 0, 1000, 0, 100, 20},      {kCornerRounding, 0, 1000, 0, 100, 0},
                            {kBevelOffsetID, -100, 100, -100, 100, 0}, {kFrameOpacityID, 0, 100, 0, 100, 100},
                            {kLightIntensityID, 0, 1, 0, 1, 1},       {kMixID, 0, 100, 0, 100, 0}};
  spothosted::ExpectSliders(hosted, sliders);

  // Angle defaults are 16.16 fixed point, so -60 degrees is declared as -3932160.
  EXPECT_EQ(hosted.Declared(kLightAngleID).u.ad.dephault, -60 * 65536);
  // Host popups count from 1.
  EXPECT_EQ(hosted.Declared(kShape).u.pd.dephault, 5);  // Rectangle
  EXPECT_EQ(hosted.Declared(kFrameStyleID).u.pd.dephault, 2);  // Double
  EXPECT_EQ(hosted.Declared(kFrameKeyingID).u.pd.dephault, 1);
  // "Preview Mode" is a popup of the hosts without composition-window controls only.
  EXPECT_FALSE(hosted.Has(kPreviewModeID));
  // The defaults are opaque blue for the frame and white for the light. Bare writes the same two
  // colours by hand, so a change here has to be made there too.
  const PF_ParamDef frame = hosted.Declared(kFrameColorID), light = hosted.Declared(kLightColorID);
  EXPECT_EQ(frame.u.cd.dephault.alpha, 255);
  EXPECT_EQ(frame.u.cd.dephault.red, 0);
  EXPECT_EQ(frame.u.cd.dephault.green, 0);
  EXPECT_EQ(frame.u.cd.dephault.blue, 255);
  EXPECT_EQ(light.u.cd.dephault.red, 255);
  EXPECT_EQ(light.u.cd.dephault.green, 255);
  EXPECT_EQ(light.u.cd.dephault.blue, 255);
  EXPECT_EQ(hosted.Declared(kGroupStart).flags & PF_ParamFlag_START_COLLAPSED, 0);
  hosted.Finish();

  // The 92 is the row count that TableRowByRow checks.
  spothosted::ExpectSpotAnswers<SpotFrameFilter>(kFilterID, "KRV Rivu Dozid", 253, 92, false);
}

TEST_F(SpotFrameFilterTest, TrackerTargets) { spottest::ExpectSpotTrackerTargets(kFilter); }

TEST_F(SpotFrameFilterTest, HandlesAndHover) { spothosted::ExpectSpotHandlesAndHover(kFilter); }

// The default style is already Double, so the first pass has to switch the control off. The last
// pass shows that it goes off again after having been enabled.
TEST_F(SpotFrameFilterTest, BevelOffsetOnlyForDouble) {
  HostedFilter hosted(kFilter);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  for (int style : {kSingle, kDouble, kSingle}) {
    hosted.SetPopup(kFrameStyleID, style);
    // The enabled state is read only after this call has applied the new style.
    ASSERT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
    EXPECT_EQ(hosted.Enabled(kBevelOffsetID), style == kDouble) << style;
  }
  // The spot's rules follow: a rectangle spans Positions 1 and 2 only.
  EXPECT_TRUE(hosted.Enabled(kPosition2));
  EXPECT_FALSE(hosted.Enabled(kPosition3));
  EXPECT_TRUE(hosted.Enabled(kCornerRounding));
  hosted.Finish();
}

// Settings shared by Filtered and Bare. The bevel, opacity and angle repeat the declared defaults,
// with the angle in plain degrees, while the border is 8 and not the default 20.
struct Values {
  int32_t shape = kSpotRectangle;
  int32_t style = kDouble;
  int32_t keying = kKeyNone;
  double border = 8, opacity = 100, bevel = 0, angle = -60, mix = 0;
  int32_t preview = 0;
};

// Positions 1 to 4 as x, y pairs in pixels. The default rectangle uses the first two, (8, 6) and
// (32, 24), as opposite corners.
constexpr float kPoints[8] = {8, 6, 32, 24, 36, 15, 10, 3};

// Renders through the hosted filter. The colours, light intensity, offset and corner rounding are
// not set, so the declared defaults apply and Bare has to agree with them. With stopAt left at 0
// the render runs to its end.
lighttest::Rendered Filtered(const Values& v, int64_t stopAt = 0) {
  return lighttest::RenderFilter(kFilter, [&](HostedFilter& hosted) {
    hosted.SetPopup(kShape, v.shape);
    hosted.SetPopup(kFrameStyleID, v.style);
    hosted.SetPopup(kFrameKeyingID, v.keying);
    hosted.SetSlider(kBorderWidth, v.border);
    hosted.SetSlider(kFrameOpacityID, v.opacity);
    hosted.SetSlider(kBevelOffsetID, v.bevel);
    hosted.SetSlider(kLightAngleID, v.angle);
    hosted.SetSlider(kMixID, v.mix);
    // Set only on request, because the After Effects profile used for a preview of 0 does not have
    // this control. A nonzero preview also switches the run to the other host profile below.
    if (v.preview != 0) hosted.SetPopup(kPreviewModeID, v.preview);
    const uint32_t points[] = {kPosition1, kPosition2, kPosition3, kPosition4};
    for (int k = 0; k < 4; ++k) hosted.effect.Params().SetPoint(hosted.IndexOf(points[k]), kPoints[2 * k], kPoints[2 * k + 1]);
  }, stopAt, lighttest::Picture(),
     // "Preview Mode" exists only where the host has no composition-window controls.
     v.preview != 0 ? testhost::HostProfile::Application(PF_APPL_ID_AVID, 13, 2) : testhost::HostProfile::AfterEffects());
}

// Renders the same settings without the host. Corner rounding is not written because its default
// is 0, which is also what an unset value reads. Mix and preview are ignored, so only cases that
// leave both at 0 can be compared.
std::vector<Pix> Bare(const Values& v, const std::vector<Pix>& sourcePixels) {
  ValueKeyFrame keys;
  auto f = [&keys](uint32_t id, double value) { keys.SetParamValue(id, ParameterValue::FromFloat(float(value))); };
  auto i = [&keys](uint32_t id, int value) { keys.SetParamValue(id, ParameterValue::FromInt(value)); };
  i(kShape, v.shape);
  // Pixels become fractions of the layer, x by its width and y by its height. For k = 3 this
  // stores the y of Position 2 as 24 / kH, one identifier after its x.
  for (int k = 0; k < 8; ++k) f(kPosition1 + uint32_t(k), kPoints[k] / float(k % 2 == 0 ? lighttest::kW : lighttest::kH));
  // The offset's declared default, as a fraction on both axes, because Filtered leaves the control
  // alone.
  f(kOffset, 0.5);
  f(kOffset + 1, 0.5);
  f(kBorderWidth, v.border);
  // The filter has no "Border Position" control, so the item is supplied here: 1 is Centered. The
  // comparison with the hosted render holds only if the filter centres its band as well.
  i(kBorderPosition, 1);
  i(kFrameStyleID, v.style);
  i(kFrameKeyingID, v.keying);
  f(kFrameOpacityID, v.opacity);
  f(kBevelOffsetID, v.bevel);
  f(kLightAngleID, v.angle);
  // Repeats the slider default of 1; an unset intensity would read 0.
  f(kLightIntensityID, 1);
  // The arguments run alpha, red, green, blue, so 255, 0, 0, 255 is opaque blue, the declared
  // default, and not red.
  keys.SetParamValue(kFrameColorID, ParameterValue::FromColour(255, 0, 0, 255));
  keys.SetParamValue(kLightColorID, ParameterValue::FromColour(255, 255, 255, 255));
  return spothosted::BareRender<SpotFrameParams, SpotFrameRenderer>(keys, sourcePixels);
}

TEST_F(SpotFrameFilterTest, RendersWhatTheRendererRendersOnABareKeyFrame) {
  const std::vector<Pix> source = spothosted::HostedSource();
  // The cases cover both frame styles and three of the keying modes. The bevel of 60 belongs to
  // the triangle, which keeps the Double style that "Bevel Offset" is enabled for.
  const Values cases[] = {{},
                          {.shape = kSpotEllipse, .style = kSingle, .keying = kKeyOutside, .opacity = 50},
                          {.shape = kSpotTriangle, .keying = kKeyFrame, .border = 12, .bevel = 60, .angle = 180}};
  for (const Values& v : cases) {
    const lighttest::Rendered filtered = Filtered(v);
    ASSERT_EQ(filtered.err, 0);
    // Guards the next check, which would also pass if both renders simply returned the source.
    EXPECT_FALSE(lighttest::Same(filtered.pixels, source)) << v.shape;
    EXPECT_TRUE(lighttest::Same(Bare(v, source), filtered.pixels)) << v.shape;
  }
}

TEST_F(SpotFrameFilterTest, MixPreviewAndStop) {
  // Passing a nonzero preview makes Filtered use the host profile that offers "Preview Mode", so
  // that run differs from the others in its host as well as in the popup.
  spothosted::ExpectMixPreviewAndStop([](int preview, double mix, int64_t stopAt) {
    return Filtered(Values{.mix = mix, .preview = preview}, stopAt);
  });
}

}  // namespace
