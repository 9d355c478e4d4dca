#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "gl/GLHalfFloat.h"
#include "gl/GLPixelImage.h"
#include "gl/draw/Convolution.h"
#include "gl/draw/Formats.h"
#include "gl/draw/ImageOperations.h"
#include "gl/runtime/Shared.h"

using namespace OGL_KRV6_AE;

namespace {

constexpr long kRGBA = PixelFormatCode("RGBA");

using gltest::HalfRound;

// An opaque random float image, values as the half-float textures keep them.
std::unique_ptr<gltest::PixelImage> RandomOpaque(int w, int h, unsigned seed) {
  auto image = std::make_unique<gltest::PixelImage>(w, h, 128, kRGBA, 1, true);
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> u(0, 1);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      for (int c = 0; c < 3; ++c) image->At<float>(x, y, c) = HalfRound(u(rng));
      image->At<float>(x, y, 3) = 1;
    }
  return image;
}

// The separable convolution on the CPU with replicated edges, in double precision.
std::vector<double> Reference(const gltest::PixelImage& image, const Kernel& h, const Kernel& v) {
  const int w = int(image.mWidth), ht = int(image.mHeight);
  std::vector<double> pass(std::size_t(w) * ht * 4), out(pass.size());
  for (int y = 0; y < ht; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 4; ++c) {
        double sum = 0;
        for (int i = 0; i < h.count; ++i)
          sum += h.weights[i] * image.At<float>(std::clamp(x + i - (h.count - 1) / 2, 0, w - 1), y, c);
        pass[(std::size_t(y) * w + x) * 4 + c] = sum;
      }
  for (int y = 0; y < ht; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 4; ++c) {
        double sum = 0;
        for (int i = 0; i < v.count; ++i)
          sum += v.weights[i] * pass[(std::size_t(std::clamp(y + i - (v.count - 1) / 2, 0, ht - 1)) * w + x) * 4 + c];
        out[(std::size_t(y) * w + x) * 4 + c] = sum;
      }
  return out;
}

// The largest difference over the pixels, in units of the tolerance: the targets keep half
// floats, and every tap's sum and each pass's store round once at 2^-11 relative.
double WorstError(const gltest::PixelImage& got, const std::vector<double>& want, int taps) {
  double worst = 0;
  for (long y = 0; y < got.mHeight; ++y)
    for (long x = 0; x < got.mWidth; ++x)
      for (int c = 0; c < 4; ++c) {
        const double r = want[(std::size_t(y) * got.mWidth + x) * 4 + c];
        const double tolerance = std::ldexp(1.0, -11) * (taps + 2) * std::fabs(r) + std::ldexp(1.0, -14);
        worst = std::max(worst, std::fabs(got.At<float>(x, y, c) - r) / tolerance);
      }
  return worst;
}

}  // namespace

TEST(GLConvolution, AnOpaqueImageIsBlurredLikeTheSeparableConvolutionAcrossTiles) {
  // Three tiles across and down: every tile border sees the source through its margin.
  auto source = RandomOpaque(5000, 2500, 7);
  auto out = std::make_unique<gltest::PixelImage>(5000, 2500, 128, kRGBA, 1, true);
  const GaussianKernel nine(9, 0.5f);
  const BoxKernel five(4.5f);
  ASSERT_EQ(nine.count, 9);
  ASSERT_EQ(five.count, 5);
  ConvolveImage(source.get(), out.get(), &nine, &five);
  EXPECT_TRUE(Shared::LastRequestSucceeded());
  EXPECT_LE(WorstError(*out, Reference(*source, nine, five), 14), 1.0);
}

TEST(GLConvolution, TheImageBlursBuildTheirKernels) {
  auto source = RandomOpaque(300, 120, 3);
  auto out = std::make_unique<gltest::PixelImage>(300, 120, 128, kRGBA, 1, true);
  PascalBlur(source.get(), out.get(), 4, 1);
  EXPECT_LE(WorstError(*out, Reference(*source, PascalKernel(4, 1), PascalKernel(1, 1)), 6), 1.0);
  BoxBlur(source.get(), out.get(), 1, 5);
  EXPECT_LE(WorstError(*out, Reference(*source, BoxKernel(1), BoxKernel(5)), 6), 1.0);
  Blur(source.get(), out.get(), 9, 9, 1.0f / 3);
  EXPECT_LE(WorstError(*out, Reference(*source, GaussianKernel(9, 1.0f / 3), GaussianKernel(9, 1.0f / 3)), 18), 1.0);
}

TEST(GLConvolution, SizesWithoutTapsCopyTheSource) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  auto source = RandomOpaque(64, 32, 5);
  for (float size : {nan, -1.0f, 0.0f, 1.0f}) {
    auto out = std::make_unique<gltest::PixelImage>(64, 32, 128, kRGBA, 1, true);
    Blur(source.get(), out.get(), size, size, 1);
    EXPECT_EQ(out->mPixels, source->mPixels) << size;
    BoxBlur(source.get(), out.get(), size, size);
    EXPECT_EQ(out->mPixels, source->mPixels) << size;
  }
  // One image for both: nothing happens.
  auto same = RandomOpaque(64, 32, 5);
  PascalBlur(same.get(), same.get(), 1, 1);
  EXPECT_EQ(same->mPixels, source->mPixels);
}

TEST(GLConvolution, APartlyTransparentImageKeepsThePremultipliedSums) {
  // Alpha weighting: colour sum w a c and alpha sum w a; the vertical pass weights by the
  // horizontal pass's alpha again.
  auto source = std::make_unique<gltest::PixelImage>(16, 8, 128, kRGBA, 1, true);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) {
      const float a = x < 8 ? 1.0f : 0.5f;
      for (int c = 0; c < 3; ++c) source->At<float>(x, y, c) = 0.5f;
      source->At<float>(x, y, 3) = a;
    }
  auto out = std::make_unique<gltest::PixelImage>(16, 8, 128, kRGBA, 1, true);
  const PascalKernel three(3, 1), one(1, 1);
  ConvolveImage(source.get(), out.get(), &three, &one);
  // At x = 8: taps 0.25 (a 1), 0.5 (a 0.5), 0.25 (a 0.5): alpha 0.625 and colour
  // 0.5 x 0.625; the single vertical tap weights by that alpha once more.
  EXPECT_NEAR(out->At<float>(8, 3, 3), 0.625f, 1e-3);
  EXPECT_NEAR(out->At<float>(8, 3, 0), 0.5f * 0.625f * 0.625f, 1e-3);
  EXPECT_NEAR(out->At<float>(2, 3, 0), 0.5f, 1e-3);
}
