/*
 * Checks the stepped convolution's horizontal and vertical passes against brute-force sums that
 * drop taps outside the image and divide by the weights left. A shared helper renders one pass
 * into an image filled with a sentinel, so it also catches writes outside the area. Other tests
 * look at the sums and step count derived from the kernel, the limit on its levels, large sums,
 * clear pixels and non-finite samples. A render returns false once it has run to its end and true
 * when it declines the kernel.
 */
#include <gtest/gtest.h>

#include <limits>
#include <numeric>
#include <vector>

#include "ConvolveTestSupport.h"
#include "compat/Multiprocessing.h"
#include "image/queue/GlobalBankQueue.h"
#include "params/ParamsTestHost.h"
#include "pixelops/blur/ConvolutionKernel.h"
#include "pixelops/convolve/SteppedConvolution.h"
#include "host/Host.h"

using namespace ConvolveTest;

namespace {

// Only the first length entries of weights belong to the kernel.
std::vector<int> TapsOf(const ConvolutionKernel& k) {
  return std::vector<int>(k.weights.begin(), k.weights.begin() + k.length);
}

// Taps 1, 2, ..., levels, ..., 2, 1: one step per level.
std::vector<int> Pyramid(int levels) {
  // Pyramid(3) is 1, 2, 3, 2, 1: in general 2 * levels - 1 taps that sum to levels squared.
  std::vector<int> taps;
  for (int i = 1; i <= levels; ++i) taps.push_back(i);
  for (int i = levels - 1; i >= 1; --i) taps.push_back(i);
  return taps;
}

bool SamePixel(const Pix& a, const Pix& b) {
  return a.alpha == b.alpha && a.red == b.red && a.green == b.green && a.blue == b.blue;
}

constexpr int kSentinel = 7;
Pix Sentinel() { return Make(kFull, kSentinel * kFull / 100, 0, kFull); }

// Renders one pass and checks every pixel of the area against the brute-force sum and every
// pixel outside it for the sentinel.
void CheckPass(const std::vector<int>& taps, bool vertical, int quality, bool withAlpha, ShortRect area, Host* host,
               const std::string& label) {
  PixWorld source(37, 29), destination(37, 29);
  FillRandom(source, 5u + unsigned(taps.size()), withAlpha);
  FillConstant(destination, Sentinel());
  const ConvolutionKernel kernel = KernelOf(taps);
  SteppedConvolution convolution(host, kernel, area, quality);
  const bool stopped = vertical ? convolution.RenderVertical(source, destination)
                                : convolution.RenderHorizontal(source, destination);
  // A failed assertion returns from this helper only; the calling test carries on with its next
  // case.
  ASSERT_FALSE(stopped) << label;
  // Quality 1 weighs colours by alpha. Quality 2 sums colours alone and expects full alpha, even
  // where the source is partly clear.
  const bool better = quality == 1;
  for (long y = 0; y < 29; ++y)
    for (long x = 0; x < 37; ++x) {
      // An area may reach past the image; the loops visit image pixels only, so the part beyond
      // needs no clipping here.
      const bool inside = x >= area.left && x < area.right && y >= area.top && y < area.bottom;
      if (inside)
        ASSERT_TRUE(Near(Get(destination, x, y), BruteOneD(source, taps, vertical, x, y, better)))
            << label << " at " << x << "," << y;
      else
        ASSERT_TRUE(SamePixel(At(destination, x, y), Sentinel()))
            << label << " outside the area at " << x << "," << y;
    }
}

}  // namespace

TEST(SteppedConvolution, MatchesBruteForceAtBordersAndInTheMiddle) {
  ConvolutionKernel gaussian;
  MakeGaussianKernel(gaussian, 3.0f, 0.0f, 100.0f, 1.0f, 1, KernelLimits{});
  // The kernels include a single tap, repeated levels, zeros between larger taps and an asymmetric
  // one, so neither symmetry nor a steady fall from the centre can be assumed.
  const std::vector<std::vector<int>> kernels = {
      {5}, {1, 2, 1}, {1, 3, 3, 7, 3, 3, 1}, TapsOf(gaussian), {4, 0, 2, 9, 2, 0, 4}, {2, 5, 1}, Pyramid(13)};
  // The rectangles read top, left, bottom, right: the whole image, an inner part, a strip at the
  // right border, and one larger than the image on all sides.
  const std::vector<ShortRect> areas = {{0, 0, 29, 37}, {3, 5, 20, 17}, {0, 30, 29, 37}, {-4, -6, 40, 50}};
  for (size_t k = 0; k < kernels.size(); ++k)
    for (const ShortRect& area : areas)
      for (bool vertical : {false, true})
        for (int quality : {1, 2})
          for (bool withAlpha : {false, true}) {
            CheckPass(kernels[k], vertical, quality, withAlpha, area, nullptr,
                      "kernel " + std::to_string(k) + (vertical ? " vertical" : " horizontal") + " quality " +
                          std::to_string(quality) + (withAlpha ? " alpha" : " opaque") + " area " +
                          std::to_string(area.left) + ".." + std::to_string(area.right));
          }
}

TEST(SteppedConvolution, SixteenWorkersGiveTheBruteForceResult) {
  MPSetProcessorsForTesting(16);
  SetBankQueueProvider(&GetGlobalBankQueue);
  ParamsTestHost host;
  for (bool vertical : {false, true}) CheckPass(Pyramid(9), vertical, 1, true, {2, 1, 27, 36}, &host, "queued");
  // The provider and processor count are global, so they are put back for later tests. This is
  // reached even when CheckPass fails, because its assertions leave only CheckPass.
  SetBankQueueProvider(nullptr);
  MPSetProcessorsForTesting(0);
}

TEST(SteppedConvolution, BorderTableHoldsTheInsideSums) {
  // At column 0 the taps 4, 2, 1 lie inside and sum to 7; at column 1 the next 2 joins them for 9;
  // from column 2 on the left border cuts nothing and the sum is 10. The distinct levels 1, 2 and
  // 4 make three steps.
  SteppedConvolution convolution(nullptr, KernelOf({1, 2, 4, 2, 1}), {0, 0, 10, 10});
  EXPECT_EQ(convolution.BorderTable(), (std::vector<long>{7, 9, 10}));  // on columns 0, 1, then whole
  EXPECT_EQ(convolution.StepCount(), 3);
  EXPECT_EQ(convolution.InsideSum(0, 3), 7);
  // In a width of 3, the middle position keeps only the taps 2, 4, 2.
  EXPECT_EQ(convolution.InsideSum(1, 3), 8);  // both borders cut the kernel
}

TEST(SteppedConvolution, MoreThanFiftyLevelsRenderNothingAndReportTrue) {
  PixWorld source(120, 4), destination(120, 4);
  FillRandom(source, 3, true);
  // Fifty levels is the last count accepted. At 51 both passes must return true and leave the
  // sentinel in place, so a caller cannot take true to mean that pixels were written.
  for (int levels : {50, 51}) {
    FillConstant(destination, Sentinel());
    SteppedConvolution convolution(nullptr, KernelOf(Pyramid(levels)), {0, 0, 4, 120});
    EXPECT_EQ(convolution.StepCount(), levels);
    EXPECT_EQ(convolution.Declines(), levels > 50);
    EXPECT_EQ(convolution.RenderHorizontal(source, destination), levels > 50);
    EXPECT_EQ(convolution.RenderVertical(source, destination), levels > 50);
    EXPECT_EQ(SamePixel(At(destination, 60, 2), Sentinel()), levels > 50) << levels;
  }
  // The final false lifts the limit, so the same 51 levels now render. Column 60 sees all 101
  // taps, from column 10 to column 110.
  SteppedConvolution unlimited(nullptr, KernelOf(Pyramid(51)), {0, 0, 4, 120}, 1, false);
  EXPECT_FALSE(unlimited.RenderHorizontal(source, destination));
  EXPECT_TRUE(Near(Get(destination, 60, 2), BruteOneD(source, Pyramid(51), false, 60, 2, true)));
}

TEST(SteppedConvolution, FullValuesUnderAWideKernelDoNotWrap) {
  // Full alpha × full colour × a kernel sum of about 10^5 passes 2^32 in the integer builds.
  PixWorld source(300, 3), destination(300, 3);
  FillConstant(source, Make(kFull, kFull, kFull * 0.5, 0));
  // The taps sum to 201000. At a white level of 255, 255 * 255 * 201000 is about 1.3e10, well past
  // 2^32; even column 0, with 101 taps inside, reaches about 6.6e9.
  std::vector<int> taps(201, 1000);
  SteppedConvolution convolution(nullptr, KernelOf(taps), {0, 0, 3, 300});
  ASSERT_FALSE(convolution.RenderHorizontal(source, destination));
  for (long x : {0L, 150L, 299L}) EXPECT_TRUE(Near(Get(destination, x, 1), Get(source, x, 1))) << x;
}

TEST(SteppedConvolution, TransparentNeighbourhoodAndHalfClearRed) {
  PixWorld source(9, 1), destination(9, 1);
  FillConstant(source, Pix::Transparent);
  At(source, 4, 0) = Make(kFull / 2, kFull, 0, 0);
  SteppedConvolution convolution(nullptr, KernelOf({1, 2, 1}), {0, 0, 1, 9});
  ASSERT_FALSE(convolution.RenderHorizontal(source, destination));
  EXPECT_TRUE(SamePixel(At(destination, 0, 0), Pix::Transparent));
  // Pixel 3 meets the red pixel through the last tap only, so its alpha is (kFull / 2) * 1 / 4 =
  // kFull / 8. Its red stays full because the colour sum is divided by the alpha sum, so clear
  // neighbours do not darken it.
  const Px red = Get(destination, 3, 0);
  EXPECT_NEAR(red.r, kFull, kTolerance);
  EXPECT_NEAR(red.g, 0, kTolerance);
  EXPECT_NEAR(red.a, kFull / 8, kTolerance);
}

TEST(SteppedConvolution, ABadFloatSampleStaysInItsNeighbourhood) {
  if constexpr (BuildTraits::kIsInteger) GTEST_SKIP() << "integer samples are always finite";
  PixWorld source(40, 1), destination(40, 1);
  FillConstant(source, Make(kFull, 0.5, 0.5, 0.5));
  // With one tap on either side, the two bad samples can reach columns 4 to 7 only. A sum carried
  // along the row by adding and subtracting would stay NaN from there on, since neither NaN - NaN
  // nor infinity - infinity gives zero.
  At(source, 5, 0).red = std::numeric_limits<float>::quiet_NaN();
  At(source, 6, 0).green = std::numeric_limits<float>::infinity();
  SteppedConvolution convolution(nullptr, KernelOf({1, 2, 1}), {0, 0, 1, 40});
  ASSERT_FALSE(convolution.RenderHorizontal(source, destination));
  for (long x = 9; x < 40; ++x) EXPECT_TRUE(Near(Get(destination, x, 0), Get(source, x, 0))) << x;
}
