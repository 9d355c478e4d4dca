#include <gtest/gtest.h>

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
