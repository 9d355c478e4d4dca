// Box and triangle blur of a 3840 x 2160 opaque RGBA float world (radius 5 and 50) as jobs on
// the job queue with 16 workers, beside cv::blur and cv::sepFilter2D with a triangle kernel on
// the same pixels, beside the two separate passes, and beside a 16-thread memcpy of the image
// (the memory ceiling).
#include <benchmark/benchmark.h>
#include <omp.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "compat/Multiprocessing.h"
#include "image/PixWorld.h"
#include "params/ParamsTestHost.h"
#include "pixelops/blur/BlurPassKernels.h"
#include "pixelops/blur/PixWorldBlur.h"
#include "image/queue/GlobalBankQueue.h"
#include "support/Ratio.h"

namespace {
constexpr int kWidth = 3840;
constexpr int kHeight = 2160;
constexpr int kThreads = 16;

struct NoProgress : PassProgress {
  void progress(long, long, double, double) override {}
};

struct Frames {
  PixWorld source{kWidth, kHeight};
  PixWorld destination{kWidth, kHeight};
  cv::Mat cvSource, cvDestination;
  ParamsTestHost host;
  NoProgress progress;

  Frames() {
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    cvSource.create(kHeight, kWidth, CV_32FC4);
    for (int y = 0; y < kHeight; ++y) {
      PixFloat* row = source.Line(y).pixels;
      float* cvRow = cvSource.ptr<float>(y);
      for (int x = 0; x < kWidth; ++x) {
        row[x] = PixFloat{{1.0f, u(rng), u(rng), u(rng)}};
        for (int c = 0; c < 4; ++c) cvRow[4 * x + c] = (&row[x].alpha)[c];
      }
    }
    cvDestination.create(kHeight, kWidth, CV_32FC4);
  }
};

cv::Mat TriangleKernel(int r) {
  cv::Mat k(1, 2 * r + 1, CV_32F);
  float sum = 0;
  for (int i = -r; i <= r; ++i) sum += k.at<float>(0, i + r) = float(r + 1 - std::abs(i));
  return k / sum;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  MPSetProcessorsForTesting(kThreads);
  SetBankQueueProvider(&GetGlobalBankQueue);  // the module's job queue, sixteen workers
  cv::setNumThreads(kThreads);
  Frames f;
  PixWorldBoxBlur box(f.progress, f.destination, f.source, &f.host, kSourceAlphaOpaque);
  PixWorldTriangleBlur triangle(f.progress, f.destination, f.source, &f.host, kSourceAlphaOpaque);
  for (int r : {5, 50}) {
    const std::string radius = std::to_string(r);
    krvbench::CompareTimes(
        "box_blur_r" + radius + "_float_t16_vs_opencv", [&] { box.blur(float(r), float(r), true, false); },
        [&] {
          cv::blur(f.cvSource, f.cvDestination, cv::Size(2 * r + 1, 2 * r + 1), cv::Point(-1, -1),
                   cv::BORDER_REPLICATE);
        });
    const cv::Mat kernel = TriangleKernel(r);
    krvbench::CompareTimes(
        "triangle_blur_r" + radius + "_float_t16_vs_opencv_sepfilter2d",
        [&] { triangle.blur(float(r), float(r), true, false); },
        [&] {
          cv::sepFilter2D(f.cvSource, f.cvDestination, CV_32F, kernel, kernel, cv::Point(-1, -1), 0,
                          cv::BORDER_REPLICATE);
        });
  }
  // The fused route against the two passes through the transposed intermediate (each pass as
  // row groups on the queue), on the same pixels.
  for (int r : {5, 50}) {
    const std::string radius = std::to_string(r);
    krvbench::CompareTimes(
        "box_blur_r" + radius + "_float_t16_fused_vs_two_passes", [&] { box.blur(float(r), float(r), true, false); },
        [&] {
          box.blurPass(box.Intermediate(), f.source, float(r));
          box.blurPass(f.destination, box.Intermediate(), float(r));
        });
    krvbench::CompareTimes(
        "triangle_blur_r" + radius + "_float_t16_fused_vs_two_passes",
        [&] { triangle.blur(float(r), float(r), true, false); },
        [&] {
          triangle.blurPass(triangle.Intermediate(), f.source, float(r));
          triangle.blurPass(f.destination, triangle.Intermediate(), float(r));
        });
  }
  // With the intermediate world made for each call, as a renderer that blurs once does.
  // The 256-bit kernels against the two-channel ones, on the same fused route.
  for (int r : {5, 50}) {
    krvbench::CompareTimes(
        "box_blur_r" + std::to_string(r) + "_float_t16_wide_vs_plain",
        [&] { box.blur(float(r), float(r), true, false); },
        [&] {
          BlurPasses::AllowWideVectorsForTesting(false);
          box.blur(float(r), float(r), true, false);
          BlurPasses::AllowWideVectorsForTesting(true);
        });
  }
  krvbench::CompareTimes(
      "box_blur_r5_with_setup_float_t16_vs_opencv",
      [&] {
        PixWorldBoxBlur once(f.progress, f.destination, f.source, &f.host, kSourceAlphaOpaque);
        once.blur(5.0f, 5.0f, true, false);
      },
      [&] { cv::blur(f.cvSource, f.cvDestination, cv::Size(11, 11), cv::Point(-1, -1), cv::BORDER_REPLICATE); });
  // The memory ceiling of this machine at the same thread count: the fused blur moves two
  // images' worth of bytes (read once, written once), as a copy does.
  std::vector<char> from(size_t(kWidth) * kHeight * sizeof(PixFloat), 1), to(from.size(), 2);
  krvbench::CompareTimes(
      "box_blur_r5_float_t16_vs_memcpy_t16", [&] { box.blur(5.0f, 5.0f, true, false); },
      [&] {
        const size_t part = from.size() / 64;
#pragma omp parallel for num_threads(kThreads)
        for (int g = 0; g < 64; ++g) std::memcpy(to.data() + part * size_t(g), from.data() + part * size_t(g), part);
        benchmark::DoNotOptimize(to.data());
      });
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
