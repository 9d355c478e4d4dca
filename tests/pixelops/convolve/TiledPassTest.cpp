#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "ConvolveTestSupport.h"
#include "compat/Multiprocessing.h"
#include "image/queue/GlobalBankQueue.h"
#include "params/ParamsTestHost.h"
#include "pixelops/blur/ConvolutionLab.h"
#include "pixelops/convolve/SteppedConvolution.h"
#include "pixelops/convolve/SteppedEngines.h"
#include "pixelops/convolve/TapKernels.h"

// The passes over images large enough to be cut into several column tiles and row bands, on
// sixteen workers, and the Gaussian blur's two passes run together without an intermediate
// image, all against brute-force renormalised sums.
using namespace ConvolveTest;

namespace {

std::vector<int> GaussianTaps(float sigma) {
  ConvolutionKernel k;
  MakeGaussianKernel(k, sigma, 0.0f, 100.0f, 1.0f, 1, KernelLimits{});
  return std::vector<int>(k.weights.begin(), k.weights.begin() + k.length);
}

bool SamePixel(const Pix& a, const Pix& b) {
  return a.alpha == b.alpha && a.red == b.red && a.green == b.green && a.blue == b.blue;
}
Pix Sentinel() { return Make(kFull, kFull * 0.07, 0, kFull); }

ShortRect AreaOf(long top, long left, long bottom, long right) {
  return {int16_t(top), int16_t(left), int16_t(bottom), int16_t(right)};
}

// Sixteen workers on the module's queue for the length of a test, the wide vector loops on
// at its end.
struct TiledPasses : ::testing::Test {
  void SetUp() override {
    MPSetProcessorsForTesting(16);
    SetBankQueueProvider(&GetGlobalBankQueue);
    InstallConvolutionEngines();
  }
  void TearDown() override {
    TapKernels::AllowWideVectorsForTesting(true);
    SetBankQueueProvider(nullptr);
    MPSetProcessorsForTesting(0);
  }
  ParamsTestHost host;
};

// Every pixel of `area` against the brute-force pass of `taps` over `source`, every other
// pixel still the sentinel.
::testing::AssertionResult MatchesOnePass(const PixWorld& source, const PixWorld& destination,
                                          const std::vector<int>& taps, bool vertical, bool better,
                                          const ShortRect& area) {
  for (long y = 0; y < destination.GetHeight(); ++y)
    for (long x = 0; x < destination.GetWidth(); ++x) {
      const bool inside = x >= area.left && x < area.right && y >= area.top && y < area.bottom;
      if (!inside) {
        if (!SamePixel(At(destination, x, y), Sentinel()))
          return ::testing::AssertionFailure() << "written outside the area at " << x << "," << y;
        continue;
      }
      ::testing::AssertionResult near = Near(Get(destination, x, y), BruteOneD(source, taps, vertical, x, y, better));
      if (!near) return near << " at " << x << "," << y;
    }
  return ::testing::AssertionSuccess();
}

}  // namespace

// Each case on the processor's wide vectors and on the plain loops for processors without them.
TEST_F(TiledPasses, PassesOverManyTilesAndBandsMatchBruteForce) {
  struct Case {
    long width, height;
    std::vector<int> taps;
    ShortRect area;
  };
  const std::vector<Case> cases = {
      {531, 97, GaussianTaps(10.0f), AreaOf(0, 0, 97, 531)},      // tiles of an odd width
      {531, 97, GaussianTaps(2.0f), AreaOf(5, 17, 94, 501)},      // an area inside the image
      {203, 301, GaussianTaps(2.0f), AreaOf(-3, -2, 400, 600)},   // many bands; an area past the image
      {203, 301, {2, 5, 1}, AreaOf(0, 0, 301, 203)},              // asymmetric
      {1, 40, GaussianTaps(3.0f), AreaOf(0, 0, 40, 1)},           // one column
      {40, 1, GaussianTaps(3.0f), AreaOf(0, 0, 1, 40)},           // one row
      {7, 5, GaussianTaps(10.0f), AreaOf(0, 0, 5, 7)},            // a kernel wider than the image
  };
  for (bool wide : {true, false})
    for (const Case& c : cases)
      for (bool vertical : {false, true})
        for (int quality : {1, 2}) {
          TapKernels::AllowWideVectorsForTesting(wide);
          PixWorld source(int(c.width), int(c.height)), destination(int(c.width), int(c.height));
          FillRandom(source, unsigned(c.width + c.height), true);
          FillConstant(destination, Sentinel());
          SteppedConvolution convolution(&host, KernelOf(c.taps), c.area, quality, false);
          const bool stopped = vertical ? convolution.RenderVertical(source, destination)
                                        : convolution.RenderHorizontal(source, destination);
          ASSERT_FALSE(stopped);
          const ShortRect clipped =
              AreaOf(std::max<long>(c.area.top, 0), std::max<long>(c.area.left, 0),
                     std::min<long>(c.area.bottom, c.height), std::min<long>(c.area.right, c.width));
          EXPECT_TRUE(MatchesOnePass(source, destination, c.taps, vertical, quality == 1, clipped))
              << c.width << "x" << c.height << " taps " << c.taps.size() << (vertical ? " vertical" : " horizontal")
              << " quality " << quality << (wide ? "" : " plain");
        }
}

// The Gaussian blur against its two passes done by brute force one after the other (the
// horizontal one into an image of its own), inside the render area and untouched outside.
TEST_F(TiledPasses, GaussianBlurMatchesTwoBruteForcePasses) {
  struct Case {
    long width, height;
    float sigmaH, sigmaV;
    ShortRect area;
  };
  const std::vector<Case> cases = {
      {203, 301, 2.0f, 2.0f, AreaOf(0, 0, 301, 203)},
      {203, 301, 10.0f, 3.0f, AreaOf(40, 9, 250, 190)},
      {301, 130, 3.0f, 10.0f, AreaOf(0, 100, 130, 301)},
      {61, 57, 10.0f, 10.0f, AreaOf(0, 0, 57, 61)},
  };
  for (const Case& c : cases)
    for (bool withAlpha : {false, true}) {
      TapKernels::AllowWideVectorsForTesting(withAlpha);  // the plain loops for opaque images
      PixWorld source(int(c.width), int(c.height)), destination(int(c.width), int(c.height));
      FillRandom(source, unsigned(c.width * 3 + c.height), withAlpha);
      FillConstant(destination, Sentinel());
      GaussianBlur blur(&host, source, destination, c.sigmaH, c.sigmaV, 1, false, c.area, true);
      ASSERT_TRUE(blur.UsesEngines());
      blur.Render();
      const std::vector<int> h(blur.FirstKernel().weights.begin(),
                               blur.FirstKernel().weights.begin() + blur.FirstKernel().length);
      const std::vector<int> v(blur.SecondKernel().weights.begin(),
                               blur.SecondKernel().weights.begin() + blur.SecondKernel().length);
      PixWorld rows(int(c.width), int(c.height));
      for (long y = 0; y < c.height; ++y)
        for (long x = 0; x < c.width; ++x) {
          const Px p = BruteOneD(source, h, false, x, y, true);
          At(rows, x, y) = Make(p.a, p.r, p.g, p.b);
        }
      EXPECT_TRUE(MatchesOnePass(rows, destination, v, true, true, c.area))
          << c.width << "x" << c.height << " sigma " << c.sigmaH << "," << c.sigmaV << (withAlpha ? " alpha" : "");
    }
}

// A blur whose destination is its source cannot read and write the same pixels at once: it
// goes through an image of its own and still gives the two passes' result.
TEST_F(TiledPasses, GaussianBlurInPlace) {
  const long w = 600, h = 90;  // several column tiles
  PixWorld image{int(w), int(h)}, copy{int(w), int(h)};
  FillRandom(image, 9, true);
  image.CopyTo(copy);
  GaussianBlur blur(&host, image, image, 4.0f, 4.0f, 1, false, AreaOf(0, 0, h, w), true);
  blur.Render();
  const std::vector<int> taps(blur.FirstKernel().weights.begin(),
                              blur.FirstKernel().weights.begin() + blur.FirstKernel().length);
  PixWorld rows{int(w), int(h)};
  for (long y = 0; y < h; ++y)
    for (long x = 0; x < w; ++x) {
      const Px p = BruteOneD(copy, taps, false, x, y, true);
      At(rows, x, y) = Make(p.a, p.r, p.g, p.b);
    }
  EXPECT_TRUE(MatchesOnePass(rows, image, taps, true, true, AreaOf(0, 0, h, w)));
}
