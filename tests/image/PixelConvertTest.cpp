/*
 * Pins the channel conversions between 8-bit, 16-bit and float, where 16-bit full scale is 32768
 * rather than 65535, and then whole pixels built on them. Small ranges are run through completely,
 * and the limits and odd inputs are listed by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "image/PixelConvert.h"

using namespace PixelConvert;

TEST(PixelConvert, EightAndSixteenAcrossDepths) {
  EXPECT_EQ(EightToSixteen(255), 32768);
  EXPECT_EQ(SixteenToEight(32768), 255);
  EXPECT_EQ(SixteenToEight(65535), 255);
  // 255 is left out because it maps to 32768 exactly, whereas the formula would give 32767.
  for (int v = 0; v < 255; ++v) EXPECT_EQ(EightToSixteen(uint8_t(v)), (v * 257) >> 1) << v;
  for (int v = 0; v < 32768; ++v) ASSERT_EQ(SixteenToEight(uint16_t(v)), v >> 7) << v;
  // Every 8-bit value survives the trip through 16 bits.
  for (int v = 0; v <= 255; ++v) EXPECT_EQ(SixteenToEight(EightToSixteen(uint8_t(v))), v) << v;
}

TEST(PixelConvert, PictureConversionsOfTheSixteenBitBuild) {
  struct Case { int in, out; };
  for (Case c : {Case{0, 0}, Case{1, 128}, Case{128, 16448}, Case{255, 32768}})
    EXPECT_EQ(EightToSixteenPicture(uint8_t(c.in)), c.out) << c.in;
  // Not interchangeable with SixteenToEight: 128 gives 0 here but 128 >> 7 = 1 there, and 16384
  // gives 127 instead of 128.
  for (Case c : {Case{32768, 255}, Case{32767, 255}, Case{32639, 254}, Case{16384, 127}, Case{128, 0}})
    EXPECT_EQ(SixteenToEightPicture(uint16_t(c.in)), c.out) << c.in;
  // Above full scale the result saturates instead of wrapping in the low byte.
  EXPECT_EQ(SixteenToEightPicture(40000), 255);
  EXPECT_EQ(SixteenToEightPicture(65535), 255);
  // The round trip returns every value except 1.
  for (int v = 0; v <= 255; ++v)
    EXPECT_EQ(SixteenToEightPicture(EightToSixteenPicture(uint8_t(v))), v == 1 ? 0 : v) << v;
}

// FloatToSixteen rounds to nearest, while the truncated form cuts: 0.99999 * 32768 is about
// 32767.67, which becomes 32768 in the first and 32767 in the second. NaN has to become 0 before
// any integer conversion.
TEST(PixelConvert, FloatAndSixteen) {
  struct Case { float in; int out; };
  float belowOneIn65536 = 0.9999f / 65536.0f;  // 32768 v + 0.5 stays below 1
  for (Case c : {Case{1.0f, 32768}, Case{1.00002f, 32768}, Case{7.5f, 32768}, Case{-0.1f, 0}, Case{0.5f, 16384},
                 Case{belowOneIn65536, 0}, Case{NAN, 0}, Case{INFINITY, 32768}, Case{-INFINITY, 0}})
    EXPECT_EQ(FloatToSixteen(c.in), c.out) << c.in;
  EXPECT_EQ(SixteenToFloat(32768), 1.0f);
  EXPECT_EQ(SixteenToFloat(16384), 0.5f);
  EXPECT_EQ(SixteenToFloat(1), 0.000030517578125f);
  // Fill's truncating form.
  EXPECT_EQ(FloatToSixteenTruncated(0.99999f), int(0.99999f * 32768.0f));
  EXPECT_EQ(FloatToSixteenTruncated(2.0f), 32768);
  EXPECT_EQ(FloatToSixteenTruncated(-1.0f), 0);
}

TEST(PixelConvert, EightAndFloat) {
  EXPECT_EQ(kOneOver255, 1.0f / 255.0f);
  // Exact equality holds because the conversion multiplies by the rounded float reciprocal.
  EXPECT_EQ(EightToFloat(255), 255.0f * 0.003921568859368563f);
  for (int v = 0; v <= 255; ++v) EXPECT_EQ(FloatToEight(EightToFloat(uint8_t(v))), v);
  EXPECT_EQ(FloatToEight(-3.0f), 0);
  EXPECT_EQ(FloatToEight(3.0f), 255);
  EXPECT_EQ(FloatToEight(NAN), 0);
}

TEST(PixelConvert, WholePixelsKeepChannelOrder) {
  Pix32 in{{255, 1, 128, 0}};
  Pix64 wide = Pixel<Pix64, Pix32>(in);
  EXPECT_EQ(wide.alpha, 32768);
  EXPECT_EQ(wide.red, 128);
  EXPECT_EQ(wide.green, 16448);
  EXPECT_EQ(wide.blue, 0);
  PixFloat f = Pixel<PixFloat, Pix64>(wide);
  EXPECT_EQ(f.alpha, 1.0f);
  EXPECT_EQ(f.green, 16448.0f / 32768.0f);
  // Red is 128 / 32768 * 255 = 0.996, so this conversion must round to give back 1.
  Pix32 back = Pixel<Pix32, PixFloat>(f);
  EXPECT_EQ(back.alpha, 255);
  EXPECT_EQ(back.red, 1);
  EXPECT_EQ(back.green, 128);
}
