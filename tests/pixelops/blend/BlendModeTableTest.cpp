// Edge cases of the two-line and amount forms, in the depths each belongs to.
#include <gtest/gtest.h>

#include <cmath>

#include "BlendTestSupport.h"

namespace {

using namespace BlendTest;

Pix ApplyTwoLine(Pix bottom, Pix top, PixelApplyMode mode) {
  StdRand rand(1);
  ApplyPixelLine(&bottom, &top, 1, mode, rand);
  return top;
}

Pix ApplyAmount(Pix bottom, Pix top, ::ApplyAmount amount, PixelApplyMode mode) {
  StdRand rand(1);
  ApplyPixelLine(&bottom, &top, 1, amount, mode, rand);
  return top;
}

// A grey pixel with one channel value.
Pix Grey(double alpha, double v) { return Make(alpha, v, v, v); }

TEST(BlendModeFloatTest, OutOfRangeInputFollowsTheFloatRules) {
  if constexpr (!kFloatBuild) GTEST_SKIP() << "float-only cases";
  struct Case {
    PixelApplyMode mode;
    float bottom, top, expected;
  } cases[] = {
      {kApplyMultiply, 0.5f, 2.0f, 0.5f},     // outside 0..1: the minimum
      {kApplyMultiply, 0.5f, 0.5f, 0.25f},
      {kApplyScreen, 0.5f, -0.2f, 0.5f},      // outside 0..1: the maximum
      {kApplyScreen, 0.5f, 0.5f, 0.75f},
      {kApplyOverlay, 1.5f, 0.5f, 1.5f},      // 1 + the bottom's excess 0.5
      {kApplyOverlay, 0.25f, 0.5f, 0.25f},
      {kApplyScaleMultiply, 0.5f, 0.5f, 1.0f},
      {kApplyScaleScreen, 1.25f, 0.5f, 1.25f},
      {kApplySoftLight, 1.5f, 1.0f, 1.5f},
      {kApplyHardLight, 0.5f, 1.5f, 1.5f},     // T outside: T + the bottom's excess
      {kApplySubtract, 20.0f / 255.0f, 10.0f / 255.0f, 10.0f / 255.0f},  // folded: 0.0392
      {kApplySubtract, 0.5f, 2.0f, 0.5f},      // 1.5 above hi = 1 folds to 0.5
      {kApplyAdd, 0.75f, 0.75f, 1.5f},
      {kApplySubtractBottom, 0.75f, 0.25f, -0.5f},
      {kApplySubtractTop, 0.25f, 0.75f, -0.5f},
      {kApplyDifferenceX4, 0.5f, 0.25f, 1.0f},
      {kApplyAnd, 0.75f, 0.5f, 0.5f},
      {kApplyOr, 0.25f, 0.5f, 0.75f},
      {kApplyXor, 1.0f, 1.0f, 0.0f},
      {kApplyAnd, 2.0f, -1.0f, 0.0f},
  };
  for (const Case& c : cases) {
    Pix r = ApplyTwoLine(Grey(1, c.bottom), Grey(1, c.top), c.mode);
    EXPECT_NEAR(r.red, c.expected, 1e-6) << "mode " << c.mode;
    EXPECT_NEAR(r.blue, c.expected, 1e-6) << "mode " << c.mode;
    EXPECT_EQ(r.alpha, 1.0f);
  }
  EXPECT_NEAR(ApplyTwoLine(Grey(1, 20.0 / 255), Grey(1, 10.0 / 255), kApplySubtract).red, 0.0392, 1e-4);
}

TEST(BlendModeFloatTest, BitModesQuantiseNanToZero) {
#if defined(KRV_BUILD_FLOAT)
  Pix top = Grey(1, 0.5);
  top.red = std::nanf("");
  Pix r = ApplyTwoLine(Grey(1, 1.0), top, kApplyOr);
  EXPECT_EQ(r.red, 1.0f);    // NaN quantises to 0: 0 OR 32768
  EXPECT_EQ(r.green, 1.5f);  // 16384 OR 32768
#else
  GTEST_SKIP() << "float-only case";
#endif
}

TEST(BlendModeTest, SubtractWrapsInTheIntegerBuilds) {
  Pix r = ApplyTwoLine(Make(1, 20 / 255.0, 0, 0), Make(1, 10 / 255.0, 0, 0), kApplySubtract);
#if defined(KRV_BUILD_FLOAT)
  EXPECT_NEAR(r.red, 0.0392, 1e-4);
#elif defined(KRV_BUILD_8BIT)
  EXPECT_EQ(r.red, 246);
#else
  (void)r;
  Pix64 b = Pix64::Black, t = Pix64::Black;
  b.red = 20;
  t.red = 10;
  EXPECT_EQ(ApplyTwoLine(b, t, kApplySubtract).red, 32758);
#endif
}

TEST(BlendModeTest, IntegerArithmeticOfTheContrastModes) {
#if defined(KRV_BUILD_8BIT)
  {
    const struct {
      PixelApplyMode mode;
      int bottom, top, expected;
    } cases[] = {
        {kApplyMultiply, 100, 255, 100}, {kApplyMultiply, 255, 100, 99},  {kApplyScreen, 100, 100, 161},
        {kApplyScaleMultiply, 100, 100, 156}, {kApplyScaleScreen, 200, 200, 232}, {kApplyOverlay, 100, 100, 78},
        {kApplyOverlay, 200, 100, 189},  {kApplySoftLight, 100, 200, 134}, {kApplyHardLight, 100, 64, 63},
        {kApplyHardLight, 100, 200, 169}, {kApplyFiftyFiftyMix, 3, 4, 3},  {kApplyAdd, 200, 100, 255},
        {kApplyDifferenceX2, 10, 200, 255}, {kApplySubtractTop, 10, 20, 0}, {kApplySubtractBottom, 20, 10, 0},
        {kApplyAnd, 0xF0, 0x3C, 0x30},   {kApplyOr, 0xF0, 0x3C, 0xFC},     {kApplyXor, 0xF0, 0x3C, 0xCC},
    };
    for (const auto& c : cases) {
      Pix32 b = Pix32::Black, t = Pix32::Black;
      b.red = uint8_t(c.bottom);
      t.red = uint8_t(c.top);
      EXPECT_EQ(ApplyTwoLine(b, t, c.mode).red, c.expected) << "mode " << c.mode;
    }
  }
#elif defined(KRV_BUILD_16BIT)
  {
    const struct {
      PixelApplyMode mode;
      int bottom, top, expected;
    } cases[] = {
        {kApplyMultiply, 16384, 16384, 8192}, {kApplyScreen, 16384, 16384, 24576},
        {kApplyScaleMultiply, 16384, 16384, 32768}, {kApplyOverlay, 8192, 16384, 8192},
        {kApplyOverlay, 24576, 16384, 24576},  {kApplySoftLight, 16384, 32768, 24576},
        {kApplyHardLight, 16384, 8192, 10240}, {kApplyAnd, 0x7F00, 0x0FF0, 0x0F00},
    };
    for (const auto& c : cases) {
      Pix64 b = Pix64::Black, t = Pix64::Black;
      b.red = uint16_t(c.bottom);
      t.red = uint16_t(c.top);
      EXPECT_EQ(ApplyTwoLine(b, t, c.mode).red, c.expected) << "mode " << c.mode;
    }
  }
#else
  GTEST_SKIP() << "integer-only cases";
#endif
}

TEST(BlendModeTest, LighterAndDarkerChooseWholePixelsAndTiesKeepTheTop) {
  // Equal weighted sums: 77 x 150 (red) against 150 x 77 (green).
  Pix top, bottom;
#if defined(KRV_BUILD_FLOAT)
  top = PixFloat{{0.5f, 150.0f / 256, 0, 0}};
  bottom = PixFloat{{1.0f, 0, 77.0f / 256, 0}};
#elif defined(KRV_BUILD_8BIT)
  top = Pix32{{100, 150, 0, 0}};
  bottom = Pix32{{255, 0, 77, 0}};
#else
  top = Pix64{{1000, 150 * 64, 0, 0}};
  bottom = Pix64{{32768, 0, 77 * 64, 0}};
#endif
  EXPECT_TRUE(Same(ApplyTwoLine(bottom, top, kApplyLighter), top));
  EXPECT_TRUE(Same(ApplyTwoLine(bottom, top, kApplyDarker), top));
  Pix brighter = bottom;
  brighter.blue = Level(0.5);
  EXPECT_TRUE(Same(ApplyTwoLine(brighter, top, kApplyLighter), brighter));  // alpha included
  EXPECT_TRUE(Same(ApplyTwoLine(brighter, top, kApplyDarker), top));
  EXPECT_TRUE(Same(ApplyTwoLine(top, brighter, kApplyDarker), top));
}

TEST(BlendModeTest, GreyHueAndSaturation) {
  const Pix colourful = Make(0.5, 0.8, 0.2, 0.4);
  // Hue on a grey top: a grey at the bottom's luminance.
  Pix r = ApplyTwoLine(colourful, Grey(0.25, 0.9), kApplyHue);
  EXPECT_EQ(r.red, r.green);
  EXPECT_EQ(r.green, r.blue);
  EXPECT_EQ(r.alpha, Level(0.25));
  const double luma = (77 * 0.8 + 150 * 0.2 + 29 * 0.4) / 256;
  EXPECT_NEAR(double(r.red), double(Level(luma)), 1.0 * Step());
  // Saturation on a grey bottom: the bottom pixel, its alpha included.
  const Pix grey = Grey(0.75, 0.3);
  EXPECT_TRUE(Same(ApplyTwoLine(grey, colourful, kApplySaturation), grey));
  if constexpr (kFloatBuild) {
    // Over a grey top the bottom's luminance is taken clamped.
    Pix s = ApplyTwoLine(Grey(1, 1.5), Grey(1, 0.2), kApplyHue);
    EXPECT_EQ(s.red, 1.0f);
  }
}

TEST(BlendModeTest, ColorAndLuminosityKeepOffsetsWithinRange) {
  const Pix bottom = Make(1, 0.9, 0.9, 0.9), top = Make(0.5, 1.0, 0.0, 0.0);
  Pix c = ApplyTwoLine(bottom, top, kApplyColor);
  EXPECT_EQ(c.alpha, Level(0.5));
  EXPECT_GT(c.red, c.green);
  // Offsets are limited to the range before the float build re-centres them with Y.
  EXPECT_LE(double(c.red), double(Level(1.0)) + 0.01);
  EXPECT_GE(double(c.green), -0.01);
  Pix l = ApplyTwoLine(top, bottom, kApplyLuminosity);  // luminosity of the top (0.9) wins
  EXPECT_EQ(l.alpha, Level(1.0));
  EXPECT_GT(l.red, l.green);
  EXPECT_LE(double(l.red), double(Level(1.0)) + 0.01);
}

TEST(BlendModeTest, ChannelAndLumaChoicesAroundTheMiddle) {
  Pix r = ApplyTwoLine(Make(1, 0.9, 0.5, 0.45), Make(1, 0.6, 0.1, 0.5), kApplyChannelNearerMid);
  EXPECT_EQ(r.red, Level(0.6));
  EXPECT_EQ(r.green, Level(0.5));
  EXPECT_EQ(r.blue, Level(0.5));
  r = ApplyTwoLine(Make(1, 0.9, 0.5, 0.45), Make(1, 0.6, 0.1, 0.5), kApplyChannelFartherMid);
  EXPECT_EQ(r.red, Level(0.9));
  EXPECT_EQ(r.green, Level(0.1));
  const Pix dark = Make(0.3, 0.05, 0.05, 0.05), middle = Make(1, 0.5, 0.55, 0.5);
  EXPECT_TRUE(Same(ApplyTwoLine(dark, middle, kApplyLumaFartherMid), dark));
  EXPECT_TRUE(Same(ApplyTwoLine(middle, dark, kApplyLumaNearerMid), middle));
  EXPECT_TRUE(Same(ApplyTwoLine(middle, dark, kApplyLumaFartherMid), dark));
}

TEST(BlendModeTest, MidPointAndLumaWeightsOfEachDepth) {
  // One step below the middle against the middle: the integer builds centre on 128 (16384),
  // so the bottom is nearer; in float 127/255 and 128/255 are equally far from 0.5.
  Pix top = Pix::Black, bottom = Pix::Black;
#if defined(KRV_BUILD_FLOAT)
  top.red = 127.0f / 255.0f;
  bottom.red = 128.0f / 255.0f;
  EXPECT_EQ(ApplyTwoLine(bottom, top, kApplyChannelNearerMid).red, top.red);
#elif defined(KRV_BUILD_8BIT)
  top.red = 127;
  bottom.red = 128;
  EXPECT_EQ(ApplyTwoLine(bottom, top, kApplyChannelNearerMid).red, 128);
#else
  top.red = 16383;
  bottom.red = 16384;
  EXPECT_EQ(ApplyTwoLine(bottom, top, kApplyChannelNearerMid).red, 16384);
#endif
  // The luma mask of an opaque green top: 0.59 in float, (150 x full) >> 8 in the integer
  // builds.
  const Pix mask = ApplyTwoLine(Make(1, 0, 0, 0), Make(1, 0, 1, 0), kApplyLumaMask);
#if defined(KRV_BUILD_FLOAT)
  EXPECT_FLOAT_EQ(mask.alpha, 0.59f);
#elif defined(KRV_BUILD_8BIT)
  EXPECT_EQ(mask.alpha, 149);
#else
  EXPECT_EQ(mask.alpha, 19200);
#endif
}

TEST(BlendModeTest, MasksTakeTheBottomsColours) {
  const Pix bottom = Make(0.5, 0.2, 0.4, 0.6), top = Make(0.5, 1, 1, 1);
  const double tol = 1.0 * Step();
  Pix r = ApplyTwoLine(bottom, top, kApplyAlphaMask);
  EXPECT_NEAR(double(r.alpha), double(Level(0.25)), tol);
  EXPECT_EQ(r.red, bottom.red);
  r = ApplyTwoLine(bottom, top, kApplyInverseAlphaMask);
  EXPECT_NEAR(double(r.alpha), double(Level(0.25)), tol);
  r = ApplyTwoLine(bottom, top, kApplyLumaMask);  // white top: Y = 1
  EXPECT_NEAR(double(r.alpha), double(Level(0.25)), 2 * tol);
  r = ApplyTwoLine(bottom, top, kApplyInverseLumaMask);
  EXPECT_NEAR(double(r.alpha), double(Level(0.25)), 2 * tol);
  EXPECT_EQ(r.blue, bottom.blue);
}

TEST(BlendModeTest, AddAlpha) {
  EXPECT_TRUE(Same(ApplyTwoLine(Make(0, 0.5, 0.5, 0.5), Make(0, 1, 1, 1), kApplyAddAlpha), Pix::Transparent));
  // Alphas 0.7 and 0.6: opaque, colour T x 0.7 + B x 0.3.
  Pix r = ApplyTwoLine(Make(0.6, 0.2, 0.2, 0.2), Make(0.7, 1.0, 0.0, 0.5), kApplyAddAlpha);
  EXPECT_EQ(r.alpha, Level(1));
  EXPECT_NEAR(double(r.red), double(Level(0.7 + 0.06)), 2 * Step());
  EXPECT_NEAR(double(r.green), double(Level(0.06)), 2 * Step());
  EXPECT_NEAR(double(r.blue), double(Level(0.35 + 0.06)), 2 * Step());
  // Below full: both colours weighted by their alphas over the sum.
  r = ApplyTwoLine(Make(0.2, 0.2, 0.2, 0.2), Make(0.4, 0.8, 0.8, 0.8), kApplyAddAlpha);
  EXPECT_NEAR(double(r.alpha), double(Level(0.6)), Step());
  EXPECT_NEAR(double(r.red), double(Level((0.8 * 0.4 + 0.2 * 0.2) / 0.6)), 2 * Step());
  // Add Premultiplied: the top's colours count as premultiplied.
  r = ApplyTwoLine(Make(1.0, 0.2, 0.2, 0.2), Make(0.5, 0.4, 0.4, 0.4), kApplyAddPremultiplied);
  EXPECT_NEAR(double(r.alpha), double(Level(1)), Step());
  EXPECT_NEAR(double(r.red), double(Level(0.2 * 0.5 + 0.4)), 2 * Step());
  EXPECT_TRUE(Same(ApplyTwoLine(Make(0, 1, 1, 1), Make(0, 1, 1, 1), kApplyAddPremultiplied), Pix::Transparent));
}

TEST(BlendModeTest, DissolveLetsAFewDrawsThroughAnOpaqueTop) {
  // Draw k for k = 0..32767 over an opaque top: the float build shows the bottom for the
  // draws 0..3 (r + 1 stays below 1.0001), the integer builds for draw 0 only.
  const Pix bottom = Make(0.5, 0.1, 0.2, 0.3), top = Make(1, 0.9, 0.8, 0.7);
  for (PixelApplyMode mode : {kApplyDissolve, kApplySoftDissolve}) {
    int shown = 0, maxShownDraw = -1;
    for (uint32_t k = 0; k < 32768; ++k) {
      StdRand rand = RandBeforeDraw(k);
      Pix t = top;
      ApplyPixelLine(&bottom, &t, 1, mode, rand);
      if (Same(t, bottom)) {
        ++shown;
        maxShownDraw = int(k);
      } else {
        ASSERT_TRUE(Same(t, top)) << k;
      }
    }
    EXPECT_EQ(shown, kFloatBuild ? 4 : 1) << mode;
    EXPECT_EQ(maxShownDraw, kFloatBuild ? 3 : 0) << mode;
  }
  // A transparent top always shows the bottom.
  StdRand rand(7);
  std::vector<Pix> tops(500, Make(0, 1, 1, 1)), bottoms(500, bottom);
  ApplyPixelLine(bottoms.data(), tops.data(), 500, kApplyDancingDissolve, rand);
  for (const Pix& p : tops) ASSERT_TRUE(Same(p, bottom));
}

TEST(BlendModeTest, KeptDissolvePixels) {
  const Pix bottom = Make(1, 0, 0, 0), top = Make(0.9, 0.6, 0.4, 0.2);
  StdRand rand = RandBeforeDraw(32767);
  Pix t = top;
  ApplyPixelLine(&bottom, &t, 1, kApplyDissolve, rand);
  EXPECT_EQ(t.alpha, Level(1));  // a kept dissolve pixel becomes opaque
  EXPECT_EQ(t.red, top.red);
  rand = RandBeforeDraw(32767);
  t = top;
  ApplyPixelLine(&bottom, &t, 1, kApplySoftDissolve, rand);
  EXPECT_EQ(t.alpha, top.alpha);  // a kept soft-dissolve pixel keeps its alpha
  EXPECT_NEAR(double(t.red), double(top.red), 1.0);
#if defined(KRV_BUILD_8BIT)
  // Premultiplied and divided back through the table: 100 at alpha 50 comes back as 102.
  const Pix32 faint{{50, 100, 100, 100}};
  rand = RandBeforeDraw(32767);
  t = faint;
  ApplyPixelLine(&bottom, &t, 1, kApplySoftDissolve, rand);
  EXPECT_EQ(t.red, 102);
  EXPECT_EQ(t.alpha, 50);
#endif
}

TEST(BlendModeTest, CountZeroTouchesNothing) {
  Pix b = Make(1, 0.1, 0.1, 0.1), t = Make(1, 0.9, 0.9, 0.9);
  StdRand rand(5);
  ApplyPixelLine(&b, &t, 0, kApplyDissolve, rand);
  ApplyPixelLine(&b, &t, 0, Amount(0.5), kApplyDissolve, rand);
  EXPECT_EQ(rand.seed, 5u);
  EXPECT_TRUE(Same(t, Make(1, 0.9, 0.9, 0.9)));
  ApplyPixelLine(&b, &t, 1, PixelApplyMode(49), rand);
  ApplyPixelLine(&b, &t, 1, PixelApplyMode(-1), rand);
  EXPECT_TRUE(Same(t, Make(1, 0.9, 0.9, 0.9)));
  for (PixelApplyMode m : {kApplyNormal, kApplyAlphaSubtract, kApplyAlphaAdd, kApplyBoostExpo1, kApplyBoostBias}) {
    Pix top = t;
    EXPECT_TRUE(Same(ApplyTwoLine(b, top, m), t)) << m;
  }
}

TEST(BlendAmountTest, UnsharpAtFullAmountIsFourBottomsLessThreeTops) {
  const Pix b = Make(0.5, 0.4, 0.5, 0.2), t = Make(0.5, 0.35, 0.6, 0.2);
  Pix r = ApplyAmount(b, t, kApplyAmountFull, kApplyUnsharp);
  auto expect = [](double bv, double tv) { return std::clamp(4 * bv - 3 * tv, 0.0, 1.0); };
  // Input rounding is multiplied by up to 7 in the integer builds.
  EXPECT_NEAR(double(r.red), double(Level(expect(0.4, 0.35))), 4 * Step());
  EXPECT_NEAR(double(r.green), double(Level(expect(0.5, 0.6))), 4 * Step());
  EXPECT_NEAR(double(r.blue), double(Level(0.2)), 1e-5);
  EXPECT_EQ(r.alpha, Level(0.5));
  if constexpr (kFloatBuild) {
    Pix over = ApplyAmount(Make(1, 0.9, 0.9, 0.9), Make(0.5, 0.5, 0.5, 0.5), 1.0f, kApplyUnsharp);
    EXPECT_NEAR(over.red, 2.1f, 1e-5);  // colours are not limited
    EXPECT_EQ(over.alpha, 1.0f);        // alpha is
  } else {
    // Integer builds limit every channel.
    Pix over = ApplyAmount(Make(1, 0.9, 0.9, 0.9), Make(0.5, 0.5, 0.5, 0.5), kApplyAmountFull, kApplyUnsharp);
    EXPECT_EQ(over.red, Level(1));
  }
  // Amount 0 leaves the bottom.
  EXPECT_TRUE(Same(ApplyAmount(b, t, 0, kApplyUnsharp), b));
}

TEST(BlendAmountTest, AmountMixesTowardTheBottom) {
  const Pix b = Make(0.8, 0.2, 0.4, 0.6), t = Make(0.6, 0.6, 0.6, 0.2);
  // Full amount equals the two-line form.
  for (int m = 0; m < kApplyModeCount; ++m) {
    if (ApplyModeGroups::IsDissolve(m) || m == kApplyUnsharp) continue;
    EXPECT_TRUE(Same(ApplyAmount(b, t, kApplyAmountFull, PixelApplyMode(m)), ApplyTwoLine(b, t, PixelApplyMode(m))))
        << m;
  }
  // Half of Multiply: halfway between the bottom and the product; the top keeps its alpha.
  Pix r = ApplyAmount(b, t, Amount(0.5), kApplyMultiply);
  EXPECT_NEAR(double(r.red), double(Level(0.2 + (0.12 - 0.2) * 0.5)), 1.5 * Step());
  EXPECT_EQ(r.alpha, t.alpha);
  // Normal fades the top toward the bottom.
  r = ApplyAmount(b, t, Amount(0.25), kApplyNormal);
  EXPECT_NEAR(double(r.red), double(Level(0.3)), Step());
  EXPECT_EQ(r.alpha, t.alpha);
  // Mask modes scale the top's alpha first and take the mode's result whole.
  r = ApplyAmount(b, t, Amount(0.5), kApplyAlphaMask);
  EXPECT_NEAR(double(r.alpha), double(Level(0.8 * 0.3)), 1.5 * Step());
  EXPECT_EQ(r.red, b.red);
  // Add Premultiplied mixes alpha too.
  r = ApplyAmount(b, t, Amount(0.5), kApplyAddPremultiplied);
  const double full = 0.8 * 0.4 + 0.6;
  EXPECT_NEAR(double(r.alpha), double(Level(0.8 + (full - 0.8) * 0.5)), 2 * Step());
  // Whole-pixel modes take the chosen pixel's alpha.
  r = ApplyAmount(b, Make(0.1, 0.9, 0.9, 0.9), Amount(0.5), kApplyDarker);
  EXPECT_EQ(r.alpha, b.alpha);
}

TEST(BlendModeSixteenBitTest, AlphaDivisionsOfLargeWordsStayInRange) {
#if defined(KRV_BUILD_16BIT)
  // Words above full scale and alphas of 1: the products with the 2^31 / alpha reciprocal
  // pass 2^31 and are formed in 64 bits, then limited to full.
  const Pix64 bottom{{1, 65535, 65535, 0}}, top{{1, 65535, 0, 65535}};
  Pix64 r = ApplyTwoLine(bottom, top, kApplyAddPremultiplied);
  EXPECT_EQ(r.alpha, 1);
  EXPECT_EQ(r.red, 32768);
  EXPECT_EQ(r.blue, 32768);
  r = ApplyTwoLine(bottom, top, kApplyAddAlpha);
  EXPECT_EQ(r.alpha, 2);
  EXPECT_LE(r.red, 32768);
  r = ApplyTwoLine(Pix64{{65535, 65535, 65535, 65535}}, Pix64{{65535, 65535, 65535, 65535}}, kApplyScaleScreen);
  EXPECT_LE(r.green, 32768);
#else
  GTEST_SKIP() << "16-bit case";
#endif
}

}  // namespace
