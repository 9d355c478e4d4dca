/*
 * Checks the integer box and triangle passes; under KRV_BUILD_FLOAT the whole body is left out.
 * Small rows are held to exact values, large opaque images to the float passes within a tolerance,
 * and triangle radii below one to a mix of the source and the radius-1 result. The passes write
 * transposed, so source pixel (x, y) lands at (y, x) and each target swaps width and height. Most
 * tests run both the opaque and the alpha arithmetic, which must be told apart by the caller's
 * flag.
 */
#include <gtest/gtest.h>

#include "image/BuildPixel.h"

#if !defined(KRV_BUILD_FLOAT)

#include <cstdlib>
#include <vector>

#include "BlurReference.h"
#include "pixelops/blur/BlurPassKernels.h"

// The integer builds' passes: exact values on small rows, and closeness to the float pass.
namespace {

using Channel = BuildTraits::Channel;
constexpr long kWhite = BuildTraits::kWhiteLevel;

// One blur of the four-pixel row and its expected output, in source order. The opaque flag picks
// the arithmetic and does not describe the row, whose alphas vary in every case.
struct Pinned {
  float radius;
  bool triangle;
  bool opaque;
  Pix want[4];
};

Pix P4(long a, long r, long g, long b) { return Pix{{Channel(a), Channel(r), Channel(g), Channel(b)}}; }

void RunIntPass(const ImageView& dst, const ImageView& src, float r, bool triangle, bool opaque) {
  if (triangle)
    BlurPasses::TrianglePassInt<Pix>(dst, src, r, 0, src.height, opaque);
  else
    BlurPasses::BoxPassInt<Pix>(dst, src, r, 0, src.height, opaque);
}

}  // namespace

// Worked by hand from the premultiplication, 2.30 fraction and normaliser rules.
TEST(BlurPassInt, PinnedRows) {
#if defined(KRV_BUILD_8BIT)
  const Pix row[4] = {P4(255, 200, 100, 0), P4(128, 255, 0, 50), P4(0, 0, 0, 0), P4(64, 10, 250, 128)};
  // Past the ends the edge pixel repeats. Box radius 0.5 weighs the taps 0.5, 1, 0.5 over 2, so
  // the first alpha is (127.5 + 255 + 64) / 2 = 223.25, stored as 223. In the opaque case source
  // alpha is ignored and 255 is written: radius 1.25 gives a first red of (0.25 * 200 + 200 + 200
  // + 255 + 0.25 * 0) / 3.5 = 201.4, stored as 201.
  const Pinned cases[] = {
      {0.5f, false, false, {P4(223, 209, 86, 7), P4(128, 228, 50, 25), P4(48, 173, 83, 75), P4(48, 11, 250, 128)}},
      {1.5f, true, false, {P4(206, 208, 86, 7), P4(132, 214, 69, 23), P4(69, 169, 99, 57), P4(54, 55, 205, 113)}},
      {1.25f, false, true, {P4(255, 201, 64, 14), P4(255, 145, 53, 23), P4(255, 91, 96, 60), P4(255, 25, 160, 86)}},
  };
#else
  const Pix row[4] = {P4(32768, 20000, 100, 0), P4(16384, 32768, 0, 5000), P4(0, 0, 0, 0),
                      P4(8000, 1000, 30000, 12800)};
  // The first pixel at radius 0.5 has alpha (16384 + 32768 + 8192) / 2 = 28672 and premultiplied
  // red (10000 + 20000 + 8192) / 2 = 19096, which divides back to 21824. The last red is 999, not
  // 1000, because 1000 * 8000 / 32768 is held as 244; the blur makes that 183, and 183 * 32768 /
  // 6000 is 999.4.
  const Pinned cases[] = {
      {0.5f, false, false,
       {P4(28672, 21824, 86, 714), P4(16384, 26384, 50, 2500), P4(6096, 22345, 9842, 7558),
        P4(6000, 999, 29999, 12799)}},
      {2.25f, true, false,
       {P4(24953, 21613, 309, 783), P4(17500, 22402, 1979, 2232), P4(10792, 19144, 7800, 4898),
        P4(7876, 10522, 19852, 9675)}},
  };
#endif
  TestImage<Pix> src(4, 1);
  for (long x = 0; x < 4; ++x) src.At(x, 0) = row[x];
  for (const Pinned& c : cases) {
    TestImage<Pix> dst(1, 4);
    RunIntPass(dst.View(), src.View(), c.radius, c.triangle, c.opaque);
    for (long x = 0; x < 4; ++x) {
      const Pix& g = dst.At(0, x);
      EXPECT_TRUE(SamePixel(g, c.want[x])) << "radius " << c.radius << " x " << x << ": " << long(g.alpha) << " "
                                           << long(g.red) << " " << long(g.green) << " " << long(g.blue);
    }
  }
}

TEST(BlurPassInt, BoxRadiusOneOfAStepIsThirds) {
  TestImage<Pix> src(3, 1), dst(1, 3);
  src.At(2, 0) = P4(kWhite, kWhite, 0, 0);
  src.At(0, 0) = src.At(1, 0) = P4(kWhite, 0, 0, 0);
  for (bool opaque : {false, true}) {
    BlurPasses::BoxPassInt<Pix>(dst.View(), src.View(), 1.0f, 0, 1, opaque);
    EXPECT_EQ(long(dst.At(0, 0).red), 0);
    // The + 1 rounds a third to the nearest level: 32768 / 3 = 10922.67 gives 10923, and 255 / 3
    // stays 85. The last pixel below counts two white taps, since the edge repeats.
    EXPECT_EQ(long(dst.At(0, 1).red), (kWhite + 1) / 3);
    EXPECT_EQ(long(dst.At(0, 2).red), (2 * kWhite + 1) / 3);
    for (long x = 0; x < 3; ++x) EXPECT_EQ(long(dst.At(0, x).alpha), kWhite);
  }
}

// Opaque images, radii of one and more: within one 8-bit step or eight 16-bit steps of the
// float pass, with and without the alpha arithmetic.
TEST(BlurPassInt, OpaqueFollowsTheFloatPass) {
  const long width = 3840, height = 17;
  TestImage<Pix> src(width, height);
  BlurReference::FillRandom(src, 5, true);
  const long tolerance = kWhite == 255 ? 1 : 8;
  for (float r : {1.0f, 1.5f, 2.3f, 7.0f, 50.0f, 300.0f}) {
    for (bool triangle : {false, true}) {
      TestImage<Pix> want(height, width);
      if (triangle)
        BlurPasses::TrianglePassFloat<Pix>(want.View(), src.View(), r, 0, height);
      else
        BlurPasses::BoxPassFloat<Pix>(want.View(), src.View(), r, 0, height);
      // The source is fully opaque, so both arithmetics answer to the same float result.
      for (bool opaque : {true, false}) {
        TestImage<Pix> got(height, width);
        RunIntPass(got.View(), src.View(), r, triangle, opaque);
        long worst = 0;
        for (long y = 0; y < width; ++y)
          for (long x = 0; x < height; ++x) {
            const Pix &g = got.At(x, y), &w = want.At(x, y);
            // Alpha is measured as its shortfall from white, the colours as distances from the
            // float pass.
            worst = std::max({worst, kWhite - long(g.alpha), std::labs(long(g.red) - long(w.red)), std::labs(long(g.green) - long(w.green)),
                              std::labs(long(g.blue) - long(w.blue))});
          }
        EXPECT_LE(worst, tolerance) << "radius " << r << (triangle ? " triangle" : " box")
                                    << (opaque ? " opaque" : " with alpha");
      }
    }
  }
}

// Below radius one the triangle is the radius-1 triangle mixed toward the source.
TEST(BlurPassInt, TriangleBelowOneMixesTowardTheSource) {
  const long width = 64, height = 3;
  TestImage<Pix> src(width, height);
  BlurReference::FillRandom(src, 9, false);
  for (bool opaque : {false, true}) {
    TestImage<Pix> one(height, width), part(height, width);
    BlurPasses::TrianglePassInt<Pix>(one.View(), src.View(), 1.0f, 0, height, opaque);
    BlurPasses::TrianglePassInt<Pix>(part.View(), src.View(), 0.375f, 0, height, opaque);
    // 0.375 is exactly 24576 / 65536, so the weight carries no rounding of its own.
    const long m = long(0.375f * 65536.0f);
    for (long y = 0; y < height; ++y)
      for (long x = 0; x < width; ++x) {
        const Pix &s = src.At(x, y), &b = one.At(y, x), &g = part.At(y, x);
        // The shift rounds down for either sign: from 200 toward 100 the step is -37.5, taken as
        // -38, giving 162; from 100 toward 200 it is 37, giving 137. The mix works on stored
        // colours, not premultiplied ones.
        auto mix = [&](long sv, long bv) { return sv + (((bv - sv) * m) >> 16); };
        if (!opaque) {
          ASSERT_EQ(long(g.alpha), mix(s.alpha, b.alpha));
        } else {
          // The source has varying alpha here, yet the opaque arithmetic writes white instead of
          // mixing it.
          ASSERT_EQ(long(g.alpha), kWhite);
        }
        ASSERT_EQ(long(g.red), mix(s.red, b.red)) << x << " " << y;
        ASSERT_EQ(long(g.green), mix(s.green, b.green));
        ASSERT_EQ(long(g.blue), mix(s.blue, b.blue));
      }
  }
}

#endif
