// Gamma-Pedestal-Gain, Tint and Toner through the test host: their own controls as the host
// sees them, "All Follow Red"'s supervision, and their render roads (the source given back,
// the chooser's weight, "Tint Amount" and Toner's mix, NaN channels and levels above white).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "compat/Multiprocessing.h"
#include "filters/FilterHostFixture.h"
#include "filters/color/ColorTestSupport.h"
#include "filters/color/common/ColorLookupTable.h"
#include "filters/color/gammapedestalgain/GammaPedestalGainFilter.h"
#include "filters/color/gammapedestalgain/GammaPedestalGainRenderer.h"
#include "filters/color/tint/TintFilter.h"
#include "filters/color/tint/TintRenderer.h"
#include "filters/color/toner/TonerFilter.h"
#include "filters/color/toner/TonerRenderer.h"

namespace {

using namespace colortest;
using filtertest::HostedFilter;

class LookupFiltersHost : public filtertest::FilterHostTest {};

// Held as a double so that expected levels are worked out with fractions and cut to a channel
// value only at the end.
constexpr double kWhite = double(kBuildWhiteLevel);
constexpr uint32_t kChooserViewID = 0x610021, kChooserShapeID = 0x610004;

// ---- the controls ----

struct Slider {
  uint32_t id;
  // The order matches the braced lists in the tests: after the identifier, {1, 100, 1, 4, 1} means
  // values accepted from 1 to 100, a slider drawn from 1 to 4 and a default of 1.
  double validMin, validMax, sliderMin, sliderMax, dephault;
};

// A slider may be declared in fixed or floating point, and each keeps its values in a different
// union member, so the type is settled before a value is read. Fixed values are 16.16: 100 is
// stored as 6553600, and dividing by 65536 is exact, so plain equality will do.
void ExpectSlider(const HostedFilter& hosted, const Slider& s) {
  SCOPED_TRACE(testing::Message() << "parameter " << s.id);
  const PF_ParamDef def = hosted.Declared(s.id);
  const bool fixed = def.param_type == PF_Param_FIX_SLIDER;
  // A failure here leaves only this helper; the calling test goes on to its next slider.
  ASSERT_TRUE(fixed || def.param_type == PF_Param_FLOAT_SLIDER);
  EXPECT_EQ(fixed ? def.u.fd.valid_min / 65536.0 : def.u.fs_d.valid_min, s.validMin);
  EXPECT_EQ(fixed ? def.u.fd.valid_max / 65536.0 : def.u.fs_d.valid_max, s.validMax);
  EXPECT_EQ(fixed ? def.u.fd.slider_min / 65536.0 : def.u.fs_d.slider_min, s.sliderMin);
  EXPECT_EQ(fixed ? def.u.fd.slider_max / 65536.0 : def.u.fs_d.slider_max, s.sliderMax);
  EXPECT_EQ(fixed ? def.u.fd.dephault / 65536.0 : def.u.fs_d.dephault, s.dephault);
}

// Only the upper ends of the drawn ranges depend on the host; the accepted ranges and the defaults
// are the same for both callers.
void ExpectGammaPedestalGainSliders(testhost::HostProfile profile, double stretchTop, double gammaTop) {
  using namespace GammaPedestalGainFilterNS;
  HostedFilter hosted(kFilterID, profile);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  ExpectSlider(hosted, {kBlackStretchID, 1, 100, 1, stretchTop, 1});
  // Each channel's controls have consecutive identifiers: gamma, then pedestal at +1 and gain at
  // +2. Their defaults of 1, 0 and 1 leave a level unchanged.
  for (uint32_t gamma : {kRedGammaID, kGreenGammaID, kBlueGammaID}) {
    ExpectSlider(hosted, {gamma, 0, 32767, 0, gammaTop, 1});
    ExpectSlider(hosted, {gamma + 1, -32767, 32767, -2, 2, 0});
    ExpectSlider(hosted, {gamma + 2, -32767, 32767, -2, 2, 1});
  }
  // "Mix with Original" counts in percent from 0 to 100, unlike Toner's own mix control, which
  // runs from 0 to 1.
  ExpectSlider(hosted, {116, 0, 100, 0, 100, 0});
  const PF_ParamDef follow = hosted.Declared(kAllFollowRedID);
  EXPECT_EQ(follow.param_type, PF_Param_CHECKBOX);
  EXPECT_EQ(follow.u.bd.dephault, 1);
  EXPECT_EQ(hosted.Declared(0x84002E).u.bd.dephault, 1);
  hosted.Finish();
}

TEST_F(LookupFiltersHost, GammaPedestalGainSliders) {
  ExpectGammaPedestalGainSliders(testhost::HostProfile::AfterEffects(), 4, 3);
}

TEST_F(LookupFiltersHost, GammaPedestalGainSlidersAreWiderUnderFinalCut) {
  ExpectGammaPedestalGainSliders(testhost::HostProfile::Application(PF_APPL_ID_FINAL_CUT, 13, 2), 20, 5);
}

// PF_Pixel lists alpha first, so {255, 127, 100, 70} is an opaque colour with red 127, green 100
// and blue 70.
void ExpectColour(const HostedFilter& hosted, uint32_t id, PF_Pixel want) {
  const PF_ParamDef def = hosted.Declared(id);
  ASSERT_EQ(def.param_type, PF_Param_COLOR) << id;
  EXPECT_EQ(def.u.cd.dephault.alpha, want.alpha) << id;
  EXPECT_EQ(def.u.cd.dephault.red, want.red) << id;
  EXPECT_EQ(def.u.cd.dephault.green, want.green) << id;
  EXPECT_EQ(def.u.cd.dephault.blue, want.blue) << id;
}

TEST_F(LookupFiltersHost, TintAndTonerColoursAndAmounts) {
  {
    // The inner block destroys this hosted filter before Toner's is built, so the two never exist
    // side by side.
    HostedFilter tint(TintFilterNS::kFilterID);
    ASSERT_EQ(tint.dispatcher.Setup(), 0);
    ExpectColour(tint, TintFilterNS::kMapBlackToID, {255, 0, 0, 0});
    ExpectColour(tint, TintFilterNS::kMapWhiteToID, {255, 255, 255, 255});
    ExpectSlider(tint, {TintFilterNS::kTintAmountID, 0, 100, 0, 100, 0});
    EXPECT_FALSE(tint.Has(116));  // no "Mix with Original"
    tint.Finish();
  }
  HostedFilter toner(TonerFilterNS::kFilterID);
  ASSERT_EQ(toner.dispatcher.Setup(), 0);
  ExpectColour(toner, TonerFilterNS::kHighlightsID, {255, 255, 255, 255});
  ExpectColour(toner, TonerFilterNS::kMidtonesID, {255, 127, 100, 70});
  ExpectColour(toner, TonerFilterNS::kShadowsID, {255, 0, 0, 0});
  // A fraction shown as a percentage.
  ExpectSlider(toner, {TonerFilterNS::kMixWithOriginalID, 0, 1, 0, 1, 0});
  const PF_ParamDef mix = toner.Declared(TonerFilterNS::kMixWithOriginalID);
  // The display flags also sit in a different union member for each slider type. Masking with the
  // percent flag lets other flags be set without failing the check.
  EXPECT_EQ((mix.param_type == PF_Param_FIX_SLIDER ? mix.u.fd.display_flags : mix.u.fs_d.display_flags) &
                PF_ValueDisplayFlag_PERCENT,
            PF_ValueDisplayFlag_PERCENT);
  // Toner brings its own mix control, so the common slider must not appear beside it.
  EXPECT_FALSE(toner.Has(116));
  toner.Finish();
}

TEST_F(LookupFiltersHost, AllFollowRedDisablesTheGreenAndBlueControlsAndEnablesThemAgain) {
  using namespace GammaPedestalGainFilterNS;
  HostedFilter hosted(kFilterID);
  // Every acquisition of the parameter utilities is released within its command.
  hosted.host.SetRequireBalancedSuites(true);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // No control has been changed yet, so the state checked next follows from the checkbox's default
  // alone.
  ASSERT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
  auto expectFollowers = [&](bool enabled) {
    // This loop relies on the green and blue identifiers forming one unbroken run from green gamma
    // to blue gain.
    for (uint32_t id = kGreenGammaID; id <= kBlueGainID; ++id) EXPECT_EQ(hosted.Enabled(id), enabled) << id;
    // Black stretch and the red controls stay usable in both states, since red is the channel that
    // the others follow.
    for (uint32_t id : {kBlackStretchID, kRedGammaID, kRedPedestalID, kRedGainID}) EXPECT_TRUE(hosted.Enabled(id)) << id;
  };
  expectFollowers(false);  // on by default
  hosted.ChangeCheckbox(kAllFollowRedID, false);
  expectFollowers(true);
  EXPECT_STREQ(hosted.Declared(kBlueGainID).name, "Blue Gain");
  hosted.ChangeCheckbox(kAllFollowRedID, true);
  expectFollowers(false);
  hosted.Finish();
}

// ---- the renders ----

constexpr int kW = 48, kH = 32;

// A function rather than a stored image, so a test can work out the source of any output pixel
// again. Red rises along x, green along y, blue steps through five levels on the diagonals, and
// every third column is half transparent. In 8 bits, pixel (1, 0) has red 255 * 1 / 47 = 5.4, cut
// to 5, and blue 255 / 4 = 63.75, cut to 63.
Pix PictureAt(int x, int y) {
  return Pix{{Channel(x % 3 == 0 ? kWhite / 2 : kWhite), Channel(kWhite * x / (kW - 1)), Channel(kWhite * y / (kH - 1)),
              Channel(kWhite * ((x + y) % 5) / 4)}};
}

struct Rendered {
  PF_Err err;
  // Left empty when err is not 0; a loop over it would then pass without looking at a pixel, so
  // err has to be checked first.
  std::vector<Pix> pixels;
  uint64_t tables;  // allocated during the render
};

// The source is bound and the filter set up before `set` runs, because `set` changes parameters
// that exist only after setup.
Rendered RenderWith(uint32_t filterId, const Picture& picture, const std::function<void(HostedFilter&)>& set) {
  HostedFilter hosted(filterId);
  hosted.BindSource(LayerOf(picture));
  // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns a
  // value.
  EXPECT_EQ(hosted.dispatcher.Setup(), 0);
  set(hosted);
  testhost::OwnedWorld out;
  // Read after setup and the parameter changes, so that the difference counts only the tables made
  // by the render itself.
  const uint64_t before = colorlut::TablesAllocated();
  Rendered r{hosted.Render(out), {}, 0};
  r.tables = colorlut::TablesAllocated() - before;
  // The pixels are copied out before the world that holds them is released.
  if (r.err == 0) r.pixels = PixelsOf(out);
  out.Release();
  hosted.Finish();
  return r;
}

Rendered RenderPicture(uint32_t filterId, const std::function<void(HostedFilter&)>& set) {
  return RenderWith(filterId, MakePicture(kW, kH, PictureAt), set);
}

// Integer builds may differ by one level through rounding; the float build gets only a small
// arithmetic error.
double Tolerance() { return BuildTraits::kIsInteger ? 1.0 : 1e-6; }

// Alpha has to match exactly because none of the renders checked here may change it; only the
// colours get the tolerance. A failure ends this call, not the caller's loop.
void ExpectNear(const Pix& got, const Pix& want, double tolerance, const char* what, size_t i) {
  ASSERT_EQ(got.alpha, want.alpha) << what << " " << i;
  ASSERT_NEAR(double(got.red), double(want.red), tolerance) << what << " " << i;
  ASSERT_NEAR(double(got.green), double(want.green), tolerance) << what << " " << i;
  ASSERT_NEAR(double(got.blue), double(want.blue), tolerance) << what << " " << i;
}

TEST_F(LookupFiltersHost, GammaPedestalGainDefaultsGiveTheSource) {
  const Rendered r = RenderPicture(GammaPedestalGainFilterNS::kFilterID, [](HostedFilter&) {});
  ASSERT_EQ(r.err, 0);
  for (size_t i = 0; i < r.pixels.size(); ++i) {
    // Pixels are stored row after row without padding, so index 50 is x = 50 % 48 = 2 and y = 50 /
    // 48 = 1.
    ExpectNear(r.pixels[i], PictureAt(int(i) % kW, int(i) / kW), Tolerance(), "defaults", i);
  }
}

TEST_F(LookupFiltersHost, TintBelowAThousandthCopiesWithoutTables) {
  for (double amount : {0.0, 0.0005}) {
    const Rendered r = RenderPicture(TintFilterNS::kFilterID, [&](HostedFilter& h) { h.SetSlider(3, amount); });
    ASSERT_EQ(r.err, 0);
    // Equal pixels alone could also come from tables that happen to change nothing; a count of
    // zero shows that the copying road was taken.
    EXPECT_EQ(r.tables, 0u) << amount;
    for (size_t i = 0; i < r.pixels.size(); ++i) ASSERT_TRUE(Same(r.pixels[i], PictureAt(int(i) % kW, int(i) / kW)));
  }
  // The other side of the threshold: 0.002 already builds tables, while 0.0005 above does not.
  EXPECT_EQ(RenderPicture(TintFilterNS::kFilterID, [&](HostedFilter& h) { h.SetSlider(3, 0.002); }).tables, 3u);
}

TEST_F(LookupFiltersHost, TintAtFullAmountGivesTheGreyOfTheLuminance) {
  const Rendered r = RenderPicture(TintFilterNS::kFilterID, [](HostedFilter& h) { h.SetSlider(3, 100); });
  ASSERT_EQ(r.err, 0);
  for (size_t i = 0; i < r.pixels.size(); ++i) {
    const Pix src = PictureAt(int(i) % kW, int(i) / kW);
    // The integer weights add up to 77 + 150 + 29 = 256, so the shift by 8 keeps white at white.
    // Pure green at 255 gives 150 * 255 = 38250, and 38250 >> 8 = 149.
    const double y = BuildTraits::kIsInteger
                         ? double((77 * long(src.red) + 150 * long(src.green) + 29 * long(src.blue)) >> 8)
                         : 0.3 * src.red + 0.59 * src.green + 0.11 * src.blue;
    const Pix grey{{src.alpha, Channel(y), Channel(y), Channel(y)}};
    ExpectNear(r.pixels[i], grey, BuildTraits::kIsInteger ? 1.0 : 1e-5, "grey", i);
  }
}

// Every pixel of `mixed` lies between the source and `effect`; those at weight 0 equal the
// source and some reach the effect. Returns how many do.
size_t ExpectWeighedBetween(const std::vector<Pix>& mixed, const std::vector<Pix>& effect, double tolerance) {
  size_t atEffect = 0;
  // Both vectors must come from renders of the kW by kH test picture, since one index serves for
  // the two of them and for the source.
  for (size_t i = 0; i < mixed.size(); ++i) {
    const Pix src = PictureAt(int(i) % kW, int(i) / kW);
    const Channel m[] = {mixed[i].red, mixed[i].green, mixed[i].blue};
    const Channel s[] = {src.red, src.green, src.blue};
    const Channel e[] = {effect[i].red, effect[i].green, effect[i].blue};
    // Stays true only if all three colour channels are within the tolerance of the effect; one
    // channel that falls short is enough to drop the pixel from the count.
    bool reached = true;
    for (int c = 0; c < 3; ++c) {
      // The effect may be darker or lighter than the source, so the bounds are sorted for each
      // channel: source 200 and effect 50 allow 50 to 200, widened by the tolerance.
      EXPECT_GE(double(m[c]), std::min(double(s[c]), double(e[c])) - tolerance) << i;
      EXPECT_LE(double(m[c]), std::max(double(s[c]), double(e[c])) + tolerance) << i;
      reached = reached && std::fabs(double(m[c]) - double(e[c])) <= tolerance;
    }
    atEffect += reached;
  }
  EXPECT_TRUE(Same(mixed[0], PictureAt(0, 0)));  // outside the chooser's rectangle
  return atEffect;
}

// It has the signature of a parameter setter, so it can be handed to RenderPicture directly or
// called from within another setter.
auto ChooserOn = [](HostedFilter& h) {
  h.SetPopup(kChooserViewID, 1);
  h.SetPopup(kChooserShapeID, 1);  // inside a rectangle
};

TEST_F(LookupFiltersHost, TintWithTheChooserMixesThePureRampByAmountTimesWeight) {
  auto amount = [](HostedFilter& h) { h.SetSlider(3, 60); };
  // Rendered at the same amount of 60, because that is the most a pixel of full weight can reach
  // in the weighed render.
  const Rendered plain = RenderPicture(TintFilterNS::kFilterID, amount);
  const Rendered chosen = RenderPicture(TintFilterNS::kFilterID, [&](HostedFilter& h) {
    amount(h);
    ChooserOn(h);
  });
  ASSERT_EQ(chosen.err, 0);
  // The integer builds mix by whole 256ths after the pass, the pass by finer steps.
  EXPECT_GT(ExpectWeighedBetween(chosen.pixels, plain.pixels, BuildTraits::kIsInteger ? 2.0 : 1e-5), 0u);
}

TEST_F(LookupFiltersHost, TonerMixesTheSourceBackAndTheChooserWeighsIt) {
  const Rendered toned = RenderPicture(TonerFilterNS::kFilterID, [](HostedFilter&) {});
  const Rendered original = RenderPicture(TonerFilterNS::kFilterID, [](HostedFilter& h) { h.SetSlider(4, 1.0); });
  ASSERT_EQ(original.err, 0);
  EXPECT_GT(original.tables, 0u);  // toned first, all the same
  for (size_t i = 0; i < original.pixels.size(); ++i) {
    // Compared exactly, without a tolerance: a full mix has to bring back the source itself, not a
    // rounded neighbour.
    ASSERT_TRUE(Same(original.pixels[i], PictureAt(int(i) % kW, int(i) / kW))) << i;
  }
  // The mix stays at its default of 0 here, so a pixel of full weight has to show the whole toned
  // colour.
  const Rendered chosen = RenderPicture(TonerFilterNS::kFilterID, ChooserOn);
  EXPECT_GT(ExpectWeighedBetween(chosen.pixels, toned.pixels, Tolerance()), 0u);
}

// The tables filled in ranges and the rows split over sixteen workers give the pixels of one.
TEST_F(LookupFiltersHost, SixteenWorkersGiveTheResultOfOne) {
  const std::pair<uint32_t, std::function<void(HostedFilter&)>> renders[] = {
      {GammaPedestalGainFilterNS::kFilterID,
       [](HostedFilter& h) {
         h.SetSlider(GammaPedestalGainFilterNS::kRedGammaID, 0.7);
         h.SetSlider(GammaPedestalGainFilterNS::kGreenPedestalID, 0.2);
         h.SetSlider(GammaPedestalGainFilterNS::kBlueGainID, 1.3);
         h.SetSlider(GammaPedestalGainFilterNS::kBlackStretchID, 2.5);
       }},
      {TintFilterNS::kFilterID, [](HostedFilter& h) { h.SetSlider(3, 60); }},
      {TonerFilterNS::kFilterID, [](HostedFilter& h) { h.SetSlider(4, 0.3); }},
  };
  for (const auto& [id, set] : renders) {
    SCOPED_TRACE(id);
    Rendered r[2];
    const unsigned long counts[2] = {1, 16};
    for (int i = 0; i < 2; ++i) {
      // The worker count is global and has to be set before the render that it is meant for.
      MPSetProcessorsForTesting(counts[i]);
      r[i] = RenderPicture(id, set);
    }
    // Set back before the assertions: a failing one leaves the test at once and would carry
    // sixteen workers into later tests.
    MPSetProcessorsForTesting(0);
    ASSERT_EQ(r[0].err, 0);
    ASSERT_EQ(r[1].err, 0);
    // The byte comparison below reads as many bytes from the second vector as the first one holds,
    // so the sizes must agree first.
    ASSERT_EQ(r[0].pixels.size(), r[1].pixels.size());
    // Compares bytes, not values, so even 0.0 against -0.0 in the float build would count as a
    // difference.
    EXPECT_EQ(std::memcmp(r[0].pixels.data(), r[1].pixels.data(), r[0].pixels.size() * sizeof(Pix)), 0);
  }
}

#if defined(KRV_BUILD_FLOAT)

TEST_F(LookupFiltersHost, NaNChannelsTakeTheFirstEntry) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Red is NaN in odd columns, green in odd rows and blue where x + y is a multiple of 3, so the
  // channels fail alone and together. Pixel (1, 0) has only red as NaN.
  const Picture picture = MakePicture(8, 4, [&](int x, int y) {
    return Pix{{0.5f, x % 2 ? nan : 0.3f, y % 2 ? nan : 0.6f, (x + y) % 3 ? 0.9f : nan}};
  });
  auto hasNaN = [](const Pix& p) { return std::isnan(p.red) || std::isnan(p.green) || std::isnan(p.blue); };
  // Three different channel values make a swapped channel show up in the result.
  const PF_Pixel black{255, 40, 80, 200}, white{255, 250, 120, 10};
  const Rendered tint = RenderWith(TintFilterNS::kFilterID, picture, [&](HostedFilter& h) {
    // At the full amount nothing of the source is left in the mix, so the black colour alone is
    // expected.
    h.SetSlider(3, 100);
    h.effect.Params().SetColor(h.IndexOf(1), black);
    h.effect.Params().SetColor(h.IndexOf(2), white);
  });
  const Rendered toner = RenderWith(TonerFilterNS::kFilterID, picture, [&](HostedFilter& h) {
    h.effect.Params().SetColor(h.IndexOf(3), black);  // "Shadows"
  });
  ASSERT_EQ(tint.err, 0);
  ASSERT_EQ(toner.err, 0);
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    // One NaN channel is enough to send all three outputs to the first entry, so a pixel with any
    // NaN is checked and the others are skipped.
    if (!hasNaN(picture.pixels[i])) continue;
    for (const Rendered* r : {&tint, &toner}) {
      const Pix& p = r->pixels[i];
      EXPECT_FLOAT_EQ(p.red, 40 / 255.0f) << i;
      EXPECT_FLOAT_EQ(p.green, 80 / 255.0f) << i;
      EXPECT_FLOAT_EQ(p.blue, 200 / 255.0f) << i;
      EXPECT_EQ(p.alpha, 0.5f);
    }
  }
}

#elif defined(KRV_BUILD_16BIT)

TEST_F(LookupFiltersHost, LevelsAboveWhiteReadTheLastEntry) {
  // Columns 0 and 1 are white and above white; each render must give them the same colour.
  const Picture picture = MakePicture(2, 4, [](int x, int) {
    // White is 32768 in this build, and 32771 lies three levels beyond it, where an unclamped
    // index would run past the entry for white.
    const uint16_t v = x == 0 ? 32768 : 32771;
    return Pix{{32768, v, v, v}};
  });
  const std::pair<uint32_t, std::function<void(HostedFilter&)>> renders[] = {
      {GammaPedestalGainFilterNS::kFilterID,
       [](HostedFilter& h) {
         // With following switched off, the red gain and the blue gamma each act on their own
         // channel, so the channels read different curves.
         h.SetCheckbox(GammaPedestalGainFilterNS::kAllFollowRedID, false);
         h.SetSlider(GammaPedestalGainFilterNS::kRedGainID, 0.8);
         h.SetSlider(GammaPedestalGainFilterNS::kBlueGammaID, 2.0);
       }},
      {TintFilterNS::kFilterID, [](HostedFilter& h) { h.SetSlider(3, 100); }},
      {TonerFilterNS::kFilterID, [](HostedFilter&) {}},
  };
  for (const auto& [id, set] : renders) {
    SCOPED_TRACE(id);
    const Rendered r = RenderWith(id, picture, set);
    ASSERT_EQ(r.err, 0);
    // In a picture two pixels wide, row y holds indices 2y and 2y + 1: row 3 compares pixels 6 and
    // 7. Only their equality is tested, not the colour.
    for (int y = 0; y < 4; ++y) ASSERT_TRUE(Same(r.pixels[size_t(2 * y)], r.pixels[size_t(2 * y + 1)])) << y;
  }
}

#endif

}  // namespace
