/*
 * Runs the map utilities over small worlds of known pixels and compares the results as fractions
 * of full scale, so that nearly the same numbers serve the integer and the float builds. Many of
 * the utilities change a world in place, so where a test makes several calls on one world, each
 * starts from what the last one left and their order matters. The two tests of threaded rows force
 * a processor count and set it back to 0 before they compare pixels.
 */
#include <gtest/gtest.h>

#include "MapTestSupport.h"
#include "compat/Multiprocessing.h"
#include "pixelops/maputil/PixMapAlpha.h"
#include "pixelops/maputil/PixMapColour.h"
#include "pixelops/maputil/PixMapMix.h"
#include "pixelops/maputil/PixMapOffset.h"

using namespace MapTest;

TEST(PixMapMix, NoCompositeTable) {
  // The result's weight is f = 1 - amount / 256 and a channel becomes s + (d - s) f, with alpha
  // and colours mixed independently. Amount 0 thus keeps the white result and 256 gives the
  // source.
  struct Case {
    float amount;
    double alpha, colour;
  } cases[] = {{128.0f, 0.5, 0.5}, {0.0f, 1.0, 1.0}, {256.0f, 0.0, 0.0}};
  for (const Case& c : cases) {
    PixWorld src = Filled(3, 2, Px(0, 0, 0, 0)), dst = Filled(3, 2, Px(1, 1, 1, 1));
    MixPixMapsNoComposite(src, dst, c.amount);
    ExpectPixel(At(dst, 2, 1), c.alpha, c.colour, c.colour, c.colour);
  }
  PixWorld src = Filled(3, 2, Px(0, 0, 0, 0)), dst = Filled(3, 2, Px(1, 1, 1, 1));
  MixPixMapsNoComposite(src, dst, 512u);  // f = -1: alpha clamped, colour extrapolated
  // Integer channels can't hold the extrapolated 0 + (1 - 0) * -1 = -1, so there the colours end
  // at 0 as well.
  if constexpr (BuildTraits::kIsInteger) ExpectPixel(At(dst, 0, 0), 0, 0, 0, 0);
  else ExpectPixel(At(dst, 0, 0), 0, -1, -1, -1);
}

TEST(PixMapMix, AlphaAware) {
  PixWorld src = Filled(2, 2, Px(1, 1, 0, 0)), dst = Filled(2, 2, Px(0.5, 0, 0, 1));
  // 300 gives f = 1 - 300 / 256, about -0.17. The result must come through unchanged, because the
  // next call mixes into the same world.
  MixPixMapsAlphaAware(src, dst, 300.0f);  // f outside 0 .. 1: nothing
  ExpectPixel(At(dst, 1, 1), 0.5, 0, 0, 1);
  MixPixMapsAlphaAware(src, dst, 128.0f);  // premultiplied halfway
  // With f = 0.5, alpha is 1 + (0.5 - 1) * 0.5 = 0.75. Premultiplied red is 1 halved and
  // premultiplied blue is 0.5 halved; dividing both by 0.75 makes them straight colours again.
  ExpectPixel(At(dst, 1, 1), 0.75, 0.5 / 0.75, 0, 0.25 / 0.75);
  PixWorld clear = Filled(2, 2, Px(0, 0.3, 0.3, 0.3)), other = Filled(2, 2, Px(0, 0.9, 0.9, 0.9));
  MixPixMapsAlphaAware(clear, other, 128.0f);  // zero alpha: only alpha written
  ExpectPixel(At(other, 0, 0), 0, 0.9, 0.9, 0.9);
}

TEST(PixMapAlpha, PremultiplyTable) {
  PixWorld src = Filled(4, 3, Px(0.5, 1, 1, 1));
  // One pixel at each end of the alpha range: 0 must wipe the colours, and 1 must leave them as
  // they are.
  At(src, 1, 1) = Px(0, 0.4, 0.4, 0.4);
  At(src, 2, 2) = Px(1, 0.2, 0.3, 0.4);
  PixWorld dst(4, 3), yuv(4, 3);
  PreMultiply(src, dst, false);
  PreMultiply(src, yuv, true);
  ExpectPixel(At(dst, 0, 0), 0.5, 0.5, 0.5, 0.5);
  // With the last argument true, red still scales towards 0, but green and blue scale about the
  // middle: 0.5 + (1 - 0.5) * 0.5 = 0.75.
  ExpectPixel(At(yuv, 0, 0), 0.5, 0.5, 0.75, 0.75);
  ExpectPixel(At(dst, 1, 1), 0, 0, 0, 0);
  ExpectPixel(At(dst, 2, 2), 1, 0.2, 0.3, 0.4);
}

TEST(PixMapAlpha, PremultiplySameAtOneAndSixteenProcessors) {
  // 101 rows don't divide evenly among sixteen groups, so a row dropped or done twice at a group's
  // edge would show. The alphas run from 0 to 1 in tenths, both ends included.
  const int w = 37, h = 101;
  PixWorld src(w, h);
  for (long y = 0; y < h; ++y)
    for (long x = 0; x < w; ++x) At(src, x, y) = Px(double((x * 7 + y) % 11) / 10.0, 0.9, 0.5, 0.1);
  PixWorld one(w, h), sixteen(w, h);
  MPSetProcessorsForTesting(1);  // no queue: one group on this thread
  PreMultiply(src, one, true);
  MPSetProcessorsForTesting(16);  // sixteen groups on the module's queue
  PreMultiply(src, sixteen, true);
  // Reset before the loop: a failing ASSERT_TRUE leaves the test at once and would skip a reset
  // placed after it, so later tests would run with sixteen.
  MPSetProcessorsForTesting(0);
  for (long y = 0; y < h; ++y)
    for (long x = 0; x < w; ++x) ASSERT_TRUE(SamePixel(At(one, x, y), At(sixteen, x, y))) << x << " " << y;
}

TEST(PixMapAlpha, UnPremultiplyOpaqueAndTransparent) {
  PixWorld w = Filled(2, 1, Px(0.5, 0.3, 0.6, 0.2));
  UnPreMultiplyBlack(w);
  // Colours are divided by alpha: 0.3 / 0.5 = 0.6, while 0.6 / 0.5 = 1.2 is held at 1, in the
  // float build too.
  ExpectPixel(At(w, 0, 0), 0.5, 0.6, 1, 0.4);
  PixWorld opaque = Filled(3, 3, Px(1, 0.2, 0.2, 0.2));
  EXPECT_TRUE(IsPixMapOpaque(opaque));
  // An empty world has no pixel that is less than opaque, so it counts as opaque.
  EXPECT_TRUE(IsPixMapOpaque(PixWorld()));
  // The last pixel of the last row falls just short of full, by one step in the integer builds, so
  // the scan has to reach the end and compare without slack.
  At(opaque, 2, 2).alpha = BuildTraits::kIsInteger ? BuildTraits::Channel(BuildTraits::kWhite - 1)
                                                    : BuildTraits::Channel(0.999f);
  EXPECT_FALSE(IsPixMapOpaque(opaque));
}

// On the job queue the rows give the pixels of the loop on the calling thread.
TEST(PixMapAlpha, UnPremultiplyOnJobsGivesTheSamePixels) {
  const int w = 37, h = 101;
  PixWorld loop(w, h), jobs(w, h);
  for (long y = 0; y < h; ++y)
    for (long x = 0; x < w; ++x) At(loop, x, y) = Px(double((x * 7 + y) % 11) / 10.0, 0.09 * double(x % 12), 0.5, 0.1);
  // Copy first: the next call overwrites its argument, and both routes must start from the same
  // pixels. Many reds exceed their alpha and some alphas are 0, which covers the clamped and the
  // undividable cases.
  jobs.Duplicate(loop);
  UnPreMultiplyBlack(loop);
  MPSetProcessorsForTesting(16);
  UnPreMultiplyBlackOnJobs(jobs);
  MPSetProcessorsForTesting(0);
  for (long y = 0; y < h; ++y)
    for (long x = 0; x < w; ++x) ASSERT_TRUE(SamePixel(At(loop, x, y), At(jobs, x, y))) << x << " " << y;
  // An empty world must simply return; there is no pixel to check.
  UnPreMultiplyBlackOnJobs(PixWorld());
}

TEST(PixMapAlpha, TransparentPercentageAndItsGuards) {
  EXPECT_EQ(TransparentPercentage(Filled(8, 8, Px(0, 0, 0, 0)), 50), 100.0f);
  EXPECT_EQ(TransparentPercentage(Filled(8, 8, Px(1, 0, 0, 0)), 50), 0.0f);
  EXPECT_EQ(TransparentPercentage(Filled(8, 8, Px(0, 0, 0, 0)), 0), 0.0f);   // no samples
  EXPECT_EQ(TransparentPercentage(Filled(8, 8, Px(0, 0, 0, 0)), -3), 0.0f);
  EXPECT_EQ(TransparentPercentage(PixWorld(), 10), 0.0f);                   // no rows to sample
  // Columns 0 to 31 of 64 are transparent, so the true figure is 50. The result is an estimate
  // from samples, hence a band rather than the exact comparison that uniform images allow.
  PixWorld half = Filled(64, 64, Px(1, 0, 0, 0));
  for (long y = 0; y < 64; ++y)
    for (long x = 0; x < 32; ++x) At(half, x, y).alpha = 0;
  const float p = TransparentPercentage(half, 4000);
  EXPECT_GT(p, 40.0f);
  EXPECT_LT(p, 60.0f);
}

TEST(PixMapAlpha, AlphaCombinations) {
  struct Case {
    float percent;
    // Screening gives 1 - (1 - 0.5) * (1 - 0.5) = 0.75. At 50 percent half of that gain of 0.25
    // arrives: 0.5 + 0.125 = 0.625. The result's colours stay.
    double want;
  } screens[] = {{100.0f, 0.75}, {50.0f, 0.625}};
  for (const Case& c : screens) {
    PixWorld src = Filled(2, 2, Px(0.5, 0, 0, 0)), dst = Filled(2, 2, Px(0.5, 0.1, 0.2, 0.3));
    ScreenAlpha(src, dst, nullptr, c.percent);
    ExpectPixel(At(dst, 1, 1), c.want, 0.1, 0.2, 0.3);
  }
  // The four calls share dst. Multiplying and copying alpha leave its colours alone; the clearing
  // copy takes the source's colours with alpha 0, and the scaling copy then gives alpha 0.5 * 50%
  // = 0.25.
  PixWorld src = Filled(2, 1, Px(0.5, 0.4, 0.5, 0.6)), dst = Filled(2, 1, Px(0.5, 0.1, 0.2, 0.3));
  MultiplyAlpha(src, dst, nullptr);
  ExpectPixel(At(dst, 0, 0), 0.25, 0.1, 0.2, 0.3);
  CopyAlpha(src, dst, nullptr);
  ExpectPixel(At(dst, 0, 0), 0.5, 0.1, 0.2, 0.3);
  CopyAndClearAlpha(src, dst, nullptr);
  ExpectPixel(At(dst, 0, 0), 0, 0.4, 0.5, 0.6);
  CopyAndScaleAlpha(src, dst, 50.0f, nullptr);
  ExpectPixel(At(dst, 1, 0), 0.25, 0.4, 0.5, 0.6);
}

TEST(PixMapAlpha, OutlineAndClear) {
  PixWorld w = Filled(5, 4, Px(1, 0.5, 0.5, 0.5));
  AlphaOutline(w, 0.5f, 0.5f);
  ExpectPixel(At(w, 0, 2), 0.5, 0.5, 0.5, 0.5, "side");
  ExpectPixel(At(w, 2, 3), 0.5, 0.5, 0.5, 0.5, "bottom");
  ExpectPixel(At(w, 4, 0), 0.25, 0.5, 0.5, 0.5, "corner");
  ExpectPixel(At(w, 2, 2), 1, 0.5, 0.5, 0.5, "inside");
  // With both factors 1 a side keeps 0.7 * 1, but a corner goes to 1: corners are written from the
  // factors, not scaled from the alpha they had.
  PixWorld edges = Filled(5, 4, Px(0.7, 0, 0, 0));
  AlphaOutline(edges, 1.0f, 1.0f);
  ExpectPixel(At(edges, 0, 2), 0.7, 0, 0, 0, "side untouched");
  ExpectPixel(At(edges, 4, 3), 1, 0, 0, 0, "corner set");
  PixWorld c = Filled(6, 5, Px(1, 1, 1, 1));
  // The rectangle reads top, left, bottom, right, and its bottom and right lie outside: rows 1 and
  // 2 of columns 2 and 3 survive.
  ClearOutsideRect(c, ShortRect{1, 2, 3, 4});
  for (long y = 0; y < 5; ++y)
    for (long x = 0; x < 6; ++x) {
      const bool inside = y >= 1 && y < 3 && x >= 2 && x < 4;
      EXPECT_EQ(SamePixel(At(c, x, y), Pix::Transparent), !inside) << x << " " << y;
    }
}

TEST(PixMapColour, CompositeAndColoredMask) {
  PixWorld w = Filled(2, 1, Px(0.5, 1, 0, 0));
  At(w, 1, 0) = Px(0, 0.3, 0.3, 0.3);
  CompositeOverSolidColor(w, Px(0.5, 0, 0, 1));
  // Alpha is 0.5 + 0.5 * 0.5 = 0.75. Red contributes 0.5 and the blue behind it 0.5 * 0.5 = 0.25,
  // and each is divided by 0.75.
  ExpectPixel(At(w, 0, 0), 0.75, 2.0 / 3.0, 0, 1.0 / 3.0);
  ExpectPixel(At(w, 1, 0), 0.5, 0, 0, 1, "transparent becomes the colour");
  PixWorld o = Filled(1, 1, Px(0.5, 1, 0, 0));
  CompositeOverSolidColor(o, Px(1, 0, 0, 1));
  ExpectPixel(At(o, 0, 0), 1, 0.5, 0, 0.5);

  PixWorld m = Filled(2, 2, Px(0.5, 0.2, 0.4, 0.6));
  MakeColoredMask(m, Px(1, 1, 0, 0), 0.5005f);  // within 0.001 of a half: no change
  ExpectPixel(At(m, 1, 1), 0.5, 0.2, 0.4, 0.6);
  MakeColoredMask(m, Px(1, 1, 0, 0), 1.0f);
  ExpectPixel(At(m, 1, 1), 1, 1, 0, 0);
}

TEST(PixMapOffset, CopyAndMask) {
  PixWorld src(5, 3);
  // Red encodes the column and green the row, so a pixel fetched from the wrong place can't match
  // by chance.
  for (long y = 0; y < 3; ++y)
    for (long x = 0; x < 5; ++x) At(src, x, y) = Px(1, double(x) / 8, double(y) / 8, 0.5);
  PixWorld dst(5, 3);
  CopyOffsetPixMap(src, dst, LongPoint{2, 0});
  for (long y = 0; y < 3; ++y) {
    EXPECT_TRUE(SamePixel(At(dst, 0, y), Pix::Transparent));
    EXPECT_TRUE(SamePixel(At(dst, 1, y), Pix::Transparent));
    for (long x = 2; x < 5; ++x) EXPECT_TRUE(SamePixel(At(dst, x, y), At(src, x - 2, y)));
  }
  PixWorld mask = Filled(2, 2, Px(0.5, 0, 0, 0));
  PixWorld target = Filled(4, 4, Px(1, 0.3, 0.3, 0.3));
  // The point is column, then row: the 2 x 2 mask covers columns 1 and 2 of rows 2 and 3. Alpha
  // beyond it becomes 0, while the colours stay.
  MaskOffsetPixMap(mask, target, LongPoint{1, 2});
  ExpectPixel(At(target, 1, 2), 0.5, 0.3, 0.3, 0.3, "under the mask");
  ExpectPixel(At(target, 2, 3), 0.5, 0.3, 0.3, 0.3, "under the mask");
  ExpectPixel(At(target, 0, 2), 0, 0.3, 0.3, 0.3, "outside");
  ExpectPixel(At(target, 1, 1), 0, 0.3, 0.3, 0.3, "outside");
}

TEST(PixMapColour, ContrastingBox) {
  PixWorld w = Filled(20, 20, Px(1, 0, 0, 0));
  // The right half already looks like the main colour (white): the box shows the alternate there.
  for (long y = 0; y < 20; ++y)
    for (long x = 10; x < 20; ++x) At(w, x, y) = Px(1, 1, 1, 1);
  const Pix32 white{{255, 255, 255, 255}}, red{{255, 255, 0, 0}};
  DrawContrasting2PixelBox(w, ShortPoint{10, 10}, 3, white, red, 30, false, 1.0f);
  for (long y = 0; y < 20; ++y)
    for (long x = 0; x < 20; ++x) {
      // For centre 10 and size 3 the box spans 6 to 14, and its two-pixel line lies at distances 3
      // and 4 from the centre; 8 to 12 is the untouched inside.
      const bool inArea = y >= 6 && y <= 14 && x >= 6 && x <= 14;
      const bool outline = inArea && (y <= 7 || y >= 13 || x <= 7 || x >= 13);
      const Pix& p = At(w, x, y);
      if (!outline) {
        // Green is enough to tell the black left half from the white right half.
        EXPECT_EQ(p.green, x >= 10 ? BuildTraits::kWhite : 0) << x << " " << y;
        continue;
      }
      if (x < 10) ExpectPixel(p, 1, 1, 1, 1, "main colour");
      else ExpectPixel(p, 1, 1, 0, 0, "alternate");
    }
}
