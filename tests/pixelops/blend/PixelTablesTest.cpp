/*
 * Pins exact values in the blend code's constant data and its random generator. The colour and
 * table tests read constants directly and share no state. The generator tests each seed their own
 * StdRand, then compare it with the recurrence written out here, or compare drawing n times with
 * one Skip of n. Most comparisons are for equality, so a change in rounding fails them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/pixels/PixelTypes.h"
#include "pixelops/blend/PixelTables.h"
#include "pixelops/blend/StdRand.h"

namespace {

TEST(DivByByteTableTest, EntriesDivideAColourByItsAlpha) {
  EXPECT_EQ(DivByByteTable[128 * 256 + 255], 128);
  EXPECT_EQ(DivByByteTable[255 * 256 + 255], 255);
  EXPECT_EQ(DivByByteTable[1 * 256 + 2], 127);
  EXPECT_EQ(DivByByteTable[0], 0);
  EXPECT_EQ(DivByByteTable[1 * 256 + 1], 255);
  // The index is colour * 256 + alpha, and an alpha of 0 gives 0 instead of dividing.
  EXPECT_EQ(DivByByteTable[200 * 256 + 0], 0);
  // A premultiplied colour divided back by its alpha never lands above the colour's range.
  for (int d = 1; d < 256; ++d)
    for (int n = 0; n <= d; ++n) ASSERT_EQ(DivByByteTable[n * 256 + d], 255 * n / d) << n << "/" << d;
}

TEST(NamedColourTest, ScaledFromTheEightBitValues) {
  EXPECT_EQ(Pix64::DarkShade.red, 4240);
  EXPECT_EQ(Pix64::DarkShade.alpha, 32768);
  EXPECT_EQ(Pix64::VeryDark.green, 899);
  // 189 * 32768 / 255 is 24286.87, so the scaling to 16 bits drops the fraction instead of
  // rounding.
  EXPECT_EQ(Pix64::Controls.blue, 24286);
  EXPECT_EQ(Pix64::White.alpha, 32768);
  EXPECT_EQ(Pix64::White.red, 32768);
  EXPECT_EQ(Pix32::Back.red, 57);
  EXPECT_EQ(Pix32::Back.green, 115);
  EXPECT_EQ(Pix32::Back.blue, 148);
  EXPECT_EQ(Pix32::_1.red, 214);
  EXPECT_EQ(PixFloat::Controls.red, 0.7411765f);
  EXPECT_EQ(PixFloat::Controls.alpha, 1.0f);
  // One unit in the last place above the float nearest 115/255.
  EXPECT_EQ(PixFloat::DarkBack.red, 0.45098042f);
  EXPECT_EQ(PixFloat::DarkBack.red, std::nextafter(115.0f / 255.0f, 1.0f));
  EXPECT_EQ(std::memcmp(&Pix32::SelectLight, &Pix32::White, sizeof(Pix32)), 0);
  EXPECT_EQ(PixFloat::Transparent.alpha, 0.0f);
  EXPECT_EQ(PixFloat::TransparentWhite.red, 1.0f);
  EXPECT_EQ(Pix32::HeaderShade.blue, 41);
}

TEST(PixelConstantsTest, SharedPointsAndMasks) {
  EXPECT_EQ(kZerozero.h, 0.0f);
  EXPECT_EQ(kUninitializedPoint.v, -12345.6f);
  EXPECT_EQ(kEdgeLightFactor, 1.0f / 64.0f);
  EXPECT_EQ(PixAlpha<Color_16>::red, 0xFFFF);
  EXPECT_EQ(PixAlpha<Color_16>::blue, 0xFFFF);
}

TEST(StdRandTest, DrawsFollowTheCongruence) {
  StdRand r(12345);
  uint32_t s = 12345;
  for (int i = 0; i < 100; ++i) {
    // Unsigned overflow supplies the modulo 2^32 of the recurrence.
    s = s * 1103515245u + 12345u;
    ASSERT_EQ(r.Draw(), float((s >> 16) & 0x7FFF) * 3.0518509e-05f);
  }
  StdRand top(0);
  for (int i = 0; i < 100000; ++i) top.Draw();
  EXPECT_LE(top.Draw(), 1.0f);
}

TEST(StdRandTest, SkipMatchesThatManyDraws) {
  // 3840 * 2159 is 8290560, under the limit below, so it is still walked draw by draw; 2^33 is two
  // full periods and is not.
  for (uint64_t n : {0ull, 1ull, 2ull, 7ull, 3840ull, 3840ull * 2159ull, 1ull << 33}) {
    StdRand walked(99), skipped(99);
    if (n < 10000000) {
      for (uint64_t i = 0; i < n; ++i) walked.Draw();
    } else {
      // 2^33 steps of an LCG modulo 2^32 with an odd add: the state returns after 2^32.
      walked = StdRand(99);
    }
    skipped.Skip(n);
    EXPECT_EQ(walked.seed, skipped.seed) << n;
  }
}

}  // namespace
