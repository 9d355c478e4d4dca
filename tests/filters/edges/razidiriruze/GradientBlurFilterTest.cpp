// "KRV Razidiri Ruze" through the test host: its table transcribed row by row, the
// identifiers projects store, the host-dependent defaults and slider ranges, supervision,
// the composition window, and the road around the renderer (the chooser before, after or
// around the blur, the mix, the preview guides, stops).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "filters/FilterHostFixture.h"
#include "filters/blur/CenteredFilterHarness.h"
#include "filters/common/ChooserRoadPicture.h"
#include "filters/common/CompWindowChecks.h"
#include "filters/edges/common/GradientOverlayWidget.h"
#include "filters/edges/razidiriruze/GradientBlurFilter.h"
#include "filters/light/LightFilterTestSupport.h"
#include "filters/stylize/StylizeDescriptorChecks.h"
#include "filters/stylize/StylizeSupervisionChecks.h"
#include "shell/registry/AERegistry.h"
#include "tracker/AEMotionTrackerFilter.h"

namespace {

using filtertest::HostedFilter;
using lighttest::Rendered;
using lighttest::RenderFilter;
using namespace GradientBlurFilterNS;

constexpr uint32_t kMixID = 0x74;
constexpr int kInsideOval = 3, kViewChosenPixels = 2;

class GradientBlurFilterTest : public filtertest::FilterHostTest {};

// Rows 8 to 31 as published.
const std::vector<stylizetest::OwnRowExpectation>& OwnRows() {
  // Built once on the first call and shared by reference. A null items entry means that the row's
  // text is not compared, while an empty string demands an empty text.
  static const std::vector<stylizetest::OwnRowExpectation> sRows = {
      {0x92008C, "Preview Mode", 3, "Off|View Gradient|Mask Gradient"},
      {0x920023, "Blur Quality", 3, "Fast|Standard|Best"},
      {0x920020, "Blur Alpha", 2, ""},
      {0x920024, "Blur Scale", 0, nullptr},
      {0x920001, "Gradient Mode", 2, "Linear|Radial"},
      {0x920025, "Gradient Cycling", 2, nullptr},
      {0x92001B, "Gradient Stretch", 0, nullptr},
      {0x920019, "Gradient Cycle", 3, "None|Mirror|Repeat"},
      {0x92001A, "Cycle Phase", 2, nullptr},
      {0x920026, "", 2, nullptr},
      {0x84002A, "Gradient Ease", 0, nullptr},
      {0x920002, "Position 1", 2, nullptr},
      {0x92001C, "Pos 1 Blur Amount", 0, nullptr},
      {0x920004, "Position 2", 2, nullptr},
      {0x92001D, "Pos 2 Blur Amount", 0, nullptr},
      {0x920006, "Position 3", 2, nullptr},
      {0x92001E, "Pos 3 Blur Amount", 0, nullptr},
      {0x920008, "Position 4", 2, nullptr},
      {0x92001F, "Pos 4 Blur Amount", 0, nullptr},
      {0x92008D, "Offset", 2, nullptr},
      {0x920022, "Layer Edge", 2, "Mirror|Transparent"},
      {0x920021, "Compositing", 6, "Blur|Inverse Blur|Matte Blur|Matte Inverse Blur|Key Blur|Key Inverse Blur"},
      {0x840026, "Apply PixelChooser", 5,
       "Pre Effect|Post Effect|Pre and Post Effect|Multiply Blur Amount|Replace Geometry"},
      {kMixID, "Mix with Original", 0, nullptr},
  };
  return sRows;
}

TEST_F(GradientBlurFilterTest, TableRowByRow) {
  const std::span<const AEParamInfo> table = sParamArray();
  // Checked with ASSERT, since the fixed indices below, up to 98, would otherwise read past the
  // end of a shorter table.
  ASSERT_EQ(table.size(), 99u);
  EXPECT_EQ(table[0].mParamID, 0u);
  EXPECT_EQ(table[1].mParamID, 1u);
  EXPECT_STREQ(table[1].mName, "KRV Razidiri Ruze");
  EXPECT_EQ(table[2].mParamID, 0x9B0005u);
  EXPECT_EQ(table[7].mParamID, 0x9B0006u);
  ASSERT_EQ(OwnRows().size(), 24u);
  for (size_t i = 0; i < OwnRows().size(); ++i) {
    // The filter's own 24 rows fill 8 to 31, which is why the next block is expected to begin at
    // row 32.
    const AEParamInfo& row = table[8 + i];
    SCOPED_TRACE(OwnRows()[i].name);
    EXPECT_EQ(row.mParamID, OwnRows()[i].id);
    EXPECT_STREQ(row.mName, OwnRows()[i].name);
    EXPECT_EQ(row.mNumber, OwnRows()[i].number);
    EXPECT_EQ(row.mFlags, 0x20);
    if (OwnRows()[i].items != nullptr) EXPECT_EQ(stylizetest::Text(row.mText), OwnRows()[i].items);
  }
  // Spot checks on the rows that follow the filter's own. A row inserted, dropped or moved among
  // them shifts at least one of these identifiers, even when the total stays right.
  EXPECT_EQ(table[32].mParamID, 0x400828u);
  EXPECT_EQ(table[68].mParamID, 0x400829u);
  EXPECT_EQ(table[69].mParamID, 0x610021u);
  EXPECT_EQ(table[98].mParamID, 0x61001Cu);
}

TEST_F(GradientBlurFilterTest, StorageAnswersAndDescriptions) {
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  EXPECT_TRUE(AERegistry::IsRegistered(kFilterID));
  // Pairs of a control's row in the table and the identifier under which the host stores it. The
  // two numberings differ: row 19 is "Position 1", 0x920002 in the table but 4 in storage. Rows
  // such as 9 and 31 are stored under their table identifier. Changing a value here would cut
  // existing projects off from their settings.
  const std::pair<short, int> stored[] = {{1, 0x840013}, {10, 2},  {12, 1},  {19, 4},  {20, 5},  {21, 6},
                                          {22, 7},       {23, 8},  {24, 9},  {25, 10}, {26, 11}, {28, 15},
                                          {29, 13},      {9, int(kBlurQuality)}, {11, int(kBlurScale)},
                                          {27, int(kOffset)}, {30, int(kApplyPixelChooser)}, {31, int(kMixID)}};
  filtertest::InCall(hosted, [&](FilterShell& shell) {
    for (auto [control, id] : stored) EXPECT_EQ(shell.MapControlIDForHostStorage(control), id) << control;
    EXPECT_EQ(shell.GetNumberOfParams(), 99);
    EXPECT_EQ(shell.GetMyOutFlags(), 0);
    EXPECT_EQ(shell.GetOutFlags2(), 0x1000);
    EXPECT_EQ(shell.GetThumbnailId(), 9000);
    EXPECT_EQ(shell.GetFilterNameStringID(), 248);
    EXPECT_STREQ(shell.GetFilterCategory(), "KRV Edges");
    EXPECT_STREQ(shell.GetFilterName(), "KRV Razidiri Ruze");
    EXPECT_TRUE(shell.HasSplitScreenAuto());
    EXPECT_TRUE(shell.HasCompWindowEventHandling());
    EXPECT_FALSE(shell.NeedsTransparentDestImage());
    std::string items;
    // The return value is the number of items in the joined string, seven here. Their order
    // matters, because the targets below are looked up by position in this list.
    EXPECT_EQ(shell.BuildDynamicPopupString(items, 0), 7);
    EXPECT_EQ(items, "None|PixelChooser|Position 1|Position 2|Position 3|Position 4|Offset");
  });
  // The item is a position in the popup above, counted from 0, so 2 is "Position 1". "None" comes
  // last on purpose of the order: its 0 has to replace a real target left by the item before it.
  const std::pair<int, int> targets[] = {{1, 0x610005}, {2, int(kPosition1)}, {3, int(kPosition2)},
                                         {4, int(kPosition3)}, {5, int(kPosition4)}, {6, int(kOffset)}, {0, 0}};
  for (auto [item, target] : targets) {
    // The selection has to be in place before the call, because GetMTApplyParam answers for the
    // item that is currently chosen.
    hosted.SetPopup(AEMotionTrackerFilter::kApplyID, item);
    filtertest::InCall(hosted, [&](FilterShell& shell) { EXPECT_EQ(shell.GetMTApplyParam(0), target) << item; });
  }
  struct Slider {
    uint32_t id;
    double min, max, sliderMin, sliderMax, dephault;
  } sliders[] = {
      {kBlurScale, 0, 1000, 0, 200, 100},        {kGradientStretch, -100, 100, -100, 100, 0},
      {kGradientEase, -100, 100, -100, 100, 0},  {kPos1BlurAmount, 0, 200, 0, 50, 20},
      {kPos2BlurAmount, 0, 200, 0, 50, 0},       {kPos3BlurAmount, 0, 200, 0, 50, 0},
      {kPos4BlurAmount, 0, 200, 0, 50, 10},      {kMixID, 0, 100, 0, 100, 0},
  };
  // Limits are 16.16 fixed point: a default of 20 is declared as 1310720. The valid range bounds
  // what can be typed and the slider range what can be dragged, so "Blur Scale" drags to 200 but
  // accepts 1000.
  for (const Slider& s : sliders) {
    const PF_ParamDef d = hosted.Declared(s.id);
    SCOPED_TRACE(testing::Message() << std::hex << s.id);
    EXPECT_EQ(d.u.fd.valid_min, int32_t(s.min * 65536));
    EXPECT_EQ(d.u.fd.valid_max, int32_t(s.max * 65536));
    EXPECT_EQ(d.u.fd.slider_min, int32_t(s.sliderMin * 65536));
    EXPECT_EQ(d.u.fd.slider_max, int32_t(s.sliderMax * 65536));
    EXPECT_EQ(d.u.fd.dephault, int32_t(s.dephault * 65536));
  }
  const std::pair<uint32_t, std::pair<double, double>> points[] = {
      {kPosition1, {0.3, 0.5}}, {kPosition2, {0.45, 0.5}}, {kPosition3, {0.55, 0.5}},
      {kPosition4, {0.7, 0.5}}, {kOffset, {0.5, 0.5}}};
  for (const auto& [id, at] : points) {
    const PF_ParamDef d = hosted.Declared(id);
    // In percent of the layer.
    EXPECT_NEAR(d.u.td.x_dephault / 65536.0, 100 * at.first, 1e-3) << std::hex << id;
    EXPECT_NEAR(d.u.td.y_dephault / 65536.0, 100 * at.second, 1e-3) << std::hex << id;
  }
  // Popups 1-based as the host shows them.
  const std::pair<uint32_t, int> popups[] = {{kGradientMode, 1}, {kGradientCycle, 1}, {kLayerEdge, 1},
                                             {kCompositing, 1},   {kApplyPixelChooser, 3}};
  // Item 3 of "Apply PixelChooser" is thus "Pre and Post Effect". The tests that set or change a
  // popup count from 0 instead, where the same item is 2.
  for (auto [id, item] : popups) EXPECT_EQ(hosted.Declared(id).u.pd.dephault, item) << std::hex << id;
  // "Preview Mode" is a popup of the hosts without composition-window controls only.
  EXPECT_FALSE(hosted.Has(kPreviewMode));
  hosted.Finish();
  filtertest::HostedFilter avid(kFilterID, testhost::HostProfile::Application(PF_APPL_ID_AVID, 13, 2));
  ASSERT_EQ(avid.dispatcher.Setup(), 0);
  // 1 is "Off", so a host that offers the previews still starts with the normal render.
  EXPECT_EQ(avid.Declared(kPreviewMode).u.pd.dephault, 1);
  avid.Finish();
  struct Range {
    uint32_t id;
    double limitedMin, limitedMax;
  };
  // "Blur Scale" stops at 400 here instead of the 1000 declared above, while the blur amounts keep
  // their full range of 0 to 200.
  const Range limited[] = {{kBlurScale, 0, 400}, {kPos1BlurAmount, 0, 200}, {kPos4BlurAmount, 0, 200}};
  stylizetest::ExpectFinalCutLimits(kFilterID, limited);
}

// After Effects starts at "Best" without "Blur Alpha", Premiere Pro and Avid at "Standard" with it.
TEST_F(GradientBlurFilterTest, HostDependentDefaults) {
  struct Case {
    const char* what;
    testhost::HostProfile profile;
    int quality;  // 1-based
    int blurAlpha;
  } cases[] = {{"After Effects", testhost::HostProfile::AfterEffects(), 3, 0},
               {"Premiere Pro", testhost::HostProfile::Premiere(13, 2), 2, 1},
               {"Avid", testhost::HostProfile::Application(PF_APPL_ID_AVID, 13, 2), 2, 1}};
  // Each case gets a host of its own, because the defaults are declared during Setup and depend on
  // the profile it runs under.
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    HostedFilter hosted(kFilterID, c.profile);
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    EXPECT_EQ(hosted.Declared(kBlurQuality).u.pd.dephault, c.quality);
    EXPECT_EQ(hosted.Declared(kBlurAlpha).u.bd.dephault, c.blurAlpha);
    hosted.Finish();
  }
}

TEST_F(GradientBlurFilterTest, SupervisionFollowsCycleChooserAndPreview) {
  {
    HostedFilter hosted(kFilterID);
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    const struct {
      // Counted from 0: None, Mirror, Repeat.
      int cycle;
      bool phase, fourth;
    } cycles[] = {{2, true, false}, {1, true, true}, {0, false, true}};
    // The phase needs some cycling, so it is off for None alone. The fourth blur amount is off for
    // Repeat alone. Starting at Repeat makes the first step a real change, since None is the
    // default.
    for (const auto& c : cycles) {
      stylizetest::ChangePopup(hosted, kGradientCycle, c.cycle);
      EXPECT_EQ(hosted.Enabled(kCyclePhase), c.phase) << c.cycle;
      EXPECT_EQ(hosted.Enabled(kPos4BlurAmount), c.fourth) << c.cycle;
    }
    // The chooser is off at first, so the way it is applied has nothing to act on. The popup
    // becomes available once the chooser's view mode is on.
    EXPECT_FALSE(hosted.Enabled(kApplyPixelChooser));
    stylizetest::ChangePopup(hosted, lighttest::chooser::kViewModeID, lighttest::chooser::kOn);
    EXPECT_TRUE(hosted.Enabled(kApplyPixelChooser));
    for (uint32_t id : {kBlurQuality, kBlurAlpha, kBlurScale, kLayerEdge, kCompositing})
      EXPECT_TRUE(hosted.Enabled(id)) << std::hex << id;
    hosted.Finish();
  }
  HostedFilter avid(kFilterID, testhost::HostProfile::Application(PF_APPL_ID_AVID, 13, 2));
  ASSERT_EQ(avid.dispatcher.Setup(), 0);
  // The chooser is switched on first. Otherwise "Apply PixelChooser" would be disabled for that
  // reason and would say nothing about the preview.
  stylizetest::ChangePopup(avid, lighttest::chooser::kViewModeID, lighttest::chooser::kOn);
  // Ends with Off, so the loop also proves that the controls come back after a preview and are not
  // just switched off by it.
  for (int preview : {1, 2, 0}) {
    stylizetest::ChangePopup(avid, kPreviewMode, preview);
    for (uint32_t id : {kBlurQuality, kBlurAlpha, kBlurScale, kLayerEdge, kCompositing, kApplyPixelChooser})
      EXPECT_EQ(avid.Enabled(id), preview == 0) << preview << " " << std::hex << id;
  }
  avid.Finish();
}

// The widget takes the composition's events where the host has custom controls there;
// clearing the hover states clears the widget's too.
TEST_F(GradientBlurFilterTest, CompositionWindowHandling) {
  compwindowchecks::ExpectCompWindowHandling(kFilterID, GradientOverlayWidget::mGradientMouseOverState,
                                             GradientOverlayWidget::kRing);
}

using chooserroad::Picture;
using chooserroad::Pixels;

// Every pixel strongly blurred: the same amount at all four points.
std::function<void(HostedFilter&)> Blurred(int apply = -1, double mix = 0, int view = lighttest::chooser::kOn) {
  // Captures by value, since the returned function runs after this call has ended and its
  // parameters are gone.
  return [=](HostedFilter& h) {
    // With four equal amounts the place within the gradient no longer matters, so a pixel's result
    // depends on the picture and the chooser alone.
    for (uint32_t id : {kPos1BlurAmount, kPos2BlurAmount, kPos3BlurAmount, kPos4BlurAmount}) h.SetSlider(id, 200);
    h.SetSlider(kBlurScale, 1000);
    h.SetPopup(kBlurQuality, 0);
    h.SetSlider(kMixID, mix);
    // A negative apply leaves the chooser at its defaults. That gives the plain blur with which
    // the chooser modes are compared.
    if (apply < 0) return;
    h.SetPopup(lighttest::chooser::kViewModeID, view);
    h.SetPopup(lighttest::chooser::kShapeID, kInsideOval);
    // No blend gives the oval a hard edge, so pixels fall clearly inside or outside instead of
    // being partly chosen.
    h.SetSlider(lighttest::chooser::kRegionBlendID, 0);
    h.SetPopup(kApplyPixelChooser, apply);
  };
}

// One entry per pixel, row by row: 1 inside the oval, 0 outside. A negative entry is neither, and
// the comparisons that need a clear answer skip it.
std::vector<int> Oval() { return chooserroad::Oval(kFilterID, Blurred, kPreEffect); }

TEST_F(GradientBlurFilterTest, MixAndViewsAndStops) {
  chooserroad::ExpectMixViewAndStop(kFilterID, Blurred, kPostEffect);
}

// "Pre Effect": nothing outside the oval reaches the blur and the result lies over the
// unblurred source; "Post Effect" mixes by the oval even at 0; "Multiply Blur Amount" and
// "Replace Geometry" read the weights and mix uniformly.
TEST_F(GradientBlurFilterTest, ChooserBeforeAfterAndInside) {
  const std::vector<int> oval = Oval();
  size_t chosen = 0, unchosen = 0;
  for (int c : oval) chosen += c == 1, unchosen += c == 0;
  // Guards for the loops below, which would pass without testing much if the oval were empty or
  // filled the picture. At least a twentieth of the pixels must be chosen and an eighth not.
  ASSERT_GT(chosen, oval.size() / 20);
  ASSERT_GT(unchosen, oval.size() / 8);
  const auto outside = [&](int x, int y) { return oval[size_t(y * lighttest::kW + x)] == 0; };
  // The twin is the same picture with other content outside the oval. Any difference between the
  // two renders inside the oval must therefore have come in from outside.
  const testhost::LayerSource layer = Picture(), twin = Picture(outside);
  const std::vector<Pix> source = Pixels(layer);
  const std::vector<Pix> plain = RenderFilter(kFilterID, Blurred(), 0, layer).pixels;
  const std::vector<Pix> plainTwin = RenderFilter(kFilterID, Blurred(), 0, twin).pixels;
  const std::vector<Pix> pre = RenderFilter(kFilterID, Blurred(kPreEffect), 0, layer).pixels;
  const std::vector<Pix> preTwin = RenderFilter(kFilterID, Blurred(kPreEffect), 0, twin).pixels;
  size_t reached = 0;
  for (size_t i = 0; i < oval.size(); ++i) {
    if (oval[i] == 0) {
      // One level of tolerance, because an unchosen pixel still passes through the render on its
      // way back to the source colour.
      ASSERT_LE(lighttest::Distance(pre[i], source[i]), lighttest::kLevel) << i;
      continue;
    }
    // No tolerance here: once the outside is removed before the blur, both pictures give it the
    // same input, so the results have to be identical.
    ASSERT_EQ(lighttest::Distance(pre[i], preTwin[i]), 0.0) << i;
    // The counterpart without the chooser. It counts the pixels where the twin's other content
    // does bleed in, and at least one is required. Otherwise the equality above would hold even if
    // the chooser did nothing.
    reached += lighttest::Distance(plain[i], plainTwin[i]) > 0.0;
  }
  EXPECT_GT(reached, size_t(0));
  // A hard oval turns the mix into a choice: the plain blur where the entry is 1, the source where
  // it is 0. The blur itself has seen the whole picture, unlike with "Pre Effect".
  const std::vector<Pix> post = RenderFilter(kFilterID, Blurred(kPostEffect), 0, layer).pixels;
  for (size_t i = 0; i < oval.size(); ++i)
    if (oval[i] >= 0) ASSERT_LE(lighttest::Distance(post[i], oval[i] == 1 ? plain[i] : source[i]), lighttest::kLevel) << i;
  // Multiplied by the oval's weight: outside it nothing is blurred, inside it all is.
  const std::vector<Pix> multiplied = RenderFilter(kFilterID, Blurred(kMultiplyBlurAmount), 0, layer).pixels;
  for (size_t i = 0; i < oval.size(); ++i)
    if (oval[i] == 0) ASSERT_LE(lighttest::Distance(multiplied[i], source[i]), lighttest::kLevel) << i;
  // A blur that never ran would also leave the outside equal to the source, so some pixel has to
  // differ.
  EXPECT_FALSE(lighttest::Same(multiplied, source));
  // The chooser off: "Replace Geometry" keeps the geometry and the mix ignores the chooser.
  const std::vector<Pix> replaced = RenderFilter(kFilterID, Blurred(kReplaceGeometry, 0, 0), 0, layer).pixels;
  EXPECT_TRUE(lighttest::Same(replaced, plain));
}

// The previews (in a host without composition-window controls, which offers them) draw the
// guides over the ramp; "Offset" moves the rendered gradient but not the guides.
TEST_F(GradientBlurFilterTest, PreviewDrawsTheGuides) {
  const testhost::LayerSource layer = Picture();
  // Mode 1 is "View Gradient" and 2 is "Mask Gradient". The offset comes as a fraction and is
  // scaled to pixels for SetPoint, with 0.5 being the default centre, which shifts nothing.
  const auto previewed = [&](int mode, double offsetX) {
    return RenderFilter(kFilterID,
                        [=](HostedFilter& h) {
                          h.SetPopup(kPreviewMode, mode);
                          h.effect.Params().SetPoint(h.IndexOf(kOffset), offsetX * lighttest::kW, 0.5 * lighttest::kH);
                        },
                        0, layer, testhost::HostProfile::Application(PF_APPL_ID_AVID, 13, 2))
        .pixels;
  };
  const std::vector<Pix> grey = previewed(1, 0.5);
  size_t coloured = 0;
  // The ramp is grey, so a pixel with unequal channels belongs to a guide.
  for (const Pix& p : grey) coloured += p.red != p.green || p.green != p.blue;
  EXPECT_GT(coloured, size_t(0));
  // Guides are thin, so they cover less than half of the picture. A larger count would mean that
  // the ramp itself had taken on colour.
  EXPECT_LT(coloured, grey.size() / 2);
  EXPECT_FALSE(lighttest::Same(previewed(2, 0.5), grey));
  // Moves the offset by a fifth of the width. The pictures must differ, or the check on the guides
  // below would hold simply because nothing had moved.
  const std::vector<Pix> moved = previewed(1, 0.7);
  EXPECT_FALSE(lighttest::Same(moved, grey));
  for (size_t i = 0; i < grey.size(); ++i) {
    const bool guide = grey[i].red != grey[i].green || grey[i].green != grey[i].blue;
    // Exact equality shows two things: the guide stays where it was, and the ramp, which has
    // changed underneath, does not show through it. Grey pixels are left out because they are
    // expected to change.
    if (guide) EXPECT_EQ(lighttest::Distance(grey[i], moved[i]), 0.0) << i;
  }
}

}  // namespace
