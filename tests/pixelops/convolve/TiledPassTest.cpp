#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <thread>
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

// The taps the blur's engines run: a kernel of more levels than a plain stepped pass takes
// runs quantised to that many.
std::vector<int> TapsOf(const ConvolutionKernel& kernel) {
  ConvolutionKernel k = kernel;
  if (SteppedConvolution(nullptr, kernel, ShortRect{}, 1, true).Declines())
    QuantiseKernelLevels(kernel, SteppedConvolution::kMaxPlainSteps, k);
  return std::vector<int>(k.weights.begin(), k.weights.begin() + k.length);
}

// The horizontal pass of `taps` by brute force at the given columns of every row (better
// alpha), the other pixels transparent.
void BruteRows(const PixWorld& source, const std::vector<int>& taps, const std::vector<long>& columns,
               const PixWorld& rows) {
  FillConstant(rows, Make(0, 0, 0, 0));
  for (long y = 0; y < source.GetHeight(); ++y)
    for (long x : columns) {
      const Px p = BruteOneD(source, taps, false, x, y, true);
      At(rows, x, y) = Make(p.a, p.r, p.g, p.b);
    }
}

std::vector<long> AllColumns(long width) {
  std::vector<long> columns(size_t(width), 0);
  std::iota(columns.begin(), columns.end(), 0L);
  return columns;
}

// The blur's result against its two passes by brute force (the horizontal one into an image
// of its own) inside the area, the sentinel outside.
::testing::AssertionResult MatchesTwoPasses(const GaussianBlur& blur, const PixWorld& source,
                                            const PixWorld& destination, const ShortRect& area) {
  PixWorld rows(int(source.GetWidth()), int(source.GetHeight()));
  BruteRows(source, TapsOf(blur.FirstKernel()), AllColumns(source.GetWidth()), rows);
  return MatchesOnePass(rows, destination, TapsOf(blur.SecondKernel()), true, true, area);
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
      {233, 37, 10.0f, 10.0f, AreaOf(0, 0, 37, 233)},     // shorter than the kernel asks for
      {517, 211, 25.0f, 25.0f, AreaOf(0, 0, 211, 517)},   // horizontal taps wider than a tile
      {517, 211, 30.0f, 3.0f, AreaOf(13, 101, 190, 402)},  // the same over an inner area
      {517, 211, 3.0f, 30.0f, AreaOf(7, 3, 200, 333)},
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
      EXPECT_TRUE(MatchesTwoPasses(blur, source, destination, c.area))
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

// A render over a smaller area of another image must not read what the previous one left in
// the workers' buffers, and renders running at once must not share them.
TEST_F(TiledPasses, RendersInTurnAndAtOnceKeepToTheirOwnImages) {
  const long w = 300, h = 190;
  PixWorld first{int(w), int(h)}, second{int(w), int(h)}, out{int(w), int(h)};
  FillRandom(first, 21, true);
  FillRandom(second, 22, true);
  FillConstant(out, Sentinel());
  GaussianBlur whole(&host, first, out, 25.0f, 25.0f, 1, false, AreaOf(0, 0, h, w), true);
  whole.Render();
  FillConstant(out, Sentinel());
  const ShortRect inner = AreaOf(31, 45, 150, 260);
  GaussianBlur part(&host, second, out, 25.0f, 25.0f, 1, false, inner, true);
  part.Render();
  EXPECT_TRUE(MatchesTwoPasses(part, second, out, inner));

  // Renders from threads of their own (each on its calling thread, the queue off).
  SetBankQueueProvider(nullptr);
  constexpr int kRenders = 4;
  std::vector<PixWorld> sources, outputs;
  sources.reserve(kRenders), outputs.reserve(kRenders);
  for (int i = 0; i < kRenders; ++i) {
    sources.emplace_back(int(w), int(h));
    outputs.emplace_back(int(w), int(h));
    FillRandom(sources.back(), unsigned(40 + i), i % 2 == 0);
    FillConstant(outputs.back(), Sentinel());
  }
  std::vector<std::unique_ptr<GaussianBlur>> blurs;
  for (int i = 0; i < kRenders; ++i)
    blurs.push_back(std::make_unique<GaussianBlur>(&host, sources[size_t(i)], outputs[size_t(i)], 25.0f, 25.0f, 1,
                                                   false, AreaOf(0, 0, h, w), true));
  std::vector<std::thread> threads;
  for (int i = 0; i < kRenders; ++i)
    threads.emplace_back([&, i] {
      for (int repeat = 0; repeat < 3; ++repeat) blurs[size_t(i)]->Render();
    });
  for (std::thread& t : threads) t.join();
  for (int i = 0; i < kRenders; ++i)
    EXPECT_TRUE(MatchesTwoPasses(*blurs[size_t(i)], sources[size_t(i)], outputs[size_t(i)], AreaOf(0, 0, h, w)))
        << "render " << i;
}

// Outputs larger than the last-level cache are written past the caches; sampled columns
// against brute force, for narrow and wide horizontal kernels.
TEST_F(TiledPasses, LargeImagesMatchBruteForceAtSampledColumns) {
  const long w = 1901, h = 1807;  // over 48 MB of float pixels
  PixWorld source{int(w), int(h)}, destination{int(w), int(h)}, rows{int(w), int(h)};
  FillRandom(source, 5, true);
  std::vector<long> columns;
  for (long x = 0; x < w; x += 97) columns.push_back(x);
  for (long x : {1L, w - 2, w - 1}) columns.push_back(x);
  for (float sigma : {2.0f, 25.0f}) {
    FillConstant(destination, Sentinel());
    GaussianBlur blur(&host, source, destination, sigma, 2.0f, 1, false, AreaOf(0, 0, h, w), true);
    blur.Render();
    BruteRows(source, TapsOf(blur.FirstKernel()), columns, rows);
    const std::vector<int> v = TapsOf(blur.SecondKernel());
    for (long x : columns)
      for (long y = 0; y < h; y += 7) {
        ::testing::AssertionResult near = Near(Get(destination, x, y), BruteOneD(rows, v, true, x, y, true));
        ASSERT_TRUE(near) << " at " << x << "," << y << " sigma " << sigma;
      }
  }
}
