/*
 * Builds a small source and layer, runs them through LayeredComposite and checks the pixels
 * against a direct RGBMix, a second render or a formula written out in the test. The constructor
 * takes the block and normalises its modes, and Render then does the work with an optional matte.
 * Several tests pass the source or the layer as the destination too, so they take copies or read
 * pixels before rendering.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "RGBMixTestSupport.h"
#include "pixelops/rgbmix/LayeredComposite.h"
#include "pixelops/rgbmix/RGBMix.h"

using namespace MixTest;

namespace {

// Noise is seeded from the coordinates alone, so two Layers of the same size hold the same pixels.
// The source's alphas start at 0.3, while the layer's go down to 0.
struct Layers {
  PixWorld source, layer, out;
  Layers(int w, int h) : source(w, h), layer(w, h), out(w, h) {
    Fill(source, [](int x, int y) { return Noise(uint32_t(x * 37 + y * 5 + 2), 0.3); });
    Fill(layer, [](int x, int y) { return Noise(uint32_t(x * 3 + y * 101 + 9), 0.0); });
  }
};

PixWorld Copy(const PixWorld& w) {
  PixWorld c(int(w.GetWidth()), int(w.GetHeight()));
  w.CopyTo(c);
  return c;
}

LayeredCompositeDataBlock Modes(PixelApplyMode first, PixelApplyMode second, float mix) {
  LayeredCompositeDataBlock block;
  block.composite.firstMode = first;
  block.composite.secondMode = second;
  block.composite.modeMix = mix;
  return block;
}

// A normal first mode trades places with the second and the mix becomes its complement: 256 - 64 =
// 192. Equal modes collapse to one at 256, and at 256 the second mode has no share and is replaced
// by the first. Only two different modes at a partial mix, such as hue and add at 90, stay as
// given.
TEST(LayeredComposite, ModesAreNormalised) {
  Layers l(2, 2);
  struct Case {
    PixelApplyMode m1, m2;
    float mix;
    PixelApplyMode want1, want2;
    float wantMix;
  };
  const Case cases[] = {
      {kApplyNormal, kApplyMultiply, 64.0f, kApplyMultiply, kApplyNormal, 192.0f},
      {kApplyScreen, kApplyScreen, 100.0f, kApplyScreen, kApplyScreen, 256.0f},
      {kApplyNormal, kApplyNormal, 7.0f, kApplyNormal, kApplyNormal, 256.0f},
      {kApplyHue, kApplyAdd, 256.0f, kApplyHue, kApplyHue, 256.0f},
      {kApplyHue, kApplyAdd, 90.0f, kApplyHue, kApplyAdd, 90.0f},
  };
  for (const Case& c : cases) {
    // The block is read back without a Render, so the modes must already be normalised by then.
    LayeredComposite lc(l.source, l.layer, l.out, Modes(c.m1, c.m2, c.mix));
    EXPECT_EQ(lc.Block().composite.firstMode, c.want1) << c.m1 << " " << c.m2;
    EXPECT_EQ(lc.Block().composite.secondMode, c.want2) << c.m1 << " " << c.m2;
    EXPECT_EQ(lc.Block().composite.modeMix, c.wantMix) << c.m1 << " " << c.m2;
  }
}

// The second mode alone at mix 64 is the first mode at 192.
TEST(LayeredComposite, SecondModeAloneIsTheFirstAtTheComplementMix) {
  Layers l(17, 6);
  LayeredComposite(l.source, l.layer, l.out, Modes(kApplyNormal, kApplyMultiply, 64.0f)).Render(nullptr);
  // The second mode keeps its default here, so 192 of 256 gives three quarters multiply and one
  // quarter plain layer.
  CompositeDataBlock block;
  block.firstMode = kApplyMultiply;
  block.modeMix = 192.0f;
  PixWorld direct(17, 6);
  RGBMix(l.source, l.source, l.layer, direct, block).Render(nullptr);
  EXPECT_TRUE(SameWorld(l.out, direct));
}

TEST(LayeredComposite, BehindOpacityPutsTheSourceOverAFadedLayer) {
  Layers l(11, 4);
  LayeredCompositeDataBlock block;
  // With the layer's opacity at 0 nothing is laid in front, and what remains is the layer behind
  // the source at 128 / 256, one half.
  block.layerOpacity = 0.0f;
  block.behindOpacity = 128.0f;
  LayeredComposite(l.source, l.layer, l.out, block).Render(nullptr);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 11; ++x) {
      const Pix s = At(l.source, x, y), t = At(l.layer, x, y);
      // The source is on top here, so its alpha h covers the faded layer. With h = 0.6 and a layer
      // alpha of 0.8, da is 0.4, under is 0.4 x 0.4 = 0.16 and the result's alpha is 0.76.
      const double h = Frac(s.alpha), da = Frac(t.alpha) * 0.5;
      const double under = (1 - h) * da, a = h + under;
      // Where both alphas are 0 there is nothing to divide by, and the source's colour is
      // expected.
      auto over = [&](auto sv, auto tv) { return a > 0 ? (under * Frac(tv) + h * Frac(sv)) / a : Frac(sv); };
      ASSERT_TRUE(Near(At(l.out, x, y), a, over(s.red, t.red), over(s.green, t.green), over(s.blue, t.blue),
                       Steps(1.5)))
          << x << "," << y;
    }
}

// A destination that is also the source still sees the untouched source for the second mode.
TEST(LayeredComposite, DestinationMayBeTheSourceWhileModesAreMixed) {
  Layers l(13, 5);
  const LayeredCompositeDataBlock block = Modes(kApplyMultiply, kApplyScreen, 100.0f);
  LayeredComposite(l.source, l.layer, l.out, block).Render(nullptr);
  // A copy, because the render overwrites it and l.source is still needed for the layer case
  // below.
  PixWorld inPlace = Copy(l.source);
  LayeredComposite aliased(inPlace, l.layer, inPlace, block);
  // Makes sure that normalising has not reduced the block to one mode, in which case the second
  // mode would never read the source again.
  EXPECT_TRUE(aliased.ModesMixed());
  aliased.Render(nullptr);
  EXPECT_TRUE(SameWorld(inPlace, l.out));
  PixWorld layerInPlace = Copy(l.layer);
  PixWorld separate(13, 5);
  LayeredComposite(l.source, l.layer, separate, block).Render(nullptr);
  LayeredComposite(l.source, layerInPlace, layerInPlace, block).Render(nullptr);
  EXPECT_TRUE(SameWorld(layerInPlace, separate));
}

// The matte reaches the layer's alpha that alpha mode 2 copies, while the host's layer stays.
TEST(LayeredComposite, MatteWorksOnItsOwnCopyOfTheLayer) {
  Layers l(9, 3);
  PixWorld matte(9, 3);
  // x + y runs from 0 to 10, so the matte covers the whole range from clear to full.
  Fill(matte, [](int x, int y) { return Make((x + y) / 10.0, 0, 0, 0); });
  const PixWorld before = Copy(l.layer);
  LayeredCompositeDataBlock block = Modes(kApplyDifference, kApplyNormal, 256.0f);
  block.alphaMode = kLayeredAlphaLayer;
  LayeredComposite(l.source, l.layer, l.out, block).Render(&matte);
  EXPECT_TRUE(SameWorld(l.layer, before));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 9; ++x)
      ASSERT_NEAR(Frac(At(l.out, x, y).alpha), Frac(At(l.layer, x, y).alpha) * Frac(At(matte, x, y).alpha), Steps(1))
          << x << "," << y;
  // Alpha mode 0 takes the source's alpha.
  block.alphaMode = kLayeredAlphaSource;
  LayeredComposite(l.source, l.layer, l.out, block).Render(&matte);
  for (int x = 0; x < 9; ++x) ASSERT_EQ(At(l.out, x, 1).alpha, At(l.source, x, 1).alpha);
}

// Alpha mode 2 with the layer as the destination still gives the layer's own alpha.
TEST(LayeredComposite, LayerAlphaSurvivesALayerThatIsTheDestination) {
  Layers l(9, 3);
  // Alphas from 0.1 to 0.9. A composited alpha would be visibly higher: 0.1 over a source of 0.3
  // gives 1 - 0.9 x 0.7 = 0.37.
  Fill(l.layer, [](int x, int y) { return Make(0.1 + 0.08 * (x + y), 0.4, 0.6, 0.2); });
  const PixWorld before = Copy(l.layer);
  LayeredCompositeDataBlock block;
  block.InitForKrvIceModes(KrvIceApplyMode(1), 100.0f, kLayeredAlphaComposite);  // "Add"
  block.alphaMode = kLayeredAlphaLayer;
  // The layer is overwritten while its alpha is still needed, so the comparison has to use the
  // copy taken before.
  LayeredComposite(l.source, l.layer, l.layer, block).Render(nullptr);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 9; ++x) ASSERT_EQ(At(l.layer, x, y).alpha, At(before, x, y).alpha) << x << "," << y;
}

// The glow's operation step: "Add" of a glow over a bright source, in front with the glow's
// alpha kept. The float build carries the sum's excess above 1 into the composite; the integer
// builds clamp the sum at full before laying it over the source.
TEST(LayeredComposite, AddInFrontCarriesTheExcessOnlyInFloat) {
  struct Case {
    double sourceAlpha, glowAlpha, glowColour;
  };
  const Case cases[] = {
      {1.0, 0.698, 0.78},  // opaque ramp under a glow whose sum passes full
      {0.5, 0.05, 1.0},    // translucent source, faint glow
      {0.5, 0.3, 0.05},    // sum within range: all depths agree
      {0.2, 0.6, 0.9},     // the glow reaches beyond the source's alpha
      {0.0, 0.4, 0.7},     // clear source: the glow itself
  };
  const double sourceColour = 0.82;
  for (const Case& c : cases) {
    PixWorld source(1, 1), glow(1, 1);
    Ref(source, 0, 0) = Make(c.sourceAlpha, sourceColour, sourceColour, sourceColour);
    Ref(glow, 0, 0) = Make(c.glowAlpha, c.glowColour, c.glowColour, c.glowColour);
    // Read before rendering, since the glow is also the destination. Reading back also gives the
    // values as the channel type stores them, so rounding of the inputs does not count against the
    // result.
    const Pix s = At(source, 0, 0), g = At(glow, 0, 0);
    LayeredCompositeDataBlock block;
    block.InitForKrvIceModes(KrvIceApplyMode(1), 100.0f, kLayeredAlphaComposite);
    block.alphaMode = kLayeredAlphaLayer;
    LayeredComposite(source, glow, glow, block, 0, nullptr).Render(nullptr);

    const double f = Frac(s.alpha), h = Frac(g.alpha), b = Frac(s.red), t = Frac(g.red);
    // For the first case the sum is 1.6. Float keeps it and ends at 0.82 + 0.78 x 0.698 = 1.364;
    // the integer builds use 1 and end at 0.82 + 0.18 x 0.698 = 0.946.
    const double x = kFloat ? b + t : std::min(b + t, 1.0);
    const double under = (1 - h) * f;
    auto over = [&](double top) { return (under * b + h * top) / (h + under); };
    // Four cases: a clear source gives the glow's colour, an opaque one a plain mix, a translucent
    // one the weighted composite. Where the glow's alpha exceeds the source's, the result also
    // moves toward the unblended glow by (h - f) / h, which is 2/3 for alphas 0.2 and 0.6.
    double want;
    if (f <= 0) want = t;
    else if (f >= 1) want = b + (x - b) * h;
    else want = f < h ? over(x) + (over(t) - over(x)) * (h - f) / h : over(x);
    EXPECT_TRUE(Near(At(glow, 0, 0), h, want, want, want, Steps(2)))
        << "source alpha " << c.sourceAlpha << ", glow " << c.glowAlpha << " / " << c.glowColour;
  }
}

TEST(LayeredComposite, LayerModeMenuSettings) {
  LayeredCompositeDataBlock block;
  // Menu mode 17 sets the dissolve alpha mode itself and overrides the one passed in, while mode 0
  // below keeps the caller's.
  block.InitForKrvIceModes(KrvIceApplyMode(17), 50.0f, kLayeredAlphaSource);
  EXPECT_EQ(block.alphaMode, kLayeredAlphaDissolve);
  EXPECT_FLOAT_EQ(block.layerOpacity, 128.0f);
  EXPECT_EQ(block.composite.modeMix, 256.0f);
  // The output range is filled in although levels stay 0, so these two values alone do not switch
  // the levels on.
  EXPECT_EQ(block.composite.outputLow, 16.0f);
  EXPECT_EQ(block.composite.outputHigh, 235.0f);
  EXPECT_EQ(block.composite.levels, 0);
  EXPECT_EQ(block.composite.alternativeCompositing, 1);
  // The same block is initialised again, which shows that the dissolve alpha mode of the first
  // call does not linger.
  block.InitForKrvIceModes(KrvIceApplyMode(0), 100.0f, kLayeredAlphaLayer);
  EXPECT_EQ(block.alphaMode, kLayeredAlphaLayer);
  EXPECT_EQ(block.composite.firstMode, kApplyNormal);
}

TEST(LayeredComposite, NormalizeMixExtrapolatesColoursOnly) {
  const Pix a[2] = {Make(0.5, 0.2, 0.4, 0.5), Make(0.2, 0.5, 0.5, 0.5)};
  Pix b[2] = {Make(1.0, 0.7, 0.4, 0.6), Make(1.0, 0.7, 0.7, 0.7)};
  // The result replaces b. Red is 0.2 + 0.5 x 1.2 = 0.8 and blue 0.5 + 0.1 x 1.2 = 0.62, but alpha
  // stops at b's 1.0 instead of going on to 1.1.
  MixLineRGBANormalize(a, b, 1, 1.2f);
  EXPECT_TRUE(Near(b[0], 1.0, 0.8, 0.4, 0.62, Steps(1)));
  // Below a mix of 1 alpha is interpolated like the colours: 0.2 + 0.8 x 0.5 = 0.6.
  MixLineRGBANormalize(a + 1, b + 1, 1, 0.5f);
  EXPECT_TRUE(Near(b[1], 0.6, 0.6, 0.6, 0.6, Steps(1)));
}

}  // namespace
