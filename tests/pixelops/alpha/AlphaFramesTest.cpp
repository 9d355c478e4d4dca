#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>
#include <vector>

#include "image/DepthTestSupport.h"
#include "pixelops/alpha/AlphaFrames.h"

namespace {

constexpr bool kFloatBuild = std::is_same_v<Pix, PixFloat>;
constexpr double kFull = double(kBuildWhiteLevel);
using Channel = PixelTraits<Pix>::Channel;

double Alpha(const PixWorld& w, int x, int y) { return double(w.Line(y).pixels[x].alpha) / kFull; }
// A ramp value as the build stores it (truncated in the integer builds).
double Stored(double v) { return kFloatBuild ? v : std::trunc(v * kFull) / kFull; }
double Tol() { return kFloatBuild ? 1e-6 : 1e-9; }

PixWorld Clear(int w, int h, double alpha = 0) {
  PixWorld image(w, h);
  image.Fill(image.Box(), MakePix<Pix>(alpha, 0.2, 0.2, 0.2));
  return image;
}

TEST(BlendAlpha, LeftAndRightRampsOfFourPixels) {
  const int H = 20;
  PixWorld left = Clear(30, H), right = Clear(30, H);
  const ShortRect r{2, 5, 18, 25};
  BlendAlpha(left, nullptr, r, 1, 0, 0, 4.0f / H, 0, 0, 0);
  BlendAlpha(right, nullptr, r, 1, 0, 0, 0, 0, 4.0f / H, 0);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < 30; ++x) {
      const bool inRows = y >= 2 && y < 18;
      const double wantLeft = !inRows || x < 5 || x >= 25 ? 0.0 : (x < 9 ? Stored((x - 5) / 4.0) : 1.0);
      const double wantRight = !inRows || x < 5 || x >= 25 ? 0.0 : (x >= 21 ? Stored((25 - x) / 4.0) : 1.0);
      ASSERT_NEAR(Alpha(left, x, y), wantLeft, Tol()) << x << "," << y;
      ASSERT_NEAR(Alpha(right, x, y), wantRight, Tol()) << x << "," << y;
    }
}

TEST(BlendAlpha, FeathersWiderThanHalfTheRectangleMeetInTheMiddle) {
  PixWorld image = Clear(20, 10);
  BlendAlpha(image, nullptr, ShortRect{0, 0, 10, 20}, 1, 0, 0, 3.0f, 0, 3.0f, 0);  // 30 pixels each
  // Limited to 10 pixels each: 0, 0.1, ... from the left, and (10 - k) / 10 on the right.
  for (int x = 0; x < 10; ++x) EXPECT_NEAR(Alpha(image, x, 5), Stored(x / 10.0), Tol()) << x;
  for (int x = 10; x < 20; ++x) EXPECT_NEAR(Alpha(image, x, 5), Stored((20 - x) / 10.0), Tol()) << x;
}

// Rectangles reaching past every side of the image: every write stays inside it.
TEST(BlendAlpha, RampsPastTheImageAreClipped) {
  for (short square : {short(0), short(1)})
    for (unsigned char multiply : {0, 1}) {
      const float feathers[][4] = {{0.3f, 0, 0, 0}, {0, 0, 0.3f, 0}, {0, 0.3f, 0, 0}, {0, 0, 0, 0.3f}, {0.2f, 0.2f, 0.2f, 0.2f}};
      for (const auto& f : feathers) {
        PixWorld image = Clear(12, 10, 1.0);
        BlendAlpha(image, nullptr, ShortRect{-7, -9, 19, 23}, square, multiply, 1, f[0], f[1], f[2], f[3]);
        for (int y = 0; y < 10; ++y)
          for (int x = 0; x < 12; ++x) ASSERT_GE(Alpha(image, x, y), 0.0);
      }
    }
  // The left ramp of a rectangle starting left of the image: columns keep i / feather.
  PixWorld image = Clear(12, 10);
  BlendAlpha(image, nullptr, ShortRect{0, -4, 10, 12}, 1, 0, 0, 0.8f, 0, 0, 0);  // 8 pixels
  for (int x = 0; x < 4; ++x) EXPECT_NEAR(Alpha(image, x, 3), Stored((x + 4) / 8.0), Tol()) << x;
}

TEST(BlendAlpha, SquareFrameRampsFromTheInnerRectangle) {
  PixWorld image = Clear(24, 24);
  BlendAlpha(image, nullptr, ShortRect{0, 0, 24, 24}, 1, 0, 0, 4.0f / 24, 4.0f / 24, 4.0f / 24, 4.0f / 24);
  // Along the middle row, the left frame steps j = 4 .. 0 from column 4 outward.
  for (int x = 0; x <= 4; ++x) EXPECT_NEAR(Alpha(image, x, 12), Stored(x / 4.0), Tol()) << x;
  EXPECT_NEAR(Alpha(image, 12, 12), 1.0, Tol());
  // Inverted: 1 - value.
  PixWorld inverted = Clear(24, 24);
  BlendAlpha(inverted, nullptr, ShortRect{0, 0, 24, 24}, 1, 0, 1, 4.0f / 24, 4.0f / 24, 4.0f / 24, 4.0f / 24);
  for (int x = 0; x <= 4; ++x) EXPECT_NEAR(Alpha(inverted, x, 12), kFloatBuild ? 1 - x / 4.0 : 1 - Stored(x / 4.0), Tol());
}

// Kept as it stands: the spans stop short of the image's last column and row, so a frame
// touching both never writes the bottom-right pixel.
TEST(FrameAlpha, OnlyTheBottomRightPixelIsNeverWritten) {
  const int W = 9, H = 7;
  PixWorld image = Clear(W, H);
  const ShortRect outer{0, 0, H, W};
  for (int k = -1; k <= 5; ++k)
    FrameAlpha(image, 0, 0, outer, ShortRect{int16_t(k), int16_t(k), int16_t(H - 1 - k), int16_t(W - 1 - k)}, 1.0f);
  for (int k = 0; k < 3; ++k) FrameAlpha(image, 0, 0, outer, ShortRect{0, 0, int16_t(H + k), int16_t(W + k)}, 1.0f);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) EXPECT_EQ(Alpha(image, x, y), (x == W - 1 && y == H - 1) ? 0.0 : 1.0) << x << "," << y;
}

TEST(FrameAlpha, MultiplyScalesTheEdges) {
  PixWorld image = Clear(8, 8, 1.0);
  FrameAlpha(image, 1, 0, ShortRect{0, 0, 8, 8}, ShortRect{2, 2, 5, 5}, 0.5f);
  const double half = kFloatBuild ? 0.5 : double((long(kFull) * long(Stored(0.5) * kFull)) >> (kFull > 255 ? 15 : 8)) / kFull;
  EXPECT_NEAR(Alpha(image, 3, 2), half, Tol());
  EXPECT_NEAR(Alpha(image, 2, 4), half, Tol());
  EXPECT_NEAR(Alpha(image, 5, 3), half, Tol());
  EXPECT_EQ(Alpha(image, 3, 3), 1.0);
}

// The arc of radius j around a corner gets 1 - value, the straight edges the value.
TEST(FrameRoundAlpha, ArcGetsOneMinusTheValue) {
  PixWorld image = Clear(30, 30);
  const ShortRect outer{0, 0, 30, 30}, frame{8, 8, 21, 21};
  const ShortPoint corners[4] = {{12, 12}, {12, 17}, {17, 17}, {17, 12}};
  FrameRoundAlpha(image, nullptr, 0, 0, outer, frame, 0.25f, 4, corners);
  // Top-left corner moved inward to (13, 13); the octant's end points lie 4 up and 4 left.
  EXPECT_NEAR(Alpha(image, 13, 9), Stored(0.75), Tol());
  EXPECT_NEAR(Alpha(image, 9, 13), Stored(0.75), Tol());
  EXPECT_NEAR(Alpha(image, 16, 20), Stored(0.75), Tol());  // bottom-right (16, 16), 4 down
  // Straight edges between the corners carry the value.
  EXPECT_NEAR(Alpha(image, 15, 8), Stored(0.25), Tol());
  EXPECT_NEAR(Alpha(image, 8, 15), Stored(0.25), Tol());
}

}  // namespace
