// The colour and ambient forms (light blends) and the threshold mixes.
#include <gtest/gtest.h>

#include <vector>

#include "BlendTestSupport.h"
#include "pixelops/blend/ThresholdMix.h"

namespace {

using namespace BlendTest;

// One call of the colour form: the pixel is both the bottom layer and the destination, the colour
// is a constant top, and the weight is on the build's own amount scale.
struct ColourCase {
  PixelApplyMode mode;
  Pix pixel;
  Pix colour;
  ::ApplyAmount weight;
};

// Runs the case on copies, so the case itself stays usable for comparison. The weight goes in by
// pointer because the line form may store a limited value in it; pass writtenWeight to see that
// value.
Pix RunColour(const ColourCase& c, ::ApplyAmount* writtenWeight = nullptr) {
  Pix p = c.pixel;
  ::ApplyAmount w = c.weight;
  StdRand rand(3);
  ApplyPixelLine(&p, c.colour, 1, &w, c.mode, rand);
  if (writtenWeight) *writtenWeight = w;
  return p;
}

TEST(ColourFormTest, WeightsAreLimitedAndWrittenBack) {
  const Pix pixel = Make(0.5, 0.2, 0.4, 0.6), colour = Make(1, 1, 0, 0);
  ::ApplyAmount w = 0;
  // Over full: written back as full, the colour replaces the pixel's colours.
  const ::ApplyAmount over = kFloatBuild ? ::ApplyAmount(1.5) : ::ApplyAmount(kApplyAmountFull * 3 / 2);
  Pix r = RunColour({kApplyNormal, pixel, colour, over}, &w);
  EXPECT_EQ(w, kApplyAmountFull);
  EXPECT_EQ(r.red, colour.red);
  EXPECT_EQ(r.alpha, pixel.alpha);
  // Zero: the pixel and the weight stay, also in the alpha modes.
  for (PixelApplyMode m : {kApplyMultiply, kApplyAlphaAdd, kApplyAlphaSubtract, kApplyDissolve}) {
    // The weight is passed as 0, so a mode that ignored the early exit would show up as a changed
    // pixel, a changed alpha or a rewritten weight.
    r = RunColour({m, pixel, colour, 0}, &w);
    EXPECT_TRUE(Same(r, pixel)) << m;
    EXPECT_EQ(w, 0) << m;
  }
}

TEST(ColourFormTest, ModesMixTheirResultByTheWeight) {
  const Pix pixel = Make(0.5, 0.2, 0.4, 0.6), colour = Make(1, 0.5, 0.5, 0.5);
  const ::ApplyAmount half = Amount(0.5);
  // Multiply: halfway between the pixel and pixel x colour; the pixel's alpha stays.
  Pix r = RunColour({kApplyMultiply, pixel, colour, half});
  // Worked for red: 0.2 x 0.5 = 0.1 is the product, and half the way from 0.2 to 0.1 is 0.15. The
  // tolerance leaves room for rounding both the inputs and the mix.
  EXPECT_NEAR(double(r.red), double(Level(0.2 + (0.1 - 0.2) * 0.5)), 1.5 * Step());
  EXPECT_EQ(r.alpha, pixel.alpha);
  // The mid-point choices mix the colour straight in.
  r = RunColour({kApplyChannelNearerMid, pixel, colour, half});
  // Red goes from 0.2 half the way to the colour's 0.5, giving 0.35.
  EXPECT_NEAR(double(r.red), double(Level(0.35)), Step());
  // Alpha Mask: the colour's alpha is the pixel's scaled by the weight; the result is taken
  // whole: A = pixel.A x pixel.A x w.
  r = RunColour({kApplyAlphaMask, pixel, colour, half});
  // 0.5 x 0.5 x 0.5 = 0.125. The colour's own alpha of 1 plays no part; using it with the weight
  // would give 0.25.
  EXPECT_NEAR(double(r.alpha), double(Level(0.125)), 1.5 * Step());
  EXPECT_EQ(r.red, pixel.red);
  // Add Premultiplied mixes alpha too.
  r = RunColour({kApplyAddPremultiplied, pixel, colour, kApplyAmountFull});
  // The pixel's alpha stands in for the top's here as well: 0.5 x (1 - 0.5) + 0.5 = 0.75. With the
  // colour's alpha of 1 the result would be fully opaque.
  EXPECT_NEAR(double(r.alpha), double(Level(0.5 * 0.5 + 0.5)), 1.5 * Step());
}

TEST(ColourFormTest, AlphaModesMoveAlphaByTheUnlimitedWeight) {
  const Pix pixel = Make(0.5, 0.2, 0.4, 0.6), colour = Make(1, 1, 1, 1);
  ::ApplyAmount w = Amount(0.25);
  // The case takes its copy of w before RunColour stores into it, so using w as both input and
  // output is well defined. Alpha goes from 0.5 to 0.5 - 0.25 = 0.25, and the colours are left
  // alone.
  Pix r = RunColour({kApplyAlphaSubtract, pixel, colour, w}, &w);
  EXPECT_NEAR(double(r.alpha), double(Level(0.25)), Step());
  EXPECT_EQ(r.red, pixel.red);
  // Twice the full amount pushes alpha past either end, so the sum must stop at full and the
  // difference at 0, while the weight itself stays unlimited.
  const ::ApplyAmount big = kApplyAmountFull * 2;
  w = big;
  r = RunColour({kApplyAlphaAdd, pixel, colour, w}, &w);
  EXPECT_EQ(r.alpha, Level(1));
  EXPECT_EQ(w, big);  // not written back
  r = RunColour({kApplyAlphaSubtract, pixel, colour, big});
  EXPECT_EQ(r.alpha, Level(0));
}

TEST(ColourFormTest, KeptDissolveIsTheOpaqueColour) {
  const Pix pixel = Make(1, 0.2, 0.4, 0.6), colour = Make(1, 0.9, 0.9, 0.9);
  Pix p = pixel;
  ::ApplyAmount w = kApplyAmountFull;
  // The next draw is 32767, the highest one, which keeps the top instead of showing the pixel
  // below.
  StdRand rand = RandBeforeDraw(32767);
  ApplyPixelLine(&p, colour, 1, &w, kApplyDissolve, rand);
  EXPECT_TRUE(Same(p, Make(1, 0.9, 0.9, 0.9)));
  // Weights of zero draw nothing.
  std::vector<Pix> line(16, pixel);
  std::vector<::ApplyAmount> weights(16, 0);
  // One non-zero weight among sixteen means exactly one draw. The seeds are compared because an
  // extra draw for a zero weight would shift the random sequence for the pixels after it.
  weights[5] = kApplyAmountFull;
  rand = StdRand(11);
  ApplyPixelLine(line.data(), colour, 16, weights.data(), kApplySoftDissolve, rand);
  StdRand once(11);
  once.Draw();
  EXPECT_EQ(rand.seed, once.seed);
}

TEST(AmbientFormTest, AmbientDimsWhatTheLightDoesNotReach) {
  const Pix pixel = Make(0.5, 0.4, 0.8, 0.2), colour = Make(1, 1, 1, 1);
  std::vector<Pix> line = {pixel, pixel};
  std::vector<::ApplyAmount> weights = {0, kApplyAmountFull};
  StdRand rand(1);
  // Ambient runs from 0 to 256, so 128 is one half. Multiplying by white leaves the pixel as it
  // is, which makes the dimming the only visible change: 0.4 becomes 0.2 at weight 0 and stays 0.4
  // at full weight.
  ApplyPixelLineAmbient(line.data(), colour, 2, weights.data(), kApplyMultiply, 128, rand);
  EXPECT_NEAR(double(line[0].red), double(Level(0.2)), Step());  // unlit: halved
  EXPECT_EQ(line[0].alpha, pixel.alpha);
  EXPECT_NEAR(double(line[1].red), double(Level(0.4)), Step());  // fully lit: the mode's result
  // Ambient 256 is the colour form; the alpha modes ignore the ambient.
  line = {pixel, pixel};
  weights = {0, Amount(0.25)};
  // Were the ambient of 64 applied, the unlit pixel would drop to a quarter of its brightness. It
  // has to come back unchanged, and the second pixel only gains alpha: 0.5 + 0.25 = 0.75.
  ApplyPixelLineAmbient(line.data(), colour, 2, weights.data(), kApplyAlphaAdd, 64, rand);
  EXPECT_TRUE(Same(line[0], pixel));
  EXPECT_NEAR(double(line[1].alpha), double(Level(0.75)), Step());
  line = {pixel};
  weights = {Amount(0.5)};
  Pix viaColour = pixel;
  ::ApplyAmount w = Amount(0.5);
  ApplyPixelLineAmbient(line.data(), colour, 1, weights.data(), kApplyScreen, 256, rand);
  ApplyPixelLine(&viaColour, colour, 1, &w, kApplyScreen, rand);
  EXPECT_TRUE(Same(line[0], viaColour));
  // The alpha-taking modes keep the pixel's alpha in the ambient form.
  line = {pixel};
  weights = {kApplyAmountFull};
  // The colour form replaces alpha in this mode, as the Alpha Mask case above shows. The colour's
  // alpha of 0.2 differs from the pixel's 0.5, so a result taken from the wrong side would be
  // noticed.
  ApplyPixelLineAmbient(line.data(), Make(0.2, 1, 1, 1), 1, weights.data(), kApplyAlphaMask, 128, rand);
  EXPECT_EQ(line[0].alpha, pixel.alpha);
}

// The change from source to result is first shortened by low, becoming zero if it is no larger,
// and then limited to high in either direction. In float, 0.7 over 0.5 is a change of 0.2; less
// 0.05 it is 0.15, giving 0.65, and a limit of 0.1 gives 0.6. Downward it mirrors: 0.3 becomes
// 0.35.
TEST(ThresholdMixTest, DeadZoneAndLimit) {
#if defined(KRV_BUILD_FLOAT)
  const float s = 0.5f;
  const struct {
    float result, low, high, expected;
  } cases[] = {{0.52f, 0.05f, 1.0f, 0.5f}, {0.7f, 0.05f, 1.0f, 0.65f}, {0.7f, 0.05f, 0.1f, 0.6f},
               {0.3f, 0.05f, 1.0f, 0.35f}, {0.7f, 0.0f, 1.0f, 0.7f}};
#else
  // The rows are written in 8-bit steps and scaled by 128 for 16-bit, so both builds share them.
  // For example 179 - 128 = 51, less 13 is 38, giving 166; a limit of 26 gives 154.
  const int k = BlendTest::k8BitBuild ? 1 : 128;  // 8-bit steps on this build's scale
  const int s = 128 * k;
  const struct {
    int result, low, high, expected;
  } cases[] = {{133 * k, 13 * k, kApplyAmountFull, 128 * k}, {179 * k, 13 * k, kApplyAmountFull, 166 * k},
               {179 * k, 13 * k, 26 * k, 154 * k},          {77 * k, 13 * k, kApplyAmountFull, 90 * k},
               {179 * k, 0, kApplyAmountFull, 179 * k}};
#endif
  for (const auto& c : cases) {
    Pix source;
    source.alpha = source.red = source.green = source.blue = PixelTraits<Pix>::Channel(s);
    Pix result = source;
    // Only red and alpha differ from the source. Green and blue have no change to shorten, so they
    // must stay equal to the source, even with low at 0.
    result.red = result.alpha = PixelTraits<Pix>::Channel(c.result);
    MixLineThreshold(&source, &result, 1, c.low, c.high);
    EXPECT_NEAR(double(result.red), double(c.expected), 1e-6) << c.result << " " << c.low << " " << c.high;
    EXPECT_EQ(result.alpha, result.red);  // alpha too
    EXPECT_EQ(result.green, source.green);
  }
}

TEST(ThresholdMixTest, ImagesOfDifferentSizesMixTheirOverlap) {
  PixWorld source(5, 3), result(3, 6);
  FillWorld(source, [](int, int) { return Make(1, 0.5, 0.5, 0.5); });
  FillWorld(result, [](int, int) { return Make(1, 0.52, 0.9, 0.5); });
  // Thresholds are given on the 0..255 scale whatever the build. Red differs by 0.02, inside the
  // dead zone of 0.05, and returns to 0.5; green differs by 0.4 and keeps 0.35 of it, giving 0.85.
  // Only the shared 3 x 3 area is mixed.
  MixPixMapsThreshold(source, result, 0.05f * 255.0f, 255.0f);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 3; ++x) {
      const Pix p = At(result, x, y);
      if (y < 3) {
        EXPECT_EQ(p.red, Level(0.5)) << x << "," << y;
        EXPECT_NEAR(double(p.green), double(Level(0.85)), Step());
      } else {
        EXPECT_TRUE(Same(p, Make(1, 0.52, 0.9, 0.5)));  // below the source: untouched
      }
    }
}

TEST(ThresholdMixTest, ThresholdsFromThe255Scale) {
#if defined(KRV_BUILD_FLOAT)
  EXPECT_FLOAT_EQ(ThresholdFrom255Scale(255.0f), 1.0f);
  EXPECT_FLOAT_EQ(ThresholdFrom255Scale(51.0f), 0.2f);
#elif defined(KRV_BUILD_8BIT)
  EXPECT_EQ(ThresholdFrom255Scale(12.5f), 13);
  EXPECT_EQ(ThresholdFrom255Scale(255.0f), 255);  // a limit of +-255: no effect
#else
  EXPECT_EQ(ThresholdFrom255Scale(255.0f), 32768);  // skips the limit
  // 32768 / 255 is about 128.502, so the conversion rounds to nearest; truncation would give 128.
  EXPECT_EQ(ThresholdFrom255Scale(1.0f), 129);
#endif
  // Converting NaN to an integer is undefined in C++, so it has to be caught before the
  // conversion. Zero is expected in the float build too.
  EXPECT_EQ(ThresholdFrom255Scale(std::nanf("")), 0);
}

TEST(MixAmbientLightTest, ScalesColoursOnly) {
  std::vector<Pix> line(3, Make(0.5, 0.5, 1.0, 0.25));
  const std::vector<Pix> before = line;
  // 256 is full ambient and must be an exact identity, so whole pixels are compared without a
  // tolerance.
  MixAmbientLight(line.data(), 3, 256);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Same(line[size_t(i)], before[size_t(i)]));
  MixAmbientLight(line.data(), 3, 128);
  EXPECT_NEAR(double(line[0].red), double(Level(0.25)), Step());
  EXPECT_NEAR(double(line[2].green), double(Level(0.5)), Step());
  EXPECT_EQ(line[1].alpha, before[1].alpha);
  // The calls work in place and add up: this one acts on the already halved line. Zero gives black
  // from any input.
  MixAmbientLight(line.data(), 3, 0);
  EXPECT_EQ(line[0].green, Level(0));
}

}  // namespace
