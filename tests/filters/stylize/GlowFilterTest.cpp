// "KRV Glow" through the test host: its 162 rows, the identifiers projects store, the ranges
// a Final Cut host gets, its answers, the supervision of its colour and operation controls,
// its four handles, the tracker's target and the render road with the final blend.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "filters/FilterHostFixture.h"
#include "filters/blur/CenteredFilterHarness.h"
#include "filters/stylize/StylizeDescriptorChecks.h"
#include "filters/stylize/StylizeSupervisionChecks.h"
#include "filters/stylize/glow/GlowFilter.h"
#include "image/BuildPixel.h"
#include "params/ParamDescriptionSlots.h"
#include "reactor/ReactorParamIds.h"
#include "shell/registry/AERegistry.h"
#include "tracker/AEMotionTrackerFilter.h"
#include "ui/OverlayColors.h"

using namespace GlowFilterNS;

namespace {

using stylizetest::ChangePopup;

class GlowFilterTest : public filtertest::FilterHostTest {};

using stylizetest::Text;

TEST_F(GlowFilterTest, TableRowByRow) {
  const std::span<const AEParamInfo> table = sParamArray();
  ASSERT_EQ(table.size(), 162u);
  EXPECT_STREQ(table[1].mName, "KRV Glow");
  // Rows 2 to 7 are checked in table order, which is not numeric order: 0x9B0005 comes first and
  // 0x9B0006 last. Sorting this list would break the match.
  const uint32_t compare[] = {0x9B0005, 0x9B0001, 0x9B0003, 0x9B0004, 0x9B0007, 0x9B0006};
  for (size_t i = 0; i < std::size(compare); ++i) EXPECT_EQ(table[2 + i].mParamID, compare[i]) << i;
  EXPECT_EQ(table[8].mParamID, 0x84002Eu);
  EXPECT_STREQ(table[8].mName, "Show Overlay Controls");
  EXPECT_EQ(table[8].mFlags, 0x02);
  // The rows the filter declares itself, in table order. For a popup the third value equals the
  // number of items in its text: "Glow Based On" has 7 and "Glow Operation" has 15, the obsolete
  // entries included, because dropping one would shift the value of every later item.
  const stylizetest::OwnRowExpectation own[] = {
      {0x7A0092, "Glow Based On", 7, "Alpha Channel|Color Channels|Lightness|Brightness|Red|Green|Blue"},
      {0x7A0093, "Glow Threshold", 1, nullptr},
      {0x7A00AB, "Glow Boost", 1, nullptr},
      {0x7A0094, "Glow Radius", 1, nullptr},
      {0x84002C, "Glow Aspect", 1, nullptr},
      {0x7A0095, "Glow Intensity", 2, nullptr},
      {0x7A0096, "Composite Glow", 3, "On Top|Behind|None"},
      {0x7A0097, "Glow Operation", 15,
       "Normal|Add|Subtract|Multiply|Difference|AND [Obsolete]|OR [Obsolete]|XOR [Obsolete]|Lighter|Darker|Min|Max|"
       "Screen|Hard Light|Overlay"},
      {0x840028, "Operation Mix", 1, nullptr},
      {0x7A0098, "Glow Colors", 2, "Original Colors|A & B Colors"},
      {0x7A0099, "Color Looping", 4, "Sawtooth A->B|Sawtooth B->A|Triangle A->B->A|Triangle B->A->B"},
      {0x7A009A, "Color Loops", 2, nullptr},
      {0x7A009B, "Color Phase", 0, nullptr},
      {0x7A009C, "A & B Midpoint", 1, nullptr},
      {0x7A009D, "Color A", 0, nullptr},
      {0x7A009E, "Color B", 0, nullptr},
      {0x74, "Blend with Original", 1, nullptr},
      {0x840026, "Apply PixelChooser", 5, "Initial Boost|Blur|Fade Intensity|Normalize Intensity|Blend"},
  };
  stylizetest::ExpectOwnRows(table, 9, own);
  // The eighteen own rows start at index 9, so the next group begins at 9 + 18 = 27. Adding or
  // removing an own row moves this index and the ones checked below it.
  EXPECT_EQ(table[27].mParamID, 0x400828u);
  EXPECT_EQ(table[63].mParamID, 0x400829u);
  EXPECT_EQ(table[64].mParamID, 0x610021u);
  EXPECT_EQ(table[93].mParamID, 0x61001Cu);
  EXPECT_EQ(table[94].mParamID, 0xCA4u);
  EXPECT_EQ(table[161].mParamID, 0xBBAu);
  // Counts the matches so that the loop cannot pass by finding no row at all. Three consecutive
  // identifiers from kBRApplyParameter are expected to carry the same item text.
  int applyPopups = 0;
  for (const AEParamInfo& row : table.subspan(94)) {
    if (row.mParamID >= GEN2::kBRApplyParameter && row.mParamID < GEN2::kBRApplyParameter + 3) {
      EXPECT_EQ(Text(row.mText), "Unused|Glow Threshold|Glow Intensity");
      ++applyPopups;
    }
  }
  EXPECT_EQ(applyPopups, 3);
  // Entries 1 and 2 line up with the items "Glow Threshold" and "Glow Intensity" of the popups
  // above, item 0 being "Unused". The array and the popup text must therefore change together.
  EXPECT_EQ(s_ReactiveParamArray[1], 0x7A0093u);
  EXPECT_EQ(s_ReactiveParamArray[2], 0x7A0095u);
}

TEST_F(GlowFilterTest, StorageRangesAndAnswers) {
  filtertest::HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  EXPECT_TRUE(AERegistry::IsRegistered(kFilterID));
  // Thirteen of the controls are stored under the small numbers 1 to 13; "Glow Boost", "Glow
  // Aspect", "Blend with Original" and "Operation Mix" are stored under their own identifiers. A
  // changed pair would detach values that projects have already saved.
  const std::pair<uint32_t, uint32_t> stored[] = {
      {0x7A0092, 1}, {0x7A0093, 2}, {0x7A0094, 3}, {0x7A0095, 4}, {0x7A0096, 5}, {0x7A0097, 6},
      {0x7A0098, 7}, {0x7A0099, 8}, {0x7A009A, 9}, {0x7A009B, 10}, {0x7A009C, 11}, {0x7A009D, 12},
      {0x7A009E, 13}, {0x7A00AB, 0x7A00AB}, {0x84002C, 0x84002C}, {0x74, 0x74}, {0x840028, 0x840028}};
  for (auto [id, want] : stored) EXPECT_EQ(hosted.StoredID(id), want) << std::hex << id;
  struct Range {
    uint32_t id;
    double sliderMin, sliderMax, limitedMin, limitedMax;
  };
  // Each row holds the slider's travel first and the accepted limits second. The limits can be
  // wider: "Glow Radius" slides from 0 to 100 but takes values up to 300.
  const Range ranges[] = {{kGlowBoostID, 10, 1000, 1, 1000},
                          {kGlowRadiusID, 0, 100, 0, 300},
                          {kGlowAspectID, -100, 100, -1000, 1000},
                          {kGlowIntensityID, 0, 4, 0, 20},
                          {kColorLoopsID, 1, 10, 1, 30}};
  for (const Range& r : ranges) {
    const PF_ParamDef d = hosted.Declared(r.id);
    // The host's slider fields are 16.16 fixed point, so a minimum of 10 is declared as 10 × 65536
    // = 655360, and -100 as -6553600.
    EXPECT_EQ(d.u.fd.slider_min, int32_t(r.sliderMin * 65536)) << std::hex << r.id;
    EXPECT_EQ(d.u.fd.slider_max, int32_t(r.sliderMax * 65536)) << std::hex << r.id;
  }
  EXPECT_EQ(hosted.Declared(kGlowThresholdID).u.fd.dephault, 60 << 16);
  EXPECT_EQ(hosted.Declared(kGlowOperationID).u.pd.dephault, 2);  // 1-based: "Add"
  // Also counted from 1, so 3 is "Triangle A->B->A".
  EXPECT_EQ(hosted.Declared(kColorLoopingID).u.pd.dephault, 3);
  hosted.Finish();

  stylizetest::ExpectFinalCutLimits(kFilterID, ranges);

  // The filter below is constructed directly rather than through the hosted dispatcher, so its
  // parameter description is made current before the constructor runs.
  SetCurrentParamDesciption(kFilterID, true, true);
  GlowFilter filter;
  EXPECT_EQ(filter.GetOutFlags2(), 0x1000);
  EXPECT_EQ(filter.GetFilterNameStringID(), 265);
  EXPECT_TRUE(filter.HasAudioReactor());
  EXPECT_TRUE(filter.HasSplitScreenAuto());
  EXPECT_EQ(filter.MapControlIDForHostStorage(1), 0x840013);
  // The argument is a table row, the answer the identifier used for storage. Row 10 is "Glow
  // Threshold", stored as 2, while row 11, "Glow Boost", answers with its own identifier.
  EXPECT_EQ(filter.MapControlIDForHostStorage(10), 2);
  EXPECT_EQ(filter.MapControlIDForHostStorage(11), 0x7A00AB);
  EXPECT_EQ(filter.MapControlIDForHostStorage(13), 0x84002C);
  EXPECT_EQ(filter.MapControlIDForHostStorage(25), 0x74);
  // One past the last of the 162 rows: an index outside the table answers 0.
  EXPECT_EQ(filter.MapControlIDForHostStorage(162), 0);
  std::string items;
  EXPECT_EQ(filter.BuildDynamicPopupString(items, 0), 2);
  EXPECT_EQ(items, "None|PixelChooser");
  EXPECT_EQ(filter.GetDefaultValue(0x74).Float(), 0.0f);
}

TEST_F(GlowFilterTest, OutFlagsDropAudioUnderPremiere) {
  for (bool premiere : {false, true}) {
    filtertest::HostedFilter hosted(kFilterID, premiere ? testhost::HostProfile::Premiere(13, 0)
                                                        : testhost::HostProfile::AfterEffects());
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    filtertest::InCall(hosted, [&](FilterShell& shell) {
      // The two values differ only in bit 0x100000, the host's audio-use flag. Bit 0x4,
      // non-parameter variance, stays set in both hosts.
      EXPECT_EQ(shell.GetMyOutFlags(), premiere ? 0x4 : 0x100004);
    });
    hosted.Finish();
  }
}

// The registry's callbacks answer the dynamic-flags query without building the filter:
// non-parameter variance off under After Effects 13.2, on under After Effects 6.
TEST_F(GlowFilterTest, TheDynamicQueryFollowsTheHost) {
  for (auto [major, minor, nonParamVary] : {std::tuple{13, 2, false}, {6, 0, true}}) {
    filtertest::HostedFilter hosted(kFilterID, testhost::HostProfile::AfterEffects(int16_t(major), int16_t(minor)));
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    std::unique_ptr<FilterCallbacks> callbacks(AERegistry::BuildCallbacks(kFilterID));
    ASSERT_NE(callbacks, nullptr);
    ASSERT_NE(callbacks->dynamicQuery, nullptr);
    // Starts once with no flags and once with the variance bit beside an unrelated one, since the
    // query may change only its own bit. Under 13.2 the second case goes from 0x100004 to
    // 0x100000; under 6.0 the first goes from 0 to 0x4.
    for (PF_OutFlags before : {PF_OutFlags(0), PF_OutFlags(PF_OutFlag_NON_PARAM_VARY | 0x100000)}) {
      PF_InData in{};
      PF_OutData out{};
      out.out_flags = before;
      EXPECT_EQ(callbacks->dynamicQuery(&in, &out), 0);
      EXPECT_EQ(out.out_flags, nonParamVary ? before | PF_OutFlag_NON_PARAM_VARY
                                            : before & ~PF_OutFlags(PF_OutFlag_NON_PARAM_VARY))
          << major;
    }
    hosted.Finish();
  }
}

TEST_F(GlowFilterTest, SupervisionWidgetsAndTracker) {
  filtertest::HostedFilter hosted(kFilterID);
  hosted.host.SetRequireBalancedSuites(true);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  ASSERT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
  const uint32_t abControls[] = {kGlowBasedOnID, kColorLoopingID, kColorLoopsID, kColorPhaseID,
                                 kMidpointID,    kColorAID,       kColorBID};
  // ChangePopup counts items from 0, unlike the declared defaults, so 1 is "A & B Colors". Going
  // 1, 0, 1 checks that the controls are switched off and also come back.
  for (int colours : {1, 0, 1}) {
    ChangePopup(hosted, kGlowColorsID, colours);
    for (uint32_t id : abControls) EXPECT_EQ(hosted.Enabled(id), colours == 1) << std::hex << id;
  }
  // Item 0 is "Normal" and item 12 is "Screen". The mix control is disabled for "Normal" alone of
  // the two, and returning to 0 must disable it again.
  for (int operation : {0, 12, 0}) {
    ChangePopup(hosted, kGlowOperationID, operation);
    EXPECT_EQ(hosted.Enabled(kOperationMixID), operation != 0);
  }
  EXPECT_STREQ(hosted.Declared(kOperationMixID).name, "Operation Mix");
  // The Beat Reactor's controls follow "Enable Beat Reactor".
  stylizetest::ExpectReactorControlsFollowEnable(hosted, sParamArray().subspan(95));

  const auto calls = centredtest::Widgets(hosted);
  // Stops the test here on a wrong count, because the loop below indexes four entries.
  ASSERT_EQ(calls.size(), 4u);
  const struct {
    uint32_t id;
    Pix32 colour;
    float angle;
  } want[] = {{kGlowThresholdID, kOverlayColorRed, 15.0f},
              {kGlowBoostID, kOverlayColorGreen, -15.0f},
              {kGlowRadiusID, kOverlayColorBlue, 45.0f},
              {kGlowIntensityID, kOverlayColorYellow, -45.0f}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_FALSE(calls[i].dial);
    EXPECT_EQ(calls[i].param, int(want[i].id));
    EXPECT_EQ(calls[i].centre, -1);
    EXPECT_EQ(calls[i].angle, want[i].angle);
    EXPECT_TRUE(centredtest::SameColour(calls[i].colour, want[i].colour)) << i;
  }
  hosted.SetCheckbox(0x84002E, false);
  EXPECT_TRUE(centredtest::Widgets(hosted).empty());

  // Item 1 gives the tracker's first slot a target parameter, and item 0 must clear it to 0 again
  // rather than leave the earlier target in place.
  hosted.SetPopup(AEMotionTrackerFilter::kApplyID, 1);
  filtertest::InCall(hosted, [](FilterShell& shell) { EXPECT_EQ(shell.GetMTApplyParam(0), 0x610005); });
  hosted.SetPopup(AEMotionTrackerFilter::kApplyID, 0);
  filtertest::InCall(hosted, [](FilterShell& shell) { EXPECT_EQ(shell.GetMTApplyParam(0), 0); });
  hosted.Finish();
}

testhost::LayerSource Picture() {
  testhost::LayerSource layer;
  layer.mWidth = 37;
  layer.mHeight = 29;
  layer.mPixel = [](int32_t, int32_t x, int32_t y) {
    // Red and green ramp from 0 to 1 across 37 columns and 29 rows, hence the divisors 36 and 28.
    // The top left corner, where x + y is below 6, has half alpha, so the blend is also checked on
    // translucent pixels. The size is repeated in the comparison loops below.
    return PF_PixelFloat{x + y < 6 ? 0.5f : 1.0f, float(x) / 36.0f, float(y) / 28.0f, float((x * y) % 11) / 10.0f};
  };
  return layer;
}

// "Blend with Original" 100 gives the source back; 0 leaves the glow; between they mix.
TEST_F(GlowFilterTest, BlendWithOriginalMixesTheSourceBack) {
  auto render = [](double blend) {
    return centredtest::RenderPixels(kFilterID, Picture(), [&](filtertest::HostedFilter& hosted) {
      hosted.SetSlider(kGlowRadiusID, 30);
      hosted.SetSlider(kGlowThresholdID, 40);
      hosted.SetSlider(0x74, blend);
    });
  };
  const std::vector<Pix> glow = render(0), half = render(50), source = render(100);
  const testhost::LayerSource picture = Picture();
  const double tolerance = BuildTraits::kIsInteger ? 1.0 : 1e-5;
  double worst = 0;
  for (int y = 0; y < 29; ++y)
    for (int x = 0; x < 37; ++x) {
      const PF_PixelFloat p = picture.mPixel(0, x, y);
      const Pix& got = source[size_t(y * 37 + x)];
      const double white = double(kBuildWhiteLevel);
      // Rendered levels are divided by the build's white so that they compare with the picture's 0
      // to 1 fractions. The largest error over all four channels is kept.
      worst = std::max({worst, std::fabs(got.alpha / white - p.alpha), std::fabs(got.red / white - p.red),
                        std::fabs(got.green / white - p.green), std::fabs(got.blue / white - p.blue)});
    }
  // The error is scaled back to levels. Integer builds get half a level more, since turning the
  // picture's fractions into whole levels can already be off by that much: 1.01 + 0.5 = 1.51
  // levels in total.
  EXPECT_LE(worst * double(kBuildWhiteLevel), tolerance * 1.01 + (BuildTraits::kIsInteger ? 0.5 : 0.0));
  // Without this a filter that merely copied its input would pass the check above. The next two
  // lines then require the 50 render to differ from both ends, so a blend that snaps to either one
  // fails.
  EXPECT_GT(centredtest::Largest(glow, source), 10.0 * tolerance);
  EXPECT_GT(centredtest::Largest(glow, half), tolerance);
  EXPECT_GT(centredtest::Largest(half, source), tolerance);
}

}  // namespace
