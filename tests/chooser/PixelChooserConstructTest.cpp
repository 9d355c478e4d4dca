/*
 * Builds choosers over a one-pixel grey row and reads back the state their constructor leaves,
 * without weighing a pixel. Each test fills a PcParms through MatteParms, passes it in with an
 * intensity and, where the test needs one, a host or a spline renderer, then compares members or
 * Range(). Thresholds are compared per build, since the float, 8-bit and remaining builds keep
 * them on different scales. The tests share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <thread>

#include "PixelChooserTestSupport.h"
#include "chooser/SplineMaskLines.h"

// How a chooser's settings become its working mode, edge mode and thresholds.
namespace {

using namespace ChooserTest;

// An empty renderer is enough, since the test that uses it looks at the chosen mode and not at any
// weights.
struct NoSpline : SplineMaskLines {
  void RenderSplineMaskLine(int, int, MapCell*, const PcParms&) override {}
};

// One row of settings and the mode they must end in. The range and softness are in the controls'
// units, before they are scaled to the build's thresholds.
struct Replacement {
  PixelChoice mode;
  float low, high, softness;
  bool invert;
  PixelChoice expected;
};

TEST(PixelChooserConstruct, RangesThatChooseNothingOrEverythingReplaceTheMode) {
  // Many rows sit just on either side of a limit. Inverted red from 150 to 100 with softness 25
  // meets 100 + 2 x 25 = 150 and becomes everything; softness 26 raises the limit to 152 and the
  // mode stays. Hue 10 to 390 with softness 10 spans 380, past 20 + 359.99, while 389.9 spans
  // 379.9 and falls short.
  const Replacement cases[] = {
      // Not inverted, low >= high: nothing chosen, except modes 0, 21 and 23.
      {kChooseRed, 100, 100, 0, false, kChooseNothing},
      {kChooseLuma, 200, 100, 10, false, kChooseNothing},
      {kChooseOval, 50, 10, 0, false, kChooseNothing},
      {kChooseAll, 200, 100, 0, false, kChooseAll},
      {kChooseGradient, 200, 100, 0, false, kChooseGradient},
      {kChooseRed, 100, 101, 0, false, kChooseRed},
      // Inverted from exactly 0 up to 256 or more: nothing, except hue, clock, positions.
      {kChooseLuma, 0, 256, 0, true, kChooseNothing},
      {kChooseHSLDiff, 0, 300, 5, true, kChooseNothing},
      {kChooseLuma, 0, 255, 0, true, kChooseLuma},
      {kChooseLuma, 0.5f, 300, 0, true, kChooseLuma},
      {kChooseHue, 0, 256, 0, true, kChooseHue},
      {kChooseRectangle, 0, 300, 0, true, kChooseRectangle},
      // Inverted with low >= high + 2 x softness: everything.
      {kChooseRed, 150, 100, 25, true, kChooseAll},
      {kChooseRed, 150, 100, 26, true, kChooseRed},
      {kChooseGradient, 150, 100, 0, true, kChooseGradient},
      // A hue span of 2 x softness + 359.99 or more: everything.
      {kChooseHue, 0, 360, 0, false, kChooseAll},
      {kChooseHue, 0, 359.98f, 0, false, kChooseHue},
      {kChooseHue, 10, 390, 10, false, kChooseAll},
      {kChooseHue, 10, 389.9f, 10, false, kChooseHue},
      // Inverted hue spans beyond a turn: nothing.
      {kChooseHue, 0, 361, 0, true, kChooseNothing},
      {kChooseHue, 0, 360, 0, true, kChooseHue},
  };
  for (const Replacement& c : cases) {
    PixWorld source = RowOf({Grey(0.5)});
    PixelChooser chooser(0, MatteParms(c.mode, c.low, c.high, c.softness, c.invert), source, nullptr, 100, nullptr);
    EXPECT_EQ(chooser.mMode, c.expected) << "mode " << c.mode << " low " << c.low << " high " << c.high << " softness "
                                         << c.softness << " invert " << c.invert;
    // The flag goes with "everything" alone; a chooser turned into kChooseNothing has it clear and
    // still counts as valid.
    EXPECT_EQ(chooser.mAllPixels, c.expected == kChooseAll);
    EXPECT_TRUE(chooser.mValid);
  }
}

TEST(PixelChooserConstruct, ASplineRendererMakesAMaskPathChooserWhateverTheMode) {
  PixWorld source = RowOf({Grey(0.5)});
  NoSpline spline;
  // Without the spline, a range of 200 to 100 that is not inverted would turn red into
  // kChooseNothing.
  PixelChooser chooser(0, MatteParms(kChooseRed, 200, 100, 0), source, nullptr, 100, &spline);
  EXPECT_EQ(chooser.mMode, kChooseMaskPath);  // low >= high does not apply to mode 23
  EXPECT_TRUE(chooser.mByLocation);
}

TEST(PixelChooserConstruct, RGBDifferenceTriplesItsRangeFirst) {
  PixWorld source = RowOf({Grey(0.5)});
  PixelChooser chooser(0, MatteParms(kChooseRGBDiff, 10, 20, 4), source, nullptr, 100, nullptr);
  EXPECT_FLOAT_EQ(chooser.mLow, 30);
  EXPECT_FLOAT_EQ(chooser.mHigh, 60);
  // The tripling covers the two ends of the range, 10 to 30 and 20 to 60, and leaves the softness
  // alone.
  EXPECT_FLOAT_EQ(chooser.mSoftness, 4);
#if defined(KRV_BUILD_FLOAT)
  EXPECT_FLOAT_EQ(chooser.Range().lo, 30 * 0.003921569f);
#elif defined(KRV_BUILD_8BIT)
  // 30 x 16, on the scale where a full channel is 255 x 16 = 4080.
  EXPECT_EQ(chooser.Range().lo, 480);
#else
  EXPECT_EQ(chooser.Range().lo, 482);  // 30 x 16.062746 = 481.9
#endif
}

// Channel modes scale by 1/255, hue by 1 and every other matte mode by 1/256.
TEST(PixelChooserConstruct, ThresholdScaleDependsOnTheMode) {
  PixWorld source = RowOf({Grey(0.5)});
  PixelChooser red(0, MatteParms(kChooseRed, 0, 128, 0), source, nullptr, 100, nullptr);
  PixelChooser saturation(0, MatteParms(kChooseSaturation, 0, 128, 0), source, nullptr, 100, nullptr);
  PixelChooser hue(0, MatteParms(kChooseHue, 10, 128, 0), source, nullptr, 100, nullptr);
#if defined(KRV_BUILD_FLOAT)
  EXPECT_NEAR(red.Range().hi, 0.50196, 1e-5);
  // 128 / 256 is exactly a half, where the channel scale gives 128 / 255 for the same setting.
  EXPECT_FLOAT_EQ(saturation.Range().hi, 0.5f);
  EXPECT_FLOAT_EQ(hue.Range().hi, 128.0f);
#elif defined(KRV_BUILD_8BIT)
  EXPECT_EQ(red.Range().hi, 2048);  // on 0..4080
  // 128 / 256 of 1024, so integer builds keep this range on a smaller scale than the channels.
  EXPECT_EQ(saturation.Range().hi, 512);
  EXPECT_EQ(hue.Range().hi, 128);
#else
  EXPECT_EQ(red.Range().hi, 2056);  // 128 x 16.062746, on 0..4096
  EXPECT_EQ(saturation.Range().hi, 512);
  EXPECT_EQ(hue.Range().hi, 128);
#endif
}

// The high end stays at 200 throughout. A low end of 0 or below leaves a channel mode with one
// edge to test, at the high end. Hue keeps both edges even from 0, because 0 is a point on a
// circle and not the bottom of a scale.
TEST(PixelChooserConstruct, EdgeModesFollowTheRangeAndInversion) {
  PixWorld source = RowOf({Grey(0.5)});
  struct Case {
    PixelChoice mode;
    float low, softness;
    bool invert;
    int32_t edge;
  } cases[] = {
      {kChooseRed, 100, 20, false, PixelChooser::kEdgeInside},  {kChooseRed, 100, 20, true, PixelChooser::kEdgeOutside},
      {kChooseRed, 0, 0, false, PixelChooser::kEdgeUpToHigh},   {kChooseRed, 0, 0, true, PixelChooser::kEdgeAboveHigh},
      {kChooseRed, -10, 10, true, PixelChooser::kEdgeAboveHigh}, {kChooseHue, 0, 0, false, PixelChooser::kEdgeInside},
      {kChooseHue, 0, 0, true, PixelChooser::kEdgeOutside},
  };
  for (const Case& c : cases) {
    PixelChooser chooser(0, MatteParms(c.mode, c.low, 200, c.softness, c.invert), source, nullptr, 100, nullptr);
    EXPECT_EQ(chooser.mEdgeMode, c.edge) << c.mode << " " << c.low << " " << c.softness << " " << c.invert;
  }
}

// Builders set the reference alpha to 255; the hue and saturation of the reference are
// those of the HSL conversion.
TEST(PixelChooserConstruct, ReferenceColourAndDefaults) {
  PcParms parms;
  EXPECT_EQ(parms.color.alpha, 255);
  EXPECT_EQ(parms.chokeQuality, 5);
  EXPECT_FLOAT_EQ(parms.pixelAspect, 1.0f);
  EXPECT_EQ(parms.stretchIsAmount, 1);
  parms = MatteParms(kChooseHSLDiff, 0, 100, 0);
  // Alpha comes first, so this is opaque pure green: hue 120, saturation 1 and lightness (1 + 0) /
  // 2 = 0.5.
  parms.color = PcColor{255, 0, 255, 0};
  PixWorld source = RowOf({Grey(0.5)});
  PixelChooser chooser(0, parms, source, nullptr, 100, nullptr);
  EXPECT_FLOAT_EQ(chooser.mRefAlpha, 1.0f);
  EXPECT_FLOAT_EQ(chooser.mReference.hsl.hue, 120.0f);
  EXPECT_FLOAT_EQ(chooser.mReference.hsl.saturation, 1.0f);
  EXPECT_FLOAT_EQ(chooser.mReference.hsl.lightness, 0.5f);
  EXPECT_DOUBLE_EQ(chooser.mReference.saturationChroma, 1.0);
}

// Blur and choke need a host; any blur, choke or intensity change needs the whole map.
TEST(PixelChooserConstruct, PostProcessingNeedsAHostAndTheWholeMap) {
  PixWorld source = RowOf({Grey(0.5)});
  PcParms parms = MatteParms(kChooseLuma, 0, 100, 0);
  parms.blur = 3;
  parms.choke = 2;
  // With no host the blur and choke drop to 0, and at intensity 100 nothing else calls for the
  // whole map.
  PixelChooser hostless(0, parms, source, nullptr, 100, nullptr);
  EXPECT_EQ(hostless.mBlur, 0.0f);
  EXPECT_EQ(hostless.mChoke, 0.0f);
  EXPECT_FALSE(hostless.mNeedsWholeMap);
  MatteHost host;
  PixelChooser hosted(0, parms, source, &host, 100, nullptr);
  EXPECT_EQ(hosted.mBlur, 3.0f);
  EXPECT_EQ(hosted.mChoke, 2.0f);
  EXPECT_TRUE(hosted.mNeedsWholeMap);
  EXPECT_TRUE(hosted.WorksFromMap());
  // Intensity 50 asks for the whole map by itself, even without a host, blur or choke.
  PixelChooser weaker(0, MatteParms(kChooseLuma, 0, 100, 0), source, nullptr, 50, nullptr);
  EXPECT_TRUE(weaker.mNeedsWholeMap);
}

}  // namespace
