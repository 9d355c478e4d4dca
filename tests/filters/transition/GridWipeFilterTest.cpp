// "KRV Grid Wipe" through the test host: its table and host storage, its answers, the
// supervision, the overlays, and the render road: the ends, the automatic percentage over
// the layer's time, the mix, the drop shadow, the chooser and the stops.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "GridWipeReference.h"
#include "HostedTransition.h"
#include "chooser/MatteServices.h"
#include "filters/FilterHostFixture.h"
#include "filters/color/ColorTestSupport.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "filters/transition/gridwipe/GridWipeFilter.h"
#include "filters/transition/gridwipe/GridWipeIds.h"
#include "image/BuildPixel.h"
#include "shell/FilterShell.h"
#include "shell/registry/AERegistry.h"
#include "ui/OverlayColors.h"

using namespace GridWipeFilterNS;
using namespace transitionparams;

namespace {

using filtertest::HostedFilter;

using GridWipe = transitiontest::ShadowedTransitionTest;

constexpr int kW = 64, kH = 48;
constexpr double kWhite = double(kBuildWhiteLevel);
// One step of a channel in the build's own units: a whole level for integers, 1e-5 for float.
// Comparisons made on shares of white divide it by kWhite, which gives 1/255 in 8 bits.
const double kLevel = BuildTraits::kIsInteger ? 1.0 : 1e-5;
constexpr uint32_t kShadowOnID = 0x8E00AD, kMixID = 0x74, kShowOverlaysID = 0x84002E;

// Colour encodes position, so a pixel taken from the wrong place shows: red is x / 63, green y /
// 47, and blue cycles through eleven steps, for instance 35 mod 11 = 2, or 0.2, at (5, 7). Alpha
// is 1 everywhere, which lets the tests read the output's alpha directly as the wipe's coverage.
PF_PixelFloat PictureAt(int x, int y) {
  return PF_PixelFloat{1.0f, float(x) / (kW - 1), float(y) / (kH - 1), float((x * y) % 11) / 10.0f};
}

testhost::LayerSource Picture() {
  testhost::LayerSource layer;
  layer.mWidth = kW;
  layer.mHeight = kH;
  layer.mPixel = [](int32_t, int32_t x, int32_t y) { return PictureAt(x, y); };
  return layer;
}

using transitiontest::Rendered;
using transitiontest::Setting;

// The animation popup has to be on choice 1 for the keyed value to count; choice 0 follows the
// layer's time. The value is a fraction here, 0.5 for halfway, not a percentage.
void PctDone(HostedFilter& h, double fraction) {
  h.SetPopup(kAnimationID, 1);
  h.SetSlider(kPercentDoneID, fraction);
}

// A stopAt of 0 lets the render finish; n makes the host ask for a stop at its nth check. When
// `checks` is given, it receives the number of checks made.
Rendered RenderWith(const Setting& set, int64_t stopAt = 0, int32_t time = 0, int64_t* checks = nullptr) {
  return transitiontest::RenderHosted(kFilterID, Picture(), set, {stopAt, time, checks});
}

// The source as the host hands it in this depth.
std::vector<Pix> Source() {
  // A render at 0, where the filter copies its input, gives the picture already rounded to this
  // build's pixels. The other tests can therefore compare colours exactly.
  return RenderWith([](HostedFilter& h) { PctDone(h, 0); }).pixels;
}

double Alpha(const Pix& p) { return double(p.alpha) / kWhite; }

// Alpha is left out on purpose: the wipe lowers alpha and leaves the colour of even a cleared
// pixel as it was.
bool SameColour(const Pix& a, const Pix& b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; }

TEST_F(GridWipe, TableAndAnswers) {
  const std::span<const AEParamInfo> table = sParamArray();
  // Fatal, because the checks below index the table up to entry 56.
  ASSERT_EQ(table.size(), 57u);
  // The filter's own controls in table order, 25 of them at entries 2 to 26. The three lists run
  // in parallel, so inserting a control means inserting in each and moving the entry numbers
  // tested below.
  const uint32_t own[] = {0x84002e, 0x710038, 0x7100b0, 0x7100af, 0x7100ab, 0x7100ac, 0x7100ad, 0x7100ae, 0x7100b1,
                          0x710039, 0x710001, 0x710090, 0x710091, 0x710092, 0x710093, 0x71003a, 0x8e00ad, 0x8e00ae,
                          0x8e008f, 0x8e0090, 0x8e0091, 0x8e0092, 0x8e0093, 0x8e00af, 0x74};
  const int64_t flags[] = {0x2, 0x20, 0x20, 0x20, 0x2, 0x2, 0x2, 0x2, 0x20, 0x800, 0x20, 0x20, 0x20,
                           0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20};
  const int64_t counts[] = {0, 2, 2, 2, 1, 1, 1, 1, 2, 2, 2, 1, 1, 1, 3, 2, 2, 2, 2, 1, 1, 1, 1, 2, 1};
  EXPECT_STREQ(table[1].mName, "KRV Grid Wipe");
  for (size_t i = 0; i < std::size(own); ++i) {
    EXPECT_EQ(table[i + 2].mParamID, own[i]) << i + 2;
    EXPECT_EQ(table[i + 2].mFlags, flags[i]) << i + 2;
    EXPECT_EQ(table[i + 2].mNumber, counts[i]) << i + 2;
  }
  // The chooser's block begins straight after the own controls, at entry 27, and runs to the last
  // entry.
  EXPECT_EQ(table[27].mParamID, 0x610021u);
  EXPECT_EQ(table[56].mParamID, 0x61001Cu);

  const std::unique_ptr<FilterShell> filter =
      transitiontest::ExpectAnswers(kFilterID, {"KRV Grid Wipe", 285, 4, 0x1000, true, false, true});
  ASSERT_NE(filter, nullptr);
  EXPECT_EQ(filter->GetNumberRTLayersinAVX(), 2);
  EXPECT_EQ(filter->GetFieldRenderDefaultValue(), 0);
  // Both start as true so that a call which wrote nothing would be noticed.
  bool a = true, b = true;
  filter->HasAVXGeometrics(a, b);
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  EXPECT_EQ(filter->GetCheckOutControls()[0], -1);
  // The list has no length of its own and ends at -1, here at position 24.
  const int* ez = filter->GetEZModeControls();
  EXPECT_EQ(ez[0], 0x710038);
  EXPECT_EQ(ez[24], -1);
  std::string items;
  // The answer is the number of items in the string, which are parted by "|".
  EXPECT_EQ(filter->BuildDynamicPopupString(items, 0), 3);
  EXPECT_EQ(items, "None|PixelChooser|Center");
  // Control 1 has a storage id of its own; each later control is stored under its parameter id.
  // Index 57 lies one past the table and maps to 0.
  EXPECT_EQ(filter->MapControlIDForHostStorage(1), 0x840013);
  for (short c = 2; c < 57; ++c) EXPECT_EQ(filter->MapControlIDForHostStorage(c), int(table[size_t(c)].mParamID));
  EXPECT_EQ(filter->MapControlID(57), 0);
}

TEST_F(GridWipe, DescriptionsAndDeclaredRanges) {
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  transitiontest::ExpectSlider(hosted, kTilesID, 0.01, 100, 1, 20, 10);
  transitiontest::ExpectSlider(hosted, kBorderID, 30, 200, 40, 100, 75);
  transitiontest::ExpectSlider(hosted, kMixID, 0, 100, 0, 100, 0);
  // Popup defaults are declared from 1, so 2 is choice 1, the keyed percentage that PctDone also
  // selects.
  EXPECT_EQ(hosted.Declared(kAnimationID).u.pd.dephault, 2);
  EXPECT_EQ(hosted.Declared(kTransitionTypeID).u.pd.dephault, 2);
  EXPECT_EQ(hosted.Declared(kShowOverlaysID).u.bd.dephault, 1);
  EXPECT_EQ(hosted.StoredID(1), 1u);
  hosted.Finish();
}

TEST_F(GridWipe, TheEndsCopyOrClear) {
  const std::vector<Pix> source = Source();
  // Reversing changes the way the wipe runs, not where it ends, so both directions must be fully
  // clear at 1.
  for (bool reverse : {false, true}) {
    const Rendered cleared = RenderWith([&](HostedFilter& h) {
      PctDone(h, 1);
      h.SetCheckbox(kReverseTransitionID, reverse);
    });
    ASSERT_EQ(cleared.err, 0);
    for (size_t i = 0; i < source.size(); ++i) {
      EXPECT_EQ(cleared.pixels[i].alpha, 0);
      EXPECT_TRUE(SameColour(cleared.pixels[i], source[i])) << i;
    }
  }
  // At 1 the mix still follows: half the source comes back.
  const Rendered mixed = RenderWith([&](HostedFilter& h) {
    PctDone(h, 1);
    h.SetSlider(kMixID, 50);
  });
  // Pixel 100 is (36, 1). Its alpha is half of 0 plus half of 1; in 8 bits that lands on 127 or
  // 128, within 0.002 of a half and well inside the two levels allowed.
  EXPECT_NEAR(Alpha(mixed.pixels[100]), 0.5, 2 * kLevel / kWhite);
  // "Mix with Original" 100 gives the source back.
  const Rendered all = RenderWith([&](HostedFilter& h) {
    PctDone(h, 0.5);
    h.SetSlider(kMixID, 100);
  });
  for (size_t i = 0; i < source.size(); ++i) EXPECT_NEAR(Alpha(all.pixels[i]), Alpha(source[i]), kLevel / kWhite);
}

TEST_F(GridWipe, TheRoadRendersTheRenderersCoverage) {
  // The reference must be given the same values as the hosted filter. Tiles and border are stated
  // here, and the filter keeps its declared border default of 75, so changing that default means
  // setting the slider below as well.
  gridwipetest::Settings s;
  s.tiles = 8;
  s.border = 75;
  const Rendered r = RenderWith([&](HostedFilter& h) {
    PctDone(h, 0.5);
    h.SetSlider(kTilesID, 8);
    h.SetSlider(kRotationID, 0);
  });
  const std::vector<Pix> source = Source();
  double worst = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const auto cov = gridwipetest::ReferenceCoverage(s, kW, kH, 1, 1, x, y);
      // The reference marks pixels lying on a boundary, where a tiny rounding difference could
      // turn the result; they are left out of the comparison.
      if (cov.edge) continue;
      const Pix& p = r.pixels[size_t(y * kW + x)];
      // The source is opaque, so the output's alpha is the coverage itself.
      worst = std::max(worst, std::fabs(Alpha(p) - cov.f));
      EXPECT_TRUE(SameColour(p, source[size_t(y * kW + x)]));
    }
  EXPECT_LE(worst, BuildTraits::kIsInteger ? 1.0 / kWhite : 1e-3);
}

// Auto: the layer's time through the curve, as a fraction; frame 0 is the source.
TEST_F(GridWipe, AutoFollowsTheLayersTime) {
  const std::vector<Pix> source = Source();
  auto autoAt = [](int32_t time, bool view) {
    return RenderWith(
        [view](HostedFilter& h) {
          h.SetPopup(kAnimationID, 0);
          h.SetCheckbox(kViewEaseCurveID, view);
        },
        0, time);
  };
  const Rendered first = autoAt(0, false);
  ASSERT_EQ(first.err, 0);
  // Compared byte for byte, since at 0 the frame is copied and nothing may be rounded.
  for (size_t i = 0; i < source.size(); ++i) ASSERT_EQ(std::memcmp(&first.pixels[i], &source[i], sizeof(Pix)), 0);
  // 40 % of the layer's 4800 units.
  const Rendered at40 = autoAt(1920, false);
  const Rendered keyed = RenderWith([](HostedFilter& h) { PctDone(h, 0.4); });
  for (size_t i = 0; i < source.size(); ++i)
    EXPECT_NEAR(Alpha(at40.pixels[i]), Alpha(keyed.pixels[i]), 1.0 / 255 + 1e-9) << i;
  // The preview is drawn over the copy at 0 % and over the wipe.
  for (int32_t time : {0, 1920}) {
    // The preview's curve is counted by its green pixels, which come to the picture's width, 64.
    // An equal count at both times shows that it is drawn on the copy path as well as after a
    // wipe.
    EXPECT_EQ(transitiontest::GreenPixels(autoAt(time, true)), kW) << time;
  }
  // Pct. Done draws no preview.
  const Rendered plain = RenderWith([](HostedFilter& h) {
    PctDone(h, 0);
    h.SetCheckbox(kViewEaseCurveID, true);
  });
  for (size_t i = 0; i < source.size(); ++i) ASSERT_EQ(std::memcmp(&plain.pixels[i], &source[i], sizeof(Pix)), 0);
}

TEST_F(GridWipe, TheShadowFallsUnderTheWipedLayer) {
  auto wiped = [](bool shadow) {
    return RenderWith([shadow](HostedFilter& h) {
      PctDone(h, 0.6);
      h.SetCheckbox(kShadowOnID, shadow);
    });
  };
  const Rendered plain = wiped(false), shadowed = wiped(true);
  ASSERT_EQ(shadowed.err, 0);
  int darkenedClear = 0;
  for (size_t i = 0; i < plain.pixels.size(); ++i) {
    // Where the layer stays it stays on top; where it is gone the shadow may show.
    if (Alpha(plain.pixels[i]) == 1.0) {
      // A shadow lies beneath the layer, so a pixel that was fully opaque must stay so.
      EXPECT_NEAR(Alpha(shadowed.pixels[i]), 1.0, kLevel / kWhite);
    }
    if (Alpha(plain.pixels[i]) == 0.0 && Alpha(shadowed.pixels[i]) > 0.05) {
      ++darkenedClear;
      // The three channels together stay below half of one white, under 127.5 of a possible 765 in
      // 8 bits, so what fills the cleared area is dark and not leftover picture.
      EXPECT_LT(double(shadowed.pixels[i].red) + double(shadowed.pixels[i].green) + double(shadowed.pixels[i].blue),
                0.5 * kWhite);
    }
  }
  // The checks in the loop are conditional; this makes sure that some cleared pixels did receive a
  // shadow.
  EXPECT_GT(darkenedClear, 0);
}

TEST_F(GridWipe, TheChooserLimitsTheWipe) {
  const std::vector<Pix> source = Source();
  // Region "Inside Rectangle" from (0, 0) to the middle: only there the wipe shows.
  const Rendered limited = RenderWith([](HostedFilter& h) {
    PctDone(h, 0.7);
    h.SetPopup(0x610021, 1);
    h.SetPopup(0x610004, 1);
  });
  const Rendered full = RenderWith([](HostedFilter& h) { PctDone(h, 0.7); });
  ASSERT_EQ(limited.err, 0);
  int kept = 0, wiped = 0;
  for (size_t i = 0; i < source.size(); ++i) {
    // The unrestricted render tells where the wipe would act. A pixel gone there but opaque here
    // was held back by the chooser; one gone in both lies in the region. Both kinds must occur, or
    // the region covered everything or nothing.
    if (Alpha(full.pixels[i]) < 0.5 && Alpha(limited.pixels[i]) > 0.9) ++kept;
    if (Alpha(full.pixels[i]) < 0.5 && Alpha(limited.pixels[i]) < 0.5) ++wiped;
  }
  EXPECT_GT(kept, 0);
  EXPECT_GT(wiped, 0);
  // "View Matte Source" shows the chooser's view and nothing of the wipe.
  const Rendered view = RenderWith([](HostedFilter& h) {
    // At 1 the wipe alone would clear the whole frame, so whatever alpha remains must come from
    // the matte view.
    PctDone(h, 1);
    h.SetPopup(0x610021, 4);
  });
  ASSERT_EQ(view.err, 0);
  int opaque = 0;
  for (const Pix& p : view.pixels) opaque += p.alpha != 0;
  EXPECT_GT(opaque, 0);
}

TEST_F(GridWipe, StopsEndTheRenderWith517) {
  int64_t checks = 0;
  const Setting wipe = [](HostedFilter& h) {
    PctDone(h, 0.5);
    // A partial mix keeps the mixing stage in play, so that its work falls within the renders
    // being stopped.
    h.SetSlider(kMixID, 40);
  };
  // The first render is never stopped and only counts the checks; the loop then repeats the same
  // settings once for each, stopping at a different one every time.
  ASSERT_EQ(RenderWith(wipe, 0, 0, &checks).err, 0);
  ASSERT_GE(checks, 3);
  // The last three checks are those after the renderer; a stop at any ends with 517.
  for (int64_t n = 1; n <= checks; ++n) EXPECT_EQ(RenderWith(wipe, n).err, PF_Interrupt_CANCEL) << n << " of " << checks;
}

TEST_F(GridWipe, OverlaysAndSupervision) {
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  PctDone(hosted, 0.5);
  auto calls = colortest::RegisteredWidgets(hosted);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].param, int(kPercentDoneID));
  EXPECT_TRUE(colortest::Same32(calls[0].colour, kOverlayColorRed));
  EXPECT_EQ(calls[0].angle, 15.0f);
  EXPECT_EQ(calls[1].param, int(kTilesID));
  EXPECT_TRUE(colortest::Same32(calls[1].colour, kOverlayColorBlue));
  EXPECT_EQ(calls[1].angle, -15.0f);
  EXPECT_TRUE(calls[2].dial);
  EXPECT_EQ(calls[2].param, int(kRotationID));
  // All three widgets hang on the centre point, so moving it moves them together.
  for (const auto& c : calls) EXPECT_EQ(c.centre, int(kCenterID));
  // In automatic mode the percentage is not the user's to drag, so its widget goes and "Tiles"
  // becomes the first of the two left.
  hosted.SetPopup(kAnimationID, 0);
  calls = colortest::RegisteredWidgets(hosted);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].param, int(kTilesID));
  hosted.SetCheckbox(kShowOverlaysID, false);
  EXPECT_TRUE(colortest::RegisteredWidgets(hosted).empty());

  // The handler prints a trace line; capturing keeps it out of the test log and lets its start be
  // compared. rfind from position 0 matches only at the very beginning.
  testing::internal::CaptureStdout();
  EXPECT_EQ(hosted.dispatcher.UserChangedParam(hosted.IndexOf(kAnimationID)), 0);
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(printed.rfind("GridWipeFilter::HandleUserChangedSupervisorParameter()  1  \n", 0), 0u) << printed;
  EXPECT_FALSE(hosted.Enabled(kPercentDoneID));
  EXPECT_TRUE(hosted.Enabled(kHoldInID));
  EXPECT_FALSE(hosted.Enabled(0x8E0090));  // the shadow's controls follow "Drop Shadow On"
  hosted.SetPopup(kAnimationID, 1);
  hosted.SetCheckbox(kShadowOnID, true);
  testing::internal::CaptureStdout();
  // Only the shadow's checkbox is reported as changed, yet the percentage and hold controls switch
  // over too: the handler sets the states from the current values of all the controls, whichever
  // one called it.
  EXPECT_EQ(hosted.dispatcher.UserChangedParam(hosted.IndexOf(kShadowOnID)), 0);
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(hosted.Enabled(kPercentDoneID));
  EXPECT_FALSE(hosted.Enabled(kHoldInID));
  EXPECT_TRUE(hosted.Enabled(0x8E0090));
  hosted.Finish();
}

TEST_F(GridWipe, TinyLayersAndDamagedValuesRender) {
  // One and two pixels are the sizes where a centre, a tile or a border has almost no extent; with
  // a 9:10 pixel aspect the horizontal and vertical scales differ as well. Only the error code is
  // checked.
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
}

}  // namespace
