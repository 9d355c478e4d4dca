// "KRV Toner Dissolve" through the test host: its descriptions and supervision, and its filter
// step against the arithmetic written out here: the tint and the toner of a grey ramp, the
// levels, both in a row, the reversed colours, the mix back by the strength, the apply mode
// after neutral levels and "Dissolve Only" as the plain cross-fade.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "DissolvePixels.h"
#include "DissolveRender.h"
#include "HostedTransition.h"
#include "filters/FilterHostFixture.h"
#include "filters/color/ColorTestSupport.h"
#include "filters/common/ApplyModeComposite.h"
#include "filters/transition/tonerdissolve/TonerDissolveFilter.h"
#include "image/PixWorld.h"
#include "pixelops/blend/ModeConversions.h"
#include "shell/registry/AERegistry.h"

using namespace TonerDissolveFilterNS;
using namespace transitionparams;

namespace {

using filtertest::HostedFilter;
using Picture = colortest::Picture;
using dissolvetest::MakePix;
using dissolvetest::kWhite;

// Decides two things here: how far a result may lie from the computed value, and whether Levelled
// clamps its input.
constexpr bool kInteger = BuildTraits::kIsInteger;
constexpr uint32_t kDissolveModeID = 0x7100BF, kFilterApplyModeID = 0x840027, kFilterApplyMixID = 0x840028,
                   kMixOrigID = 0x74;
constexpr int kHardLight = 16, kMultiply = 3;
// Items count from 0, as SetPopup takes them. A declared default counts from 1, so "Source and
// Reveal" is 3 here and 4 in TheDescriptionsOwnAndChanged.
enum Mode { kDissolve = 0, kSourceLayer = 1, kRevealLayer = 2, kSourceAndReveal = 3, kOffMode = 4 };

// The filter as this program links it.
class Toner : public filtertest::FilterHostTest {
 protected:
  // HostedFilter and RenderTransition are given nothing but kFilterID, so the filter has to be
  // registered under it before a test body runs.
  void SetUp() override {
    FilterHostTest::SetUp();
    sAEFilterMgr()->Init();
    AERegistry::RegisterFilter(kFilterID, &TAEFilterRegistrar<TonerDissolveFilter>::CreateFilter, nullptr);
  }
};

// A colour in doubles with 1 as white. Nothing clamps it, so expected values of the float build
// may lie below 0 or above 1.
struct Rgb {
  double r, g, b;
};

// A grey ramp from black to white, opaque.
Picture GreyRamp(int w = 41) {
  // Needs w of at least 2, because of the division by w - 1. At the default 41 the step is 1/40,
  // so column 20 is exactly 0.5, the point where the toner changes from one half to the other. The
  // three rows are equal.
  return colortest::MakePicture(w, 3, [w](int x, int) {
    const double v = double(x) / (w - 1);
    return MakePix(1, v, v, v);
  });
}
// Opaque colours with detail.
Picture Colours(int w = 29, int h = 7) {
  // Red climbs from 0.05 to 0.95 while blue falls from 0.9 to 0.3, and green steps through 0.2 to
  // 0.5 by row. With levels of 20 and 80 percent the picture therefore has values below black,
  // between the two and above white. Needs w of at least 2.
  return colortest::MakePicture(w, h, [w](int x, int y) {
    return MakePix(1, 0.05 + 0.9 * x / (w - 1), 0.2 + 0.1 * (y % 4), 0.9 - 0.6 * x / (w - 1));
  });
}

// The weights add up to 1, so a grey of value v has luma v and a column of GreyRamp gives its
// place in the tint directly.
double Luma(const Pix& p) {
  return 0.3 * dissolvetest::R(p) + 0.59 * dissolvetest::G(p) + 0.11 * dissolvetest::B(p);
}

// The frame is the filter step's output on the source: the step at strength 2m, no reveal,
// "Hard Light" keeping the source opaque up to the middle.
dissolvetest::Setting Step(double pct, const dissolvetest::Setting& more) {
  // Both arguments are captured by value because the returned setting runs later, inside the
  // render. `more` comes last, so a test can override what is set here. At 50 percent the strength
  // is 1 and the filter's result shows in full; at 25 percent it is 0.5.
  return [pct, more](HostedFilter& h) {
    dissolvetest::PctDone(h, pct);
    h.SetPopup(kFilterImageID, kSourceLayer);
    h.SetPopup(kDissolveModeID, kHardLight);
    more(h);
  };
}

dissolvetest::Rendered Render(const Picture& source, const dissolvetest::Setting& set,
                              const Picture* reveal = nullptr) {
  return dissolvetest::RenderTransition(kFilterID, source, reveal, set);
}

// The largest channel difference in 8-bit levels over the colours (and alpha).
double Worst(const std::vector<Pix>& got, const std::function<Rgb(size_t)>& want) {
  // Folds the frame into one number so that a test needs a single expectation. `want` gets the
  // index of the pixel in row order, the same index the source picture uses. Alpha is held against
  // 1, so a frame with matching colours but lost opacity fails as well.
  double worst = 0;
  for (size_t i = 0; i < got.size(); ++i) {
    const Rgb w = want(i);
    worst = std::max({worst, std::fabs(dissolvetest::R(got[i]) - w.r), std::fabs(dissolvetest::G(got[i]) - w.g),
                      std::fabs(dissolvetest::B(got[i]) - w.b), std::fabs(dissolvetest::A(got[i]) - 1.0)});
  }
  return worst * 255;
}

// An integer build may be two 8-bit steps off, with 0.01 spare for the floating-point comparison;
// the float build has to match far more closely.
const double kLevels = kInteger ? 2.01 : 0.05;  // tint tables, in 8-bit levels
// The levels' curve table (its steep start under a gamma of 2 between entries).
const double kCurve = kInteger ? 2.01 : 0.6;

// Drops alpha; the colours used here are opaque.
Rgb Of(PF_Pixel c) { return {c.red / 255.0, c.green / 255.0, c.blue / 255.0}; }
// t is not limited: 0 gives a, 1 gives b, and a value outside 0..1 runs past the ends. A caller
// that needs the end colours held has to clamp t first, as the levels and tint test does.
Rgb Lerp(Rgb a, Rgb b, double t) { return {a.r + t * (b.r - a.r), a.g + t * (b.g - a.g), a.b + t * (b.b - a.b)}; }

// PF_Pixel starts with alpha, so kHigh is opaque with red 230, green 200 and blue 40. The three
// colours differ in every channel, which makes a mixed-up colour or channel visible in the result.
constexpr PF_Pixel kHigh{255, 230, 200, 40}, kMid{255, 40, 180, 90}, kLow{255, 20, 10, 120};

// Parameters are set by their position in the host's list, so IndexOf has to translate the id
// first.
void Colours3(HostedFilter& h) {
  h.effect.Params().SetColor(h.IndexOf(kHighlightsID), kHigh);
  h.effect.Params().SetColor(h.IndexOf(kMidtonesID), kMid);
  h.effect.Params().SetColor(h.IndexOf(kShadowsID), kLow);
}

TEST_F(Toner, TheDescriptionsOwnAndChanged) {
  HostedFilter hosted{uint32_t(kFilterID)};
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  const PF_ParamDef mid = hosted.Declared(kMidtonesID);
  EXPECT_EQ(mid.u.cd.dephault.alpha, 255);
  EXPECT_EQ(mid.u.cd.dephault.red, 127);
  EXPECT_EQ(mid.u.cd.dephault.green, 100);
  EXPECT_EQ(mid.u.cd.dephault.blue, 70);
  EXPECT_EQ(hosted.Declared(kHighlightsID).u.cd.dephault.green, 255);
  EXPECT_EQ(hosted.Declared(kShadowsID).u.cd.dephault.red, 0);
  struct Slider {
    // min and max are the values the parameter accepts, smin and smax the part its slider shows.
    // Gamma, for instance, accepts 1 to 500 but slides from 33 to 300.
    uint32_t id;
    double min, max, smin, smax, def;
  };
  for (const Slider s : {Slider{kLevelsBlackID, 0, 100, 0, 100, 0}, Slider{kLevelsWhiteID, 0, 100, 0, 100, 100},
                         Slider{kLevelsGammaID, 1, 500, 33, 300, 100}, Slider{0x7100BB, -100, 100, -100, 100, 0},
                         Slider{0x71010C, 1, 10000, 25, 400, 100}, Slider{0x7100C0, 0, 100, 0, 100, 100},
                         Slider{kFilterApplyMixID, 0, 100, 0, 100, 100}, Slider{kMixOrigID, 0, 100, 0, 100, 0},
                         Slider{0x7100AD, -100, 100, -100, 100, 0}, Slider{kPercentDoneID, 0, 100, 0, 100, 50}}) {
    const PF_ParamDef d = hosted.Declared(s.id);
    SCOPED_TRACE(testing::Message() << std::hex << s.id);
    // The host keeps these numbers as 16.16 fixed point, so 100 is stored as 6553600 and dividing
    // by 65536 gives it back.
    EXPECT_NEAR(d.u.fd.valid_min / 65536.0, s.min, 1e-4);
    EXPECT_NEAR(d.u.fd.valid_max / 65536.0, s.max, 1e-4);
    EXPECT_NEAR(d.u.fd.slider_min / 65536.0, s.smin, 1e-4);
    EXPECT_NEAR(d.u.fd.slider_max / 65536.0, s.smax, 1e-4);
    EXPECT_NEAR(d.u.fd.dephault / 65536.0, s.def, 1e-4);
  }
  // Popups counted from 1 by the host.
  EXPECT_EQ(hosted.Declared(kFilterImageID).u.pd.dephault, 4);  // "Source and Reveal"
  EXPECT_EQ(hosted.Declared(kAnimationID).u.pd.dephault, 2);    // "Pct. Done"
  EXPECT_EQ(hosted.Declared(kFilterRenderingID).u.pd.dephault, 1);
  EXPECT_EQ(hosted.Declared(kDissolveModeID).u.pd.dephault, 1);
  EXPECT_EQ(hosted.Declared(kUseMidtonesID).u.bd.dephault, 0);
  EXPECT_EQ(hosted.Declared(kReverseColorsID).u.bd.dephault, 0);
  EXPECT_EQ(hosted.Declared(0x84002E).u.bd.dephault, 1);
  hosted.Finish();
}

TEST_F(Toner, SupervisionFollowsTheRendering) {
  HostedFilter hosted{uint32_t(kFilterID)};
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // Rendering 0 uses both groups of controls, 1 the colours alone, 2 the levels alone and 3
  // neither. The conditions below spell that out as r <= 1 for the colours and r == 0 or 2 for the
  // levels.
  for (int r = 0; r < 4; ++r)
    for (bool midtones : {false, true}) {
      SCOPED_TRACE(testing::Message() << "rendering " << r << (midtones ? " with midtones" : ""));
      hosted.SetPopup(kFilterRenderingID, r);
      hosted.SetCheckbox(kUseMidtonesID, midtones);
      // One event for the popup has to refresh everything, including "Midtones", whose checkbox
      // was changed in the same round without an event of its own.
      ASSERT_EQ(hosted.dispatcher.UserChangedParam(hosted.IndexOf(kFilterRenderingID)), 0);
      for (uint32_t id : {kHighlightsID, kShadowsID, kUseMidtonesID}) EXPECT_EQ(hosted.Enabled(id), r <= 1) << std::hex << id;
      // Two conditions meet here: the rendering has to use colours and the checkbox has to be on.
      // With rendering 2 the control stays grey even when the box is ticked.
      EXPECT_EQ(hosted.Enabled(kMidtonesID), r <= 1 && midtones);
      for (uint32_t id : {kLevelsBlackID, kLevelsWhiteID, kLevelsGammaID})
        EXPECT_EQ(hosted.Enabled(id), r == 0 || r == 2) << std::hex << id;
      EXPECT_STREQ(hosted.Declared(kLevelsGammaID).name, "Gamma");
    }
  hosted.Finish();
}

// The tint maps luma 0 to "Shadows" and 1 to "Highlights" (swapped by "Reverse Colors"); the
// toner puts "Midtones" at 0.5.
TEST_F(Toner, TheRampGoesThroughTheColours) {
  const Picture ramp = GreyRamp();
  for (bool reverse : {false, true})
    for (bool midtones : {false, true}) {
      SCOPED_TRACE(testing::Message() << (reverse ? "reversed " : "") << (midtones ? "toner" : "tint"));
      // At 50 percent the strength is 1 and "Mix" is left at its default of 0, so none of the
      // source is blended back and the frame can be held against the pure colour mapping.
      const dissolvetest::Rendered r = Render(ramp, Step(50, [=](HostedFilter& h) {
                                                h.SetPopup(kFilterRenderingID, kTonerOnly);
                                                Colours3(h);
                                                h.SetCheckbox(kReverseColorsID, reverse);
                                                h.SetCheckbox(kUseMidtonesID, midtones);
                                              }));
      ASSERT_EQ(r.err, 0);
      // Reversing swaps the two ends and leaves the middle colour where it is, so the same formula
      // below serves both cases.
      const Rgb high = Of(reverse ? kLow : kHigh), low = Of(reverse ? kHigh : kLow), mid = Of(kMid);
      const double worst = Worst(r.pixels, [&](size_t i) {
        const double l = Luma(ramp.pixels[i]);
        if (!midtones) return Lerp(low, high, l);
        // Each half of the ramp is stretched to 0..1. Unreversed, luma 0.25 lies halfway from low
        // to mid, so red is (20 + 40) / 2 = 30, and 0.75 gives (40 + 230) / 2 = 135. At 0.5 both
        // branches give mid.
        return l <= 0.5 ? Lerp(low, mid, 2 * l) : Lerp(mid, high, 2 * l - 1);
      });
      EXPECT_LE(worst, kLevels);
      // The ends exactly at the colours.
      const Pix& first = r.pixels.front();
      // Pixels are stored row by row, so width - 1 is the white end of the first row; back() would
      // be that of the last row.
      const Pix& last = r.pixels[size_t(ramp.width - 1)];
      // The ends get a tighter limit than the ramp: one 8-bit step in place of two, because no
      // interpolation between colours is involved there.
      EXPECT_NEAR(dissolvetest::R(first) * 255, low.r * 255, kInteger ? 1.01 : 1e-3);
      EXPECT_NEAR(dissolvetest::B(last) * 255, high.b * 255, kInteger ? 1.01 : 1e-3);
    }
}

// The levels curve with clipping 2 at both ends: limited to 0..1 in the integer builds,
// extended beyond black and white (the power taken of the distance) in the float build.
double Levelled(double v, double black, double white, double gamma) {
  // With black 0.2, white 0.8 and gamma 2, an input of 0.35 becomes x = 0.25 and then 0.5. An
  // input of 0.05 becomes x = -0.25, which gives 0 in an integer build and -0.5 in the float
  // build. White must differ from black.
  double x = (v - black) / (white - black);
  if (kInteger) x = std::clamp(x, 0.0, 1.0);
  // std::pow of a negative base with a fractional exponent is NaN, so the power is taken of the
  // distance and the sign put back.
  return x < 0 ? -std::pow(-x, 1.0 / gamma) : std::pow(x, 1.0 / gamma);
}

// "Levels" alone, and the levels before the tint; a gamma below 1 percent is 1 percent.
TEST_F(Toner, LevelsAloneAndBeforeTheTint) {
  const Picture source = Colours();
  const auto levels = [](HostedFilter& h) {
    // The sliders are in percent: 20, 80 and 200 are the 0.2, 0.8 and 2 passed to Levelled below.
    h.SetSlider(kLevelsBlackID, 20);
    h.SetSlider(kLevelsWhiteID, 80);
    h.SetSlider(kLevelsGammaID, 200);
  };
  const dissolvetest::Rendered alone = Render(source, Step(50, [&](HostedFilter& h) {
                                                h.SetPopup(kFilterRenderingID, kLevelsOnly);
                                                levels(h);
                                              }));
  ASSERT_EQ(alone.err, 0);
  EXPECT_LE(Worst(alone.pixels,
                  [&](size_t i) {
                    const Pix& p = source.pixels[i];
                    return Rgb{Levelled(dissolvetest::R(p), 0.2, 0.8, 2), Levelled(dissolvetest::G(p), 0.2, 0.8, 2),
                               Levelled(dissolvetest::B(p), 0.2, 0.8, 2)};
                  }),
            kCurve);
  const dissolvetest::Rendered both = Render(source, Step(50, [&](HostedFilter& h) {
                                               h.SetPopup(kFilterRenderingID, kLevelsAndToner);
                                               Colours3(h);
                                               levels(h);
                                             }));
  EXPECT_LE(Worst(both.pixels,
                  [&](size_t i) {
                    const Pix& p = source.pixels[i];
                    // The levels act on each channel and the luma is taken afterwards. Levelling
                    // the luma instead would give other values, because the gamma curve is not
                    // linear.
                    const double l = 0.3 * Levelled(dissolvetest::R(p), 0.2, 0.8, 2) +
                                     0.59 * Levelled(dissolvetest::G(p), 0.2, 0.8, 2) +
                                     0.11 * Levelled(dissolvetest::B(p), 0.2, 0.8, 2);
                    // In the float build levelled channels may leave 0..1 and take the luma with
                    // them. The tint stops at its end colours, so the share is clamped here
                    // although Levelled did not clamp.
                    return Lerp(Of(kLow), Of(kHigh), std::clamp(l, 0.0, 1.0));
                  }),
            kInteger ? 3.01 : kCurve);
  // Gamma 0.5 and 1 give the same frame: 1 percent.
  const auto gamma = [&](double g) {
    // Black and white stay at their defaults of 0 and 100, which leaves gamma as the one thing
    // that shapes the frame.
    return Render(source, Step(50, [g](HostedFilter& h) {
                    h.SetPopup(kFilterRenderingID, kLevelsOnly);
                    h.SetSlider(kLevelsGammaID, g);
                  }));
  };
  // Compared exactly: 0.5 lies below the declared minimum of 1, and once it is raised to 1 nothing
  // is left that could differ. Taken as it is, it would double the exponent from 100 to 200.
  EXPECT_TRUE(transitiontest::SamePixels(gamma(0.5).pixels, gamma(1).pixels));
}

// Mix back b = 1 - (1 - mix) s: the input itself at strength 0 or mix 100, halfway at s = 0.5.
TEST_F(Toner, TheMixBackFollowsTheStrength) {
  const Picture source = Colours();
  // The frame at full strength and without mixing; the cases below blend it with the source.
  const auto tinted = [&](size_t i) { return Lerp(Of(kLow), Of(kHigh), Luma(source.pixels[i])); };
  struct Case {
    double pct, mix, delay, original;  // the original's share
  };
  // The last case by hand: 10 percent gives s = 0.2 and mix 60 leaves 0.4 for the tint, so the
  // original keeps 1 - 0.4 * 0.2 = 0.92. In the second case a delay of 100 holds the strength at 0
  // at 30 percent, so the source is expected although mix is 0.
  for (const Case c : {Case{50, 100, 0, 1}, Case{30, 0, 100, 1}, Case{25, 0, 0, 0.5}, Case{50, 50, 0, 0.5},
                       Case{50, 0, 0, 0}, Case{10, 60, 0, 1 - 0.4 * 0.2}}) {
    SCOPED_TRACE(testing::Message() << c.pct << "% mix " << c.mix << " delay " << c.delay);
    const dissolvetest::Rendered r = Render(source, Step(c.pct, [&](HostedFilter& h) {
                                              h.SetPopup(kFilterRenderingID, kTonerOnly);
                                              Colours3(h);
                                              h.SetSlider(kMixOrigID, c.mix);
                                              h.SetSlider(0x7100BB, c.delay);
                                            }));
    ASSERT_EQ(r.err, 0);
    if (c.original == 1) {
      // With the whole share on the original the input has to come back bit for bit, so no
      // tolerance is given: a rounding error from blending it with itself would fail.
      EXPECT_TRUE(transitiontest::SamePixels(r.pixels, source.pixels));
      continue;
    }
    EXPECT_LE(Worst(r.pixels,
                    [&](size_t i) {
                      const Pix& p = source.pixels[i];
                      const Rgb in{dissolvetest::R(p), dissolvetest::G(p), dissolvetest::B(p)};
                      return Lerp(tinted(i), in, c.original);
                    }),
              kLevels);
  }
}

// Neutral levels render nothing but the apply mode and the mix back still run; "Dissolve Only"
// skips both: the plain cross-fade.
TEST_F(Toner, NeutralLevelsStillApplyAndDissolveOnlyIsTheCrossFade) {
  const Picture source = Colours();
  // The level sliders keep their defaults of 0, 100 and 100, which map each value to itself. What
  // remains visible is the apply mode.
  const dissolvetest::Rendered neutral = Render(source, Step(50, [](HostedFilter& h) {
                                                  h.SetPopup(kFilterRenderingID, kLevelsOnly);
                                                  h.SetPopup(kFilterApplyModeID, kMultiply);
                                                }));
  PixWorld in(source.width, source.height), expected(source.width, source.height);
  for (int y = 0; y < source.height; ++y)
    for (int x = 0; x < source.width; ++x) in.Line(y).pixels[x] = source.pixels[size_t(y * source.width + x)];
  // Neutral levels leave the filtered picture equal to its input, so the reference composes the
  // source with a copy of itself. ComposeInMode leaves its result in `expected`.
  expected.Duplicate(in);
  applymode::ComposeInMode(in, expected, ConvertCompositeApplyMode(CompositeApplyMode(kMultiply)), 256.0f);
  std::vector<Pix> want;
  for (int y = 0; y < source.height; ++y)
    want.insert(want.end(), expected.Line(y).pixels, expected.Line(y).pixels + source.width);
  EXPECT_TRUE(transitiontest::SamePixels(neutral.pixels, want));
  // Guards the comparison above: if the apply mode had been skipped in both, they could agree on
  // the untouched source. Multiplying changes the picture, for example 0.5 to 0.25.
  EXPECT_FALSE(transitiontest::SamePixels(neutral.pixels, source.pixels));

  // The ramp has three rows and the source seven, so its first row is repeated to the source's
  // height.
  const Picture reveal = GreyRamp(source.width);
  const Picture revealed = colortest::MakePicture(source.width, source.height, [&](int x, int) {
    return reveal.pixels[size_t(x)];
  });
  for (int mode : {kDissolve, kSourceAndReveal}) {
    const dissolvetest::Rendered only = Render(
        source,
        [mode](HostedFilter& h) {
          // Step is not used here: it would choose the source layer and "Hard Light", and the
          // plain cross-fade needs the dissolve mode's default.
          dissolvetest::PctDone(h, 30);
          h.SetPopup(kFilterImageID, mode);
          h.SetPopup(kFilterRenderingID, kDissolveOnly);
          // "Multiply" is set so that an apply mode that still ran would show up as a difference
          // from the reference.
          h.SetPopup(kFilterApplyModeID, kMultiply);
        },
        &revealed);
    const dissolvetest::Rendered off = Render(
        source,
        [](HostedFilter& h) {
          dissolvetest::PctDone(h, 30);
          // The reference frame: with the filter image off no filter step takes part, and the rest
          // of the settings keep their defaults.
          h.SetPopup(kFilterImageID, kOffMode);
        },
        &revealed);
    EXPECT_TRUE(transitiontest::SamePixels(only.pixels, off.pixels)) << mode;
  }
}

}  // namespace
