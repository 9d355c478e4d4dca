// "KRV Jaws" through the test host: its table, descriptions and host storage, its answers,
// the supervision, the overlays, and the road: the worked coverage through the host, the
// ends, the mix, the single stop check and the preview.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "HostedTransition.h"
#include "JawsReference.h"
#include "filters/FilterHostFixture.h"
#include "filters/color/ColorTestSupport.h"
#include "filters/distort/DistortDescriptionCheck.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "filters/transition/jaws/JawsFilter.h"
#include "filters/transition/jaws/JawsIds.h"
#include "image/BuildPixel.h"
#include "shell/FilterShell.h"
#include "ui/OverlayColors.h"

using namespace JawsFilterNS;
using namespace transitionparams;

namespace {

using filtertest::HostedFilter;
using transitiontest::Rendered;
using transitiontest::Setting;

using Jaws = transitiontest::ShadowedTransitionTest;

// Pixels are stored row by row, so (x, y) is found at y × 64 + x in the rendered buffers.
constexpr int kW = 64, kH = 48;
constexpr double kWhite = double(kBuildWhiteLevel);
// The same numbers stand in the table's rows 17, 25 and 2.
constexpr uint32_t kShadowOnID = 0x8E00AD, kMixID = 0x74, kShowOverlaysID = 0x84002E;

// Alpha is 1 everywhere, so the output alpha of an unmixed render is the wipe's coverage. Red and
// green run from 0 to 1 across the layer, which makes a moved pixel visible.
testhost::LayerSource Opaque() {
  testhost::LayerSource layer;
  layer.mWidth = kW;
  layer.mHeight = kH;
  layer.mPixel = [](int32_t, int32_t x, int32_t y) {
    return PF_PixelFloat{1.0f, float(x) / (kW - 1), float(y) / (kH - 1), 0.5f};
  };
  return layer;
}

// The popup counts from 0, so 1 is "Pct. Done". Without it the animation may be on "Auto", where
// "Percent Done" is disabled.
void PctDone(HostedFilter& h, double fraction) {
  h.SetPopup(kAnimationID, 1);
  h.SetSlider(kPercentDoneID, fraction);
}

// Every call is a fresh render of the same layer. stopAt counts stop checks from 1, and 0 lets the
// render run through; checks, when given, receives how many there were.
Rendered RenderWith(const Setting& set, int64_t stopAt = 0, int32_t time = 0, int64_t* checks = nullptr) {
  return transitiontest::RenderHosted(kFilterID, Opaque(), set, {stopAt, time, checks});
}

// Scales alpha to 0 to 1, so one expected value serves every pixel depth.
double Alpha(const Pix& p) { return double(p.alpha) / kWhite; }

TEST_F(Jaws, TableDescriptionsAndHostStorage) {
  const std::span<const AEParamInfo> table = sParamArray();
  ASSERT_EQ(table.size(), 56u);
  // Rows 2 to 25 as listed; the tuning and shadow runs are described by their groups.
  const uint32_t ids[] = {0x84002e, 0x710038, 0x7100b0, 0x7100af, 0x7100ab, 0x7100ac, 0x7100ad, 0x7100ae,
                          0x7100b1, 0x710039, 0x710001, 0x710090, 0x8e00aa, 0x8e00ab, 0x8e00ac, 0x8e00ad,
                          0x8e00ae, 0x8e008f, 0x8e0090, 0x8e0091, 0x8e0092, 0x8e0093, 0x8e00af, 0x74};
  const int64_t flags[] = {0x2,  0x20, 0x20, 0x20, 0x2,  0x2,  0x2,  0x2,  0x20, 0x800, 0x20, 0x20,
                           0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,  0x20, 0x20};
  const int64_t counts[] = {0, 2, 2, 2, 1, 1, 1, 1, 2, 2, 2, 1, 1, 2, 3, 2, 2, 2, 1, 1, 1, 1, 2, 1};
  // The three lists run in step, and entry i describes row i + 2. A row inserted in the table
  // therefore has to be inserted at the same place in all three.
  for (size_t i = 0; i < std::size(ids); ++i) {
    EXPECT_EQ(table[i + 2].mParamID, ids[i]) << i + 2;
    EXPECT_EQ(table[i + 2].mFlags, flags[i]) << i + 2;
    EXPECT_EQ(table[i + 2].mNumber, counts[i]) << i + 2;
  }
  EXPECT_STREQ(table[3].mText, "Auto|Pct. Done");
  EXPECT_STREQ(table[16].mText, "Spikes|RoboJaw|Block");
  // The chooser's variant with "Distance to Effect Center".
  EXPECT_EQ(table[26].mParamID, 0x610021u);
  // The chooser fills rows 26 to 55, the last 30 of the 56.
  EXPECT_EQ(table[55].mParamID, 0x61001Cu);
  EXPECT_EQ(table[32].mParamID, 0x610004u);
  EXPECT_NE(std::string(table[32].mText).find("Distance to Effect Center"), std::string::npos);

  using distorttest::OwnRow;
  using distorttest::Range;
  const Range angle{-35999, 35999}, dial{-360, 360}, unit{0, 1};
  // Only rows with a plain description of their own are listed; "Percent Done", row 11, is checked
  // separately inside the loop.
  const OwnRow own[] = {
      {2, 0x84002e, 0x84002e, "Show Overlay Controls", kParamTypeCheckbox, {}, {}, {}, 0, 1, 0, 0x2},
      {3, 0x710038, 0x710038, "Animation", kParamTypePopup, {}, {}, {}, 0, 1, 2},
      {12, 0x710001, 2, "Center", kParamTypePoint, unit, unit, unit, 0.5f, 0, 2, 0x20, 0.5f},
      {13, 0x710090, 3, "Rotation", kParamTypeAngle, angle, dial, dial, 0, 0, 1},
      {14, 0x8e00aa, 4, "Height", 39, unit, unit, unit, 0.125f, 0, 1},
      {15, 0x8e00ab, 5, "Width", kParamTypeSlider, Range{2, 50}, Range{5, 25}, Range{2, 50}, 10, 0, 2},
      {16, 0x8e00ac, 6, "Transition Type", kParamTypePopup, {}, {}, {}, 0, 0, 3},
      {25, 0x74, 0x74, "Mix with Original", kParamTypeSlider, Range{0, 100}, Range{0, 100}, Range{0, 100}, 0, 0, 1},
  };
  // The same checks run for each describing host, and limited is handed on to the row comparison,
  // which decides what such a host may show.
  distorttest::ForEachDescribingHost(kFilterID, [&](HostedFilter& hosted, FilterShell& shell,
                                                    const ParamDescription& map, bool limited) {
    distorttest::ExpectHeaderAndOwnRows(shell, hosted.effect.Params(), map, "KRV Jaws", own, limited);
    // "Percent Done" with its row's own flag word.
    EXPECT_EQ(uint32_t(hosted.effect.Params().Declared(11).uu.id), 1u);
    EXPECT_EQ(shell.MapControlIDForHostStorage(11), 1);
    distorttest::ExpectDescription(map, 0x710039, 39, unit, unit, 0);
    // Rows 11 to 16 are left out because they are stored under small numbers of their own, row 11
    // under 1. The other rows use their parameter id. Saved projects find their values by these
    // numbers, so they have to stay as they are.
    for (short c = 2; c < 56; ++c) {
      if (c < 11 || c > 16) {
        EXPECT_EQ(shell.MapControlIDForHostStorage(c), int(table[size_t(c)].mParamID)) << c;
      }
    }
    // 56 is one past the last row and must be answered with 0.
    EXPECT_EQ(shell.MapControlID(56), 0);
  });
}

TEST_F(Jaws, Answers) {
  const std::unique_ptr<FilterShell> filter =
      transitiontest::ExpectAnswers(kFilterID, {"KRV Jaws", 287, 4, 0x1000, false, false, true});
  // Stops here on null, since the lines below use the filter directly.
  ASSERT_NE(filter, nullptr);
  EXPECT_STREQ(filter->GetPresetMatchName(), "KRV Jaws");
  EXPECT_EQ(filter->GetNumberOfParams(), 56);
  EXPECT_EQ(filter->GetNumberRTLayersinAVX(), 2);
  EXPECT_EQ(filter->GetFieldRenderDefaultValue(), 0);
  // A list that begins with its end mark −1 is empty.
  EXPECT_EQ(filter->GetCheckOutControls()[0], -1);
  const int* ez = filter->GetEZModeControls();
  // The closing −1 is compared too, so an extra control at the end would fail. The list has its
  // own order, and of rows 2 to 25 only the overlay checkbox 0x84002e is absent.
  const int want[] = {0x710038, 0x710039, 0x710001, 0x710090, 0x8e00aa, 0x8e00ab, 0x8e00ac, 0x7100b0,
                      0x7100ab, 0x7100ac, 0x7100ad, 0x7100ae, 0x7100af, 0x7100b1, 0x8e00ad, 0x8e00ae,
                      0x8e008f, 0x8e0090, 0x8e0091, 0x8e0092, 0x8e0093, 0x8e00af, 0x74,     -1};
  for (size_t i = 0; i < std::size(want); ++i) EXPECT_EQ(ez[i], want[i]) << i;
  std::string items;
  // The return value is the number of items in the string.
  EXPECT_EQ(filter->BuildDynamicPopupString(items, 0), 3);
  EXPECT_EQ(items, "None|PixelChooser|Center");
  auto* chooser = dynamic_cast<AEPixelChooserFilter*>(filter.get());
  ASSERT_NE(chooser, nullptr);
  // 12 is the table row of "Center", which is also the popup's third item.
  EXPECT_EQ(chooser->GetPCSpecialControlNumber(), 12);
}

// Through the host the wipe is the renderer's teeth, the colours the source's.
TEST_F(Jaws, TheRoadRendersTheTeeth) {
  // The undisturbed colours are taken from a render at 0 and not from the layer's formula, so both
  // sides have gone through the same conversion and can be compared exactly.
  const Rendered source = RenderWith([](HostedFilter& h) { PctDone(h, 0); });
  for (int type = 0; type < 3; ++type) {
    // Only the type and the percentage are handed to the host. The other fields stay at the
    // reference's defaults, so these have to agree with the filter's own.
    jawstest::Settings s;
    s.type = type;
    s.percent = 0.1;
    const Rendered r = RenderWith([&](HostedFilter& h) {
      PctDone(h, s.percent);
      h.SetPopup(kTransitionTypeID, type);
    });
    ASSERT_EQ(r.err, 0);
    double worst = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const size_t i = size_t(y * kW + x);
        const double f = jawstest::ReferenceCoverage(s, kW, kH, 1, 1, x, y);
        worst = std::max(worst, std::fabs(Alpha(r.pixels[i]) - f));
        EXPECT_EQ(r.pixels[i].red, source.pixels[i].red);
        EXPECT_EQ(r.pixels[i].blue, source.pixels[i].blue);
      }
    EXPECT_LE(worst, 2e-3 + 1.0 / kWhite) << type;
  }
  // The worked Spikes values of the 64 x 48 layer at one half.
  const Rendered half = RenderWith([](HostedFilter& h) { PctDone(h, 0.5); });
  // Rounding to an integer level is off by at most half a level; the extra 1e-5 below covers the
  // expected value being written with five digits.
  const double level = BuildTraits::kIsInteger ? 0.5 / kWhite : 1e-4;
  EXPECT_EQ(Alpha(half.pixels[33 * kW + 32]), 0.0);
  // Row 36 is fully kept at column 32 and fully gone at column 35, so it crosses a tooth; row 33
  // above has already gone at column 32, and the next row down has a partly covered pixel at
  // column 34.
  EXPECT_EQ(Alpha(half.pixels[36 * kW + 32]), 1.0);
  EXPECT_EQ(Alpha(half.pixels[36 * kW + 35]), 0.0);
  EXPECT_NEAR(Alpha(half.pixels[37 * kW + 34]), 0.56235, level + 1e-5);
  EXPECT_EQ(Alpha(half.pixels[47 * kW + 32]), 1.0);
}

TEST_F(Jaws, TheEndsAndTheMix) {
  const Rendered source = RenderWith([](HostedFilter& h) { PctDone(h, 0); });
  for (double p : {1.0}) {
    const Rendered done = RenderWith([&](HostedFilter& h) { PctDone(h, p); });
    ASSERT_EQ(done.err, 0);
    for (size_t i = 0; i < source.pixels.size(); ++i) {
      // Alpha must be exactly 0 while the colour survives beneath it.
      EXPECT_EQ(done.pixels[i].alpha, 0);
      EXPECT_EQ(done.pixels[i].green, source.pixels[i].green);
    }
  }
  // The mix still follows at the end: half the source comes back.
  const Rendered mixed = RenderWith([](HostedFilter& h) {
    PctDone(h, 1);
    h.SetSlider(kMixID, 50);
  });
  EXPECT_NEAR(Alpha(mixed.pixels[100]), 0.5, 2.0 / 255);
}

// One stop check after the shadow: a stop there only skips the mix, and the preview is
// still drawn; a stop anywhere else (in the rows, at the preview's own check or the shell's
// last one) ends the render with 517.
TEST_F(Jaws, TheSingleStopCheckSkipsOnlyTheMix) {
  // The two settings differ in the mix alone, so the unmixed render is exactly what a skipped mix
  // should look like. Both show the ease curve, whose preview must survive the stop.
  const Setting mixedAuto = [](HostedFilter& h) {
    h.SetPopup(kAnimationID, 0);
    h.SetCheckbox(kViewEaseCurveID, true);
    h.SetSlider(kMixID, 40);
  };
  const Setting unmixedAuto = [](HostedFilter& h) {
    h.SetPopup(kAnimationID, 0);
    h.SetCheckbox(kViewEaseCurveID, true);
  };
  const int32_t time = 1920;  // 40 % of the layer
  int64_t checks = 0;
  // This run is never stopped; it counts the checks that the loop below then stops one at a time.
  const Rendered mixed = RenderWith(mixedAuto, 0, time, &checks);
  ASSERT_EQ(mixed.err, 0);
  const Rendered unmixed = RenderWith(unmixedAuto, 0, time);
  // If the two pictures were alike, a skipped mix could not be told from a finished one and the
  // loop would prove nothing.
  EXPECT_FALSE(transitiontest::SamePixels(mixed.pixels, unmixed.pixels));
  int answered = 0;
  for (int64_t n = 1; n <= checks; ++n) {
    const Rendered r = RenderWith(mixedAuto, n, time);
    if (r.err != 0) {
      EXPECT_EQ(r.err, PF_Interrupt_CANCEL) << n << " of " << checks;
      continue;
    }
    ++answered;
    EXPECT_TRUE(transitiontest::SamePixels(r.pixels, unmixed.pixels)) << n << " of " << checks;
    // The preview's curve puts one green pixel in each column, so a complete one has 64.
    EXPECT_EQ(transitiontest::GreenPixels(r), kW);
  }
  // Exactly one of the stops may be survived. A second check between the steps, or none, would
  // change this count.
  EXPECT_EQ(answered, 1);
}

TEST_F(Jaws, OverlaysAndSupervision) {
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  PctDone(hosted, 0.5);
  auto calls = colortest::RegisteredWidgets(hosted);
  // Three handles around "Center" and one dial for "Rotation".
  ASSERT_EQ(calls.size(), 4u);
  const int c = int(kCenterID);
  transitiontest::ExpectHandles(calls, {{kPercentDoneID, kOverlayColorRed, 15, c},
                                        {kHeightID, kOverlayColorGreen, -15, c},
                                        {kWidthID, kOverlayColorBlue, 45, c}});
  EXPECT_TRUE(calls[3].dial);
  EXPECT_EQ(calls[3].param, int(kRotationID));
  EXPECT_TRUE(colortest::Same32(calls[3].colour, kOverlayColorYellow));
  for (const auto& c : calls) EXPECT_EQ(c.centre, int(kCenterID));
  hosted.SetPopup(kAnimationID, 0);
  calls = colortest::RegisteredWidgets(hosted);
  // On "Auto" the "Percent Done" handle is no longer registered, so "Height" moves up to the first
  // place.
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].param, int(kHeightID));
  hosted.SetCheckbox(kShowOverlaysID, false);
  EXPECT_TRUE(colortest::RegisteredWidgets(hosted).empty());

  // The popup is still on "Auto" from above. Reporting the change lets the filter update which
  // controls are enabled, so the states are read after it.
  EXPECT_EQ(hosted.dispatcher.UserChangedParam(hosted.IndexOf(kAnimationID)), 0);
  EXPECT_FALSE(hosted.Enabled(kPercentDoneID));
  EXPECT_TRUE(hosted.Enabled(kHoldInID));
  // The shadow has not been switched on yet, so its setting is disabled.
  EXPECT_FALSE(hosted.Enabled(0x8E0090));
  hosted.SetPopup(kAnimationID, 1);
  hosted.SetCheckbox(kShadowOnID, true);
  // Only the shadow's change is reported, yet the animation's controls must follow too: any
  // reported change brings both groups up to date.
  EXPECT_EQ(hosted.dispatcher.UserChangedParam(hosted.IndexOf(kShadowOnID)), 0);
  EXPECT_TRUE(hosted.Enabled(kPercentDoneID));
  EXPECT_FALSE(hosted.Enabled(kHoldInID));
  EXPECT_TRUE(hosted.Enabled(0x8E0090));
  hosted.Finish();
}

// Damaged key frames and tiny layers render through the host.
TEST_F(Jaws, DamagedKeyFramesAndTinyLayersRender) {
  // With one or two pixels a side there is hardly room for a tooth. The pixel aspect of 9 to 10
  // adds unequal axes to that.
  for (int size : {1, 2}) {
    HostedFilter hosted(kFilterID);
    testhost::LayerSource layer;
    layer.mWidth = size;
    layer.mHeight = size;
    layer.mPixel = [](int32_t, int32_t, int32_t) { return PF_PixelFloat{1, 0.5f, 0.5f, 0.5f}; };
    hosted.BindSource(layer);
    hosted.effect.Settings().mPixelAspect = {9, 10};
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    PctDone(hosted, 0.5);
    testhost::OwnedWorld out;
    EXPECT_EQ(hosted.Render(out), 0);
    out.Release();
    hosted.Finish();
  }
  // "Width" accepts 2 to 50, so 0, −5 and 1e30 all lie outside its range, and the rotation is far
  // beyond its own.
  for (auto [id, value] : {std::pair{kWidthID, 0.0}, {kWidthID, -5.0}, {kWidthID, 1e30}, {kRotationID, 1e30}}) {
    // The pair's names are copied into captures of their own, because a structured binding cannot
    // be captured directly before C++20.
    const Rendered r = RenderWith([id = id, value = value](HostedFilter& h) {
      PctDone(h, 0.3);
      h.SetSlider(id, value);
    });
    EXPECT_EQ(r.err, 0);
    // Written as two comparisons joined by "and", so a float alpha that is not a number fails as
    // well.
    for (const Pix& p : r.pixels) EXPECT_TRUE(Alpha(p) >= 0 && Alpha(p) <= 1);
  }
}

}  // namespace
