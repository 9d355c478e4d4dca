// "KRV RGB Dissolve" through the test host: its table and answers, the channel mix against a
// direct evaluation of the timing curves and the per-pixel rule, the missing layer, the curve
// preview, damaged percentages and the worker count.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DissolvePixels.h"
#include "DissolveRender.h"
#include "DissolveTableRows.h"
#include "compat/Multiprocessing.h"
#include "filters/FilterHostFixture.h"
#include "filters/color/ColorTestSupport.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "filters/transition/rgbdissolve/RGBDissolveFilter.h"
#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "shell/FilterShell.h"
#include "shell/registry/AERegistry.h"

using namespace transitionparams;

namespace {

using filtertest::HostedFilter;
namespace rd = RGBDissolveFilterNS;
using Picture = colortest::Picture;
using dissolvetest::Setting;
using dissolvetest::A;
using dissolvetest::B;
using dissolvetest::G;
using dissolvetest::MakePix;
using dissolvetest::R;

constexpr bool kInteger = BuildTraits::kIsInteger;
// Three 8-bit steps, about 0.012, in integer builds, where rounding adds up over several blends;
// float builds must agree to 1e-4.
const double kTol = kInteger ? 3.0 / 255.0 : 1e-4;

class RGBDissolve : public filtertest::FilterHostTest {
 protected:
  void SetUp() override {
    FilterHostTest::SetUp();
    // Runs after the base fixture is up and before any test asks the registry for the filter by
    // id.
    sAEFilterMgr()->Init();
  }
  void TearDown() override {
    // OneAndSixteenWorkersAgree changes the processor count. TearDown runs even when a failed
    // ASSERT has left the test early, so the reset belongs here and not at the end of that test.
    MPSetProcessorsForTesting(0);
    FilterHostTest::TearDown();
  }
};

Picture Uniform(int w, int h, double a, double r, double g, double b) {
  return colortest::MakePicture(w, h, [=](int, int) { return MakePix(a, r, g, b); });
}
Picture Grey(double v, int w = 8, int h = 4) { return Uniform(w, h, 1, v, v, v); }
// Alphas 0, partial and 1 across the columns, varied colours.
Picture Detail(int w, int h, int seed) {
  // The seed enters red and green only. Two pictures with different seeds therefore have the same
  // alpha in the same place, and a test that needs differing alphas has to move one of them.
  return colortest::MakePicture(w, h, [=](int x, int y) {
    const double a = x % 4 == 0 ? 0.0 : x % 4 == 1 ? 0.5 : x % 4 == 2 ? 1.0 : 0.25 + 0.05 * y;
    return MakePix(a, double((x * 7 + y * 3 + seed) % 11) / 10, double(y + seed % 3) / (h + 2), 0.9 - 0.02 * x);
  });
}

using dissolvetest::PctDone;
using dissolvetest::Rendered;

// A null reveal stands for a layer that is not set.
Rendered RenderWith(const Picture& source, const Picture* reveal, const Setting& set) {
  return dissolvetest::RenderTransition(rd::kFilterID, source, reveal, set);
}

// A channel's linear rise between its holds (both eases 0), evaluated directly.
double Rise(double p, double holdIn, double holdOut) {
  // When the holds overlap, the end is pulled up to the start, and the two comparisons below then
  // return before the division could be by zero. Holds of 0.35 and 0.35 rise from 0.35 to 0.65, so
  // p = 0.5 gives 0.15 / 0.30 = 0.5.
  const double start = holdIn, end = std::max(holdIn, 1 - holdOut);
  if (p <= start) return 0;
  if (p >= end) return 1;
  return (p - start) / (end - start);
}

// How far each channel has moved from source to reveal, 0 to 1, before the reveal's alpha scales
// it.
struct Amounts {
  double r, g, b;
};
Amounts DefaultAmounts(double p, bool reverse) {
  // Reversing swaps each channel's holds.
  auto rise = [&](double in, double out) { return reverse ? Rise(p, out, in) : Rise(p, in, out); };
  // These holds must match the slider defaults checked in IdentityAnswersAndDescriptions. At p =
  // 0.5 red has finished (1), green is half-way (0.5) and blue has not begun (0); reversed, red
  // and blue trade places and green, with equal holds, stays the same.
  return {rise(0, 0.65), rise(0.35, 0.35), rise(0.65, 0)};
}

// The per-pixel rule of the channel mix: the channel amounts k scaled by the reveal's alpha,
// the source's alpha growing toward the union of both with p.
void ExpectPixel(const Pix& got, const Pix& s, const Pix& l, const Amounts& k, double p) {
  const double sa = A(s), la = A(l);
  double c[3];
  const double sc[3] = {R(s), G(s), B(s)}, lc[3] = {R(l), G(l), B(l)}, amount[3] = {k.r, k.g, k.b};
  for (int i = 0; i < 3; ++i) {
    // Tested before the reveal's alpha, so where both pixels are transparent the reveal's colour
    // is expected.
    if (sa == 0) {
      c[i] = lc[i];
    } else if (la == 0) {
      c[i] = sc[i];
    } else {
      // A half-transparent reveal moves a channel at most half-way, even once its rise is
      // complete.
      const double kc = la * amount[i];
      const double m = kc == 1 ? lc[i] : sc[i] + (lc[i] - sc[i]) * kc;
      // A partly transparent source gives way to the reveal's colour by its missing alpha. With
      // source 0.2 at alpha 0.5, reveal 0.8 and kc 0.5, m is 0.5 and the result 0.8 - 0.3 * 0.5 =
      // 0.65.
      c[i] = sa == 1 ? m : lc[i] + (m - lc[i]) * sa;
    }
  }
  // Alpha follows the overall progress, not the channel amounts, so holds and reversing leave it
  // alone. Two alphas of 0.5 have the union 0.75, which at p = 0.5 gives 0.625. With a reveal
  // alpha of 0 the union equals the source's alpha and nothing changes.
  const double alpha = sa + (1 - (1 - sa) * (1 - la) - sa) * p;
  EXPECT_NEAR(A(got), alpha, kTol);
  EXPECT_NEAR(R(got), c[0], kTol);
  EXPECT_NEAR(G(got), c[1], kTol);
  EXPECT_NEAR(B(got), c[2], kTol);
}

TEST_F(RGBDissolve, TableRowForRow) {
  const std::span<const AEParamInfo> table = rd::sParamArray();
  // Fatal on failure, because table[1] and subspan(2) below need the rows to exist. The list
  // covers the 24 rows after the first two.
  ASSERT_EQ(table.size(), 26u);
  EXPECT_STREQ(table[1].mName, "KRV RGB Dissolve");
  const std::vector<dissolvetest::Row> rows = {
      {0x84002e, "Show Overlay Controls", 0x2, 0, ""},
      {0x710038, "Animation", 0x20, 2, "Auto|Pct. Done"},
      {0x710039, "Percent Done", 0x800, 2, nullptr},
      {0x71003f, "Layer to Reveal", 0x20, 0, nullptr},
      {0x7100d4, "View Ease Curves", 0x20, 2, ""},
      {0x7100aa, "Reverse Ease Curves", 0x20, 2, ""},
      {0x7100d5, "Red", 0x20, 2, nullptr},
      {0x7100c8, "Red Hold In", 0x2, 1, nullptr},
      {0x7100c9, "Red Hold Out", 0x2, 1, nullptr},
      {0x7100ca, "Red Ease In", 0x2, 1, nullptr},
      {0x7100cb, "Red Ease Out", 0x2, 1, nullptr},
      {0x7100d6, "", 0x20, 2, nullptr},
      {0x7100d7, "Green", 0x20, 2, nullptr},
      {0x7100cc, "Green Hold In", 0x2, 1, nullptr},
      {0x7100cd, "Green Hold Out", 0x2, 1, nullptr},
      {0x7100ce, "Green Ease In", 0x2, 1, nullptr},
      {0x7100cf, "Green Ease Out", 0x2, 1, nullptr},
      {0x7100d8, "", 0x20, 2, nullptr},
      {0x7100d9, "Blue", 0x20, 2, nullptr},
      {0x7100d0, "Blue Hold In", 0x2, 1, nullptr},
      {0x7100d1, "Blue Hold Out", 0x2, 1, nullptr},
      {0x7100d2, "Blue Ease In", 0x2, 1, nullptr},
      {0x7100d3, "Blue Ease Out", 0x2, 1, nullptr},
      {0x7100da, "", 0x20, 2, nullptr},
  };
  dissolvetest::ExpectRows(table.subspan(2), rows);
}

TEST_F(RGBDissolve, IdentityAnswersAndDescriptions) {
  std::unique_ptr<FilterShell> f(AERegistry::BuildFilter(rd::kFilterID, false));
  ASSERT_NE(f, nullptr);
  EXPECT_STREQ(f->GetFilterName(), "KRV RGB Dissolve");
  EXPECT_STREQ(f->GetPresetMatchName(), "KRV RGB Dissolve");
  EXPECT_STREQ(f->GetFilterCategory(), "KRV Transition Effect");
  EXPECT_STREQ(f->GetTransitionCategory(), "KRV Transition");
  EXPECT_EQ(f->GetFilterNameStringID(), 315);
  EXPECT_EQ(f->GetThumbnailId(), 9000);
  EXPECT_EQ(f->GetNumberOfParams(), 26);
  EXPECT_EQ(f->GetMyOutFlags(), 4);
  EXPECT_EQ(f->GetOutFlags2(), 0x1000);
  EXPECT_FALSE(f->HasMotionTracker());
  EXPECT_FALSE(f->HasSplitScreenAuto());
  EXPECT_FALSE(f->CanRenderYUV());
  EXPECT_FALSE(f->NeedsTransparentDestImage());
  EXPECT_FALSE(f->IsFxPlugTransition());
  EXPECT_EQ(f->GetFieldRenderDefaultValue(), 1);
  EXPECT_EQ(f->GetFieldRenderPopupContent(), 2);
  EXPECT_EQ(f->GetNumberRTLayersinAVX(), 1);
  EXPECT_EQ(f->GetCheckOutControls()[0], -1);
  EXPECT_EQ(f->GetEZModeControls()[0], -1);
  // The cast to a reference throws if the registry built another type, which fails the test.
  EXPECT_TRUE(dynamic_cast<rd::RGBDissolveFilter&>(*f).UsesNewPCScheme());
  // The argument is a row index: 25 is the last of the 26 rows, and one past the end answers 0.
  EXPECT_EQ(f->MapControlID(25), 0x7100da);
  EXPECT_EQ(f->MapControlID(26), 0);

  HostedFilter hosted{uint32_t(rd::kFilterID)};
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  EXPECT_EQ(hosted.Declared(kAnimationID).u.pd.dephault, 2);  // "Pct. Done"
  EXPECT_EQ(hosted.Declared(kPercentDoneID).u.fd.dephault, 50 << 16);
  // A selection of the twelve channel sliders: all four of red's, both holds of green's, and three
  // of blue's. Holds start at 0, while eases reach down to -100.
  const struct {
    uint32_t id;
    int dephault, min;
  } sliders[] = {{0x7100c8, 0, 0},  {0x7100c9, 65, 0}, {0x7100ca, 0, -100}, {0x7100cb, 0, -100},
                 {0x7100cc, 35, 0}, {0x7100cd, 35, 0}, {0x7100d0, 65, 0},   {0x7100d1, 0, 0},
                 {0x7100d3, 0, -100}};
  for (const auto& s : sliders) {
    SCOPED_TRACE(s.id);
    // Slider values are 16.16 fixed point, so whole numbers are shifted up by 16 bits: 65 is
    // stored as 4259840.
    EXPECT_EQ(hosted.Declared(s.id).u.fd.dephault, s.dephault << 16);
    EXPECT_EQ(hosted.Declared(s.id).u.fd.valid_min, s.min << 16);
    EXPECT_EQ(hosted.Declared(s.id).u.fd.valid_max, 100 << 16);
  }
  EXPECT_EQ(hosted.Declared(rd::kReverseEaseCurvesID).u.bd.dephault, 0);
  EXPECT_EQ(hosted.Declared(rd::kViewEaseCurvesID).u.bd.dephault, 0);
  hosted.Finish();
}

TEST_F(RGBDissolve, TheExampleFrameAndItsReverse) {
  // With greys of 0.2 and 0.8 each channel reads 0.2 + 0.6 * amount, so the output shows the
  // channel's amount directly.
  const Picture source = Grey(0.2), reveal = Grey(0.8);
  for (bool reverse : {false, true}) {
    SCOPED_TRACE(reverse);
    const Rendered r = RenderWith(source, &reveal, [&](HostedFilter& h) {
      PctDone(h, 50);
      h.SetCheckbox(rd::kReverseEaseCurvesID, reverse);
    });
    ASSERT_EQ(r.err, 0);
    for (const Pix& p : r.pixels) {
      EXPECT_NEAR(A(p), 1.0, kTol);
      EXPECT_NEAR(R(p), reverse ? 0.2 : 0.8, kTol);
      EXPECT_NEAR(G(p), 0.5, kTol);
      EXPECT_NEAR(B(p), reverse ? 0.8 : 0.2, kTol);
    }
  }
}

// Every alpha case of the mix at percentages across all three rises, against the rule.
TEST_F(RGBDissolve, ChannelMixAgainstADirectEvaluation) {
  // Unshifted, both pictures would pair equal alpha columns only. The shift moves each block of
  // four columns one further than the last: column 4 (alpha 0) reads reveal column 5 (0.5), column
  // 8 reads 10 (1) and column 12 reads 15. The four blocks together cover all sixteen pairings of
  // the alpha columns.
  const Picture source = Detail(16, 6, 0), reveal = Detail(16, 6, 5);
  // Reveal columns of alpha 0, 0.5 and 1 meet source columns of every alpha: shift the reveal.
  const Picture shifted = colortest::MakePicture(16, 6, [&](int x, int y) { return reveal.pixels[y * 16 + (x / 4 + x) % 16]; });
  for (bool reverse : {false, true})
    for (double percent : {0.0, 10.0, 35.0, 50.0, 80.0, 100.0}) {
      SCOPED_TRACE(testing::Message() << percent << "% reverse " << reverse);
      const Rendered r = RenderWith(source, &shifted, [&](HostedFilter& h) {
        PctDone(h, percent);
        h.SetCheckbox(rd::kReverseEaseCurvesID, reverse);
      });
      ASSERT_EQ(r.err, 0);
      // Fatal, since the loop below indexes all three pictures by the same i.
      ASSERT_EQ(r.pixels.size(), source.pixels.size());
      const Amounts k = DefaultAmounts(percent / 100, reverse);
      for (size_t i = 0; i < r.pixels.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectPixel(r.pixels[i], source.pixels[i], shifted.pixels[i], k, percent / 100);
      }
    }
}

// Equal holds make the channel jump at their meeting point; same settings on all three give a
// plain cross-dissolve.
TEST_F(RGBDissolve, HoldsThatMeetAndEqualChannels) {
  // With both green holds at 50 the rise has no width: 49 % still shows the source and 51 %
  // already the reveal. The meeting point itself is not tested.
  const Picture source = Grey(0.2), reveal = Grey(0.8);
  for (double percent : {49.0, 51.0}) {
    const Rendered r = RenderWith(source, &reveal, [&](HostedFilter& h) {
      PctDone(h, percent);
      h.SetSlider(0x7100cc, 50);
      h.SetSlider(0x7100cd, 50);
    });
    for (const Pix& p : r.pixels) EXPECT_NEAR(G(p), percent < 50 ? 0.2 : 0.8, kTol);
  }
  const Rendered r = RenderWith(source, &reveal, [&](HostedFilter& h) {
    PctDone(h, 30);
    for (uint32_t first : {rd::kRedFirstID, rd::kGreenFirstID, rd::kBlueFirstID}) {
      // The first id of each channel is its hold in and the next its hold out. With both at 0 and
      // the eases at their default 0, the amount is the progress itself, so 30 % gives 0.38 in
      // every channel.
      h.SetSlider(first, 0);
      h.SetSlider(first + 1, 0);
    }
  });
  for (const Pix& p : r.pixels)
    for (double v : {R(p), G(p), B(p)}) EXPECT_NEAR(v, 0.2 + 0.6 * 0.3, kTol);
}

TEST_F(RGBDissolve, WithoutALayerTheSourceAtEveryPercent) {
  const Picture source = Detail(12, 5, 2);
  for (double percent : {0.0, 25.0, 50.0, 100.0}) {
    SCOPED_TRACE(percent);
    const Rendered r = RenderWith(source, nullptr, [&](HostedFilter& h) { PctDone(h, percent); });
    ASSERT_EQ(r.err, 0);
    ASSERT_EQ(r.pixels.size(), source.pixels.size());
    for (size_t i = 0; i < r.pixels.size(); ++i) {
      // Where the source is fully transparent only the alpha is checked; the colour under it is
      // left open.
      if (A(source.pixels[i]) == 0) {
        EXPECT_NEAR(A(r.pixels[i]), 0.0, kTol);
        continue;
      }
      // The alpha's growth toward the union may round by an ulp in float.
      const double ulp = kInteger ? 0 : 1e-6;
      EXPECT_NEAR(A(r.pixels[i]), A(source.pixels[i]), ulp) << i;
      // The stored channel values must match exactly, in float builds too: without a layer the
      // colours may not pass through any rounding.
      EXPECT_EQ(r.pixels[i].red, source.pixels[i].red) << i;
      EXPECT_EQ(r.pixels[i].green, source.pixels[i].green) << i;
      EXPECT_EQ(r.pixels[i].blue, source.pixels[i].blue) << i;
    }
  }
}

TEST_F(RGBDissolve, ThePreviewDrawsTheThreeCurves) {
  // At 100 pixels wide, a column number is also the percentage it plots. Both layers are the same
  // grey, so the picture under the curves is a flat 0.5 whatever the mix.
  const Picture source = Grey(0.5, 100, 50), reveal = Grey(0.5, 100, 50);
  const Rendered r = RenderWith(source, &reveal, [&](HostedFilter& h) {
    PctDone(h, 50);
    h.SetCheckbox(rd::kViewEaseCurvesID, true);
  });
  ASSERT_EQ(r.err, 0);
  ASSERT_EQ(r.width, 100);
  auto at = [&](int x, int y) { return r.pixels[size_t(y) * 100 + size_t(x)]; };
  // Red reaches the top row at 35 % of the width and stays; blue lies on the bottom row there.
  for (int x = 35; x < 100; ++x) {
    EXPECT_NEAR(R(at(x, 0)), 1.0, 1e-6) << x;
    EXPECT_NEAR(A(at(x, 0)), 1.0, 1e-6) << x;
  }
  // One column before the end of red's rise, the top row must not yet be full red; this pins where
  // the curve arrives.
  EXPECT_LT(R(at(34, 0)), 1.0 - 1e-6);
  // At column 0 all three curves lie on the bottom row: their colours add up to white.
  for (double v : {A(at(0, 49)), R(at(0, 49)), G(at(0, 49)), B(at(0, 49))}) EXPECT_NEAR(v, 1.0, 1e-6);
  // Column 50: red on top, green half-way, blue at the bottom; the frame darkened elsewhere.
  const Pix bottom = at(50, 49);
  EXPECT_NEAR(B(bottom), 1.0, 1e-6);
  // Red is 0 here and not the darkened 0.15, so a curve's pixel replaces the picture instead of
  // being added to it.
  EXPECT_NEAR(R(bottom), 0.0, 1e-6);
  // Rows count downward, so amount 1 is row 0 and amount 0 is row 49. Half-way, 24.5 rounds up to
  // 25 and gives row 24.
  const int greenRow = 49 - int(0.5 * 49 + 0.5);
  EXPECT_NEAR(G(at(50, greenRow)), 1.0, 1e-6);
  // Row 30 lies between green's curve at row 24 and blue's at row 49, so it shows the picture
  // darkened to 0.3 of its value.
  EXPECT_NEAR(R(at(50, 30)), 0.5 * 0.3, kInteger ? 2.0 / 255.0 : 1e-4);
}

TEST_F(RGBDissolve, DamagedPercentagesRenderDefinedImages) {
  for (int size : {1, 6}) {
    const Picture source = Detail(size, size, 1), reveal = Detail(size, size, 4);
    for (double percent : {-50.0, 150.0, 1e9}) {
      SCOPED_TRACE(testing::Message() << size << " " << percent);
      const Rendered r = RenderWith(source, &reveal, [&](HostedFilter& h) { PctDone(h, percent); });
      // Out-of-range percentages have to act as the nearest end: -50 renders like 0, and 150 and
      // 1e9 like 100.
      const Rendered end = RenderWith(source, &reveal, [&](HostedFilter& h) { PctDone(h, percent < 0 ? 0 : 100); });
      ASSERT_EQ(r.err, 0);
      ASSERT_EQ(r.pixels.size(), end.pixels.size());
      for (size_t i = 0; i < r.pixels.size(); ++i) {
        // Finite and in range is checked besides the comparison, since two renders could agree on
        // the same bad value.
        for (double v : {A(r.pixels[i]), R(r.pixels[i]), G(r.pixels[i]), B(r.pixels[i])})
          EXPECT_TRUE(std::isfinite(v) && v >= -1e-4 && v <= 1 + 1e-4);
        EXPECT_TRUE(colortest::Same(r.pixels[i], end.pixels[i])) << i;
      }
    }
  }
}

TEST_F(RGBDissolve, OneAndSixteenWorkersAgree) {
  const Picture source = Detail(64, 48, 0), reveal = Detail(64, 48, 7);
  for (double percent : {25.0, 50.0, 75.0}) {
    auto render = [&](int workers) {
      // Set right before the render it applies to; the count then stays in force until the next
      // call or TearDown.
      MPSetProcessorsForTesting(workers);
      return RenderWith(source, &reveal, [&](HostedFilter& h) { PctDone(h, percent); });
    };
    const Rendered one = render(1), sixteen = render(16);
    ASSERT_EQ(one.pixels.size(), sixteen.pixels.size());
    // ASSERT stops at the first differing pixel, so a mismatch does not report thousands of
    // others.
    for (size_t i = 0; i < one.pixels.size(); ++i) ASSERT_TRUE(colortest::Same(one.pixels[i], sixteen.pixels[i]));
  }
}

}  // namespace
