/*
 * Checks channel maps against a second, plainly written calculation of all fifteen channels. One
 * function of the coordinates fills the image and later supplies the expected pixel, so no copy of
 * the source is kept. Further tests cover margins, half-turned images, inactive cells, an unknown
 * channel and maps larger than the image.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "../blend/BlendTestSupport.h"
#include "pixelops/mix/ChannelProcessMap.h"

namespace {

using namespace BlendTest;

// An image with varied colours and alphas, including exact 0 and 1 alphas and greys.
Pix SourceAt(int x, int y) {
  // Must depend on x and y alone, since it is called again for the comparison. The factors keep
  // each channel within 0 to 1; green, for one, peaks at 0.07 * 12 = 0.84.
  static const double kAlphas[] = {0.0, 1.0, 0.5, 0.25, 0.75};
  const double g = 0.1 * ((x + y) % 9);
  if ((x + 2 * y) % 7 == 0) return Make(kAlphas[x % 5], g, g, g);
  return Make(kAlphas[(x + y) % 5], 0.1 * (x % 10), 0.07 * (y % 13), 0.9 - 0.08 * ((x * y) % 11));
}

// The value a channel map holds for a pixel, written from the table of channels.
double Expected(int channel, const Pix& p) {
  const double f = double(BuildTraits::kWhiteLevel);
  // Taken from the stored pixel, so rounding to integer channels is already part of the expected
  // value.
  const double a = p.alpha / f, r = p.red / f, g = p.green / f, b = p.blue / f;
  const double hi = std::max({r, g, b}), lo = std::min({r, g, b});
  const double lum = (77 * r + 150 * g + 29 * b) / 256, avg = (r + g + b) * 0.333333;
  auto byAlpha = [&](double v) { return a == 1 ? v : a == 0 ? 0 : v * a; };
  double sat = 0, hue = 0;
  // Greys keep 0 for both, which also avoids dividing by a zero spread.
  if (hi != lo) {
    sat = (hi + lo) / 2 <= 0.5 ? (hi - lo) / (hi + lo) : (hi - lo) / (2 - (hi + lo));
    hue = (r == hi ? (g - b) / (hi - lo) : g == hi ? (b - r) / (hi - lo) + 2 : (r - g) / (hi - lo) + 4) / 6;
    // Red highest with more blue than green falls below 0: (1, 0, 0.5) gives -0.5 / 6, about
    // -0.083, and wraps to 0.917.
    if (hue < 0) hue += 1;
  }
  // The position is the channel number, 0 to 14, so the order must match the numbering of
  // ProcessMapChannel.
  const double values[] = {r,  g,          b,          a,          lum,        sat,          hue,     avg,
                           byAlpha(r), byAlpha(g), byAlpha(b), byAlpha(lum), 1 - byAlpha(lum), byAlpha(avg), 1 - a};
  return values[channel];
}

// A map cell as a fraction of full.
double Cell(const ChannelProcessMap& map, int y, int x) {
  // Both sides become double first; an integer division would drop the fraction.
  return double(map.Row(y)[x]) / double(kMapCellFull);
}

// Outside the float build a cell may be off by half a step of 1/1024.
double CellTolerance() { return kFloatBuild ? 1e-5 : 0.5 / 1024 + 1e-6; }

TEST(ChannelMapTest, EveryChannelPlainInsetAndTurned) {
  const int w = 13, h = 6;
  PixWorld image(w, h);
  FillWorld(image, SourceAt);
  // Four different margins, so swapped sides would show: the padded map is 6 + 2 + 1 = 9 rows by
  // 13 + 3 + 4 = 20 columns.
  const ShortRect inset{2, 3, 1, 4};
  for (int channel = 0; channel <= 14; ++channel) {
    ChannelProcessMap plain(h, w, false, true);
    plain.MakeChannelMap(image, ProcessMapChannel(channel));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        ASSERT_NEAR(Cell(plain, y, x), Expected(channel, SourceAt(x, y)), CellTolerance())
            << "channel " << channel << " at " << x << "," << y;

    for (bool turned : {false, true}) {
      const int mh = h + inset.top + inset.bottom, mw = w + inset.left + inset.right;
      ChannelProcessMap padded(mh, mw, false, false);
      padded.Fill(kMapCellFull);  // the margins must be cleared, not left
      padded.MakeChannelMap(image, ProcessMapChannel(channel), inset, turned);
      for (int y = 0; y < mh; ++y)
        for (int x = 0; x < mw; ++x) {
          // Back to image coordinates; a negative or too large value is margin and expects 0.
          // Turned means a half turn: the first cell inside the margins reads the image's last
          // pixel, (12, 5).
          const int iy = y - inset.top, ix = x - inset.left;
          double expected = 0;
          if (iy >= 0 && iy < h && ix >= 0 && ix < w)
            expected = turned ? Expected(channel, SourceAt(w - 1 - ix, h - 1 - iy)) : Expected(channel, SourceAt(ix, iy));
          ASSERT_NEAR(Cell(padded, y, x), expected, CellTolerance())
              << "channel " << channel << (turned ? " turned" : "") << " at " << x << "," << y;
        }
    }
  }
}

TEST(ChannelMapTest, GreyAndBlueHueAndSaturation) {
  PixWorld image(2, 1);
  image.Line(0).pixels[0] = Make(1, 0.4, 0.4, 0.4);
  image.Line(0).pixels[1] = Make(1, 0, 0, 1);
  ChannelProcessMap hue(1, 2, false, true), sat(1, 2, false, true);
  hue.MakeChannelMap(image, kMapChannelHue);
  sat.MakeChannelMap(image, kMapChannelSaturation);
  EXPECT_EQ(Cell(hue, 0, 0), 0.0);
  EXPECT_EQ(Cell(sat, 0, 0), 0.0);
  // Pure blue: (0 - 0) / 1 + 4 = 4 sixths of the way round.
  EXPECT_NEAR(Cell(hue, 0, 1), 4.0 / 6.0, CellTolerance());
}

TEST(ChannelMapTest, InactiveRowsWithoutInsetAndUnknownChannelsAreLeftAlone) {
  PixWorld image(4, 3);
  FillWorld(image, [](int, int) { return Make(1, 1, 1, 1); });
  ChannelProcessMap map(3, 4, false, false);
  // The value written is 0, so the 1 found there later must come from the image, while columns
  // beside it stay 0.
  map.Set(1, 2, 0);  // row 1 active over column 2 only
  map.MakeChannelMap(image, kMapChannelRed);
  EXPECT_EQ(Cell(map, 1, 2), 1.0);
  EXPECT_EQ(Cell(map, 1, 1), 0.0);
  EXPECT_EQ(Cell(map, 0, 2), 0.0);

  ChannelProcessMap other(3, 4, false, true);
  // 15 is one past the last channel, and the map must keep its zeros.
  other.MakeChannelMap(image, ProcessMapChannel(15));
  EXPECT_EQ(Cell(other, 2, 3), 0.0);
}

TEST(ChannelMapTest, MapLargerThanTheImageReadsNothingOutside) {
  PixWorld image(3, 2);
  FillWorld(image, [](int, int) { return Make(1, 1, 1, 1); });
  // Two rows and three columns reach past the image on all but its top and left sides; those cells
  // must be 0, not pixels read beyond a row's end.
  ChannelProcessMap map(5, 6, false, true);
  map.MakeChannelMap(image, kMapChannelGreen, true);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(Cell(map, y, x), (y < 2 && x < 3) ? 1.0 : 0.0) << x << "," << y;
}

}  // namespace
