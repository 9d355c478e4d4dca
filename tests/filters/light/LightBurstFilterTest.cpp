// "KRV Light Burst" through the test host: its 81 rows, the identifiers projects store, the
// Final Cut ranges, its answers, supervision, handles and tracker target, and the road of the
// pixel chooser ("Pre Mask", "Post Mask", "Ray Length", off, one that narrows nothing) and of
// a stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "LightFilterTestSupport.h"
#include "LightHostedRenders.h"
#include "filters/light/lightburst/LightBurstFilter.h"
#include "filters/stylize/StylizeDescriptorChecks.h"
#include "filters/stylize/StylizeSupervisionChecks.h"
#include "shell/registry/AERegistry.h"
#include "tracker/AEMotionTrackerFilter.h"
#include "ui/OverlayColors.h"

using namespace LightBurstFilterNS;
using namespace lighttest;

namespace {

class LightBurstFilterTest : public filtertest::FilterHostTest {};

TEST_F(LightBurstFilterTest, TableRowByRow) {
  const std::span<const AEParamInfo> table = sParamArray();
  ASSERT_EQ(table.size(), 81u);
  stylizetest::ExpectHeadRows(table, "KRV Light Burst");
  EXPECT_EQ(table[1].mParamID, 1u);
  const stylizetest::OwnRowExpectation own[] = {
      {0x8F0020, "Source Position", 0, nullptr},
      {0x8F0024, "Light Boost", 2, nullptr},
      {0x8F002C, "Boost Channel", 3, "RGB|RGBA|A"},
      {0x8F001F, "Ray Length", 2, nullptr},
      {0x8F002A, "Burst", 3, "Straight|Fade|Center"},
      {0x8F0026, "Halo Alpha", 0, ""},
      {0x8F002B, "Replace Colors", 0, ""},
      {0x8F0029, "Color", 0, nullptr},
      {0x74, "Mix with Original", 1, nullptr},
      {0x840026, "Apply PixelChooser", 4, "Pre Mask|Post Mask|Pre and Post Mask|Ray Length"},
      {0x8F0017, "PC Length Scale", 2, nullptr},
  };
  stylizetest::ExpectOwnRows(table, 3, own);
  // The tracker's 37 rows from row 14, the 30 rows of the chooser's variant C from row 51.
  EXPECT_EQ(table[14].mParamID, 0x400828u);
  EXPECT_EQ(table[51].mParamID, 0x610021u);
  EXPECT_STREQ(table[51].mName, "PixelChooser");
  EXPECT_EQ(table[80].mParamID, 0x61001Cu);
}

TEST_F(LightBurstFilterTest, StorageRangesAndAnswers) {
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  EXPECT_TRUE(AERegistry::IsRegistered(kFilterID));
  struct Range {
    uint32_t id;
    double sliderMin, sliderMax, limitedMin, limitedMax, dephault;
  };
  const Range ranges[] = {{kLightBoostID, 0, 10, 0, 25, 1}, {kRayLengthID, -1, 1, -5, 5, 0.5},
                          {kPCLengthScaleID, 0, 100, 0, 100, 100}};
  for (const Range& r : ranges) {
    const PF_ParamDef d = hosted.Declared(r.id);
    EXPECT_EQ(d.u.fd.slider_min, int32_t(r.sliderMin * 65536)) << std::hex << r.id;
    EXPECT_EQ(d.u.fd.slider_max, int32_t(r.sliderMax * 65536)) << std::hex << r.id;
  }
  EXPECT_EQ(hosted.Declared(kColorID).u.cd.dephault.red, 255);
  EXPECT_EQ(hosted.Declared(kColorID).u.cd.dephault.green, 230);
  EXPECT_EQ(hosted.Declared(kColorID).u.cd.dephault.blue, 64);
  EXPECT_EQ(hosted.Declared(kColorID).u.cd.dephault.alpha, 255);
  hosted.Finish();
  stylizetest::ExpectFinalCutLimits(kFilterID, ranges);

  SetCurrentParamDesciption(kFilterID, true, true);
  LightBurstFilter filter;
  EXPECT_EQ(filter.GetNumberOfParams(), 81);
  EXPECT_EQ(filter.GetOutFlags2(), 0x1000);
  EXPECT_EQ(filter.GetPCSpecialControlNumber(), 3);
  const std::pair<short, int> stored[] = {{1, 0x840013}, {2, 0x84002E}, {3, 1},  {4, 2},  {5, 0x8F002C}, {6, 3},
                                          {7, 4},        {8, 5},        {9, 6},  {10, 7}, {11, 0x74},    {12, 0x840026},
                                          {81, 0}};
  for (auto [control, want] : stored) EXPECT_EQ(filter.MapControlIDForHostStorage(control), want) << control;
  std::string items;
  EXPECT_EQ(filter.BuildDynamicPopupString(items, 0), 3);
  EXPECT_EQ(items, "None|PixelChooser|Source Position");
}

TEST_F(LightBurstFilterTest, SupervisionWidgetsAndTracker) {
  HostedFilter hosted(kFilterID);
  hosted.host.SetRequireBalancedSuites(true);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  hosted.ChangeCheckbox(kReplaceColorsID, false);
  EXPECT_FALSE(hosted.Enabled(kColorID));
  hosted.ChangeCheckbox(kReplaceColorsID, true);
  EXPECT_TRUE(hosted.Enabled(kColorID));
  struct Step {
    int chooser, apply;
    bool applyOn, scaleOn;
  };
  for (const Step& s : {Step{0, kChooserRayLength, false, false}, Step{1, kChooserRayLength, true, true},
                        Step{1, kPostMask, true, false}, Step{0, kPreMask, false, false}}) {
    hosted.SetPopup(kApplyPixelChooserID, s.apply);
    stylizetest::ChangePopup(hosted, chooser::kViewModeID, s.chooser);
    EXPECT_EQ(hosted.Enabled(kApplyPixelChooserID), s.applyOn) << s.chooser << " " << s.apply;
    EXPECT_EQ(hosted.Enabled(kPCLengthScaleID), s.scaleOn) << s.chooser << " " << s.apply;
  }

  const auto calls = centredtest::Widgets(hosted);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].param, int(kLightBoostID));
  EXPECT_EQ(calls[0].centre, int(kSourcePositionID));
  EXPECT_EQ(calls[0].angle, 15.0f);
  EXPECT_TRUE(centredtest::SameColour(calls[0].colour, kOverlayColorRed));
  EXPECT_EQ(calls[1].param, int(kRayLengthID));
  EXPECT_EQ(calls[1].centre, int(kSourcePositionID));
  EXPECT_EQ(calls[1].angle, -15.0f);
  EXPECT_TRUE(centredtest::SameColour(calls[1].colour, kOverlayColorBlue));
  hosted.SetCheckbox(0x84002E, false);
  EXPECT_TRUE(centredtest::Widgets(hosted).empty());

  for (auto [item, target] : {std::pair{2, 0x8F0020}, {1, 0x610005}, {0, 0}}) {
    hosted.SetPopup(AEMotionTrackerFilter::kApplyID, item);
    filtertest::InCall(hosted, [&](FilterShell& shell) { EXPECT_EQ(shell.GetMTApplyParam(0), target) << item; });
  }
  hosted.Finish();
}

// Every pixel is the chosen render's (1), the unchosen one's (0) or, on the region's soft edge,
// neither (-1): the chooser's weight alone picks.
std::vector<int> SplitBetween(const std::vector<Pix>& got, const std::vector<Pix>& chosen,
                              const std::vector<Pix>& unchosen, double tolerance) {
  std::vector<int> kinds;
  int counts[3] = {0, 0, 0};
  for (size_t i = 0; i < got.size() && i < chosen.size(); ++i) {
    const bool isChosen = Distance(got[i], chosen[i]) <= tolerance;
    const bool isUnchosen = Distance(got[i], unchosen[i]) <= tolerance;
    kinds.push_back(isChosen && !isUnchosen ? 1 : (isUnchosen && !isChosen ? 0 : (isChosen ? 0 : -1)));
    ++counts[kinds.back() + 1];
  }
  EXPECT_EQ(got.size(), chosen.size());
  EXPECT_GT(counts[2], 0);
  EXPECT_GT(counts[1], 0);
  EXPECT_LE(counts[0], 2 * (kW + kH)) << "more than an edge's worth of mixed pixels";
  return kinds;
}

TEST_F(LightBurstFilterTest, TheChoosersRoads) {
  auto burst = [](int apply, double boost = 0) {
    return [=](HostedFilter& h) {
      h.SetSlider(kLightBoostID, boost);
      h.SetSlider(kRayLengthID, 0.8);
      h.SetPopup(kBurstID, kBurstStraight);
      if (apply < 0) return;
      ChooseRectangle(h);
      h.SetPopup(kApplyPixelChooserID, apply);
    };
  };
  const std::vector<Pix> source = SourcePixels(), full = RenderFilter(kFilterID, burst(-1)).pixels;
  ASSERT_GT(centredtest::Largest(full, source), 10 * kLevel);
  // The integer builds premultiply and divide a half-covered pixel's colour again.
  const double kept = BuildTraits::kIsInteger ? 2.0 : 1e-5;

  // "Post Mask" at "Mix with Original" 0: the weight alone mixes back to the source.
  const std::vector<int> post = SplitBetween(RenderFilter(kFilterID, burst(kPostMask)).pixels, full, source, kept);
  // "Ray Length": an unchosen pixel's ray collapses to itself (no boost here), a chosen one
  // keeps its streak; the same pixels as the mix chose.
  const std::vector<int> length =
      SplitBetween(RenderFilter(kFilterID, burst(kChooserRayLength)).pixels, full, source, kept);
  for (size_t i = 0; i < post.size() && i < length.size(); ++i)
    if (post[i] >= 0) EXPECT_EQ(length[i], post[i]) << "pixel " << i;
  // "Pre Mask": only chosen pixels emit, over the untouched layer.
  const std::vector<Pix> pre = RenderFilter(kFilterID, burst(kPreMask)).pixels;
  for (size_t i = 0; i < pre.size(); ++i)
    if (post[i] == 0) EXPECT_LE(Distance(pre[i], source[i]), kept) << "pixel " << i;
  EXPECT_GT(centredtest::Largest(pre, source), 10 * kLevel);
  // With the chooser off neither of its rows counts.
  EXPECT_TRUE(Same(full, RenderFilter(kFilterID, [&](HostedFilter& h) {
                           burst(-1)(h);
                           h.SetPopup(kApplyPixelChooserID, kPreAndPostMask);
                           h.SetSlider(kPCLengthScaleID, 30);
                         }).pixels));
}

// A chooser that narrows nothing ("On", Shape "All") still makes a map, of full weight: each
// "Apply PixelChooser" mode then takes the road it takes with any map. Pre-masking renders the
// rays of the whole layer and lays them over the untouched layer; the weight 1 mixes nothing
// back and shortens no ray. The reference is the chooser-off render (the rays alone) and, for
// the pre-masking modes, the rays composited over the layer by the straight-alpha "over".
TEST_F(LightBurstFilterTest, AChooserThatNarrowsNothingKeepsEveryRoad) {
  // Alpha stripes of 1 and 0.25, colours that change along both axes.
  testhost::LayerSource layer;
  layer.mWidth = 80;
  layer.mHeight = 60;
  layer.mPixel = [](int32_t, int32_t x, int32_t y) {
    return PF_PixelFloat{(x / 5) % 2 == 0 ? 1.0f : 0.25f, float(x) / 79.0f, float(y) / 59.0f, 0.4f};
  };
  auto render = [&](int chooser, int apply) {
    return RenderStoppingAt(kFilterID, layer, 0, [=](HostedFilter& h) {
      h.SetSlider(kRayLengthID, 0.6);
      if (chooser == 0) return;
      h.SetPopup(chooser::kViewModeID, chooser::kOn);  // Shape stays "All"
      h.SetPopup(kApplyPixelChooserID, apply);
    });
  };
  const Stopped rays = render(0, 0);
  ASSERT_EQ(rays.err, 0);
  const double white = kWhite;
  // The layer in the build's units, and one pixel over another in double.
  auto layerPixel = [&](size_t i) {
    const PF_PixelFloat p = layer.mPixel(0, int32_t(i % 80), int32_t(i / 80));
    return std::array<double, 4>{p.alpha * white, p.red * white, p.green * white, p.blue * white};
  };
  auto over = [&](const Pix& top, const std::array<double, 4>& under) {
    const double at = double(top.alpha) / white, au = under[0] / white, a = at + au * (1 - at);
    std::array<double, 4> out{a * white, 0, 0, 0};
    const double c[3] = {double(top.red), double(top.green), double(top.blue)};
    for (int k = 0; k < 3; ++k) out[size_t(k + 1)] = a > 0 ? (c[k] * at + under[size_t(k + 1)] * au * (1 - at)) / a : 0;
    return out;
  };
  const double tolerance = BuildTraits::kIsInteger ? 2.0 * white / 255.0 : 1e-4;
  struct Case {
    int apply;
    bool overLayer;
  };
  for (const Case c : {Case{kPreMask, true}, Case{kPostMask, false}, Case{kPreAndPostMask, true},
                       Case{kChooserRayLength, false}}) {
    SCOPED_TRACE(testing::Message() << "Apply PixelChooser " << c.apply);
    const Stopped got = render(1, c.apply);
    ASSERT_EQ(got.err, 0);
    ASSERT_EQ(got.pixels.size(), rays.pixels.size());
    double worst = 0, alphaSum = 0, wantAlphaSum = 0;
    for (size_t i = 0; i < got.pixels.size(); ++i) {
      const Pix& r = rays.pixels[i];
      const std::array<double, 4> want =
          c.overLayer ? over(r, layerPixel(i))
                      : std::array<double, 4>{double(r.alpha), double(r.red), double(r.green), double(r.blue)};
      const Pix& g = got.pixels[i];
      const double have[4] = {double(g.alpha), double(g.red), double(g.green), double(g.blue)};
      // Colour counts by its alpha: the colour of a clear pixel means nothing.
      worst = std::max(worst, std::fabs(have[0] - want[0]));
      for (int k = 1; k < 4; ++k) worst = std::max(worst, std::fabs(have[k] - want[size_t(k)]) * want[0] / white);
      alphaSum += have[0];
      wantAlphaSum += want[0];
    }
    EXPECT_LE(worst, tolerance);
    EXPECT_NEAR(alphaSum, wantAlphaSum, tolerance * double(got.pixels.size()));
  }
}

TEST_F(LightBurstFilterTest, StopsAnswerTheHost) {
  const Rendered first = RenderFilter(kFilterID, [](HostedFilter&) {}, 1);
  EXPECT_EQ(first.err, PF_Interrupt_CANCEL);
  // A stop at any later check answers the host's code too; the masked copy is given back.
  for (int64_t at = 2; at <= 12; ++at) {
    const Rendered r = RenderFilter(
        kFilterID,
        [](HostedFilter& h) {
          ChooseRectangle(h);
          h.SetPopup(kApplyPixelChooserID, kPreAndPostMask);
        },
        at);
    EXPECT_TRUE(r.err == 0 || r.err == PF_Interrupt_CANCEL) << at << ": " << r.err;
  }
}

}  // namespace
