/*
 * Runs whole images through RGBMix and compares them with formulas, with other image functions or
 * with a second render under different settings. Most tests build Images, fill in a
 * CompositeDataBlock and call the Render helper, which makes a new mixer each time so that no
 * state passes between renders. Tests that look at the mixer itself, such as its mix-back table,
 * its scratch image or its choosers, construct it directly. The boost renderer and the processor
 * count are set outside the mixer and have to be in place before the render that uses them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "RGBMixTestSupport.h"
#include "compat/Multiprocessing.h"
#include "pixelops/blend/PixMapApply.h"
#include "pixelops/composite/CompositePixMaps.h"
#include "pixelops/mix/ChannelProcessMap.h"
#include "pixelops/rgbmix/BoostThroughRGBMix.h"
#include "pixelops/rgbmix/RGBMix.h"

using namespace MixTest;

namespace {

// The background is opaque unless a lower alpha limit is given, while the layer's alpha goes down
// to 0. Equal arguments give equal pixels, which the matte test relies on for its second set.
struct Images {
  PixWorld background, layer, out;
  Images(int w, int h, double backgroundAlphaLow = 1.0, double layerAlphaLow = 0.0)
      : background(w, h), layer(w, h), out(w, h) {
    Fill(background, [&](int x, int y) { return Noise(uint32_t(x * 131 + y * 7 + 3), backgroundAlphaLow); });
    Fill(layer, [&](int x, int y) { return Noise(uint32_t(x * 17 + y * 911 + 11), layerAlphaLow); });
  }
};

PixWorld Copy(const PixWorld& w) {
  PixWorld c(int(w.GetWidth()), int(w.GetHeight()));
  w.CopyTo(c);
  return c;
}

// The output is taken by const reference and still written: const applies to the PixWorld object,
// not to the pixels it gives access to.
void Render(const Images& im, const CompositeDataBlock& block, const PixWorld& out, const PixWorld* matte = nullptr) {
  RGBMix mix(im.background, im.background, im.layer, out, block);
  mix.Render(matte);
}

TEST(RGBMixRender, NormalOverAnOpaqueBackgroundLaysTheLayerByItsAlpha) {
  Images im(23, 9);
  // Over an opaque background both ways of compositing must reduce to the same mix: background
  // 0.2, layer 0.8 and alpha 0.25 give 0.35.
  for (uint8_t alternative : {0, 1}) {
    CompositeDataBlock block;
    block.alternativeCompositing = alternative;
    Render(im, block, im.out);
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 23; ++x) {
        const Pix b = At(im.background, x, y), t = At(im.layer, x, y);
        const double a = Frac(t.alpha);
        auto mix = [a](double bv, double tv) { return bv + (tv - bv) * a; };
        ASSERT_TRUE(Near(At(im.out, x, y), 1.0, mix(Frac(b.red), Frac(t.red)), mix(Frac(b.green), Frac(t.green)),
                         mix(Frac(b.blue), Frac(t.blue)), Steps(1.5)))
            << int(alternative) << " at " << x << "," << y;
      }
  }
}

TEST(RGBMixRender, TransparentPixelsTakeTheOtherImage) {
  // Alphas start at 0.3, so once the two below are cleared, pixel 0 lacks only the layer and pixel
  // 1 only the background. Multiply would show if it were applied to either.
  Images im(4, 1, 0.3, 0.3);
  Ref(im.layer, 0, 0).alpha = 0;
  Ref(im.background, 1, 0).alpha = 0;
  CompositeDataBlock block;
  block.firstMode = kApplyMultiply;
  Render(im, block, im.out);
  EXPECT_TRUE(SamePixel(At(im.out, 0, 0), At(im.background, 0, 0)));
  EXPECT_TRUE(Near(At(im.out, 1, 0), At(im.layer, 1, 0), Steps(0.5)));
}

TEST(RGBMixRender, TwoModesAtHalfMixGiveTheirAverage) {
  Images im(19, 7, 0.5, 0.2);
  CompositeDataBlock block;
  block.firstMode = kApplyMultiply;
  block.secondMode = kApplyScreen;
  block.modeMix = 128.0f;
  Render(im, block, im.out);
  PixWorld first(19, 7), second(19, 7);
  // The second mode and the mix stay at their defaults, so each of these renders shows one mode at
  // full strength.
  CompositeDataBlock one;
  one.firstMode = kApplyMultiply;
  Render(im, one, first);
  one.firstMode = kApplyScreen;
  Render(im, one, second);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 19; ++x) {
      const Pix a = At(first, x, y), b = At(second, x, y);
      auto avg = [](auto u, auto v) { return (Frac(u) + Frac(v)) / 2; };
      ASSERT_TRUE(Near(At(im.out, x, y), avg(a.alpha, b.alpha), avg(a.red, b.red), avg(a.green, b.green),
                       avg(a.blue, b.blue), Steps(1)))
          << x << "," << y;
    }
}

// The mix-back table is read at int(level x 1024): NaN and levels outside 0..1 stay inside it.
TEST(RGBMixRender, MixBackTableIsReadWithinItsEnds) {
  // One image serves for all four arguments because this mixer never renders; only its table is
  // read.
  PixWorld image(2, 2);
  CompositeDataBlock block;
  block.mixBackLow = -256.0f;
  block.mixBackHigh = 256.0f;
  RGBMix mix(image, image, image, image, block);
  const auto& table = mix.MixBackTable();
  ASSERT_EQ(table.size(), size_t(1026));
  EXPECT_FLOAT_EQ(table[0], -1.0f);
  EXPECT_FLOAT_EQ(table[1025], 1.0f);
  // Entry i is low + (high - low) x i / 1025, on a scale where 256 is 1. Level 1.0 reads entry
  // 1024, here about 0.998, so the last entry is reached only by levels above 1.
  EXPECT_FLOAT_EQ(table[1024], -1.0f + 2.0f * 1024.0f / 1025.0f);
  EXPECT_EQ(mix.MixBackWeight(std::numeric_limits<float>::quiet_NaN()), table[0]);
  EXPECT_EQ(mix.MixBackWeight(-3.0f), table[0]);
  EXPECT_EQ(mix.MixBackWeight(1.0f), table[1024]);
  EXPECT_EQ(mix.MixBackWeight(7.0f), table[1025]);
  EXPECT_EQ(mix.MixBackWeight(std::numeric_limits<float>::infinity()), table[1025]);
#if defined(KRV_BUILD_FLOAT)
  // Background alphas a float host can hand in, through mix-back mode 2.
  Images im(4, 1);
  // In mix-back mode 2 the background's alpha is the level. An alpha of 5 would index entry 5120
  // of 1026 if it were not limited.
  Ref(im.background, 0, 0).alpha = std::numeric_limits<float>::quiet_NaN();
  Ref(im.background, 1, 0).alpha = 5.0f;
  Ref(im.background, 2, 0).alpha = -2.0f;
  block.mixBackMode = kMixBackBackground;
  Render(im, block, im.out);
  // Only the fourth pixel has an ordinary alpha, so it alone is checked; for the others it is
  // enough that the table read stays in bounds.
  EXPECT_TRUE(std::isfinite(At(im.out, 3, 0).red));
#endif
}

// A mixer asked not to make its scratch image makes it when the blend needs it.
TEST(RGBMixRender, NoScratchValueMakesTheScratchOnDemand) {
  Images im(11, 5, 0.4);
  CompositeDataBlock block;
  block.firstMode = kApplyDifference;
  PixWorld plain(11, 5);
  // Rendered before noScratch is set, as the reference from a mixer with default settings.
  Render(im, block, plain);
  block.noScratch = 1;
  RGBMix mix(im.background, im.background, im.layer, im.out, block);
  EXPECT_FALSE(mix.HasScratch());
  mix.Render(nullptr);
  EXPECT_TRUE(mix.HasScratch());
  EXPECT_TRUE(SameWorld(im.out, plain));
}

// The matte scales the layer's alpha on a copy: the caller's layer stays as it was.
TEST(RGBMixRender, MatteLeavesTheCallersLayerUnchanged) {
  Images im(9, 4, 0.5);
  PixWorld matte(9, 4);
  // x runs from 0 to 8, so the first column is masked out entirely and the last keeps the layer's
  // full alpha.
  Fill(matte, [](int x, int) { return Make(x / 8.0, 0, 0, 0); });
  const PixWorld before = Copy(im.layer);
  CompositeDataBlock block;
  block.firstMode = kApplyScreen;
  Render(im, block, im.out, &matte);
  EXPECT_TRUE(SameWorld(im.layer, before));
  // The same as a layer whose alpha was scaled beforehand.
  Images scaled(9, 4, 0.5);
  // The background of this set already equals the first one's, so only the layer is replaced. It
  // reads im.layer after the matte render, which works because that render left it unchanged.
  Fill(scaled.layer, [&](int x, int y) {
    Pix p = At(im.layer, x, y);
    p.alpha = Make(Frac(p.alpha) * Frac(At(matte, x, y).alpha), 0, 0, 0).alpha;
    return p;
  });
  Render(scaled, block, scaled.out);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 9; ++x) ASSERT_TRUE(Near(At(im.out, x, y), At(scaled.out, x, y), Steps(1))) << x << "," << y;
}

TEST(RGBMixRender, MixBackTowardTheLayerOrTheBackground) {
  Images im(7, 3, 0.6, 0.1);
  CompositeDataBlock block;
  block.firstMode = kApplyMultiply;
  // -256 is the full weight toward the background, so the match is exact, without a tolerance.
  block.mixBack = -256.0f;
  Render(im, block, im.out);
  EXPECT_TRUE(SameWorld(im.out, im.background));
  // Full positive mix back is the layer composited normally over the background.
  block.mixBack = 256.0f;
  block.compositeOpacity = 200.0f;
  Render(im, block, im.out);
  PixWorld normal = Copy(im.background);
  // Composites into its second argument, which is why normal starts as a copy of the background.
  // The opacity of 200 has to match compositeOpacity above.
  CompositePixMaps(im.layer, normal, nullptr, 200.0f, false);
  EXPECT_TRUE(SameWorld(im.out, normal));
}

TEST(RGBMixRender, DissolveAlphaModeOutputsTheBlendItself) {
  Images im(8, 3, 0.5, 0.5);
  CompositeDataBlock block;
  block.firstMode = kApplyDifference;
  // This alpha mode skips laying the blend over the background, so the output equals a bare image
  // apply at full amounts, alpha included.
  block.alphaMode = kLayeredAlphaDissolve;
  Render(im, block, im.out);
  PixWorld blend(8, 3);
  PixMapApply(im.background, blend, im.layer, kApplyDifference, kApplyAmountFull, kApplyAmountFull, 0).Apply(false);
  EXPECT_TRUE(SameWorld(im.out, blend));
}

// The image apply's boost modes are the mixer's at the apply's share; checked against the
// equal-power curve computed here for opaque images.
TEST(RGBMixRender, BoostModesOfTheImageApplyGoThroughTheMixer) {
  // Has to be set before the first Apply below, since the image apply reaches the mixer's boost
  // modes through this function.
  SetBoostBlendRenderer(&RenderBoostThroughRGBMix);
  Images im(13, 5);
  Fill(im.layer, [](int x, int y) {
    Pix p = Noise(uint32_t(x * 5 + y * 77 + 1));
    p.alpha = BuildTraits::kWhite;
    return p;
  });
  // Walks the enumerators from the first boost mode to the last and so depends on their being
  // consecutive.
  for (int mode = kApplyBoostExpo1; mode <= kApplyBoostBias; ++mode) {
    // The apply works in place on its destination, so applied starts out as the layer.
    PixWorld applied = Copy(im.layer), mixed(13, 5);
    // One half in the apply's own scale, 0.5 in float and half of kApplyAmountFull otherwise, to
    // match the mixer's modeMix of 128 out of 256.
    const ApplyAmount half = kFloat ? ApplyAmount(0.5f) : ApplyAmount(kApplyAmountFull / 2);
    PixMapApply(im.background, applied, PixelApplyMode(mode), half, kApplyAmountFull, 0).Apply(false);
    CompositeDataBlock block;
    block.firstMode = PixelApplyMode(mode);
    block.modeMix = 128.0f;
    Render(im, block, mixed);
    ASSERT_TRUE(SameWorld(applied, mixed)) << mode;
    if (mode != kApplyBoostEqPowerPlus) continue;
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 13; ++x) {
        const Pix b = At(im.background, x, y), t = At(im.layer, x, y);
        // The curve is the root of the mean square, then moved halfway back to the layer for the
        // half share: 0.6 and 0.8 give 0.707 and then 0.754. Equal inputs return unchanged, which
        // avoids rounding in the root.
        auto half = [](auto bv, auto tv) {
          const double v = std::sqrt((Frac(bv) * Frac(bv) + Frac(tv) * Frac(tv)) / 2);
          return Frac(bv) == Frac(tv) ? Frac(bv) : v + (Frac(tv) - v) * 0.5;
        };
        ASSERT_TRUE(Near(At(applied, x, y), 1.0, half(b.red, t.red), half(b.green, t.green), half(b.blue, t.blue),
                         Steps(1.5)))
            << x << "," << y;
      }
  }
}

// Lines split over sixteen workers give the pixels of one thread.
TEST(RGBMixRender, SixteenWorkersGiveTheResultOfOne) {
  // 61 lines do not divide evenly by sixteen, so the workers get unequal shares. Alphas from 0 up
  // on both images bring in the clear and translucent cases as well.
  Images im(97, 61, 0.0, 0.0);
  CompositeDataBlock block;
  block.firstMode = kApplyOverlay;
  block.secondMode = kApplyHue;
  block.modeMix = 100.0f;
  block.brightnessRed = 10.0f;
  block.contrastBlue = -20.0f;
  block.levels = 1;
  block.gamma = 1.4f;
  block.mixBackMode = kMixBackBackground;
  block.mixBackLow = 64.0f;
  block.mixBackHigh = -128.0f;
  PixWorld results[2] = {PixWorld(97, 61), PixWorld(97, 61)};
  const unsigned long counts[2] = {1, 16};
  for (uint8_t alternative : {0, 1}) {
    block.alternativeCompositing = alternative;
    for (int i = 0; i < 2; ++i) {
      // The count applies to the renders that follow, so it is set before each one and put back to
      // 0 before the comparison.
      MPSetProcessorsForTesting(counts[i]);
      Render(im, block, results[i]);
    }
    MPSetProcessorsForTesting(0);
    EXPECT_TRUE(SameWorld(results[0], results[1])) << int(alternative);
  }
}

// A chooser whose map keeps the left half: mix-back mode 1 weighs by it.
class HalfChooser : public MixChooser {
 public:
  bool OptedOut() const override { return false; }
  // Clears the columns from the middle on and leaves the rest as the mixer filled them: of 8
  // columns, 4 to 7 become 0.
  void ScaleProcessMap(ChannelProcessMap* map) override {
    for (int y = 0; y < map->Rows(); ++y)
      for (int x = map->Columns() / 2; x < map->Columns(); ++x) map->Row(y)[x] = 0;
    ++mScaled;
  }
  // Only counts the call and leaves the images alone, so it cannot affect the pixels being
  // compared.
  void MixPixMaps(const PixWorld&, const PixWorld&, float) override { ++mMixed; }
  int mScaled = 0, mMixed = 0;
};

TEST(RGBMixRender, ChooserMapsWeighTheMixBack) {
  Images im(8, 3, 0.5, 0.5);
  CompositeDataBlock block;
  block.firstMode = kApplyDifference;
  block.mixBackMode = kMixBackChoosers;
  block.mixBackLow = 0.0f;                      // where the map is 0: the composite unchanged
  // A map value of 1 reads entry 1024 of a table that ends at 1025, so the end value is stretched
  // to make that entry exactly -1: -256.25 / 256 x 1024 / 1025.
  block.mixBackHigh = -256.0f * 1025.0f / 1024.0f;  // where it is 1: the background
  PixWorld plain(8, 3);
  CompositeDataBlock noMixBack = block;
  noMixBack.mixBackMode = kMixBackNone;
  Render(im, noMixBack, plain);
  HalfChooser chooser;
  MixChooser* choosers[] = {&chooser};
  RGBMix mix(im.background, im.background, im.layer, im.out, block, 1, choosers);
  mix.Render(nullptr);
  EXPECT_EQ(chooser.mScaled, 1);
  EXPECT_EQ(chooser.mMixed, 0);  // mode 1 uses the maps instead of the choosers' own mix
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 8; ++x) {
      // The left half passes through the mix at full weight and may be off by one step. On the
      // right the weight is 0 and the pixels must be identical.
      if (x < 4) ASSERT_TRUE(Near(At(im.out, x, y), At(im.background, x, y), Steps(1))) << x << "," << y;
      else ASSERT_TRUE(SamePixel(At(im.out, x, y), At(plain, x, y))) << x << "," << y;
    }
  // Without a chooser mix back each chooser mixes the result back itself.
  HalfChooser other;
  MixChooser* others[] = {&other};
  RGBMix(im.background, im.background, im.layer, im.out, noMixBack, 1, others).Render(nullptr);
  EXPECT_EQ(other.mMixed, 1);
}

}  // namespace
