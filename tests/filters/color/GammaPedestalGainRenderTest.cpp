// Gamma-Pedestal-Gain's renderer in this build against the curve written out in double
// precision: the values the curve is known to give, the float table against the formula, the
// integer tables level by level, the formula past the table, and "All Follow Red".
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "compat/Multiprocessing.h"
#include "filters/color/LookupReadReference.h"
#include "filters/color/LookupTestSupport.h"
#include "filters/color/common/ColorLookupTable.h"
#include "filters/color/gammapedestalgain/GammaPedestalGainRenderer.h"

using namespace GammaPedestalGainFilterNS;

namespace {

using colortest::Grey;
using Channel = BuildTraits::Channel;
constexpr double kWhite = double(kBuildWhiteLevel);

// The defaults are the identity: the mix of pedestal and gain is then (1 - u) * 0 + u * 1 = u, and
// a gamma of 1 leaves u = v.
struct Curve {
  double gamma = 1, pedestal = 0, gain = 1;
};

// A black stretch of 1 makes the stretch term zero. The tests fill this by position, so the order
// of the fields matters.
struct Settings {
  Curve red, green, blue;
  double blackStretch = 1;
  bool allFollowRed = false;
};

Settings AllChannels(Curve c, double blackStretch = 1) { return Settings{c, c, c, blackStretch, false}; }

// The curve of v, in double precision.
double Reference(const Curve& c, double blackStretch, double v) {
  // The clamp also keeps 1 / g finite: a gamma of 0 becomes 0.1, an exponent of 10.
  const double g = std::clamp(c.gamma, 0.1, 99.9);
  // pow of a negative base with a fractional exponent is NaN, so the magnitude is raised and the
  // sign put back: -0.25 at gamma 2 gives -0.5.
  const double u = v < 0 ? -std::pow(-v, 1 / g) : std::pow(v, 1 / g);
  // Black (u = 0) lands on the pedestal and white (u = 1) on the gain. Nothing is limited here;
  // the integer tests clamp the result themselves.
  double h = (1 - u) * c.pedestal + u * c.gain;
  // With stretch 2, h = 0.25 gains 1 * 0.25 * 0.5 * 0.5 = 0.0625 and becomes 0.3125. The squared
  // factor falls to zero at 0.5, so the lower half meets the untouched upper half without a step.
  // Negative h is stretched as well.
  if (h < 0.5) h += (blackStretch - 1) * h * (1 - 2 * h) * (1 - 2 * h);
  return h;
}

// What one render leaves behind: its pixels, and the facts about its tables that are gone once its
// params are destroyed.
struct Rendered {
  std::vector<Pix> pixels;
  bool greenAndBlueTables;
  uint64_t tables;  // allocated by this render
};

ValueKeyFrame MakeKeyFrame(const Settings& s) {
  ValueKeyFrame keyFrame;
  // Values are narrowed to float here, as the parameters hold them, so a gamma of 0.45 reaches the
  // renderer as the nearest float.
  auto set = [&](uint32_t id, double v) { keyFrame.SetParamValue(id, ParameterValue::FromFloat(float(v))); };
  set(kBlackStretchID, s.blackStretch);
  keyFrame.SetParamValue(kAllFollowRedID, ParameterValue::FromInt(s.allFollowRed ? 1 : 0));
  const Curve* curves[] = {&s.red, &s.green, &s.blue};
  // The ids are taken to run gamma, pedestal, gain for red, then green, then blue, so each channel
  // lies 3 further on: kRedGammaID + 3 is green's gamma. Reordering the ids breaks this loop.
  for (uint32_t c = 0; c < 3; ++c) {
    set(kRedGammaID + 3 * c, curves[c]->gamma);
    set(kRedPedestalID + 3 * c, curves[c]->pedestal);
    set(kRedGainID + 3 * c, curves[c]->gain);
  }
  return keyFrame;
}

Rendered Render(const Settings& s, const std::vector<Pix>& in) {
  ValueKeyFrame keyFrame = MakeKeyFrame(s);
  Rendered r{};
  // The counter is a running total, so only the difference across the render is meaningful, and
  // another render running meanwhile would be counted too.
  const uint64_t before = colorlut::TablesAllocated();
  r.pixels = colortest::RenderPixels(in, [&](const PixWorld& source, const PixWorld& dest) {
    GammaPedestalGainParams params(nullptr, &dest);
    GammaPedestalGainRenderer renderer(nullptr, keyFrame, source, dest, params);
    renderer.Render();
    // Read while params is still alive, as it holds the tables and ends with this lambda.
    r.greenAndBlueTables = params.mGreenTable != nullptr && params.mBlueTable != nullptr;
  });
  r.tables = colorlut::TablesAllocated() - before;
  return r;
}

// Every level of the build (a fine ramp in float), as grey pixels of half-opaque alpha.
std::vector<Pix> Levels() {
  std::vector<Pix> in;
  // Both ends are included: 256 pixels at 8 bits, 4097 in float, where steps of 1/4096 are exact.
  const long steps = BuildTraits::kIsInteger ? kBuildWhiteLevel : 4096;
  for (long i = 0; i <= steps; ++i) {
    Pix p = Grey(BuildTraits::kIsInteger ? double(i) : double(i) / double(steps));
    p.alpha = Channel(kWhite / 2);
    in.push_back(p);
  }
  return in;
}

TEST(GammaPedestalGainRender, KnownValues) {
  const struct {
    const char* what;
    Settings settings;
    double in, out;
  } cases[] = {
      {"defaults, black", {}, 0.0, 0.0},
      {"defaults, quarter", {}, 0.25, 0.25},
      {"defaults, white", {}, 1.0, 1.0},
      {"pedestal 0.2, gain 0.8, black", AllChannels({1, 0.2, 0.8}), 0.0, 0.2},
      {"pedestal 0.2, gain 0.8, white", AllChannels({1, 0.2, 0.8}), 1.0, 0.8},
      {"pedestal 0.2, gain 0.8, mid-grey", AllChannels({1, 0.2, 0.8}), 0.5, 0.5},
      {"gamma 2", AllChannels({2, 0, 1}), 0.25, 0.5},
      {"black stretch 2 lifts the lower half", AllChannels({}, 2), 0.25, 0.3125},
      {"black stretch 2 leaves mid-grey", AllChannels({}, 2), 0.5, 0.5},
      {"black stretch 2 leaves the upper half", AllChannels({}, 2), 0.75, 0.75},
      {"a gamma of 0 acts as 0.1", AllChannels({0, 0, 1}), 0.5, std::pow(0.5, 10.0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The 8-bit build cannot hold a quarter: its level is compared with the curve of that level.
    const double level = std::round(c.in * kWhite);
    // An expected value in levels for the integer builds: at 8 bits a quarter is 63.75, rounded to
    // 64, so the curve is taken at 64 / 255 = 0.251 rather than 0.25.
    const double want = BuildTraits::kIsInteger ? kWhite * Reference(c.settings.red, c.settings.blackStretch, level / kWhite)
                                                : c.out;
    // At 16 bits each input in the list is an exact level, so this ties Reference itself to the
    // listed outputs. At 8 bits the rounded input would miss them.
    if (kBuildWhiteLevel != 255) {
      ASSERT_NEAR(want, c.out * kWhite, 1e-9 * kWhite);
    }
    const Pix out = Render(c.settings, {Grey(BuildTraits::kIsInteger ? level : c.in)}).pixels[0];
    // One level allows for a result near a half level that rounds the other way in the renderer's
    // arithmetic.
    const double tolerance = BuildTraits::kIsInteger ? 1.0 : 1e-6;
    EXPECT_NEAR(double(out.red), want, tolerance);
    EXPECT_NEAR(double(out.green), want, tolerance);
    EXPECT_NEAR(double(out.blue), want, tolerance);
  }
}

TEST(GammaPedestalGainRender, EveryLevelFollowsTheCurveAndAlphaIsKept) {
  // The third entry gives each channel its own curve, so swapped tables would show. The fourth
  // drives values far outside 0..1 on both sides.
  const Settings settings[] = {
      {},
      AllChannels({0.45, 0.05, 0.95}, 1.5),
      {{2.2, -0.1, 1.2}, {0.7, 0.3, 0.6}, {1.0, 0.0, 1.0}, 3.0, false},
      AllChannels({3.0, -2.0, 2.0}, 4.0),
  };
  const std::vector<Pix> in = Levels();
  for (const Settings& s : settings) {
    SCOPED_TRACE(testing::Message() << "red gamma " << s.red.gamma << ", black stretch " << s.blackStretch);
    const std::vector<Pix> out = Render(s, in).pixels;
    for (size_t i = 0; i < in.size(); ++i) {
      ASSERT_EQ(out[i].alpha, in[i].alpha);
      const double v = double(in[i].red) / kWhite;
      const Curve* curves[] = {&s.red, &s.green, &s.blue};
      const Channel got[] = {out[i].red, out[i].green, out[i].blue};
      for (int c = 0; c < 3; ++c) {
        const double d = Reference(*curves[c], s.blackStretch, v);
        if constexpr (BuildTraits::kIsInteger) {
          // Rounded to a level and limited to the channel: saturated gains and negative pedestals.
          ASSERT_NEAR(double(got[c]), std::clamp(std::round(kWhite * d), 0.0, kWhite), 1.0) << i << " channel " << c;
        } else {
          // The tolerance grows with the value, since float precision is relative. In the last
          // settings black gives h = -2, stretched to -2 + 3 * -2 * 25 = -152, which allows an
          // error of about 0.0015.
          ASSERT_NEAR(double(got[c]), d, 1e-5 * std::max(1.0, std::fabs(d))) << i << " channel " << c;
        }
      }
    }
  }
}

#if defined(KRV_BUILD_FLOAT)

TEST(GammaPedestalGainRender, FloatTableStaysWithTheFormulaAcrossTheSliderRanges) {
  // A fixed seed repeats the same curves on each run, so a failing round can be reproduced from
  // its trace.
  std::mt19937 random(7);
  std::uniform_real_distribution<double> gamma(0.1, 3), level(-2, 2), stretch(1, 4);
  std::vector<Pix> in;
  // The ramp starts at 0.01 because a gamma above 1 is very steep near black, where straight lines
  // between entries stray from the curve. The small jitter varies the position between entries;
  // the last input, 1.000003, lies just past the table.
  for (int i = 0; i <= 4000; ++i) in.push_back(Grey(0.01 + 0.99 * i / 4000.0 + (i % 7) * 1e-6));
  for (int round = 0; round < 40; ++round) {
    // Braces evaluate their values from left to right, so the draws always go to gamma, pedestal
    // and gain in that order.
    const Curve c{gamma(random), level(random), level(random)};
    const double s = stretch(random);
    SCOPED_TRACE(testing::Message() << "gamma " << c.gamma << " pedestal " << c.pedestal << " gain " << c.gain
                                    << " stretch " << s);
    const std::vector<Pix> out = Render(AllChannels(c, s), in).pixels;
    for (size_t i = 0; i < in.size(); ++i) {
      // The reference takes the float stored in the pixel, not the double it came from, so the
      // rounding of the input does not count as an error.
      const double d = Reference(c, s, double(in[i].red));
      ASSERT_NEAR(double(out[i].red), d, 1e-5 * std::max(1.0, std::fabs(d))) << in[i].red;
    }
  }
}

TEST(GammaPedestalGainRender, FloatComputesOutsideTheTableFromTheFormula) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The third pixel puts NaN, a value inside the table and one above white side by side, so each
  // channel has to come out right whatever its neighbours need.
  const std::vector<Pix> in = {Grey(2.0), Grey(-0.25), Pix{{1.0f, nan, 0.5f, 1.5f}}};
  const std::vector<Pix> out = Render(AllChannels({2, 0, 1}), in).pixels;
  EXPECT_NEAR(out[0].red, 1.41421356, 1e-6);  // not limited to white
  EXPECT_NEAR(out[1].red, -0.5, 1e-6);        // odd-symmetric below black
  EXPECT_TRUE(std::isnan(out[2].red));        // NaN goes to the formula, not to an index
  EXPECT_NEAR(out[2].green, std::sqrt(0.5), 1e-6);
  EXPECT_NEAR(out[2].blue, std::sqrt(1.5), 1e-6);
}

// The tables, filled in ranges on the job queue, against the curve at each entry; the row pass
// against the table read written out directly inside 0..1 and the formula outside, bit for bit.
TEST(GammaPedestalGainRender, FloatTablesHoldTheCurveAndTheRowReadsThemExactly) {
  const Settings s = {{0.8, 0.0, 1.0}, {1.4, -0.2, 1.3}, {2.5, 0.1, 0.9}, 1.5, false};
  const Curve* curves[] = {&s.red, &s.green, &s.blue};
  // Uses the renderer's own float curve function rather than the double Reference, because the
  // results are compared bit for bit.
  auto curve = [&](int c, float v) {
    return GammaPedestalGainCurve(v, float(curves[c]->gamma), float(curves[c]->pedestal), float(curves[c]->gain),
                                  float(s.blackStretch));
  };
  const std::vector<float> v = colortest::AwkwardInputs(20000);
  std::vector<Pix> in;
  // The strides 7 and 13 pair different awkward values within a pixel, so inside and outside
  // channels occur together.
  for (size_t n = 0; n < v.size(); ++n) in.push_back(Pix{{0.5f, v[n], v[(n * 7 + 3) % v.size()], v[(n * 13 + 5) % v.size()]}});

  ValueKeyFrame keyFrame = MakeKeyFrame(s);
  // Set before the render, so the tables are filled under a count of 16 whatever the machine has.
  MPSetProcessorsForTesting(16);
  std::vector<float> tables[3];
  const std::vector<Pix> out = colortest::RenderPixels(in, [&](const PixWorld& source, const PixWorld& dest) {
    GammaPedestalGainParams params(nullptr, &dest);
    GammaPedestalGainRenderer renderer(nullptr, keyFrame, source, dest, params);
    renderer.Render();
    // The tables are copied out here because params holds them only until the lambda returns.
    for (const auto& [c, table] : {std::pair{0, params.mRedTable.get()}, std::pair{1, params.mGreenTable.get()},
                                   std::pair{2, params.mBlueTable.get()}})
      tables[c].assign(table, table + colorlut::kTableLength);
  });
  MPSetProcessorsForTesting(0);

  for (int c = 0; c < 3; ++c) {
    // Entry i holds the curve at i steps, so 32769 entries cover 0 to 1 with both ends included.
    for (size_t i = 0; i <= 32768; ++i)
      ASSERT_EQ(colortest::Bits(tables[c][i]), colortest::Bits(curve(c, float(i) * colorlut::kFloatStep))) << c << " " << i;
    // The curve stops at entry 32768; the one after it must be exactly 0, not a further point of
    // the curve.
    ASSERT_EQ(tables[c][32769], 0.0f);
  }
  for (size_t n = 0; n < in.size(); ++n) {
    ASSERT_EQ(colortest::Bits(out[n].alpha), colortest::Bits(in[n].alpha)) << n;
    const float channels[] = {in[n].red, in[n].green, in[n].blue};
    const float got[] = {out[n].red, out[n].green, out[n].blue};
    for (int c = 0; c < 3; ++c) {
      const float x = channels[c];
      // NaN fails both comparisons and so takes the curve, while -0.0 counts as inside and is read
      // from the table.
      const float want = x >= 0.0f && x <= 1.0f ? colortest::DirectRead(tables[c], x) : curve(c, x);
      // Comparing bits lets equal NaNs match and tells 0 from -0, neither of which a float
      // comparison does.
      ASSERT_EQ(colortest::Bits(got[c]), colortest::Bits(want)) << n << " channel " << c << " of " << x;
    }
  }
}

TEST(GammaPedestalGainRender, SettingsPastTheSlidersGiveFiniteValues) {
  const std::vector<Pix> in = Levels();
  // The stretch term is cubic in h, so these are its large cases: h = -32767 with stretch 100
  // gives about -1.4e16, still far below the float limit. The gamma of 32767 is held to 99.9.
  for (const Settings& s : {AllChannels({0.1, -32767, 32767}, 100), AllChannels({99.9, 32767, -32767}, 100),
                            AllChannels({32767, -32767, -32767}, 1)}) {
    for (const Pix& p : Render(s, in).pixels) ASSERT_TRUE(std::isfinite(p.red) && std::isfinite(p.blue));
  }
}

#else

TEST(GammaPedestalGainRender, IntegerLevelsSaturateAndLevelsAboveWhiteReadTheLastEntry) {
  const std::vector<Pix> in = {Grey(kWhite), Grey(kWhite * 0.75), Grey(0)};
  const std::vector<Pix> gain = Render(AllChannels({1, 0, 1.5}), in).pixels;
  // Three quarters at gain 1.5 is 1.125, which must stop at white instead of wrapping round the
  // channel type.
  EXPECT_EQ(gain[0].red, kBuildWhiteLevel);
  EXPECT_EQ(gain[1].red, kBuildWhiteLevel);
  const std::vector<Pix> pedestal = Render(AllChannels({1, -0.5, 1}), in).pixels;
  // Black maps to -0.5 and must stop at 0.
  EXPECT_EQ(pedestal[2].red, 0);
  // 0.25 * -0.5 + 0.75 = 0.625. At 8 bits the input is level 191, which gives 159, the same as
  // 159.375 rounded.
  EXPECT_EQ(pedestal[1].red, Channel(std::round(kWhite * 0.625)));
#if defined(KRV_BUILD_16BIT)
  // Values above white (another effect wrote them) read entry 32768 in every channel.
  const Settings s = {{1, 0.1, 0.9}, {2, 0, 1}, {0.5, 0.2, 0.6}, 1, false};
  // The first pixel is exact white and gives each channel's last entry; the second goes from just
  // above white up to the largest 16-bit value.
  const std::vector<Pix> out = Render(s, {Grey(32768), Pix{{32768, 32771, 40000, 65535}}}).pixels;
  EXPECT_EQ(out[1].red, out[0].red);
  EXPECT_EQ(out[1].green, out[0].green);
  EXPECT_EQ(out[1].blue, out[0].blue);
  EXPECT_EQ(out[0].red, Channel(std::round(0.9 * kWhite)));
#endif
}

#endif

TEST(GammaPedestalGainRender, AllFollowRedUsesTheRedCurveAndBuildsOneTable) {
  Settings s = {{1.8, 0.1, 0.9}, {0.5, 0.0, 1.0}, {1.0, 0.3, 0.4}, 2.0, false};
  const std::vector<Pix> in = Levels();
  const Rendered own = Render(s, in);
  EXPECT_EQ(own.tables, 3u);
  EXPECT_TRUE(own.greenAndBlueTables);
  s.allFollowRed = true;
  const Rendered follow = Render(s, in);
  // Green and blue get no tables of their own here, so the row pass has to read red's for all
  // three.
  EXPECT_EQ(follow.tables, 1u);
  EXPECT_FALSE(follow.greenAndBlueTables);
  size_t differing = 0;
  for (size_t i = 0; i < in.size(); ++i) {
    ASSERT_EQ(follow.pixels[i].red, own.pixels[i].red) << i;
    // The inputs are grey, so green put through the red curve must equal the red of the first
    // render exactly.
    ASSERT_EQ(follow.pixels[i].green, own.pixels[i].red) << i;
    ASSERT_EQ(follow.pixels[i].blue, own.pixels[i].red) << i;
    differing += own.pixels[i].green != own.pixels[i].red;
  }
  // Without this the test would also pass if the three curves happened to agree and the switch did
  // nothing.
  EXPECT_GT(differing, in.size() / 2);  // the channels' own curves are not red's
}

}  // namespace
