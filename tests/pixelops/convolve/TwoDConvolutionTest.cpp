#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConvolveTestSupport.h"
#include "pixelops/convolve/TwoDConvolution.h"

using namespace ConvolveTest;

namespace {

bool SamePixel(const Pix& a, const Pix& b) {
  return a.alpha == b.alpha && a.red == b.red && a.green == b.green && a.blue == b.blue;
}

Px BruteTwoD(const PixWorld& src, const std::vector<ConvolutionTap>& taps, long x, long y, bool better) {
  Expect e;
  for (const ConvolutionTap& t : taps) {
    const long sx = x + t.dx, sy = y + t.dy;
    if (sx < 0 || sy < 0 || sx >= src.GetWidth() || sy >= src.GetHeight()) continue;
    e.Add(Get(src, sx, sy), t.weight, better);
  }
  return e.Result(better);
}

struct Case {
  std::string name;
  std::vector<ConvolutionTap> taps;
};

}  // namespace

TEST(TwoDConvolution, MatchesBruteForceIncludingCornersAndSignedKernels) {
  const std::vector<Case> cases = {
      {"3x3", TapsOfMatrix({1, 2, 1, 2, 4, 2, 1, 2, 1}, 3, 3, 1, 1)},
      {"5x5", TapsOfMatrix({1, 0, 3, 0, 1, 2, 5, 7, 5, 2, 3, 7, 11, 7, 3, 2, 5, 7, 5, 2, 1, 0, 3, 0, 1}, 5, 5, 2, 2)},
      {"off-centre", TapsOfMatrix({4, 1, 0, 2, 3, 6}, 2, 3, 0, 2)},
      {"far taps", {{-6, 0, 3}, {0, 0, 1}, {2, 9, 5}, {0, -8, 2}}},
      {"sharpen", TapsOfMatrix({0, -1, 0, -1, 8, -1, 0, -1, 0}, 3, 3, 1, 1)},
      {"zero sum", TapsOfMatrix({-1, 0, 1, -2, 0, 2, -1, 0, 1}, 3, 3, 1, 1)},
  };
  const std::vector<ShortRect> areas = {{0, 0, 23, 31}, {4, 6, 15, 20}, {-3, -3, 40, 40}};
  for (const Case& c : cases)
    for (const ShortRect& area : areas)
      for (int quality : {1, 2})
        for (bool withAlpha : {false, true}) {
          PixWorld source(31, 23), destination(31, 23);
          FillRandom(source, 17, withAlpha);
          const Pix sentinel = Make(kFull, 0, kFull / 3, 0);
          FillConstant(destination, sentinel);
          TwoDConvolution convolution(nullptr, c.taps, area, quality);
          ASSERT_FALSE(convolution.Render(source, destination));
          const bool better = quality == 1 && !convolution.IsSigned();
          for (long y = 0; y < 23; ++y)
            for (long x = 0; x < 31; ++x) {
              const std::string where = c.name + " quality " + std::to_string(quality) + " area " +
                                        std::to_string(area.left) + " at " + std::to_string(x) + "," +
                                        std::to_string(y) + (withAlpha ? " alpha" : "");
              const bool line = y >= area.top && y < area.bottom;
              const bool column = x >= area.left && x < area.right;
              if (!line) ASSERT_TRUE(SamePixel(At(destination, x, y), sentinel)) << where;
              else if (!column) ASSERT_TRUE(SamePixel(At(destination, x, y), At(source, x, y))) << where;
              else ASSERT_TRUE(Near(Get(destination, x, y), BruteTwoD(source, c.taps, x, y, better))) << where;
            }
        }
}

TEST(TwoDConvolution, TapOutsideTheImageLeavesTheDivisor) {
  // A uniform grey stays grey at every corner only if the outside taps leave the divisor.
  PixWorld source(6, 5), destination(6, 5);
  FillConstant(source, Make(kFull, kFull / 2, kFull / 4, kFull));
  TwoDConvolution convolution(nullptr, TapsOfMatrix({1, 2, 3, 4, 5, 6, 7, 8, 9}, 3, 3, 1, 1), {0, 0, 5, 6}, 2);
  ASSERT_FALSE(convolution.Render(source, destination));
  for (long y : {0L, 4L})
    for (long x : {0L, 5L}) EXPECT_TRUE(Near(Get(destination, x, y), Get(source, x, y))) << x << "," << y;
}

TEST(TwoDConvolution, SignedKernelWritesEveryPixelOfTheArea) {
  // A negative tap: the result over the signed inside sum, full alpha; float keeps it unlimited.
  PixWorld source(4, 1), destination(4, 1);
  FillConstant(source, Make(kFull / 2, 0, 0, 0));
  At(source, 1, 0) = Make(kFull / 2, kFull, kFull, kFull);
  FillConstant(destination, Pix::Transparent);
  TwoDConvolution convolution(nullptr, {{0, -1, -1}, {0, 0, 3}, {0, 1, -1}}, {0, 0, 1, 4});
  ASSERT_TRUE(convolution.IsSigned());
  ASSERT_FALSE(convolution.Render(source, destination));
  for (long x = 0; x < 4; ++x) EXPECT_EQ(double(At(destination, x, 0).alpha), kFull) << x;
  // Column 0: taps 3 and -1 inside, (3·0 - 1·full) / 2.
  EXPECT_NEAR(double(At(destination, 0, 0).red), BuildTraits::kIsInteger ? 0.0 : -0.5, kTolerance);
  // Column 1: (3·full) / 1.
  EXPECT_NEAR(double(At(destination, 1, 0).red), BuildTraits::kIsInteger ? kFull : 3.0, kTolerance);
}
