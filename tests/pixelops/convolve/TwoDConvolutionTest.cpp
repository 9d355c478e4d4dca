#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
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

// Columns left .. right-1 of lines top .. bottom-1, as far as the image reaches, transparent.
void ClearBlock(const PixWorld& world, long left, long top, long right, long bottom) {
  for (long y = top; y < std::min(bottom, world.GetHeight()); ++y) {
    Pix* row = &At(world, 0, y);
    for (long x = left; x < std::min(right, world.GetWidth()); ++x) row[x] = Pix::Transparent;
  }
}

// Every pixel of the destination after a render over area: lines outside the area keep the
// sentinel, columns outside it are the source's, the area is the brute-force convolution.
::testing::AssertionResult MatchesBruteForce(const PixWorld& source, const PixWorld& destination,
                                             const std::vector<ConvolutionTap>& taps, const ShortRect& area,
                                             bool better, const Pix& sentinel) {
  for (long y = 0; y < destination.GetHeight(); ++y)
    for (long x = 0; x < destination.GetWidth(); ++x) {
      const bool line = y >= area.top && y < area.bottom;
      const bool column = x >= area.left && x < area.right;
      const std::string at = " at " + std::to_string(x) + "," + std::to_string(y);
      if (!line) {
        if (!SamePixel(At(destination, x, y), sentinel)) return ::testing::AssertionFailure() << "written" << at;
      } else if (!column) {
        if (!SamePixel(At(destination, x, y), At(source, x, y)))
          return ::testing::AssertionFailure() << "not copied" << at;
      } else if (auto near = Near(Get(destination, x, y), BruteTwoD(source, taps, x, y, better)); !near) {
        return near << at;
      }
    }
  return ::testing::AssertionSuccess();
}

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
          ASSERT_TRUE(MatchesBruteForce(source, destination, c.taps, area, better, sentinel))
              << c.name << " quality " << quality << " area " << area.left << (withAlpha ? " alpha" : "");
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

TEST(TwoDConvolution, InsidePixelsMatchBruteForceOnAwkwardSizes) {
  // The pixels whose taps all lie inside take a faster road than the border: widths around
  // its step of two and sixteen pixels, single rows and columns, kernels wider than the
  // image, areas narrower than the image, clear regions and signed kernels.
  struct Sized {
    std::string name;
    long width, height;
    std::vector<ConvolutionTap> taps;
    ShortRect area;
  };
  const auto box3 = TapsOfMatrix({1, 2, 1, 2, 4, 2, 1, 2, 1}, 3, 3, 1, 1);
  const auto box5 =
      TapsOfMatrix({1, 0, 3, 0, 1, 2, 5, 7, 5, 2, 3, 7, 11, 7, 3, 2, 5, 7, 5, 2, 1, 0, 3, 0, 1}, 5, 5, 2, 2);
  const auto row5 = TapsOfMatrix({1, 3, 4, 3, 1}, 1, 5, 0, 2);
  const auto column5 = TapsOfMatrix({2, 1, 5, 1, 2}, 5, 1, 2, 0);
  const std::vector<Sized> cases = {
      {"3x3 width 37", 37, 9, box3, {0, 0, 9, 37}},
      {"5x5 width 36", 36, 8, box5, {0, 0, 8, 36}},
      {"5x5 width 23", 23, 7, box5, {0, 0, 7, 23}},
      {"3x3 width 4", 4, 5, box3, {0, 0, 5, 4}},
      {"3x3 width 3", 3, 6, box3, {0, 0, 6, 3}},
      {"3x3 one row", 40, 1, box3, {0, 0, 1, 40}},
      {"row taps one row", 41, 1, row5, {0, 0, 1, 41}},
      {"3x3 one column", 1, 40, box3, {0, 0, 40, 1}},
      {"column taps one column", 1, 41, column5, {0, 0, 41, 1}},
      {"5x5 over 4x4", 4, 4, box5, {0, 0, 4, 4}},
      {"row taps wider than the image", 3, 9, TapsOfMatrix({1, 1, 1, 1, 1, 1, 1, 1, 1}, 1, 9, 0, 4), {0, 0, 9, 3}},
      {"3x3 narrow area", 50, 12, box3, {2, 7, 10, 30}},
      {"5x5 area of one column", 50, 12, box5, {0, 20, 12, 21}},
      {"5x5 area at the right edge", 50, 12, box5, {1, 30, 12, 50}},
      {"5x5 area past the image", 45, 11, box5, {-4, -4, 30, 60}},
      {"off-centre", 39, 10, TapsOfMatrix({4, 1, 0, 2, 3, 6}, 2, 3, 0, 2), {0, 0, 10, 39}},
      {"far taps", 41, 20, {{-6, 0, 3}, {0, 0, 1}, {2, 9, 5}, {0, -8, 2}}, {0, 0, 20, 41}},
      {"sharpen", 37, 9, TapsOfMatrix({0, -1, 0, -1, 8, -1, 0, -1, 0}, 3, 3, 1, 1), {0, 0, 9, 37}},
      {"zero sum", 37, 9, TapsOfMatrix({-1, 0, 1, -2, 0, 2, -1, 0, 1}, 3, 3, 1, 1), {0, 0, 9, 37}},
      {"cancelling weights", 37, 9, {{0, -1, -1000}, {0, 0, 1001}, {1, 0, 3}}, {0, 0, 9, 37}},
  };
  for (const Sized& c : cases)
    for (int quality : {1, 2})
      for (bool withAlpha : {false, true}) {
        PixWorld source(c.width, c.height), destination(c.width, c.height);
        FillRandom(source, 29, withAlpha);
        if (withAlpha) ClearBlock(source, 2, 1, 14, 7);  // wider than the kernels
        const Pix sentinel = Make(kFull, 0, kFull / 3, 0);
        FillConstant(destination, sentinel);
        TwoDConvolution convolution(nullptr, c.taps, c.area, quality);
        ASSERT_FALSE(convolution.Render(source, destination));
        const bool better = quality == 1 && !convolution.IsSigned();
        ASSERT_TRUE(MatchesBruteForce(source, destination, c.taps, c.area, better, sentinel))
            << c.name << " quality " << quality << (withAlpha ? " alpha" : "");
      }
}

TEST(TwoDConvolution, OpaqueSourceStaysExactlyOpaque) {
  // Downstream code tests alpha for full: an opaque image must not come out a step below it.
  PixWorld source(61, 9), destination(61, 9);
  FillRandom(source, 5, false);
  const std::vector<std::vector<ConvolutionTap>> kernels = {
      TapsOfMatrix({1, 2, 3, 2, 1, 2, 5, 9, 5, 2, 1, 2, 3, 2, 1}, 3, 5, 1, 2),  // sum 41
      {{0, 0, 16777217}, {0, 1, 1}, {1, -1, 1}},  // sums beyond a float's integers
  };
  for (const auto& taps : kernels) {
    TwoDConvolution convolution(nullptr, taps, {0, 0, 9, 61}, 1);
    ASSERT_FALSE(convolution.Render(source, destination));
    for (long y = 0; y < 9; ++y)
      for (long x = 0; x < 61; ++x)
        ASSERT_EQ(double(At(destination, x, y).alpha), kFull) << taps.size() << " taps at " << x << "," << y;
  }
}

TEST(TwoDConvolution, StronglyCancellingWeightsKeepAConstantImage) {
  // Weights far larger than their sum leave only rounding noise unless the sums keep it small.
  PixWorld source(40, 6), destination(40, 6);
  FillConstant(source, Make(kFull, kFull * 0.3, kFull * 0.55, kFull * 0.9));
  const std::vector<ConvolutionTap> taps = {{0, 0, 100000}, {0, 1, -100000}, {1, 0, 1}};
  TwoDConvolution convolution(nullptr, taps, {0, 0, 6, 40}, 2);
  ASSERT_FALSE(convolution.Render(source, destination));
  for (long y = 0; y < 6; ++y)
    for (long x = 0; x < 40; ++x)
      ASSERT_TRUE(Near(Get(destination, x, y), BruteTwoD(source, taps, x, y, false))) << x << "," << y;
}

TEST(TwoDConvolution, LargeImageMatchesBruteForce) {
  // Results of images larger than the caches are written past them, from a pixel on a 16-byte
  // boundary first where the row is not on a 32-byte one (odd width: rows alternate).
  PixWorld source(1031, 2100), destination(1031, 2100);
  FillRandom(source, 3, true);
  const Pix sentinel = Make(kFull, 0, kFull / 3, 0);
  FillConstant(destination, sentinel);
  const auto taps = TapsOfMatrix({1, 2, 1, 2, 4, 2, 1, 2, 1}, 3, 3, 1, 1);
  const ShortRect area{0, 1, 2100, 1030};  // 34 MB inside
  TwoDConvolution convolution(nullptr, taps, area, 1);
  ASSERT_FALSE(convolution.Render(source, destination));
  ASSERT_TRUE(MatchesBruteForce(source, destination, taps, area, true, sentinel));
}

TEST(TwoDConvolution, BadFloatSamplesCountAsTheSumsTakeThem) {
  // Not-a-number counts as 0 and magnitudes stop at 1e6, inside the image as at its border.
#if !defined(KRV_BUILD_FLOAT)
  GTEST_SKIP() << "integer samples are always finite";
#else
  PixWorld source(40, 7), destination(40, 7), cleaned(40, 7);
  FillRandom(source, 11, true);
  At(source, 20, 3).red = std::numeric_limits<float>::quiet_NaN();
  At(source, 5, 2).alpha = std::numeric_limits<float>::quiet_NaN();
  At(source, 30, 4).green = std::numeric_limits<float>::infinity();
  At(source, 0, 0).blue = -1e30f;
  At(source, 12, 5).alpha = 3e7f;
  for (long y = 0; y < 7; ++y)
    for (long x = 0; x < 40; ++x) {
      Pix p = At(source, x, y);
      for (float* v : {&p.alpha, &p.red, &p.green, &p.blue}) *v = std::isnan(*v) ? 0.0f : std::clamp(*v, -1e6f, 1e6f);
      At(cleaned, x, y) = p;
    }
  const auto taps = TapsOfMatrix({1, 2, 1, 2, 4, 2, 1, 2, 1}, 3, 3, 1, 1);
  for (int quality : {1, 2}) {
    TwoDConvolution convolution(nullptr, taps, {0, 0, 7, 40}, quality);
    ASSERT_FALSE(convolution.Render(source, destination));
    for (long y = 0; y < 7; ++y)
      for (long x = 0; x < 40; ++x) {
        const Px want = BruteTwoD(cleaned, taps, x, y, quality == 1);
        const double scale = std::max({1.0, std::fabs(want.g), std::fabs(want.b)});  // a million nearby
        ASSERT_TRUE(Near(Get(destination, x, y), want, kTolerance * scale))
            << "quality " << quality << " at " << x << "," << y;
      }
  }
#endif
}
