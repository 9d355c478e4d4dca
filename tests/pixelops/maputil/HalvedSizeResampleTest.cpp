#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <vector>

#include "image/BuildPixel.h"

#if !defined(KRV_BUILD_FLOAT)

#include "MapTestSupport.h"
#include "params/ParamsTestHost.h"
#include "pixelops/maputil/HalvedSizeResample.h"
#include "pixelops/maputil/ResampleServices.h"
#include "pixelops/maputil/ResizePixMap.h"

using namespace MapTest;

namespace {

using C = BuildTraits::Channel;
Pix P4(long a, long r, long g, long b) { return Pix{{C(a), C(r), C(g), C(b)}}; }

// Row y, column x: a distinct value per position in every channel.
PixWorld Numbered(int w, int h) {
  PixWorld world(w, h);
  for (long y = 0; y < h; ++y)
    for (long x = 0; x < w; ++x) At(world, x, y) = P4(200 - x, 10 * x + y, 3 * x, 100 + y);
  return world;
}

struct DraftHost : ParamsTestHost {
  int GetQuality() override { return 1; }
};

}  // namespace

TEST(AspectResample, TypeTable) {
  struct Case {
    int sw, sh, dw, dh, type;
  } cases[] = {
      {100, 50, 40, 50, AspectResample::kFullHeight},   {100, 50, 300, 50, AspectResample::kFullHeight},
      {90, 50, 30, 50, AspectResample::kNotHandled},   {100, 50, 50, 25, AspectResample::kHalfSize},
      {100, 50, 60, 25, AspectResample::kHalfHeight},  {90, 50, 30, 25, AspectResample::kNotHandled},
      {100, 50, 100, 30, AspectResample::kNotHandled},
  };
  for (const Case& c : cases) {
    PixWorld src(c.sw, c.sh), dst(c.dw, c.dh);
    AspectResample r(nullptr, src, dst, false, false);
    EXPECT_EQ(r.ResampleType(), c.type) << c.sw << "x" << c.sh << " to " << c.dw << "x" << c.dh;
    EXPECT_EQ(r.Applies(), c.type != AspectResample::kNotHandled);
  }
}

TEST(AspectResample, NarrowingByTwoAveragesPairs) {
  PixWorld src = Numbered(8, 3), dst(4, 3);
  AspectResample r(nullptr, src, dst, false, false);
  EXPECT_EQ(r.GetColumnMode(), AspectResample::kNarrowingByHalfOrMore);
  for (long x = 0; x < 4; ++x) {
    EXPECT_EQ(r.Weight(0, x), 128);
    EXPECT_EQ(r.Weight(1, x), 128);
    EXPECT_EQ(r.Weight(2, x), 0);
    EXPECT_EQ(r.Weight(3, x), 0);
  }
  r.Resample();
  for (long y = 0; y < 3; ++y)
    for (long x = 0; x < 4; ++x) {
      const Pix &a = At(src, 2 * x, y), &b = At(src, 2 * x + 1, y);
      EXPECT_EQ(At(dst, x, y).red, C(b.red + ((128 * (long(a.red) - long(b.red))) >> 8))) << x;
      EXPECT_EQ(At(dst, x, y).alpha, C(b.alpha + ((128 * (long(a.alpha) - long(b.alpha))) >> 8)));
    }
}

TEST(AspectResample, WideningCopiesTheLastColumnAndSameWidthCopies) {
  PixWorld src = Numbered(5, 2), dst(8, 2);
  AspectResample r(nullptr, src, dst, false, false);
  EXPECT_EQ(r.GetColumnMode(), AspectResample::kWidening);
  r.Resample();
  EXPECT_TRUE(SamePixel(At(dst, 7, 1), At(src, 4, 1)));
  EXPECT_TRUE(SamePixel(At(dst, 0, 0), At(src, 0, 0)));
  PixWorld same(5, 2);
  AspectResample copy(nullptr, src, same, false, false);
  copy.Resample();
  for (long x = 0; x < 5; ++x) EXPECT_TRUE(SamePixel(At(same, x, 1), At(src, x, 1)));
}

TEST(AspectResample, HalfSizeAveragesFourAndOpaqueWritesFullAlpha) {
  PixWorld src = Numbered(6, 4), dst(3, 2);
  AspectResample r(nullptr, src, dst, true, false);
  ASSERT_EQ(r.ResampleType(), AspectResample::kHalfSize);
  r.Resample();
  for (long y = 0; y < 2; ++y)
    for (long x = 0; x < 3; ++x) {
      long sum = long(At(src, 2 * x, 2 * y).red) + At(src, 2 * x + 1, 2 * y).red + At(src, 2 * x, 2 * y + 1).red +
                 At(src, 2 * x + 1, 2 * y + 1).red;
      EXPECT_EQ(long(At(dst, x, y).red), sum >> 2);
      EXPECT_EQ(long(At(dst, x, y).alpha), long(BuildTraits::kWhiteLevel));
    }
}

TEST(AspectResample, DraftPicksFromTheUpperRow) {
  DraftHost host;
  PixWorld src = Numbered(6, 4), half(3, 2), height(4, 2);
  AspectResample a(&host, src, half, false, false);
  a.Resample();
  EXPECT_TRUE(SamePixel(At(half, 2, 1), At(src, 4, 2)));
  AspectResample b(&host, src, height, false, false);
  b.Resample();
  EXPECT_TRUE(SamePixel(At(height, 3, 1), At(src, b.StartColumn(3), 2)));
}

namespace {

// Random levels over the whole range in every channel.
PixWorld RandomLevels(int w, int h, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<long> level(0, long(BuildTraits::kWhiteLevel));
  PixWorld world(w, h);
  for (long y = 0; y < h; ++y)
    for (long x = 0; x < w; ++x) At(world, x, y) = P4(level(rng), level(rng), level(rng), level(rng));
  return world;
}

// Channel ch (alpha first) of a pixel.
long Level(const Pix& p, int ch) { return long((&p.alpha)[ch]); }

// src resampled to dw x dh by the fast path, which must take the given type.
PixWorld Resampled(const PixWorld& src, long dw, long dh, bool opaque, int type) {
  PixWorld dst{static_cast<int>(dw), static_cast<int>(dh)};
  AspectResample r(nullptr, src, dst, opaque, false);
  EXPECT_EQ(r.ResampleType(), type);
  r.Resample();
  return dst;
}

// Rows wide enough for the blocked loop and its tail, full-scale values included: every
// channel is the truncated mean of its 2 x 2 block.
TEST(AspectResample, HalfSizeWideRowsAverageEveryBlockExactly) {
  for (int dw : {37, 40, 1}) {
    PixWorld src = RandomLevels(2 * dw, 6, unsigned(dw));
    for (long x = 0; x < 2 * dw; x += 3) At(src, x, 1) = P4(kBuildWhiteLevel, kBuildWhiteLevel, 0, kBuildWhiteLevel);
    for (bool opaque : {false, true}) {
      const PixWorld dst = Resampled(src, dw, 3, opaque, AspectResample::kHalfSize);
      for (long y = 0; y < 3; ++y)
        for (long x = 0; x < dw; ++x)
          for (int ch = 0; ch < 4; ++ch) {
            const long sum = Level(At(src, 2 * x, 2 * y), ch) + Level(At(src, 2 * x + 1, 2 * y), ch) +
                             Level(At(src, 2 * x, 2 * y + 1), ch) + Level(At(src, 2 * x + 1, 2 * y + 1), ch);
            const long want = ch == 0 && opaque ? long(kBuildWhiteLevel) : sum >> 2;
            ASSERT_EQ(Level(At(dst, x, y), ch), want) << dw << " " << x << "," << y << " channel " << ch;
          }
    }
  }
}

// The smallest shapes: a 1 x 1 destination and sources one pixel wide.
TEST(AspectResample, OnePixelDestinationsAndOneColumnSources) {
  const PixWorld src = RandomLevels(2, 2, 5);
  // 2 x 2 to 1 x 1: the four-pixel average.
  const PixWorld one = Resampled(src, 1, 1, false, AspectResample::kHalfSize);
  for (int ch = 0; ch < 4; ++ch)
    EXPECT_EQ(Level(At(one, 0, 0), ch), (Level(At(src, 0, 0), ch) + Level(At(src, 1, 0), ch) +
                                         Level(At(src, 0, 1), ch) + Level(At(src, 1, 1), ch)) >> 2);
  // 2 x 1 to 1 x 1: two columns of weight 128 each, C1 + ((128 (C0 - C1)) >> 8).
  const PixWorld row = RandomLevels(2, 1, 9);
  PixWorld pair(1, 1);
  AspectResample r(nullptr, row, pair, false, false);
  ASSERT_EQ(r.ResampleType(), AspectResample::kFullHeight);
  EXPECT_EQ(r.Weight(0, 0), 128);
  EXPECT_EQ(r.Weight(1, 0), 128);
  r.Resample();
  for (int ch = 0; ch < 4; ++ch) {
    const long c0 = Level(At(row, 0, 0), ch), c1 = Level(At(row, 1, 0), ch);
    EXPECT_EQ(Level(At(pair, 0, 0), ch), c1 + ((128 * (c0 - c1)) >> 8));
  }
  // One column widened, same height: every pixel a copy of its row's only pixel.
  const PixWorld column = RandomLevels(1, 4, 11);
  const PixWorld wide = Resampled(column, 5, 4, false, AspectResample::kFullHeight);
  for (long y = 0; y < 4; ++y)
    for (long x = 0; x < 5; ++x) EXPECT_TRUE(SamePixel(At(wide, x, y), At(column, 0, y))) << x << "," << y;
  // One column, half height: (T0 + B0) >> 1 in every column.
  for (long dw : {1L, 3L}) {
    const PixWorld half = Resampled(column, dw, 2, false, AspectResample::kHalfHeight);
    for (long y = 0; y < 2; ++y)
      for (long x = 0; x < dw; ++x)
        for (int ch = 0; ch < 4; ++ch)
          EXPECT_EQ(Level(At(half, x, y), ch), (Level(At(column, 0, 2 * y), ch) + Level(At(column, 0, 2 * y + 1), ch)) >> 1);
  }
}

// The share of source column k in the box [b, c), exactly.
double Overlap(long k, double b, double c) {
  return std::max(0.0, std::min(c, double(k + 1)) - std::max(b, double(k)));
}

// The plain (not alpha-weighted) box average of channel ch over [b, c) of the mean of the
// given source rows, and the spread of the values it mixes.
struct BoxAverage {
  double value = 0, low = 1e300, high = -1e300;
  long columns = 0;
};
BoxAverage AverageOver(const PixWorld& src, const std::vector<long>& rows, double b, double c, int ch) {
  BoxAverage avg;
  for (long k = long(std::floor(b)); k < long(std::ceil(c)); ++k) {
    const double share = Overlap(k, b, c);
    if (share <= 1e-6) continue;
    double v = 0;
    for (long row : rows) v += double((&At(src, k, row).alpha)[ch]);
    v /= double(rows.size());
    avg.value += share * v;
    avg.low = std::min(avg.low, v);
    avg.high = std::max(avg.high, v);
    ++avg.columns;
  }
  avg.value /= c - b;
  return avg;
}

}  // namespace

// The column weights and the full- and half-height lines of every column mode, with and
// without alpha, against a brute-force box average of the source columns under each
// destination pixel. The weights are 256ths truncated toward zero (the last takes the rest),
// so a pixel of n columns may stand up to (n - 1)/256 of the values' spread off the exact
// mean, and the final shift truncates one level more.
TEST(AspectResample, LinesMatchABruteForceBoxAverage) {
  struct Case {
    int sw, dw, mode;
  } cases[] = {{100, 70, AspectResample::kNarrowing},   {61, 37, AspectResample::kNarrowing},
               {100, 40, AspectResample::kNarrowingByHalfOrMore}, {97, 35, AspectResample::kNarrowingByHalfOrMore},
               {100, 50, AspectResample::kNarrowingByHalfOrMore}, {40, 100, AspectResample::kWidening},
               {37, 50, AspectResample::kWidening}};
  const int sh = 6;
  std::set<long> counts;
  for (const Case& c : cases)
    for (bool half : {false, true})
      for (bool opaque : {false, true}) {
        const PixWorld src = RandomLevels(c.sw, sh, unsigned(c.sw * 7 + c.dw));
        PixWorld dst(c.dw, half ? sh / 2 : sh);
        AspectResample r(nullptr, src, dst, opaque, false);
        const int type = !half ? AspectResample::kFullHeight
                               : (c.sw == 2 * c.dw ? AspectResample::kHalfSize : AspectResample::kHalfHeight);
        ASSERT_EQ(r.ResampleType(), type);
        ASSERT_EQ(r.GetColumnMode(), c.mode) << c.sw << " to " << c.dw;
        r.Resample();
        for (long x = 0; x < c.dw; ++x) {
          const double b = double(x) * c.sw / c.dw, e = double(x + 1) * c.sw / c.dw;
          SCOPED_TRACE(::testing::Message() << c.sw << " to " << c.dw << (half ? " half height" : " full height")
                                            << (opaque ? " opaque" : "") << " column " << x);
          // Weight k against the exact share of source column start + k.
          const long start = r.StartColumn(x);
          EXPECT_EQ(start, long(std::floor(b)));
          for (int k = 0; k < 4; ++k) {
            const double share = Overlap(start + k, b, e) / (e - b);
            if (share > 1e-6) {
              EXPECT_NEAR(r.Weight(k, x) / 256.0, share, 3.0 / 256.0) << "weight " << k;
            }
          }
          for (long y = 0; y < dst.GetHeight(); ++y) {
            const std::vector<long> rows = half ? std::vector<long>{2 * y, 2 * y + 1} : std::vector<long>{y};
            const Pix& got = At(dst, x, y);
            // A widening full-height line copies whole pixels (alpha too, opaque or not) under
            // one source column, and ends on a copy of the source's last column.
            if (!half && c.mode == AspectResample::kWidening && (x == c.dw - 1 || r.Weight(0, x) >= 256)) {
              EXPECT_TRUE(SamePixel(got, At(src, x == c.dw - 1 ? c.sw - 1 : start, y))) << "row " << y;
              counts.insert(1);
              continue;
            }
            for (int ch = 0; ch < 4; ++ch) {
              const long level = (&got.alpha)[ch];
              if (ch == 0 && opaque) {
                EXPECT_EQ(level, long(BuildTraits::kWhiteLevel));
                continue;
              }
              const BoxAverage want = AverageOver(src, rows, b, e, ch);
              counts.insert(want.columns);
              const double spread = (want.high - want.low) * double(want.columns - 1) / 256.0;
              EXPECT_LE(double(level), want.value + spread + 1e-9) << "channel " << ch << " row " << y;
              EXPECT_GE(double(level), want.value - spread - 1.0 - 1e-9) << "channel " << ch << " row " << y;
            }
          }
        }
      }
  // Pixels of one to four source columns were all met.
  EXPECT_EQ(counts, (std::set<long>{1, 2, 3, 4}));
}

TEST(AspectResample, ResizeTriesTheFastPathUnlessOnlySecondIsSet) {
  GetResampleServices() = ResampleServices{};  // no general resampler
  PixWorld src = Numbered(6, 4), dst(3, 2);
  ResizePixMap(nullptr, src, dst, false, false);  // fast path, no general resampler needed
  EXPECT_NE(At(dst, 1, 1).red, 0);
  EXPECT_THROW(ResizePixMap(nullptr, src, dst, false, true), int);  // general path only
  PixWorld frame(3, 2);
  InstallResizeService();
  frame.CopyFrame(nullptr, src);
  EXPECT_TRUE(SamePixel(At(frame, 1, 1), At(dst, 1, 1)));
}

#endif
