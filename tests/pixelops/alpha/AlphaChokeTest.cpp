/*
 * Checks the alpha choke by exact equality with a slow model that repeats its arithmetic on an
 * array of doubles. Blob fills an image and a Grid with the same alpha; the choke then runs on the
 * image while Sweep applies Pull to the Grid, horizontally first and then vertically. An amount of
 * 40 stands for one full pass each way, the remainder for a weaker one, and the sign chooses
 * growing or shrinking. Further tests follow a single opaque pixel through growing, shrinking and
 * clipping at the image's border.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>
#include <vector>

#include "image/DepthTestSupport.h"
#include "pixelops/alpha/AlphaChoke.h"

// Chokes against a brute-force sweep over a plain array, column by column.
namespace {

constexpr bool kFloatBuild = std::is_same_v<Pix, PixFloat>;
constexpr double kFull = double(kBuildWhiteLevel);
using Channel = PixelTraits<Pix>::Channel;

struct Grid {
  int w, h;
  std::vector<double> a;
  double& at(int x, int y) { return a[size_t(y * w + x)]; }
};

// One pull of a towards n by strength s, in the build's arithmetic.
double Pull(double a, double n, double s, bool grow) {
  // Each step is rounded to float, because working in double would give last-bit differences that
  // the equality check rejects.
  if (kFloatBuild) {
    if (grow) return a < n ? double(float(a) + (float(n) - float(a)) * float(s)) : a;
    return a > n ? double(float(a) - (float(a) - float(n)) * float(s)) : a;
  }
  const int shift = kFull > 255 ? 15 : 8;
  // The strength becomes a fixed-point factor. At 8 bits 0.5 gives 128, and a difference of 255
  // moves by (255 * 128) >> 8 = 127. Full strength gives 256, so the shift returns the whole
  // difference.
  const long k = s >= 1 ? (1L << shift) : long(float(s) * float(1L << shift));
  if (grow) return a < n ? a + double((long(n - a) * k) >> shift) : a;
  return a > n ? a - double((long(a - n) * k) >> shift) : a;
}

void Sweep(Grid& g, double s, bool grow, bool horizontal) {
  if (horizontal) {
    for (int y = 0; y < g.h; ++y) {
      // Works in place, yet each step reads a neighbour this loop has not changed yet. The loop
      // back does the same from the other side, so a full sweep reaches one pixel each way.
      // Running either loop in the opposite direction would carry a value along the whole row.
      for (int x = 0; x + 1 < g.w; ++x) g.at(x, y) = Pull(g.at(x, y), g.at(x + 1, y), s, grow);
      for (int x = g.w - 1; x > 0; --x) g.at(x, y) = Pull(g.at(x, y), g.at(x - 1, y), s, grow);
    }
  } else {
    for (int x = 0; x < g.w; ++x) {
      for (int y = 0; y + 1 < g.h; ++y) g.at(x, y) = Pull(g.at(x, y), g.at(x, y + 1), s, grow);
      for (int y = g.h - 1; y > 0; --y) g.at(x, y) = Pull(g.at(x, y), g.at(x, y - 1), s, grow);
    }
  }
}

PixWorld Blob(Grid& g) {
  PixWorld image(g.w, g.h);
  for (int y = 0; y < g.h; ++y)
    for (int x = 0; x < g.w; ++x) {
      const bool in = std::abs(x - 7) + std::abs(y - 6) <= 3;
      // The lone half-opaque pixel brings in an alpha between the extremes.
      const double v = in ? 1.0 : (x == 2 && y == 2 ? 0.5 : 0.0);
      image.Line(y).pixels[x] = MakePix<Pix>(v, 0.3, 0.3, 0.3);
      // Reads the alpha back from the image, so the model starts from the rounded value the build
      // stores.
      g.at(x, y) = double(image.Line(y).pixels[x].alpha);
    }
  return image;
}

TEST(AlphaChoke, AmountSixtyIsOneFullAndOneHalfPassEachWay) {
  // 60 / 40 is 1.5, one full sweep and one of strength 0.5; 40 leaves no fraction, and 0 must
  // leave the image unchanged.
  for (float amount : {60.0f, -60.0f, 40.0f, 0.0f}) {
    Grid g{16, 13, std::vector<double>(16 * 13)};
    PixWorld image = Blob(g);
    ChokeAlphaRect(image, nullptr, amount, image.Box());
    const bool grow = amount > 0;
    const double fraction = std::fabs(amount) / 40.0 - std::floor(std::fabs(amount) / 40.0);
    const int full = int(std::fabs(amount) / 40.0);
    for (bool horizontal : {true, false}) {
      // Full sweeps come before the fractional one, and both horizontal kinds before any vertical
      // one; partial, truncated pulls make the result depend on this order.
      for (int i = 0; i < full; ++i) Sweep(g, 1.0, grow, horizontal);
      if (fraction != 0) Sweep(g, fraction, grow, horizontal);
    }
    for (int y = 0; y < g.h; ++y)
      for (int x = 0; x < g.w; ++x)
        ASSERT_EQ(double(image.Line(y).pixels[x].alpha), g.at(x, y)) << amount << " at " << x << "," << y;
  }
}

TEST(AlphaChoke, FullPassMovesTheEdgeOnePixel) {
  PixWorld image(9, 9);
  image.Fill(image.Box(), MakePix<Pix>(0, 0, 0, 0));
  image.Line(4).pixels[4].alpha = Channel(kFull);
  // The horizontal sweep makes a row of three and the vertical one spreads that row into a 3 by 3
  // block.
  ChokeAlphaRect(image, nullptr, 40, image.Box());
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x)
      EXPECT_EQ(double(image.Line(y).pixels[x].alpha), (std::abs(x - 4) <= 1 && std::abs(y - 4) <= 1) ? kFull : 0.0)
          << x << "," << y;
  ChokeAlphaRect(image, nullptr, -40, image.Box());  // and shrinks back to nothing but the ...
  double sum = 0;
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x) sum += double(image.Line(y).pixels[x].alpha);
  EXPECT_EQ(sum, kFull);  // ... centre
}

TEST(AlphaChoke, AreaIsClippedToTheImage) {
  PixWorld image(6, 5);
  image.Fill(image.Box(), MakePix<Pix>(0, 0, 0, 0));
  image.Line(2).pixels[5].alpha = Channel(kFull);
  // 80 is two full passes, so the opaque pixel in column 5 reaches column 3 but not 2, even though
  // the rectangle extends past every side.
  ChokeAlphaRect(image, nullptr, 80, ShortRect{-10, -10, 300, 300});
  EXPECT_EQ(double(image.Line(2).pixels[3].alpha), kFull);
  EXPECT_EQ(double(image.Line(2).pixels[2].alpha), 0.0);
  // A NaN has no defined conversion to a whole number of passes, so it must be caught before one
  // is computed.
  ChokeAlphaRect(image, nullptr, std::nanf(""), image.Box());  // no passes
}

}  // namespace
