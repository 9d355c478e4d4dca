// The image operations on 3840 x 2160 float client images, llvmpipe on 16 threads, against
// OpenCV on 16 threads: the 9-tap Gaussian blur, the multiply blend mode and the 16-bit to
// float copy.
#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdlib>
#include <random>

#include "gl/GLPixelImage.h"
#include "gl/draw/Convolution.h"
#include "gl/draw/Formats.h"
#include "gl/draw/ImageOperations.h"
#include "support/Ratio.h"

namespace {

constexpr int kWidth = 3840, kHeight = 2160, kThreads = 16;

}  // namespace

int main(int argc, char** argv) {
  // llvmpipe's rasterizer threads, fixed before the GL worker makes its context.
  ::setenv("LP_NUM_THREADS", "16", 1);
  benchmark::Initialize(&argc, argv);
  const long rgba = OGL_KRV6_AE::PixelFormatCode("RGBA");
  gltest::PixelImage a(kWidth, kHeight, 128, rgba, 1, true), b(kWidth, kHeight, 128, rgba, 1, true),
      out(kWidth, kHeight, 128, rgba, 1, true);
  gltest::PixelImage deep(kWidth, kHeight, 64, 32, 32768, true), wide(kWidth, kHeight, 128, 32, 1, true);
  std::mt19937 random(5);
  for (long y = 0; y < kHeight; ++y)
    for (long x = 0; x < kWidth; ++x)
      for (int c = 0; c < 4; ++c) {
        a.At<float>(x, y, c) = float(random() % 4096) / 4096;
        b.At<float>(x, y, c) = float(random() % 4096) / 4096;
        deep.At<std::uint16_t>(x, y, c) = std::uint16_t(random() % 32769);
      }
  cv::setNumThreads(kThreads);
  const cv::Mat ma(kHeight, kWidth, CV_32FC4, a.mPixels.data(), std::size_t(a.mRowBytes));
  const cv::Mat mb(kHeight, kWidth, CV_32FC4, b.mPixels.data(), std::size_t(b.mRowBytes));
  const cv::Mat md(kHeight, kWidth, CV_16UC4, deep.mPixels.data(), std::size_t(deep.mRowBytes));
  cv::Mat to(kHeight, kWidth, CV_32FC4);
  // Sigma 1/3 in units of half the size 9 is 1.5 pixels.
  krvbench::CompareTimes(
      "gl_blur_gauss_9tap_float_t16_vs_opencv_gaussianblur_9x9",
      [&] { OGL_KRV6_AE::Blur(&a, &out, 9, 9, 1.0f / 3); },
      [&] { cv::GaussianBlur(ma, to, cv::Size(9, 9), 1.5, 1.5, cv::BORDER_REPLICATE); }, 3);
  krvbench::CompareTimes(
      "gl_apply_mode_multiply_float_t16_vs_opencv_multiply",
      [&] { OGL_KRV6_AE::ApplyModeTheaded(&a, &b, nullptr, &out, kApplyMultiply, 1.0f); },
      [&] { cv::multiply(ma, mb, to); }, 3);
  krvbench::CompareTimes(
      "gl_copy_16bit_to_float_t16_vs_opencv_convertto", [&] { OGL_KRV6_AE::Copy(&deep, &wide); },
      [&] { md.convertTo(to, CV_32FC4, 1.0 / 32768); }, 3);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
