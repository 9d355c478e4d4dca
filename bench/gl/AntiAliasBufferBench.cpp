// A 3840 x 2160 RGBA float image drawn through AntiAliasBuffer at level 1 (2 x 2 supersampling):
// every tile draws the source stretched over it and reads back through the box draws. Against
// cv::resize of the source to 7680 x 4320 (linear) and back (area) on 16 threads.
#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdlib>
#include <random>

#include "gl/GLPixelImage.h"
#include "gl/GLWorkerSupport.h"
#include "gl/draw/AntiAliasBuffer.h"
#include "gl/draw/Formats.h"
#include "support/Ratio.h"

namespace {

constexpr int kWidth = 3840, kHeight = 2160, kThreads = 16;

void DrawSupersampled(const gltest::PixelImage& source, gltest::PixelImage& out) {
  gltest::RunOnWorker([&] {
    OGL_KRV6_AE::AntiAliasBuffer tiles(&out, 1);
    while (tiles.Next()) tiles.WriteFit(&source);
  });
}

}  // namespace

int main(int argc, char** argv) {
  // llvmpipe's rasterizer threads, fixed before the GL worker makes its context.
  ::setenv("LP_NUM_THREADS", "16", 1);
  benchmark::Initialize(&argc, argv);
  const long rgba = OGL_KRV6_AE::PixelFormatCode("RGBA");
  gltest::PixelImage source(kWidth, kHeight, 128, rgba, 1, true), out(kWidth, kHeight, 128, rgba, 1, true);
  std::mt19937 random(5);
  for (long y = 0; y < kHeight; ++y)
    for (long x = 0; x < kWidth; ++x)
      for (int c = 0; c < 4; ++c) source.At<float>(x, y, c) = float(random() % 4096) / 4096;
  cv::setNumThreads(kThreads);
  const cv::Mat from(kHeight, kWidth, CV_32FC4, source.mPixels.data(), std::size_t(source.mRowBytes));
  cv::Mat large, back;
  krvbench::CompareTimes(
      "gl_aa_buffer_s2_float_t16_vs_opencv_resize_linear_area", [&] { DrawSupersampled(source, out); },
      [&] {
        cv::resize(from, large, cv::Size(2 * kWidth, 2 * kHeight), 0, 0, cv::INTER_LINEAR);
        cv::resize(large, back, cv::Size(kWidth, kHeight), 0, 0, cv::INTER_AREA);
      },
      5);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
