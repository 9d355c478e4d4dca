// "KRV Ruve Vovudir" through the test host: its table against the published one, the
// identifiers projects store, descriptions and answers, handles, supervision, tracker targets,
// and the render road (the renderer on a bare key frame, the mix, the preview, the stop).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filters/FilterHostFixture.h"
#include "filters/blur/CenteredFilterHarness.h"
#include "filters/light/LightFilterTestSupport.h"
#include "filters/spots/SpotHostedSupport.h"
#include "filters/spots/SpotTrackerTargets.h"
#include "filters/spots/spotfeather/SpotFeatherFilter.h"
#include "filters/spots/spotfeather/SpotFeatherParams.h"
#include "filters/spots/spotfeather/SpotFeatherRenderer.h"
#include "filters/stylize/StylizeDescriptorChecks.h"
#include "shell/registry/AERegistry.h"
#include "ui/OverlayColors.h"
#include "ui/spot/SpotShapeOverlayWidget.h"
#include "ui/spot/SpotShapeTypes.h"

namespace {

using filtertest::HostedFilter;
using namespace SpotFeatherFilterNS;
using namespace SpotShapeParams;

// Identifier of "Mix with Original", the last row of the published list below.
constexpr uint32_t kMixID = 116;
constexpr uint32_t kFilter = uint32_t(kFilterID);

class SpotFeatherFilterTest : public filtertest::FilterHostTest {};

// Controls 9 to 25 as published.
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
    {0x920033, "Border Position", 3, "Inside|Centered|Outside"},
    {0x920034, "Spot Angle", 0, nullptr},
    {0x920035, "Rotate About", 5, "Center|Point1|Point2|Point3|Point4"},
    {0x920036, "Corner Rounding", 1, nullptr},
    {0x920028, "", 0, nullptr},
    {0x920037, "Composite Options", 2, "Matte Spot|Matte Inverse Spot"},
    {0x920038, "Add Original", 1, nullptr},
    {116, "Mix with Original", 1, nullptr},
};

TEST_F(SpotFeatherFilterTest, TableRowByRow) {
  const std::span<const AEParamInfo> table = sParamArray();
  // This must stop the test on a mismatch, since the fixed indexes below would read past the end
  // of a shorter table.
  ASSERT_EQ(table.size(), 93u);
  EXPECT_EQ(table[0].mParamID, 0u);
  EXPECT_EQ(table[1].mParamID, 1u);
  EXPECT_STREQ(table[1].mName, "KRV Ruve Vovudir");
  EXPECT_EQ(table[2].mParamID, 0x9B0005u);
  EXPECT_EQ(table[7].mParamID, 0x9B0006u);
  EXPECT_EQ(table[8].mParamID, 0x84002Eu);
  EXPECT_EQ(table[8].mFlags, 0x02);
  // The 17 published rows fill indexes 9 to 25, so the next block has to start at 26. A row added
  // to or removed from the list shifts every index checked after it.
  stylizetest::ExpectOwnRows(table, 9, kPublished);
  // The blocks 26 to 62 and 63 to 92 are checked only at their first and last rows.
  EXPECT_EQ(table[26].mParamID, 0x400828u);
  EXPECT_EQ(table[62].mParamID, 0x400829u);
  EXPECT_EQ(table[63].mParamID, 0x610021u);
  EXPECT_EQ(table[92].mParamID, 0x61001Cu);
  // The chooser's rows carry no "Apply PixelChooser".
  for (const AEParamInfo& row : table) EXPECT_NE(row.mParamID, 0x840026u);
}

TEST_F(SpotFeatherFilterTest, StorageDescriptionsAndAnswers) {
  HostedFilter hosted(kFilter);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  EXPECT_TRUE(AERegistry::IsRegistered(kFilterID));
  // Each pair is a control's identifier and the one a project stores for it. The shape, offset,
  // mix and group start keep their own identifier; the others map to small numbers, apart from
  // control 1. Changing a stored number would detach the values in saved projects from their
  // controls.
  const std::pair<uint32_t, uint32_t> stored[] = {
      {1, 0x840013},        {kPreviewModeID, 1},  {kPosition1, 2},      {kPosition2, 3},
      {kPosition3, 4},      {kPosition4, 5},      {kBorderWidth, 6},    {kBorderPosition, 7},
      {kAngle, 8},          {kRotateAbout, 9},    {kCornerRounding, 10}, {kCompositeOptionsID, 11},
      {kAddOriginalID, 12}, {kShape, kShape},     {kOffset, kOffset},   {kMixID, kMixID},
      {kGroupStart, kGroupStart},
  };
  for (auto [id, want] : stored) EXPECT_EQ(hosted.StoredID(id), want) << std::hex << id;
  const spothosted::Slider sliders[] = {{kBorderWidth, 0, 1000, 0, 100, 50},
                            {kCornerRounding, 0, 1000, 0, 100, 20},
                            {kAddOriginalID, 0, 100, 0, 100, 100},
                            {kMixID, 0, 100, 0, 100, 0}};
  spothosted::ExpectSliders(hosted, sliders);

  // Host popups count from 1.
  EXPECT_EQ(hosted.Declared(kShape).u.pd.dephault, 3);           // Ellipse
  EXPECT_EQ(hosted.Declared(kBorderPosition).u.pd.dephault, 2);  // Centered
  EXPECT_EQ(hosted.Declared(kCompositeOptionsID).u.pd.dephault, 1);
  EXPECT_EQ(hosted.Declared(kPreviewModeID).u.pd.dephault, 1);
  // The spot group starts open, while the group at 0x9B0005 starts collapsed.
  EXPECT_EQ(hosted.Declared(kGroupStart).flags & PF_ParamFlag_START_COLLAPSED, 0);
  EXPECT_NE(hosted.Declared(0x9B0005).flags & PF_ParamFlag_START_COLLAPSED, 0);
  hosted.Finish();

  // The 93 is the row count that TableRowByRow checks, so the two change together.
  spothosted::ExpectSpotAnswers<SpotFeatherFilter>(kFilterID, "KRV Ruve Vovudir", 252, 93, true);
}

TEST_F(SpotFeatherFilterTest, TrackerTargets) { spottest::ExpectSpotTrackerTargets(kFilter); }

TEST_F(SpotFeatherFilterTest, HandlesAndHover) { spothosted::ExpectSpotHandlesAndHover(kFilter); }

// A circle needs only its centre and a point on the outline, so Position 3 and the corner rounding
// go grey. A quadrilateral uses all four positions and has corners to round. The enabled states
// are read after UpdateParamsUI, which has to run again after each change of shape.
TEST_F(SpotFeatherFilterTest, SupervisionFollowsTheShape) {
  HostedFilter hosted(kFilter);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  hosted.SetPopup(kShape, kSpotCircle);
  ASSERT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
  EXPECT_TRUE(hosted.Enabled(kPosition2));
  EXPECT_FALSE(hosted.Enabled(kPosition3));
  EXPECT_FALSE(hosted.Enabled(kCornerRounding));
  hosted.SetPopup(kShape, kSpotQuadrilateral);
  ASSERT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
  EXPECT_TRUE(hosted.Enabled(kPosition4));
  EXPECT_TRUE(hosted.Enabled(kCornerRounding));
  hosted.Finish();
}

// Settings shared by Filtered and Bare. Popup values count from 0 here, so position 1 is Centered
// although the declared default for the same popup is 2. The border is 10, not the control's
// default of 50.
struct Values {
  int32_t shape = kSpotEllipse;
  int32_t position = 1;
  int32_t option = kMatteSpot;
  double addOriginal = 100, border = 10, mix = 0;
  int32_t preview = 0;
};

// Positions 1 to 4 as x, y pairs in pixels of the test picture.
constexpr float kPoints[8] = {20, 15, 32, 24, 36, 15, 10, 3};

// Renders through the hosted filter. Controls not set here, such as "Offset" and "Corner
// Rounding", stay at their declared defaults, which Bare has to repeat. With stopAt left at 0 the
// render runs to its end.
lighttest::Rendered Filtered(const Values& v, int64_t stopAt = 0) {
  return lighttest::RenderFilter(kFilter, [&](HostedFilter& hosted) {
    hosted.SetPopup(kShape, v.shape);
    hosted.SetPopup(kBorderPosition, v.position);
    hosted.SetPopup(kCompositeOptionsID, v.option);
    hosted.SetSlider(kAddOriginalID, v.addOriginal);
    hosted.SetSlider(kBorderWidth, v.border);
    hosted.SetSlider(kMixID, v.mix);
    hosted.SetPopup(kPreviewModeID, v.preview);
    const uint32_t points[] = {kPosition1, kPosition2, kPosition3, kPosition4};
    for (int k = 0; k < 4; ++k) hosted.effect.Params().SetPoint(hosted.IndexOf(points[k]), kPoints[2 * k], kPoints[2 * k + 1]);
  }, stopAt);
}

// Renders the same settings without the host by writing them straight into a key frame. It ignores
// mix and preview, so it can match Filtered only while both are 0.
std::vector<Pix> Bare(const Values& v, const std::vector<Pix>& sourcePixels) {
  ValueKeyFrame keys;
  auto f = [&keys](uint32_t id, double value) { keys.SetParamValue(id, ParameterValue::FromFloat(float(value))); };
  auto i = [&keys](uint32_t id, int value) { keys.SetParamValue(id, ParameterValue::FromInt(value)); };
  i(kShape, v.shape);
  // Key frames hold positions as fractions of the layer, with x and y under consecutive
  // identifiers. For k = 2 this writes the x of Position 2 as 32 / kW, and for k = 3 its y as 24 /
  // kH.
  for (int k = 0; k < 8; ++k) f(kPosition1 + uint32_t(k), kPoints[k] / float(k % 2 == 0 ? lighttest::kW : lighttest::kH));
  // An offset of 0.5, 0.5 matches the default that Filtered leaves in place.
  f(kOffset, 0.5);
  f(kOffset + 1, 0.5);
  f(kBorderWidth, v.border);
  i(kBorderPosition, v.position);
  // Repeats the slider default of 20, since Filtered never sets the corner rounding. It matters
  // for the rectangle and triangle cases.
  f(kCornerRounding, 20);
  i(kCompositeOptionsID, v.option);
  f(kAddOriginalID, v.addOriginal);
  return spothosted::BareRender<SpotFeatherParams, SpotFeatherRenderer>(keys, sourcePixels);
}

TEST_F(SpotFeatherFilterTest, RendersWhatTheRendererRendersOnABareKeyFrame) {
  const std::vector<Pix> source = spothosted::HostedSource();
  const Values cases[] = {{},
                          {.shape = kSpotRectangle, .position = 0, .option = kMatteInverseSpot, .addOriginal = 50},
                          {.shape = kSpotTriangle, .position = 2, .border = 30}};
  for (const Values& v : cases) {
    const lighttest::Rendered filtered = Filtered(v);
    ASSERT_EQ(filtered.err, 0);
    // Without this check, two renders that both left the source untouched would pass the
    // comparison below.
    EXPECT_FALSE(lighttest::Same(filtered.pixels, source)) << v.shape;
    EXPECT_TRUE(lighttest::Same(Bare(v, source), filtered.pixels)) << v.shape;
  }
}

// 100 % gives the source back; the preview adds the outline over the feathered result; a stop
// answers 517.
TEST_F(SpotFeatherFilterTest, MixPreviewAndStop) {
  // The callback varies only the preview, the mix and the stop; the shape and border stay at the
  // defaults in Values.
  spothosted::ExpectMixPreviewAndStop([](int preview, double mix, int64_t stopAt) {
    return Filtered(Values{.mix = mix, .preview = preview}, stopAt);
  });
}

}  // namespace
