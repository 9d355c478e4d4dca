#include <gtest/gtest.h>

#include "RGBMixTestSupport.h"
#include "pixelops/rgbmix/ColourAdjust.h"
#include "pixelops/rgbmix/RGBMix.h"

using namespace MixTest;

namespace {

struct PixelMixer {
  PixWorld image{2, 2};
  std::unique_ptr<RGBMix> mix;
  explicit PixelMixer(const CompositeDataBlock& block) {
    mix = std::make_unique<RGBMix>(image, image, image, image, block);
  }
};

CompositeDataBlock Mode(PixelApplyMode mode, float mix = 256.0f) {
  CompositeDataBlock block;
  block.firstMode = mode;
  block.modeMix = mix;
  return block;
}

Pix Composite(const RGBMix& mix, const Pix& top, const Pix& bottom) {
  Pix out;
  mix.CompositePixel(out, top, bottom);
  return out;
}

Pix Blend(const RGBMix& mix, const Pix& top, const Pix& bottom, PixelApplyMode mode) {
  Pix out;
  mix.SingleApplyPixel(out, top, bottom, mode, true, kApplyAmountFull);
  return out;
}

TEST(CompositePixel, EdgeCasesOfCoverage) {
  PixelMixer m(Mode(kApplyMultiply));
  const Pix bottom = Make(1, 0.8, 0.3, 0.5);
  // Full coverage over an opaque bottom: the blend, alpha included.
  const Pix top = Make(1, 0.5, 0.9, 0.2);
  EXPECT_TRUE(SamePixel(Composite(*m.mix, top, bottom), Blend(*m.mix, top, bottom, kApplyMultiply)));
  // Over a transparent bottom: the top unblended. At zero coverage: the bottom.
  const Pix half = Make(0.5, 0.5, 0.9, 0.2), clear = Make(0, 0.1, 0.2, 0.3);
  EXPECT_TRUE(SamePixel(Composite(*m.mix, half, clear), half));
  EXPECT_TRUE(SamePixel(Composite(*m.mix, Make(0, 0.5, 0.9, 0.2), bottom), bottom));
}

// Where the top's alpha passes the bottom's, the colour moves from the blend's composite
// toward the plain top's by (at - ab) / at.
TEST(CompositePixel, TopBeyondTheBottomShowsThePlainTop) {
  PixelMixer m(Mode(kApplyScreen));
  const Pix top = Make(0.8, 0.2, 0.6, 0.9), bottom = Make(0.4, 0.7, 0.3, 0.1);
  const Pix p = Blend(*m.mix, top, bottom, kApplyScreen);
  const double at = Frac(top.alpha), ab = Frac(bottom.alpha), under = (1 - at) * ab, s = (at - ab) / at;
  auto colour = [&](auto b, auto pv, auto tv) {
    const double x = (under * Frac(b) + at * Frac(pv)) / (at + under);
    const double y = (under * Frac(b) + at * Frac(tv)) / (at + under);
    return x + (y - x) * s;
  };
  EXPECT_TRUE(Near(Composite(*m.mix, top, bottom), 1 - (1 - at) * (1 - ab), colour(bottom.red, p.red, top.red),
                   colour(bottom.green, p.green, top.green), colour(bottom.blue, p.blue, top.blue), Steps(2)));
}

TEST(CompositePixel, FullMixBackGivesItsTarget) {
  const Pix top = Make(0.6, 0.2, 0.6, 0.9), bottom = Make(0.7, 0.7, 0.3, 0.1);
  CompositeDataBlock block = Mode(kApplyDifference);
  block.mixBack = -256.0f;
  // Toward the background: the pixel as it was before.
  EXPECT_TRUE(SamePixel(Composite(*PixelMixer(block).mix, top, bottom), bottom));
  // Toward the layer: the plain top laid over the pixel.
  block.mixBack = 256.0f;
  const double at = 0.6, ab = 0.7, under = (1 - at) * ab, a = at + under;
  auto over = [&](double b, double t) { return (under * b + at * t) / a; };
  EXPECT_TRUE(Near(Composite(*PixelMixer(block).mix, top, bottom), a, over(0.7, 0.2), over(0.3, 0.6), over(0.1, 0.9),
                   Steps(2)));
}

// At half opacity with one mode the blend lies halfway between the top and the mode's result.
TEST(CompositePixel, HalfOpacityBlendsHalfway) {
  const Pix top = Make(1, 0.2, 0.6, 0.9), bottom = Make(1, 0.7, 0.3, 0.5);
  PixelMixer m(Mode(kApplyMultiply, 128.0f));
  const Pix got = Composite(*m.mix, top, bottom);
  auto halfway = [](double t, double b) { return t + (t * b - t) * 0.5; };
  EXPECT_TRUE(Near(got, 1, halfway(0.2, 0.7), halfway(0.6, 0.3), halfway(0.9, 0.5), Steps(2)));
}

// The colour adjustment over an opaque bottom: looked up at full strength and faded in with
// the top's alpha below one half.
TEST(CompositePixel, ColourAdjustmentFadesInWithCoverage) {
  CompositeDataBlock block = Mode(kApplyNormal);
  block.brightnessRed = block.brightnessGreen = block.brightnessBlue = 25.0f;
  PixelMixer m(block);
  const Pix bottom = Make(1, 0.3, 0.5, 0.6);
  for (double at : {1.0, 0.8, 0.25, 0.1}) {
    const Pix top = Make(at, 0.2, 0.1, 0.4);
    auto want = [&](double b, double t) {
      const double p = b + (t - b) * at, q = AdjustChannel(float(p), 0.0f, 25.0f);
      return at >= 0.5 ? q : p + (q - p) * 2 * at;
    };
    EXPECT_TRUE(Near(Composite(*m.mix, top, bottom), 1, want(0.3, 0.2), want(0.5, 0.1), want(0.6, 0.4), Steps(3)))
        << at;
  }
}

#if defined(KRV_BUILD_FLOAT)
// A top of alpha 0.25 over an opaque bottom: the plain mix plus half of the correction.
TEST(MixPixelInFrontTVQLookup, QuarterAlphaOverOpaqueAddsHalfTheCorrection) {
  CompositeDataBlock block;
  block.contrastRed = 40.0f;
  block.brightnessGreen = -30.0f;
  block.contrastBlue = -50.0f;
  PixelMixer m(block);
  const Pix bottom = Make(1, 0.3, 0.5, 0.8), blended = Make(0.9, 0.9, 0.1, 0.4), top = Make(0.25, 0.6, 0.6, 0.6);
  Pix out;
  m.mix->MixPixelInFrontTVQLookup(out, blended, top, bottom);
  const float c[3] = {40.0f, 0.0f, -50.0f}, b[3] = {0.0f, -30.0f, 0.0f};
  const float bv[3] = {0.3f, 0.5f, 0.8f}, xv[3] = {0.9f, 0.1f, 0.4f};
  float want[3];
  for (int i = 0; i < 3; ++i) {
    const float p = bv[i] + (xv[i] - bv[i]) * 0.25f;
    want[i] = p + (AdjustChannel(p, c[i], b[i]) - p) * 0.5f;
  }
  EXPECT_TRUE(Near(out, 1.0, want[0], want[1], want[2], 1e-5));
  // The opaque form alone: the mix through the pipeline, alpha untouched.
  Pix opaque = Make(0.123, 0, 0, 0);
  m.mix->MixRGBOverOpaqueLookup(bottom, blended, opaque, 0.25f);
  EXPECT_FLOAT_EQ(opaque.alpha, 0.123f);
  EXPECT_NEAR(opaque.red, AdjustChannel(0.3f + 0.6f * 0.25f, 40.0f, 0.0f), 1e-6);
}

TEST(MixPixelInFrontTVQLookup, PartlyTransparentBottom) {
  CompositeDataBlock block;
  block.levels = 1;
  block.gamma = 2.0f;
  PixelMixer m(block);
  const Pix bottom = Make(0.5, 0.4, 0.4, 0.4), blended = Make(1, 0.8, 0.8, 0.8);
  Pix out;
  // Top alpha 0.75 beyond the bottom's 0.5: the corrected composite moved toward the plain top.
  const Pix top = Make(0.75, 0.2, 0.2, 0.2);
  m.mix->MixPixelInFrontTVQLookup(out, blended, top, bottom);
  const double at = 0.75, ab = 0.5, w = (1 - at) * ab;
  const double k = (w * 0.4 + at * 0.8) / (at + w), r = (w * 0.4 + at * 0.2) / (at + w), s = (at - ab) / at;
  const double q = std::sqrt(k) + (r - std::sqrt(k)) * s;
  EXPECT_NEAR(out.red, q, 1e-3);
  EXPECT_FLOAT_EQ(out.alpha, float(1 - (1 - at) * (1 - ab)));
}
#endif

#if !defined(KRV_BUILD_FLOAT)
// The integer composite's own arithmetic: reciprocal 65536 / g (8-bit) or an exact division
// (16-bit), the plain top shown by ((at - ab) << u) / at, and the screened alpha.
TEST(CompositePixel, IntegerValuesOfATopBeyondTheBottom) {
  PixelMixer m(Mode(kApplyMultiply));
  auto grey = [](int alpha, int level) {
    Pix p;
    p.alpha = BuildTraits::Channel(alpha);
    p.red = p.green = p.blue = BuildTraits::Channel(level);
    return p;
  };
#if defined(KRV_BUILD_8BIT)
  const Pix top = grey(200, 100), bottom = grey(100, 50);
  const int wantColour = 58, wantAlpha = 222;
#else
  const Pix top = grey(24576, 16384), bottom = grey(16384, 8192);
  const int wantColour = 8191, wantAlpha = 28672;
#endif
  const Pix out = Composite(*m.mix, top, bottom);
  EXPECT_EQ(int(out.alpha), wantAlpha);
  EXPECT_EQ(int(out.red), wantColour);
  EXPECT_EQ(int(out.blue), wantColour);
}
#endif

}  // namespace
