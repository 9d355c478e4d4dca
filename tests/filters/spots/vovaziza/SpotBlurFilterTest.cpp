// "KRV Vova Ziza" through the test host: its table, the identifiers projects store, its
// host-dependent defaults, supervision, handles and tracker targets, and the road around the
// renderer (the chooser before, after or around the blur, its views, the preview outline).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "filters/FilterHostFixture.h"
#include "filters/blur/CenteredFilterHarness.h"
#include "filters/common/ChooserRoadPicture.h"
#include "filters/common/CompWindowChecks.h"
#include "filters/light/LightFilterTestSupport.h"
#include "filters/spots/vovaziza/SpotBlurFilter.h"
#include "filters/stylize/StylizeDescriptorChecks.h"
#include "filters/stylize/StylizeSupervisionChecks.h"
#include "shell/registry/AERegistry.h"
#include "tracker/AEMotionTrackerFilter.h"
#include "ui/OverlayColors.h"
#include "ui/spot/SpotShapeOverlayWidget.h"
#include "ui/spot/SpotShapeTypes.h"

namespace {

using filtertest::HostedFilter;
using lighttest::Rendered;
using lighttest::RenderFilter;
using namespace SpotBlurFilterNS;
using namespace SpotShapeParams;

constexpr uint32_t kMixID = 0x74;
constexpr int kInsideOval = 3, kViewChosenPixels = 2;
constexpr int kPreEffect = 1, kPostEffect = 0, kBoth = 2;

class SpotBlurFilterTest : public filtertest::FilterHostTest {};

const std::vector<stylizetest::OwnRowExpectation>& OwnRows() {
  static const std::vector<stylizetest::OwnRowExpectation> sRows = {
      {kGroupStart, "Spot Shape", 0, nullptr},
      {kPreviewMode, "Preview Mode", 3, "Off|View Gradient|Mask Gradient"},
      {kShape, "Spot Shape", 6, "Triangle|Quadrilateral|Ellipse|Circle|Rectangle|Parallelogram"},
      {kPosition1, "Position 1", 2, nullptr},
      {kPosition2, "Position 2", 2, nullptr},
      {kPosition3, "Position 3", 2, nullptr},
      {kPosition4, "Position 4", 2, nullptr},
      {kOffset, "Offset", 2, nullptr},
      {kBorderWidth, "Border Width", 1, nullptr},
      {kBorderPosition, "Border Position", 3, "Inside|Centered|Outside"},
      {kAngle, "Spot Angle", 0, nullptr},
      {kRotateAbout, "Rotate About", 5, "Center|Point1|Point2|Point3|Point4"},
      {kCornerRounding, "Corner Rounding", 1, nullptr},
      {kGroupEnd, "", 0, nullptr},
      {kBlurQuality, "Blur Quality", 3, "Fast|Standard|Best"},
      {kBlurAmount, "Blur Amount", 1, nullptr},
      {kBlurAlpha, "Blur Alpha", 2, ""},
      {kCompositeOptions, "Composite Options", 6,
       "Blur|Inverse Blur|Matte Blur|Matte Inverse Blur|Key Blur|Key Inverse Blur"},
      {kMixID, "Mix with Original", 1, nullptr},
  };
  return sRows;
}

TEST_F(SpotBlurFilterTest, TableRowByRow) {
  const std::span<const AEParamInfo> table = sParamArray();
  ASSERT_EQ(table.size(), 96u);
  EXPECT_EQ(table[0].mParamID, 0u);
  EXPECT_EQ(table[1].mParamID, 1u);
  EXPECT_STREQ(table[1].mName, "KRV Vova Ziza");
  EXPECT_EQ(table[2].mParamID, 0x9B0005u);
  EXPECT_EQ(table[7].mParamID, 0x9B0006u);
  EXPECT_EQ(table[8].mParamID, kShowOverlayControls);
  EXPECT_EQ(table[8].mFlags, 0x02);
  for (size_t i = 0; i < OwnRows().size(); ++i) {
    const AEParamInfo& row = table[9 + i];
    SCOPED_TRACE(OwnRows()[i].name);
    EXPECT_EQ(row.mParamID, OwnRows()[i].id);
    EXPECT_STREQ(row.mName, OwnRows()[i].name);
    EXPECT_EQ(row.mNumber, OwnRows()[i].number);
    EXPECT_EQ(row.mFlags, 0x20);
    if (OwnRows()[i].items != nullptr) EXPECT_EQ(stylizetest::Text(row.mText), OwnRows()[i].items);
  }
  EXPECT_EQ(table[28].mParamID, 0x400828u);
  EXPECT_EQ(table[64].mParamID, 0x400829u);
  EXPECT_EQ(table[65].mParamID, 0x610021u);
  EXPECT_EQ(table[66].mParamID, kApplyPixelChooser);
  EXPECT_EQ(stylizetest::Text(table[66].mText), "Post-Effect|Pre-Effect|Both");
  EXPECT_EQ(table[95].mParamID, 0x61001Cu);
}

TEST_F(SpotBlurFilterTest, StorageAndAnswers) {
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  EXPECT_TRUE(AERegistry::IsRegistered(kFilterID));
  const std::pair<short, int> stored[] = {{1, 0x840013}, {10, 3},  {12, 4},  {13, 5},  {14, 6},
                                          {15, 7},       {17, 8},  {18, 9},  {19, 10}, {20, 11},
                                          {24, 1},       {25, 2},  {26, 12}, {11, int(kShape)},
                                          {16, int(kOffset)}, {23, int(kBlurQuality)}, {27, int(kMixID)},
                                          {66, int(kApplyPixelChooser)}};
  filtertest::InCall(hosted, [&](FilterShell& shell) {
    for (auto [control, id] : stored) EXPECT_EQ(shell.MapControlIDForHostStorage(control), id) << control;
    EXPECT_EQ(shell.GetNumberOfParams(), 96);
    EXPECT_EQ(shell.GetMyOutFlags(), 0);
    EXPECT_EQ(shell.GetOutFlags2(), 0x1000);
    EXPECT_EQ(shell.GetThumbnailId(), 9000);
    EXPECT_STREQ(shell.GetFilterCategory(), "KRV Edges");
    EXPECT_STREQ(shell.GetFilterName(), "KRV Vova Ziza");
    EXPECT_TRUE(shell.HasSplitScreenAuto());
    EXPECT_TRUE(shell.HasCompWindowEventHandling());
    EXPECT_FALSE(shell.NeedsTransparentDestImage());
    std::string items;
    EXPECT_EQ(shell.BuildDynamicPopupString(items, 0), 7);
    EXPECT_EQ(items, "None|PixelChooser|Position 1|Position 2|Position 3|Position 4|Offset");
  });
  const std::pair<int, int> targets[] = {{1, 0x610005}, {2, int(kPosition1)}, {3, int(kPosition2)},
                                         {4, int(kPosition3)}, {5, int(kPosition4)}, {6, int(kOffset)}, {0, 0}};
  for (auto [item, target] : targets) {
    hosted.SetPopup(AEMotionTrackerFilter::kApplyID, item);
    filtertest::InCall(hosted, [&](FilterShell& shell) { EXPECT_EQ(shell.GetMTApplyParam(0), target) << item; });
  }
  // The filter's own defaults and ranges; the spot's border 30 and no rounding.
  EXPECT_EQ(hosted.Declared(kBlurAmount).u.fd.valid_max, 200 * 65536);
  EXPECT_EQ(hosted.Declared(kBlurAmount).u.fd.slider_max, 50 * 65536);
  EXPECT_EQ(hosted.Declared(kBlurAmount).u.fd.dephault, 20 * 65536);
  EXPECT_EQ(hosted.Declared(kBorderWidth).u.fd.dephault, 30 * 65536);
  EXPECT_EQ(hosted.Declared(kCornerRounding).u.fd.dephault, 0);
  EXPECT_EQ(hosted.Declared(kPreviewMode).u.pd.dephault, 1);
  EXPECT_EQ(hosted.Declared(kShape).u.pd.dephault, 3);  // Ellipse, 1-based
  EXPECT_EQ(hosted.Declared(kMixID).u.fd.dephault, 0);
  // The spot group starts opened, the others collapsed.
  EXPECT_EQ(hosted.Declared(kGroupStart).flags & PF_ParamFlag_START_COLLAPSED, 0);
  EXPECT_NE(hosted.Declared(0x9B0005).flags & PF_ParamFlag_START_COLLAPSED, 0);
  hosted.Finish();
  struct Range {
    uint32_t id;
    double limitedMin, limitedMax;
  };
  const Range limited[] = {{kBlurAmount, 0, 100}};
  stylizetest::ExpectFinalCutLimits(kFilterID, limited);
}

// After Effects starts at "Best" without "Blur Alpha", Premiere Pro (and Avid) at "Standard" with it.
TEST_F(SpotBlurFilterTest, HostDependentDefaults) {
  struct Case {
    const char* what;
    testhost::HostProfile profile;
    int quality;  // 1-based
    int blurAlpha;
  } cases[] = {{"After Effects", testhost::HostProfile::AfterEffects(), 3, 0},
               {"Premiere Pro", testhost::HostProfile::Premiere(13, 2), 2, 1},
               {"Avid", testhost::HostProfile::Application(PF_APPL_ID_AVID, 13, 2), 2, 1}};
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    HostedFilter hosted(kFilterID, c.profile);
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    EXPECT_EQ(hosted.Declared(kBlurQuality).u.pd.dephault, c.quality);
    EXPECT_EQ(hosted.Declared(kBlurAlpha).u.bd.dephault, c.blurAlpha);
    hosted.Finish();
  }
}

TEST_F(SpotBlurFilterTest, SupervisionFollowsShapeAndPreview) {
  {
    HostedFilter hosted(kFilterID);
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    stylizetest::ChangePopup(hosted, kShape, kSpotRectangle);
    EXPECT_TRUE(hosted.Enabled(kPosition1));
    EXPECT_TRUE(hosted.Enabled(kPosition2));
    EXPECT_FALSE(hosted.Enabled(kPosition3));
    EXPECT_FALSE(hosted.Enabled(kPosition4));
    // After Effects has composition-window controls: a preview leaves the blur controls alone.
    stylizetest::ChangePopup(hosted, kPreviewMode, 1);
    for (uint32_t id : {kBlurQuality, kBlurAlpha, kBlurAmount, kCompositeOptions}) EXPECT_TRUE(hosted.Enabled(id));
    hosted.Finish();
  }
  HostedFilter avid(kFilterID, testhost::HostProfile::Application(PF_APPL_ID_AVID, 13, 2));
  ASSERT_EQ(avid.dispatcher.Setup(), 0);
  for (int preview : {1, 2, 0}) {
    stylizetest::ChangePopup(avid, kPreviewMode, preview);
    for (uint32_t id : {kBlurQuality, kBlurAlpha, kBlurAmount, kCompositeOptions})
      EXPECT_EQ(avid.Enabled(id), preview == 0) << preview << " " << std::hex << id;
  }
  avid.Finish();
}

TEST_F(SpotBlurFilterTest, HandlesAroundTheSpot) {
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  const auto calls = centredtest::Widgets(hosted);
  // The spot's "Border Width" handle (no rounding handle), then "Blur Amount".
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].param, int(kBorderWidth));
  EXPECT_EQ(calls[0].angle, 15.0f);
  EXPECT_TRUE(centredtest::SameColour(calls[0].colour, kOverlayColorBlue));
  EXPECT_EQ(calls[1].param, int(kBlurAmount));
  EXPECT_EQ(calls[1].angle, -15.0f);
  EXPECT_EQ(calls[1].centre, -1);
  EXPECT_TRUE(centredtest::SameColour(calls[1].colour, kOverlayColorGreen));
  hosted.SetCheckbox(kShowOverlayControls, false);
  EXPECT_TRUE(centredtest::Widgets(hosted).empty());
  hosted.Finish();
}

// The spot's widget takes the composition's events where the host has custom controls there;
// clearing the hover states clears the spot widget's too.
TEST_F(SpotBlurFilterTest, CompositionWindowHandling) {
  compwindowchecks::ExpectCompWindowHandling(kFilterID, SpotShapeOverlayWidget::mSpotShapeMouseOverState,
                                             SpotShapeOverlayWidget::kRing);
}

using chooserroad::Picture;
using chooserroad::Pixels;

std::function<void(HostedFilter&)> Blurred(int apply = -1, double mix = 0, int view = lighttest::chooser::kOn) {
  return [=](HostedFilter& h) {
    h.SetSlider(kBlurAmount, 200);
    h.SetSlider(kBorderWidth, 2);
    h.SetPopup(kBlurQuality, 0);
    h.SetSlider(kMixID, mix);
    if (apply < 0) return;
    h.SetPopup(lighttest::chooser::kViewModeID, view);
    h.SetPopup(lighttest::chooser::kShapeID, kInsideOval);
    h.SetSlider(lighttest::chooser::kRegionBlendID, 0);
    h.SetPopup(kApplyPixelChooser, apply);
  };
}

// The chooser's oval as its view draws it.
std::vector<int> Oval() { return chooserroad::Oval(kFilterID, Blurred, kPreEffect); }

TEST_F(SpotBlurFilterTest, MixAndViewsAndStops) {
  chooserroad::ExpectMixViewAndStop(kFilterID, Blurred, kPostEffect);
}

// "Pre-Effect": the blur reads only the chosen pixels, so nothing from outside the oval
// reaches it, and its result lies over the untouched source; "Post-Effect" weights the mix by
// the oval even at "Mix with Original" 0; "Both" does both, the mix first: outside the oval the
// mixed-back source is then laid over the source.
TEST_F(SpotBlurFilterTest, ChooserBeforeAfterAndAround) {
  const std::vector<int> oval = Oval();
  size_t chosen = 0, unchosen = 0;
  for (int c : oval) chosen += c == 1, unchosen += c == 0;
  ASSERT_GT(chosen, oval.size() / 20);
  ASSERT_GT(unchosen, oval.size() / 8);
  const auto outside = [&](int x, int y) { return oval[size_t(y * lighttest::kW + x)] == 0; };
  const testhost::LayerSource layer = Picture(), twin = Picture(outside);
  const std::vector<Pix> source = Pixels(layer), twinSource = Pixels(twin);
  const std::vector<Pix> plain = RenderFilter(kFilterID, Blurred(), 0, layer).pixels;
  const std::vector<Pix> plainTwin = RenderFilter(kFilterID, Blurred(), 0, twin).pixels;
  for (int apply : {kPreEffect, kBoth}) {
    SCOPED_TRACE(apply);
    const std::vector<Pix> pre = RenderFilter(kFilterID, Blurred(apply), 0, layer).pixels;
    const std::vector<Pix> preTwin = RenderFilter(kFilterID, Blurred(apply), 0, twin).pixels;
    size_t reached = 0;
    for (size_t i = 0; i < oval.size(); ++i) {
      if (oval[i] == 0) {
        // Outside the oval the source stays
        // (within the composite's rounding).
        if (apply == kPreEffect) ASSERT_LE(lighttest::Distance(pre[i], source[i]), lighttest::kLevel) << i;
        // "Both" mixes the source back there first and then lays that over the source.
        if (apply == kBoth) {
          const double a = double(source[i].alpha) / lighttest::kWhite;
          ASSERT_NEAR(double(pre[i].alpha) / lighttest::kWhite, a + a * (1 - a), 1.5 / 255) << i;
          ASSERT_NEAR(double(pre[i].green), double(source[i].green), 1.5 * lighttest::kWhite / 255) << i;
        }
        continue;
      }
      // Inside, what lies outside changes nothing; without the chooser it does.
      ASSERT_EQ(lighttest::Distance(pre[i], preTwin[i]), 0.0) << i;
      reached += lighttest::Distance(plain[i], plainTwin[i]) > 0.0;
    }
    EXPECT_GT(reached, size_t(0));
  }
  // "Post-Effect": the blur inside the oval, the source outside.
  const std::vector<Pix> post = RenderFilter(kFilterID, Blurred(kPostEffect), 0, layer).pixels;
  for (size_t i = 0; i < oval.size(); ++i)
    if (oval[i] >= 0) ASSERT_LE(lighttest::Distance(post[i], oval[i] == 1 ? plain[i] : source[i]), lighttest::kLevel) << i;
}

// The previews draw the spot's outline over the weight; with "Preview Mode" Off nothing is drawn.
TEST_F(SpotBlurFilterTest, PreviewDrawsTheOutline) {
  const testhost::LayerSource layer = Picture();
  const auto previewed = [&](int mode) {
    return RenderFilter(kFilterID, [mode](HostedFilter& h) { h.SetPopup(kPreviewMode, mode); }, 0, layer).pixels;
  };
  const std::vector<Pix> grey = previewed(1);
  size_t coloured = 0;
  for (const Pix& p : grey) coloured += p.red != p.green || p.green != p.blue;
  // Grey everywhere but where the outline and its handles are drawn.
  EXPECT_GT(coloured, size_t(0));
  EXPECT_LT(coloured, grey.size() / 2);
  EXPECT_FALSE(lighttest::Same(previewed(2), grey));
}

}  // namespace
