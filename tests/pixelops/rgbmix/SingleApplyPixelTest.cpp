#include <gtest/gtest.h>

#include <cmath>

#include "RGBMixTestSupport.h"
#include "pixelops/blend/ApplyPixelLine.h"
#include "pixelops/rgbmix/RGBMix.h"

using namespace MixTest;

namespace {

// A mixer whose images are never drawn: the pixel operations only read its settings.
struct PixelMixer {
  PixWorld image{2, 2};
  CompositeDataBlock block;
  std::unique_ptr<RGBMix> mix;
  explicit PixelMixer(CompositeDataBlock b = {}) : block(b) {
    mix = std::make_unique<RGBMix>(image, image, image, image, block);
  }
};

ApplyAmount Strength(double unit) {
  if constexpr (kFloat) return float(unit);
  else return ApplyAmount(std::lround(unit * kApplyAmountFull));
}

Pix Apply(const RGBMix& mix, const Pix& top, const Pix& bottom, PixelApplyMode mode, bool full = true,
          double strength = 1.0) {
  Pix r;
  mix.SingleApplyPixel(r, top, bottom, mode, full, Strength(strength));
  return r;
}

// The soft maximum of two fractions, computed directly.
double SoftMax(double b, double t, double k) {
  if (b == t) return b;
  return std::log(std::exp(256 * k * b) + std::exp(256 * k * t)) / (256 * k);
}

TEST(SingleApplyPixel, MatchesTheLineKernelForTheLineModes) {
  PixelMixer m;
  std::vector<int> modes;
  for (int mode = kApplyMaximum; mode <= kApplyLuminosity; ++mode) modes.push_back(mode);
  modes.push_back(kApplyFiftyFiftyMix);
  for (int mode : modes) {
    for (uint32_t i = 0; i < 300; ++i) {
      Pix top = Noise(i * 7 + 1), bottom = Noise(i * 13 + 5);
      if constexpr (kFloat) {
        // Super-white and negative values take the excess paths.
        if (i % 5 == 1) top.red = 1.4f;
        if (i % 7 == 2) bottom.green = -0.3f;
      }
      Pix line = top;
      StdRand rand;
      ApplyPixelLine(&bottom, &line, 1, PixelApplyMode(mode), rand);
      ASSERT_TRUE(SamePixel(Apply(*m.mix, top, bottom, PixelApplyMode(mode)), line)) << "mode " << mode << " " << i;
      ASSERT_TRUE(SamePixel(Apply(*m.mix, top, bottom, PixelApplyMode(mode), false, 1.0), line))
          << "mode " << mode << " " << i;
    }
  }
}

TEST(SingleApplyPixel, OtherModesGiveTheTopWhateverTheStrength) {
  PixelMixer m;
  const Pix top = Make(0.6, 0.2, 0.7, 0.9), bottom = Make(1.0, 0.8, 0.1, 0.4);
  for (int mode : {0, 21, 22, 23, 25, 28, 35, 37, 41, 47, 48, 60, -3})
    for (double s : {0.0, 0.5, 1.0})
      EXPECT_TRUE(SamePixel(Apply(*m.mix, top, bottom, PixelApplyMode(mode), false, s), top)) << mode << " " << s;
}

TEST(SingleApplyPixel, StrengthMixesEveryChannelTowardTheTop) {
  PixelMixer m;
  // Add of 0.2 and 0.4 at half strength: 0.2 + (0.6 - 0.2) / 2.
  const Pix add = Apply(*m.mix, Make(0.6, 0.2, 0.2, 0.2), Make(1.0, 0.4, 0.4, 0.4), kApplyAdd, false, 0.5);
  EXPECT_TRUE(Near(add, 0.6, 0.4, 0.4, 0.4, Steps(1)));
  // Lighter takes the whole bottom, alpha included; half strength mixes the alpha too.
  const Pix lighter = Apply(*m.mix, Make(0.6, 0.1, 0.1, 0.1), Make(1.0, 0.9, 0.9, 0.9), kApplyLighter, false, 0.5);
  EXPECT_TRUE(Near(lighter, 0.8, 0.5, 0.5, 0.5, Steps(1)));
  // A tie keeps the top, alpha included.
  const Pix tie = Apply(*m.mix, Make(0.3, 0.5, 0.5, 0.5), Make(1.0, 0.5, 0.5, 0.5), kApplyLighter);
  EXPECT_TRUE(Near(tie, 0.3, 0.5, 0.5, 0.5, Steps(0.5)));
  // Full strength skips the mix whatever strength is passed.
  EXPECT_TRUE(Near(Apply(*m.mix, Make(1, 0.2, 0.2, 0.2), Make(1, 0.4, 0.4, 0.4), kApplyAdd, true, 0.0), 1.0, 0.6, 0.6,
                   0.6, Steps(1)));
}

TEST(SingleApplyPixel, ModeFormulasAtTheirEdges) {
  PixelMixer m;
  const RGBMix& mix = *m.mix;
  EXPECT_TRUE(Near(Apply(mix, Make(1, 0.2, 0.2, 0.2), Make(1, 0.7, 0.7, 0.7), kApplySubtract), 1, 0.5, 0.5, 0.5,
                   kFloat ? 1e-6 : 2.0 / 255));
  for (double b : {0.0, 1.0})
    EXPECT_TRUE(Near(Apply(mix, Make(1, 0.9, 0.1, 0.6), Make(1, b, b, b), kApplySoftLight), 1, b, b, b, Steps(1)));
  // Saturation with a grey bottom gives the bottom with its alpha.
  EXPECT_TRUE(SamePixel(Apply(mix, Make(0.7, 0.9, 0.1, 0.3), Make(0.4, 0.5, 0.5, 0.5), kApplySaturation),
                        Make(0.4, 0.5, 0.5, 0.5)));
  // Hue with a grey top gives grey at the bottom's luma, with the top's alpha.
  const Pix hue = Apply(mix, Make(0.7, 0.4, 0.4, 0.4), Make(1, 1.0, 0.0, 0.0), kApplyHue);
  EXPECT_TRUE(Near(hue, 0.7, 77.0 / 256, 77.0 / 256, 77.0 / 256, Steps(1)));
#if defined(KRV_BUILD_FLOAT)
  PixFloat t{}, b{};
  t.alpha = b.alpha = 1;
  t.red = 0.5f;
  b.red = 1.5f;  // outside the open range: the smaller value
  EXPECT_FLOAT_EQ(Apply(mix, t, b, kApplyMultiply).red, 0.5f);
  b.red = 1.0f;
  EXPECT_FLOAT_EQ(Apply(mix, t, b, kApplyMultiply).red, 0.5f);
#elif defined(KRV_BUILD_8BIT)
  EXPECT_EQ(Apply(mix, Make(1, 1, 1, 1), Make(1, 0.4, 0.4, 0.4), kApplyMultiply).red, Make(1, 0.4, 0, 0).red);
#endif
}

TEST(SingleApplyPixel, BoostModesFollowTheirCurves) {
  PixelMixer m;
  const RGBMix& mix = *m.mix;
  const double tol = kFloat ? 1e-4 : 2.0 / 255;
  auto one = [&](PixelApplyMode mode, double t, double b) {
    return Frac(Apply(mix, Make(0.5, t, t, t), Make(1, b, b, b), mode).red);
  };
  EXPECT_NEAR(one(kApplyBoostEqPowerPlus, 0.0, 1.0), std::sqrt(0.5), tol);
  EXPECT_NEAR(one(kApplyBoostEqPowerMinus, 0.0, 1.0), 1 - std::sqrt(0.5), tol);
  EXPECT_NEAR(one(kApplyBoostBias, 0.2, 0.8), 0.68, tol);
  EXPECT_NEAR(one(kApplyBoostExpo1, 0.6, 0.5), SoftMax(0.5, 0.6, 0.2), kFloat ? 1e-3 : 3.0 / 255);
  EXPECT_NEAR(one(kApplyBoostExpo2, 0.6, 0.5), SoftMax(0.5, 0.6, 0.03), kFloat ? 1e-3 : 3.0 / 255);
  EXPECT_NEAR(SoftMax(0.5, 0.6, 0.2), 0.6001, 1e-4);
  EXPECT_NEAR(SoftMax(0.5, 0.6, 0.03), 0.6496, 1e-4);
  // Equal values stay: no ln 2 / 51.2 offset; the result keeps the top's alpha.
  const Pix same = Apply(mix, Make(0.5, 0.4, 0.4, 0.4), Make(1, 0.4, 0.4, 0.4), kApplyBoostExpo1);
  EXPECT_TRUE(Near(same, 0.5, 0.4, 0.4, 0.4, Steps(0.5)));
}

}  // namespace
