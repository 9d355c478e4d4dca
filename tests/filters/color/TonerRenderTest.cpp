// Toner's renderer in this build: the three-colour ramp against its formula at each pixel's
// luminance, the colours the defaults give, the ends of the ramp for luminances outside 0..1
// (NaN included) and levels above white, and the road of callers that fill the parameters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "filters/color/LookupTestSupport.h"
#include "filters/color/toner/TonerRenderer.h"

using namespace TonerFilterNS;

namespace {

using colortest::ColourWord;
using colortest::Grey;
using Channel = BuildTraits::Channel;
constexpr double kWhite = double(kBuildWhiteLevel);

struct Colours {
  Pix32 highlights, midtones, shadows;
};

// The members run alpha, red, green, blue, so the midtones here are red 127, green 100, blue 70.
const Colours kDefaults = {{{255, 255, 255, 255}}, {{255, 127, 100, 70}}, {{255, 0, 0, 0}}};
// Red falls then rises (90, 30, 200), green climbs throughout (10, 160, 240) and blue rises then
// falls (40, 220, 90), so swapped channels or swapped ends cannot pass unnoticed.
const Colours kOdd = {{{255, 200, 240, 90}}, {{255, 30, 160, 220}}, {{255, 90, 10, 40}}};

double Level(uint8_t b) {
  // The shift alone would turn 255 into 32767, one short of white, hence the separate case; 127
  // becomes 32639 >> 1 = 16319.
  if constexpr (kBuildWhiteLevel == 32768) return b == 255 ? 32768.0 : double((b * 257) >> 1);
  return kWhite == 1 ? b / 255.0 : b;
}

// The luminance as a fraction of white, with the build's weights.
double Luminance(const Pix& p) {
  if constexpr (BuildTraits::kIsInteger) {
    // The weights add up to 256, so a grey keeps its own level through the shift. The cap matters
    // in 16 bits, where a channel can hold more than 32768.
    return std::min(double((77 * long(p.red) + 136 * long(p.green) + 43 * long(p.blue)) >> 8), kWhite) / kWhite;
  }
  return 0.3 * double(p.red) + 0.59 * double(p.green) + 0.11 * double(p.blue);
}

// The ramp's channel at luminance y: two straight segments meeting at 0.5.
double Ramp(uint8_t shadow, uint8_t mid, uint8_t high, double y) {
  // NaN has to be caught before the clamp, which would hand it back unchanged; it counts as 0 and
  // gives the shadows.
  const double t = std::isnan(y) ? 0.0 : std::clamp(y, 0.0, 1.0);
  // With the red of kOdd in 8 bits, t = 0.25 gives 90 + (30 - 90) * 0.5 = 60 and t = 0.75 gives 30
  // + (200 - 30) * 0.5 = 115.
  if (t <= 0.5) return Level(shadow) + (Level(mid) - Level(shadow)) * 2 * t;
  return Level(mid) + (Level(high) - Level(mid)) * 2 * (t - 0.5);
}

// The colours reach the renderer through the key frame alone: the parameters are left as
// constructed and the last constructor argument is false, where the filled-parameters test passes
// true.
std::vector<Pix> RenderKeyed(const Colours& c, const std::vector<Pix>& in) {
  ValueKeyFrame keyFrame;
  keyFrame.SetParamValue(kHighlightsID, ParameterValue::FromColour(c.highlights));
  keyFrame.SetParamValue(kMidtonesID, ParameterValue::FromColour(c.midtones));
  keyFrame.SetParamValue(kShadowsID, ParameterValue::FromColour(c.shadows));
  return colortest::RenderPixels(in, [&](const PixWorld& source, const PixWorld& dest) {
    TonerParams params(nullptr, &dest);
    TonerRenderer renderer(nullptr, keyFrame, source, dest, params, false);
    renderer.Render();
  });
}

std::vector<Pix> RandomPixels(int count) {
  // A fixed seed repeats the same pixels from run to run, so a failing index can be looked up
  // again.
  std::mt19937 random(5);
  std::uniform_real_distribution<double> unit(0, 1);
  std::vector<Pix> pixels;
  for (int i = 0; i < count; ++i) {
    pixels.push_back(Pix{{Channel(unit(random) * kWhite), Channel(unit(random) * kWhite),
                          Channel(unit(random) * kWhite), Channel(unit(random) * kWhite)}});
  }
  return pixels;
}

// The expected value is worked out from the input pixel, never from the output, and alpha must
// come through untouched. The ASSERT macros return from this helper at the first bad pixel, but
// the calling test carries on.
void ExpectRamp(const Colours& c, const std::vector<Pix>& in, const std::vector<Pix>& out) {
  // The integer tables round down.
  const double tolerance = BuildTraits::kIsInteger ? 1.0 + 1e-9 : 1e-5;
  for (size_t i = 0; i < in.size(); ++i) {
    const double y = Luminance(in[i]);
    ASSERT_EQ(out[i].alpha, in[i].alpha) << i;
    ASSERT_NEAR(double(out[i].red), Ramp(c.shadows.red, c.midtones.red, c.highlights.red, y), tolerance) << i;
    ASSERT_NEAR(double(out[i].green), Ramp(c.shadows.green, c.midtones.green, c.highlights.green, y), tolerance) << i;
    ASSERT_NEAR(double(out[i].blue), Ramp(c.shadows.blue, c.midtones.blue, c.highlights.blue, y), tolerance) << i;
  }
}

TEST(TonerRender, RampOfTheLuminanceThroughTheMidtones) {
  const std::vector<Pix> in = RandomPixels(3000);
  ExpectRamp(kOdd, in, RenderKeyed(kOdd, in));
  ExpectRamp(kDefaults, in, RenderKeyed(kDefaults, in));
}

TEST(TonerRender, DefaultsKeepBlackAndWhiteAndToneTheGreys) {
  // Half of white is a whole level only in the 16-bit build; in 8 bits it falls between 127 and
  // 128, so the third pixel is left unchecked there.
  const std::vector<Pix> out = RenderKeyed(kDefaults, {Grey(0), Grey(kWhite), Grey(kWhite / 2)});
  EXPECT_EQ(out[0].red, 0);
  EXPECT_EQ(out[0].blue, 0);
  EXPECT_EQ(out[1].red, Channel(kWhite));
  EXPECT_EQ(out[1].green, Channel(kWhite));
  EXPECT_EQ(out[1].blue, Channel(kWhite));
#if defined(KRV_BUILD_FLOAT)
  EXPECT_NEAR(out[2].red, 127 / 255.0, 1e-6);
  EXPECT_NEAR(out[2].green, 100 / 255.0, 1e-6);
  EXPECT_NEAR(out[2].blue, 70 / 255.0, 1e-6);
#elif defined(KRV_BUILD_16BIT)
  // Mid-grey is entry 16384: the midtones exactly.
  EXPECT_EQ(out[2].red, Channel(Level(127)));
  EXPECT_EQ(out[2].green, Channel(Level(100)));
  EXPECT_EQ(out[2].blue, Channel(Level(70)));
#endif
}

TEST(TonerRender, FilledParametersNeverReadTheKeyFrame) {
  colortest::UnreadKeyFrame keyFrame;
  const std::vector<Pix> in = RandomPixels(500);
  // Alpha is 0 here although ExpectRamp wants each pixel's own alpha, so a colour's alpha leaking
  // into the output would show.
  auto colour = [](Pix32 c) { return Pix{{Channel(0), Channel(Level(c.red)), Channel(Level(c.green)), Channel(Level(c.blue))}}; };
  const std::vector<Pix> out = colortest::RenderPixels(in, [&](const PixWorld& source, const PixWorld& dest) {
    TonerParams params(nullptr, &dest);
    params.mHighlights = colour(kOdd.highlights);
    params.mMidtones = colour(kOdd.midtones);
    params.mShadows = colour(kOdd.shadows);
    TonerRenderer renderer(nullptr, keyFrame, source, dest, params, true);
    renderer.Render();
  });
  ExpectRamp(kOdd, in, out);
}

#if defined(KRV_BUILD_FLOAT)

TEST(TonerRender, LuminanceOutsideTheRampGivesItsEndsExactly) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The luminances are about -0.12, 1, 1.415 (0.9 + 0.295 + 0.22), NaN and NaN; a single NaN
  // channel is enough to make the whole sum NaN.
  const std::vector<Pix> in = {Pix{{0.5f, -0.2f, -0.1f, 0.0f}}, Pix{{0.25f, 1.0f, 1.0f, 1.0f}},
                               Pix{{1.0f, 3.0f, 0.5f, 2.0f}},  Pix{{1.0f, nan, 0.5f, 0.5f}},
                               Pix{{0.0f, 0.2f, nan, nan}}};
  const std::vector<Pix> out = RenderKeyed(kOdd, in);
  // One entry per input pixel, in the same order; a pixel added above needs its entry here.
  const bool isHighlight[] = {false, true, true, false, false};
  for (size_t i = 0; i < in.size(); ++i) {
    SCOPED_TRACE(i);
    const Pix32& want = isHighlight[i] ? kOdd.highlights : kOdd.shadows;
    EXPECT_FLOAT_EQ(out[i].red, float(Level(want.red)));
    EXPECT_FLOAT_EQ(out[i].green, float(Level(want.green)));
    EXPECT_FLOAT_EQ(out[i].blue, float(Level(want.blue)));
    EXPECT_EQ(out[i].alpha, in[i].alpha);
  }
}

#elif defined(KRV_BUILD_16BIT)

TEST(TonerRender, LevelsAboveWhiteReadTheLastEntry) {
  // Both pixels are grey, so their weighted sums stay at 32771 and 65535, just above white and at
  // the channel's maximum.
  const std::vector<Pix> out = RenderKeyed(kOdd, {Pix{{32768, 32771, 32771, 32771}}, Pix{{7, 65535, 65535, 65535}}});
  for (const Pix& p : out) {
    EXPECT_EQ(p.red, Channel(Level(kOdd.highlights.red)));
    EXPECT_EQ(p.green, Channel(Level(kOdd.highlights.green)));
    EXPECT_EQ(p.blue, Channel(Level(kOdd.highlights.blue)));
  }
}

#endif

}  // namespace
