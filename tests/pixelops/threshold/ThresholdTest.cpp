/*
 * Renders one-row images through the threshold and compares the results with ramps or fixed values
 * worked out here in doubles. ThresholdRow takes a list of pixels to a list of results, and
 * Expected gives the value a measure should turn into. The tests cover modes with a single
 * measure, the mode with a level per channel and the two alpha modes, as well as the placing of
 * the ramp's edges and inputs outside 0 to 1. A last one compares bytes in place and across
 * processor counts.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "image/DepthTestSupport.h"
#include "PassTestSupport.h"
#include "pixelops/threshold/Threshold.h"

namespace {

constexpr double kWhite = double(kBuildWhiteLevel);
#if defined(KRV_BUILD_FLOAT)
constexpr double kStep = 1e-6;
#else
constexpr double kStep = 1.0 / kWhite + 1e-9;  // integer builds: one channel step
#endif

Pix& At(const PixWorld& w, long x) { return w.Line(0).pixels[x]; }
double Unit(double channel) { return channel / kWhite; }

// A one-row image of the given pixels, thresholded into a fresh image.
std::vector<Pix> ThresholdRow(const std::vector<Pix>& pixels, ThresholdParams params) {
  PixWorld src(int(pixels.size()), 1), dst(int(pixels.size()), 1);
  for (size_t i = 0; i < pixels.size(); ++i) At(src, long(i)) = pixels[i];
  Threshold::Render(nullptr, src, dst, params);
  std::vector<Pix> out;
  for (size_t i = 0; i < pixels.size(); ++i) out.push_back(At(dst, long(i)));
  return out;
}

Pix Red(double r) { return MakePix<Pix>(1, r, 0.3, 0.7); }

// The ramp written out: low and high edges, the in-between straight. The integer builds
// limit the edges to the channel range.
double Expected(double m, double low, double high) {
  // With the low edge tested first, a value exactly on a ramp of no width gives 0, and the
  // division below is never reached with a zero width. Giving 0 below the ramp fits only measures
  // that are not negative.
  if (m <= low) return 0;
#if !defined(KRV_BUILD_FLOAT)
  // On the free ramp 0.7 to 1.1 full white gives 1 here, where the straight line would give 0.3 /
  // 0.4 = 0.75.
  if (m >= std::min(high, 1.0)) return 1;
#endif
  if (m >= high) return 1;
  return (m - low) / (high - low);
}

}  // namespace

TEST(Threshold, NoSoftnessSplitsAtTheLevel) {
  ThresholdParams p;
  p.mMode = kThresholdRed;
  p.mLevel = 0.25f;
#if defined(KRV_BUILD_FLOAT)
  const std::vector<Pix> in = {Red(0.25f), Red(0.2500001f), Red(0.1), Red(0.9)};
#else
  // The split falls between two neighbouring channel values. With a white level of 255, 0.25 is
  // 63.75, so 63 must still be low and 64 is the first high one.
  const double at = std::floor(0.25 * kWhite) / kWhite, above = (std::floor(0.25 * kWhite) + 1) / kWhite;
  const std::vector<Pix> in = {Red(at), Red(above), Red(0.1), Red(0.9)};
#endif
  const std::vector<Pix> out = ThresholdRow(in, p);
  const double want[] = {0, 1, 0, 1};
  for (size_t i = 0; i < in.size(); ++i) {
    EXPECT_NEAR(Unit(out[i].red), want[i], kStep) << i;
    EXPECT_EQ(out[i].red, out[i].green);
    EXPECT_EQ(out[i].red, out[i].blue);
    EXPECT_EQ(out[i].alpha, in[i].alpha);
  }
}

TEST(Threshold, LevelZeroWithoutSoftnessIsAllHigh) {
  ThresholdParams p;
  p.mLevel = 0.0f;
  // Elsewhere a value equal to the level is low, which would leave black at 0 here. A ramp
  // collapsed at 0 has to send even a measure of 0 high. Mode 7 puts its result in alpha, so that
  // channel is read for it.
  for (int32_t mode : {0, 1, 2, 3, 7}) {
    p.mMode = mode;
    const std::vector<Pix> out = ThresholdRow({Pix::Black, Pix::Transparent, MakePix<Pix>(0.5, 0.2, 0.1, 0)}, p);
    for (const Pix& o : out) EXPECT_NEAR(Unit(mode == 7 ? o.alpha : o.red), 1.0, kStep) << mode;
  }
}

// Level 0.9, softness 0.4: constrained the ramp is 0.8 .. 1, free it is 0.7 .. 1.1; level 0.1
// constrained gives 0 .. 0.2.
TEST(Threshold, ConstrainKeepsTheRampInRange) {
  struct Case {
    float level;
    bool constrain;
    double low, high;
  } cases[] = {{0.9f, true, 0.8, 1.0}, {0.9f, false, 0.7, 1.1}, {0.1f, true, 0.0, 0.2}, {0.5f, true, 0.3, 0.7}};
  for (const Case& c : cases) {
    ThresholdParams p;
    p.mMode = kThresholdGreen;
    p.mLevel = c.level;
    p.mSoftness = 0.4f;
    p.mConstrain = c.constrain;
    PixWorld w(1, 1);
    // This pass is built only to read its ramp. The free case expects a high edge of 1.1 in the
    // integer builds too, so GetRamp must report the edges before they are limited to the channel
    // range.
    ThresholdPass pass(nullptr, w, w, p);
    EXPECT_NEAR(pass.GetRamp(ThresholdPass::kSingle).mLow, c.low, 1e-6);
    EXPECT_NEAR(pass.GetRamp(ThresholdPass::kSingle).mHigh, c.high, 1e-6);
    std::vector<Pix> in;
    std::vector<double> measured;
    for (double g : {0.05, 0.15, 0.75, 0.85, 0.9, 0.95, 1.0}) {
      in.push_back(MakePix<Pix>(1, 0, g, 0));
      // Measured from the stored pixel, not from g: the ramp 0.8 to 1 has a slope of 5, so one
      // step of input rounding would grow to five steps of output.
      measured.push_back(Unit(double(in.back().green)));
    }
    const std::vector<Pix> out = ThresholdRow(in, p);
    for (size_t i = 0; i < in.size(); ++i)
      EXPECT_NEAR(Unit(out[i].green), Expected(measured[i], c.low, c.high), kStep * 1.5)
          << c.level << " " << c.constrain << " at " << measured[i];
  }
}

TEST(Threshold, MeasuresAndInversion) {
  std::mt19937 rng(4);
  std::uniform_real_distribution<double> u(0, 1);
  std::vector<Pix> in;
  for (int i = 0; i < 200; ++i) in.push_back(MakePix<Pix>(u(rng), u(rng), u(rng), u(rng)));
  auto luminance = [](const Pix& p) {
#if defined(KRV_BUILD_FLOAT)
    return (77.0 * p.red + 150.0 * p.green + 29.0 * p.blue) / 256.0;
#else
    // The division drops the fraction while still in channel units, so the measure is a whole
    // channel value before the ramp sees it.
    return double((77 * long(p.red) + 150 * long(p.green) + 29 * long(p.blue)) / 256) / kWhite;
#endif
  };
  auto average = [](const Pix& p) {
#if defined(KRV_BUILD_FLOAT)
    return (double(p.red) + p.green + p.blue) / 3.0;
#else
    // The weights add up to 256, so white measures as white; three times 85 would fall short of
    // it.
    return double((85 * long(p.red) + 86 * long(p.green) + 85 * long(p.blue)) / 256) / kWhite;
#endif
  };
  for (int32_t mode : {0, 1, 5}) {
    for (uint8_t invert : {0, 1}) {
      ThresholdParams p;
      p.mMode = mode;
      p.mLevel = 0.45f;
      p.mSoftness = 0.3f;
      p.mInvert = invert;
      const std::vector<Pix> out = ThresholdRow(in, p);
      for (size_t i = 0; i < in.size(); ++i) {
        const double m = mode == 0 ? luminance(in[i]) : mode == 1 ? average(in[i]) : Unit(in[i].blue);
        const double t = Expected(m, 0.3, 0.6);
        // The extra 1e-5 leaves room for small differences in the measure, which the ramp's width
        // of 0.3 magnifies by more than three.
        EXPECT_NEAR(Unit(out[i].blue), invert ? 1 - t : t, 1e-5 + kStep) << mode << " " << i;
      }
    }
  }
}

TEST(Threshold, EachChannelUsesItsOwnLevelAndInvert) {
  ThresholdParams p;
  p.mMode = kThresholdEachChannel;
  p.mRedLevel = 0.2f, p.mGreenLevel = 0.5f, p.mBlueLevel = 0.8f;
  p.mInvertGreen = 1;
  const std::vector<Pix> out = ThresholdRow({MakePix<Pix>(0.6, 0.3, 0.3, 0.3), MakePix<Pix>(1, 0.9, 0.9, 0.9)}, p);
  EXPECT_NEAR(Unit(out[0].red), 1, kStep);
  EXPECT_NEAR(Unit(out[0].green), 1, kStep);  // below its level, inverted
  EXPECT_NEAR(Unit(out[0].blue), 0, kStep);
  EXPECT_NEAR(Unit(out[0].alpha), 0.6, kStep);
  EXPECT_NEAR(Unit(out[1].green), 0, kStep);
  EXPECT_NEAR(Unit(out[1].blue), 1, kStep);
}

TEST(Threshold, AlphaModesWhitenOrKeepTheColour) {
  ThresholdParams p;
  p.mLevel = 0.5f;
  const std::vector<Pix> in = {MakePix<Pix>(0.3, 0.1, 0.4, 0.2), MakePix<Pix>(0.8, 0.6, 0.0, 0.9)};
  p.mMode = kThresholdAlphaWhite;
  std::vector<Pix> out = ThresholdRow(in, p);
  EXPECT_NEAR(Unit(out[0].alpha), 0, kStep);
  EXPECT_NEAR(Unit(out[1].alpha), 1, kStep);
  for (const Pix& o : out) {
    EXPECT_NEAR(Unit(o.red), 1, kStep);
    EXPECT_NEAR(Unit(o.green), 1, kStep);
    EXPECT_NEAR(Unit(o.blue), 1, kStep);
  }
  p.mMode = kThresholdAlphaKeepColour;
  out = ThresholdRow(in, p);
  for (size_t i = 0; i < in.size(); ++i) {
    // Alpha 0.3 lies below the level and 0.8 above it, so the expected alpha equals the index.
    EXPECT_NEAR(Unit(out[i].alpha), double(i), kStep);
    EXPECT_EQ(out[i].red, in[i].red);
    EXPECT_EQ(out[i].green, in[i].green);
    EXPECT_EQ(out[i].blue, in[i].blue);
  }
}

#if defined(KRV_BUILD_FLOAT)
TEST(Threshold, OutOfRangeValuesPassThroughTheEnds) {
  ThresholdParams p;
  p.mMode = kThresholdRed;
  p.mLevel = 0.5f;
  p.mSoftness = 0.2f;
  // The ramp runs from 0.4 to 0.6. Below it the smaller of the value and 0 comes out, above it the
  // larger of the value and 1, so -0.2 and 1.3 survive.
  const std::vector<Pix> out = ThresholdRow({Red(-0.2f), Red(1.3f), Red(0.5f)}, p);
  EXPECT_FLOAT_EQ(out[0].red, -0.2f);
  EXPECT_FLOAT_EQ(out[1].red, 1.3f);
  EXPECT_NEAR(out[2].red, 0.5f, 1e-6);
}
#else
TEST(Threshold, WordsAboveFullReadTheTableEnd) {
  ThresholdParams p;
  p.mMode = kThresholdEachChannel;
  Pix over = Pix::White;
  // Where the channel type can hold more than the white level, this input lies beyond full and
  // must come out as exactly white. Where white is the type's maximum, it is plain white.
  over.red = std::numeric_limits<decltype(over.red)>::max();
  const std::vector<Pix> out = ThresholdRow({over}, p);
  EXPECT_EQ(double(out[0].red), kWhite);
}
#endif

TEST(Threshold, InPlaceAndAtAnyProcessorCountAlike) {
  ThresholdParams p;
  p.mMode = kThresholdSaturation;
  p.mLevel = 0.4f;
  p.mSoftness = 0.25f;
  ExpectSameAtAnyProcessorCountAndInPlace(97, 61, 9, [&](Host* host, const PixWorld& src, const PixWorld& dst) {
    Threshold::Render(host, src, dst, p);
  });
}
