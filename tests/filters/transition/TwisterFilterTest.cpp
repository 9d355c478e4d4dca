// "KRV Twister" through the test host: its table, descriptions and host storage, answers,
// overlays and supervision, and the render: the ends with and without a back layer, the back
// layer of another size, a failed checkout, the coloured background and the stop after the
// shadow.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HostedTransition.h"
#include "filters/FilterHostFixture.h"
#include "filters/color/ColorTestSupport.h"
#include "filters/distort/DistortDescriptionCheck.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "filters/transition/twister/TwisterFilter.h"
#include "filters/transition/twister/TwisterIds.h"
#include "image/BuildPixel.h"
#include "shell/FilterShell.h"
#include "ui/OverlayColors.h"

using namespace TwisterFilterNS;
using namespace transitionparams;

namespace {

using filtertest::HostedFilter;
using transitiontest::Rendered;
using transitiontest::Setting;

using Twister = transitiontest::ShadowedTransitionTest;

constexpr int kW = 64, kH = 48;
// Raw channel values are divided by this, so expectations can be written in 0..1 whatever the
// build's pixel type.
constexpr double kWhite = double(kBuildWhiteLevel);
constexpr uint32_t kShadowOnID = 0x8E00AD, kShowOverlaysID = 0x84002E;

// Opaque, with red and green telling the position and blue fixed at 0.25, which keeps it apart
// from the pure blue back layer. Red and green stay just below 1, the last column being 63/64.
testhost::LayerSource Picture() {
  testhost::LayerSource layer;
  layer.mWidth = kW;
  layer.mHeight = kH;
  layer.mPixel = [](int32_t, int32_t x, int32_t y) {
    return PF_PixelFloat{1.0f, float(x) / kW, float(y) / kH, 0.25f};
  };
  return layer;
}

// Opaque blue: PF_PixelFloat starts with alpha. The layer is shared because the host's parameter
// list takes hold of it and needs it beyond this call.
std::shared_ptr<testhost::LayerSource> Back(int w, int h) {
  auto layer = std::make_shared<testhost::LayerSource>();
  layer->mWidth = w;
  layer->mHeight = h;
  layer->mPixel = [](int32_t, int32_t, int32_t) { return PF_PixelFloat{1.0f, 0.0f, 0.0f, 1.0f}; };
  return layer;
}

// Takes a fraction, so 1 is the finished transition and 0.5 the middle. Item 1 is "Pct. Done",
// counted from 0; with item 0, "Auto", the slider is greyed out.
void PctDone(HostedFilter& h, double fraction) {
  h.SetPopup(kAnimationID, 1);
  h.SetSlider(kPercentDoneID, fraction);
}

void BindBack(HostedFilter& h, std::shared_ptr<testhost::LayerSource> layer) {
  h.effect.Params().BindLayer(h.IndexOf(kBacksideID), std::move(layer));
}

// stopAt names the stop check, counted from 1, at which the host asks for an end; 0 lets the
// render finish. `checks` receives how many checks were made.
Rendered RenderWith(const Setting& set, int64_t stopAt = 0, int64_t* checks = nullptr) {
  return transitiontest::RenderHosted(kFilterID, Picture(), set, {stopAt, 0, checks});
}

double Alpha(const Pix& p) { return double(p.alpha) / kWhite; }

TEST_F(Twister, TableDescriptionsAndAnswers) {
  const std::span<const AEParamInfo> table = sParamArray();
  ASSERT_EQ(table.size(), 26u);
  const uint32_t ids[] = {0x84002e, 0x710038, 0x7100b0, 0x7100af, 0x7100ab, 0x7100ac, 0x7100ad, 0x7100ae,
                          0x7100b1, 0x710039, 0x71003f, 0x710094, 0x710095, 0x710097, 0x7100b4, 0x7100b5,
                          0x8e00ad, 0x8e00ae, 0x8e008f, 0x8e0090, 0x8e0091, 0x8e0092, 0x8e0093, 0x8e00af};
  const int64_t flags[] = {0x2,  0x20, 0x20, 0x20, 0x2,  0x2,  0x2,  0x2,  0x20, 0x800, 0x20, 0x20,
                           0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,  0x20, 0x20};
  // The lists start at row 2 of the table: 24 ids and flags cover rows 2 to 25, and the offset
  // also appears in the failure message.
  for (size_t i = 0; i < std::size(ids); ++i) {
    EXPECT_EQ(table[i + 2].mParamID, ids[i]) << i + 2;
    EXPECT_EQ(table[i + 2].mFlags, flags[i]) << i + 2;
  }
  EXPECT_EQ(table[12].mHasDefault, 1);
  EXPECT_EQ(table[12].mDefault, 0xFFFFFFFFu);
  EXPECT_STREQ(table[3].mText, "Auto|Pct. Done");

  using distorttest::OwnRow;
  using distorttest::Range;
  const Range angle{-35999, 35999}, dial{-360, 360}, unit{0, 1};
  const OwnRow own[] = {
      {13, 0x710094, 3, "Shading", kParamTypeCheckbox, {}, {}, {}, 0, 1, 2},
      {14, 0x710095, 4, "Center", kParamTypePoint, unit, unit, unit, 0.5f, 0, 2, 0x20, 0.5f},
      {15, 0x710097, 5, "Axis", kParamTypeAngle, angle, dial, dial, -120, 0, 1},
      {16, 0x7100b4, 0x7100b4, "Use Colored Background", kParamTypeCheckbox, {}, {}, {}, 0, 0, 2},
  };
  // Runs once per describing host, as the slider ranges may depend on `limited`, so everything
  // inside has to hold for each of them.
  distorttest::ForEachDescribingHost(kFilterID, [&](HostedFilter& hosted, FilterShell& shell,
                                                    const ParamDescription& map, bool limited) {
    distorttest::ExpectHeaderAndOwnRows(shell, hosted.effect.Params(), map, "KRV Twister", own, limited);
    // The storage ids do not follow the table here: 11 gives 2 and 12 gives 1. Hosts find stored
    // values by these ids, so putting them in order would attach saved settings to the wrong
    // parameter.
    EXPECT_EQ(shell.MapControlIDForHostStorage(11), 2);
    EXPECT_EQ(shell.MapControlIDForHostStorage(12), 1);
    distorttest::ExpectDescription(map, 0x710039, 39, unit, unit, 0);
    const Pix32 grey = map.Find(kBackgroundColorID)->mDefaultValue.Colour();
    EXPECT_EQ(grey.alpha, 255);
    EXPECT_EQ(grey.red, 127);
    EXPECT_EQ(grey.green, 127);
    EXPECT_EQ(grey.blue, 127);
    // One past the last row, as the 26 rows count from 0; the answer has to be 0.
    EXPECT_EQ(shell.MapControlID(26), 0);
  });

  const std::unique_ptr<FilterShell> filter =
      transitiontest::ExpectAnswers(kFilterID, {"KRV Twister", 170, 4, 0x1000, true, false, false});
  // The filter is dereferenced from here on, so a missing one has to end the test.
  ASSERT_NE(filter, nullptr);
  EXPECT_STREQ(filter->GetPresetMatchName(), "KRV Twister");
  EXPECT_EQ(filter->GetNumberOfParams(), 26);
  EXPECT_EQ(filter->GetCheckOutControls()[0], -1);
  // The closing -1 is part of the comparison, so a list with extra entries fails too. Three ids of
  // the table are not in it: 0x84002e, 0x7100b4 and 0x7100b5.
  const int want[] = {0x710038, 0x710039, 0x71003f, 0x710094, 0x710095, 0x710097, 0x7100b0, 0x7100ab,
                      0x7100ac, 0x7100ad, 0x7100ae, 0x7100af, 0x7100b1, 0x8e00ad, 0x8e00ae, 0x8e008f,
                      0x8e0090, 0x8e0091, 0x8e0092, 0x8e0093, 0x8e00af, -1};
  const int* ez = filter->GetEZModeControls();
  for (size_t i = 0; i < std::size(want); ++i) EXPECT_EQ(ez[i], want[i]) << i;
}

// At 0 % the layer; at 100 % a back layer of the layer's size, or nothing without one; a
// back layer of another size is centred on the layer.
TEST_F(Twister, TheEndsAndTheBackLayer) {
  const Rendered source = RenderWith([](HostedFilter& h) { PctDone(h, 0); });
  ASSERT_EQ(source.err, 0);
  const Rendered none = RenderWith([](HostedFilter& h) { PctDone(h, 1); });
  for (const Pix& p : none.pixels) EXPECT_EQ(p.alpha, 0);
  const Rendered same = RenderWith([](HostedFilter& h) {
    PctDone(h, 1);
    BindBack(h, Back(kW, kH));
  });
  for (const Pix& p : same.pixels) {
    EXPECT_EQ(Alpha(p), 1.0);
    // The back layer's blue is 1 and the source's 0.25, so full blue in each pixel shows that
    // nothing of the source is left.
    EXPECT_EQ(double(p.blue), kWhite);
  }
  const Rendered smaller = RenderWith([](HostedFilter& h) {
    PctDone(h, 1);
    BindBack(h, Back(40, 30));
  });
  // The 40 x 30 back layer covers the middle: (12..51, 9..38).
  EXPECT_EQ(Alpha(smaller.pixels[24 * kW + 32]), 1.0);
  // Pixels are indexed as y * kW + x. These two, (2, 2) and (60, 45), lie outside the back layer
  // on opposite sides, so one placed in a corner would be noticed as well.
  EXPECT_EQ(Alpha(smaller.pixels[2 * kW + 2]), 0.0);
  EXPECT_EQ(Alpha(smaller.pixels[45 * kW + 60]), 0.0);
}

// A back layer that cannot be checked out ends the render with the checkout's code.
TEST_F(Twister, AFailedBackLayerCheckoutEndsTheRender) {
  bool failed = false;
  // Which allocation belongs to the back layer is not fixed here, so the failure is moved along: 0
  // to 5 allocations succeed before one fails. Each round has to end in success or out of memory,
  // and at least one round in the latter.
  for (int successes = 0; successes < 6; ++successes) {
    HostedFilter hosted(kFilterID);
    hosted.BindSource(Picture());
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    PctDone(hosted, 0.5);
    BindBack(hosted, Back(kW, kH));
    // Set after Setup and the bindings, so the count starts with the render's own allocations.
    hosted.host.Worlds().FailAllocationAfter(successes);
    testhost::OwnedWorld out;
    const PF_Err err = hosted.dispatcher.Render(0, &out);
    // Lifted straight after the render, before Release and Finish, so the clean-up does not run
    // into the failure.
    hosted.host.Worlds().FailAllocationAfter(-1);
    EXPECT_TRUE(err == 0 || err == PF_Err_OUT_OF_MEMORY) << successes << ": " << err;
    failed |= err == PF_Err_OUT_OF_MEMORY;
    out.Release();
    hosted.Finish();
  }
  EXPECT_TRUE(failed);
}

// "Use Colored Background" lays the result over the colour: what the twist left clear is the
// colour.
TEST_F(Twister, TheColouredBackground) {
  const Rendered r = RenderWith([](HostedFilter& h) {
    PctDone(h, 0.5);
    h.SetCheckbox(kUseBackgroundID, true);
  });
  ASSERT_EQ(r.err, 0);
  // The same frame without the background tells which pixels the twist left clear; those have to
  // show the default grey of 127, give or take one 8-bit step.
  const Rendered plain = RenderWith([](HostedFilter& h) { PctDone(h, 0.5); });
  int covered = 0;
  for (size_t i = 0; i < r.pixels.size(); ++i) {
    EXPECT_EQ(Alpha(r.pixels[i]), 1.0);
    if (plain.pixels[i].alpha == 0) {
      ++covered;
      EXPECT_NEAR(double(r.pixels[i].red) / kWhite, 127.0 / 255, 1.0 / 255) << i;
    }
  }
  // If the twist left no pixel clear, the colour would not have been checked at all.
  EXPECT_GT(covered, 0);
}

// The stop check after the shadow ends the render with 517.
TEST_F(Twister, TheStopAfterTheShadowAnswers517) {
  const Setting wipe = [](HostedFilter& h) { PctDone(h, 0.5); };
  int64_t checks = 0;
  ASSERT_EQ(RenderWith(wipe, 0, &checks).err, 0);
  ASSERT_GE(checks, 1);
  bool stopped = false;
  // A first render counts the checks, then each is made the stopping one in turn. The position of
  // the check after the shadow may shift when other checks are added, so it is enough that one of
  // the runs is cancelled.
  for (int64_t n = 1; n <= checks; ++n) stopped |= RenderWith(wipe, n).err == PF_Interrupt_CANCEL;
  EXPECT_TRUE(stopped);
}

TEST_F(Twister, OverlaysAndSupervision) {
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  PctDone(hosted, 0.5);
  auto calls = colortest::RegisteredWidgets(hosted);
  ASSERT_EQ(calls.size(), 2u);
  // The first widget is the red percentage handle; the second, looked at below, is the blue dial
  // of the axis.
  transitiontest::ExpectHandles(calls, {{kPercentDoneID, kOverlayColorRed, 0, -1}});
  EXPECT_TRUE(calls[1].dial);
  EXPECT_EQ(calls[1].param, int(kAxisID));
  EXPECT_TRUE(colortest::Same32(calls[1].colour, kOverlayColorBlue));
  EXPECT_EQ(calls[1].centre, -1);  // the middle of the layer, not "Center"
  hosted.SetPopup(kAnimationID, 0);
  // Under "Auto" the percentage handle goes and the axis dial stays. Switching the overlays off
  // then removes the dial too.
  EXPECT_EQ(colortest::RegisteredWidgets(hosted).size(), 1u);
  hosted.SetCheckbox(kShowOverlaysID, false);
  EXPECT_TRUE(colortest::RegisteredWidgets(hosted).empty());

  // The popup is still on "Auto" from above, so the percentage is grey and the hold-in time is
  // open. The second half of the test turns both round.
  EXPECT_EQ(hosted.dispatcher.UserChangedParam(hosted.IndexOf(kAnimationID)), 0);
  EXPECT_FALSE(hosted.Enabled(kPercentDoneID));
  EXPECT_TRUE(hosted.Enabled(kHoldInID));
  EXPECT_FALSE(hosted.Enabled(kBackgroundColorID));
  EXPECT_TRUE(hosted.Enabled(kBacksideID));
  hosted.SetPopup(kAnimationID, 1);
  hosted.SetCheckbox(kUseBackgroundID, true);
  // Both checkboxes are changed, but the event names just the background's; the shadow's controls
  // have to follow from the same update.
  hosted.SetCheckbox(kShadowOnID, true);
  EXPECT_EQ(hosted.dispatcher.UserChangedParam(hosted.IndexOf(kUseBackgroundID)), 0);
  EXPECT_TRUE(hosted.Enabled(kPercentDoneID));
  EXPECT_FALSE(hosted.Enabled(kHoldInID));
  EXPECT_TRUE(hosted.Enabled(kBackgroundColorID));
  EXPECT_TRUE(hosted.Enabled(0x8E0090));
  hosted.Finish();
}

}  // namespace
