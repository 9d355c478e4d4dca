// A 3840 x 2160 RGBA float client image written through TiledBuffer tile by tile (Write) and
// read back into another float image, against cv::Mat::copyTo of the same image on 16 threads.
#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>

#include <cstdlib>
#include <random>

#include "gl/GLPixelImage.h"
#include "gl/GLWorkerSupport.h"
#include "gl/draw/Formats.h"
#include "gl/draw/TiledBuffer.h"
#include "support/Ratio.h"

namespace {

constexpr int kWidth = 3840, kHeight = 2160, kThreads = 16;

void CopyThroughTiles(const gltest::PixelImage& source, gltest::PixelImage& out) {
  gltest::RunOnWorker([&] {
    OGL_KRV6_AE::TiledBuffer tiles(&out);
    while (tiles.Next()) tiles.Write(&source, 0, 0);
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
  cv::Mat to(kHeight, kWidth, CV_32FC4);
  krvbench::CompareTimes(
      "gl_tiled_write_read_float_t16_vs_opencv_copyto", [&] { CopyThroughTiles(source, out); },
      [&] { from.copyTo(to); },
      5);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
