// The 16-bit build's conversions between its images and float or 8-bit pixels.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "DepthTestSupport.h"
#include "image/PixWorld.h"
#include "image/XIImageNative.h"

#if defined(KRV_BUILD_16BIT)
// Caller rows are addressed by the byte stride, not the width: with 3 pixels a row, index 4 is row
// 1, column 1, and index 2 is row 0's padding.
TEST(Convert16, FloatRowsIntoSixteenAndBack) {
  WrappedNative w16(64, 2, 2);
  // Caller rows with padding: a stride of 3 pixels.
  std::vector<PixFloat> rows(6);
  // At a scale of 32768, 1.00002 becomes about 32768.66 and must end at the white level 32768;
  // -0.1 must end at 0.
  rows[0] = PixFloat{{1.0f, 1.00002f, -0.1f, 0.5f}};
  // The last channel scales to about 0.49995, just under half a step, and must become 0.
  rows[4] = PixFloat{{0.25f, 0, 0, 0.9999f / 65536.0f}};
  int stride = 3 * int(sizeof(PixFloat));
  w16.world.CopyFloatTo16(rows.data(), 2, 2, stride);
  EXPECT_TRUE(SamePixel(w16.At<Pix64>(0, 0), Pix64{{32768, 32768, 0, 16384}}));
  EXPECT_TRUE(SamePixel(w16.At<Pix64>(1, 1), Pix64{{8192, 0, 0, 0}}));

  std::vector<PixFloat> out(6, PixFloat{{9, 9, 9, 9}});
  w16.world.Copy16ToFloat(out.data(), 2, 2, stride);
  EXPECT_EQ(out[0].alpha, 1.0f);
  EXPECT_EQ(out[0].blue, 0.5f);
  EXPECT_EQ(out[4].alpha, 0.25f);
  EXPECT_EQ(out[2].alpha, 9.0f);  // the padding is left alone

  // Mismatched sizes, short rows or another depth change nothing.
  std::vector<PixFloat> untouched(6, PixFloat{{9, 9, 9, 9}});
  w16.world.Copy16ToFloat(untouched.data(), 3, 2, stride);
  // A stride of 16 bytes holds one float pixel, but the call asks for rows of two.
  w16.world.Copy16ToFloat(untouched.data(), 2, 2, int(sizeof(PixFloat)));
  w16.world.Copy16ToFloat(nullptr, 2, 2, stride);
  EXPECT_EQ(untouched[0].alpha, 9.0f);
  WrappedNative w8(32, 2, 2);
  w8.world.CopyFloatTo16(rows.data(), 2, 2, stride);
  // The target is 32-bit, so the copy is refused and the storage keeps the zeros it was allocated
  // with.
  EXPECT_EQ(w8.At<Pix32>(0, 0).alpha, 0);
}

TEST(Convert16, EightAndSixteenPictures) {
  WrappedNative w8(32, 2, 1), w16(64, 2, 1), w8b(32, 2, 1), wrong(64, 3, 1);
  // Widening is (v × 257) >> 1, so 1 gives 128 and 128 gives 16448, but 255 must give the full
  // 32768 where the formula alone would stop at 32767.
  w8.At<Pix32>(0, 0) = Pix32{{255, 1, 128, 0}};
  w8.At<Pix32>(1, 0) = Pix32{{2, 3, 254, 100}};
  w16.world.Copy8to16(w8.world);
  EXPECT_TRUE(SamePixel(w16.At<Pix64>(0, 0), Pix64{{32768, 128, 16448, 0}}));
  w8b.world.Copy16to8(w16.world);
  EXPECT_TRUE(SamePixel(w8b.At<Pix32>(0, 0), Pix32{{255, 0, 128, 0}}));  // 1 comes back as 0
  EXPECT_TRUE(SamePixel(w8b.At<Pix32>(1, 0), Pix32{{2, 3, 254, 100}}));
  wrong.world.Copy8to16(w8.world);
  EXPECT_EQ(wrong.At<Pix64>(0, 0).alpha, 0);
  w8b.world.Copy8to16(w8.world);  // this image is not 64-bit
  EXPECT_EQ(w8b.At<Pix32>(0, 0).alpha, 255);
  // 32639 is what byte 254 widens to, (254 × 257) >> 1, so narrowing it must return 254.
  w16.At<Pix64>(0, 0).red = 32639;
  w8b.world.Copy16to8(w16.world);
  EXPECT_EQ(w8b.At<Pix32>(0, 0).red, 254);
}
// Every byte through a 16-bit picture and back comes home, except 1, which comes back as 0.
TEST(Convert16, EveryByteRoundTripsButOne) {
  WrappedNative w8(32, 256, 1), w16(64, 256, 1), back(32, 256, 1);
  // Green runs backwards, so it holds the byte 1 at v = 254; that is where its expected 0 falls.
  for (int v = 0; v < 256; ++v) w8.At<Pix32>(v, 0) = Pix32{{uint8_t(v), uint8_t(v), uint8_t(255 - v), uint8_t(v)}};
  w16.world.Copy8to16(w8.world);
  back.world.Copy16to8(w16.world);
  for (int v = 0; v < 256; ++v) {
    const int want = v == 1 ? 0 : v, wantFlipped = v == 254 ? 0 : 255 - v;
    EXPECT_EQ(back.At<Pix32>(v, 0).alpha, want) << v;
    EXPECT_EQ(back.At<Pix32>(v, 0).red, want) << v;
    EXPECT_EQ(back.At<Pix32>(v, 0).green, wantFlipped) << v;
  }
  // Narrowing is (v × 32767) >> 22: 32767, 32639, 16384 and 128 give 255, 254, 127 and 0.
  w16.At<Pix64>(0, 0) = Pix64{{32767, 32639, 16384, 128}};
  back.world.Copy16to8(w16.world);
  EXPECT_TRUE(SamePixel(back.At<Pix32>(0, 0), Pix32{{255, 254, 127, 0}}));
}
#else
// Size and depth both match here, so a copy that ran would write 1.0; the surviving 9 shows that
// it did nothing.
TEST(Convert16, CopySixteenToFloatChangesNothingInThisBuild) {
  WrappedNative w16(64, 2, 2);
  w16.At<Pix64>(0, 0) = Pix64{{32768, 32768, 32768, 32768}};
  std::vector<PixFloat> out(4, PixFloat{{9, 9, 9, 9}});
  w16.world.Copy16ToFloat(out.data(), 2, 2, 2 * int(sizeof(PixFloat)));
  EXPECT_EQ(out[0].alpha, 9.0f);
}
#endif
