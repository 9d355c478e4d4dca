// "KRV Vo. Zizevid"'s whole render at 2 s at its defaults with "Birth Rate" 4 (two seconds of
// drops from the centre), high quality, 16 workers, on a 3840 x 2160 RGBA float frame, against
// OpenCV's refraction chain on the same frame with 16 threads: cv::Sobel across and down a
// one-channel float height, the sample maps x + k·gx and y + k·gy by cv::scaleAdd, and a
// bilinear cv::remap of the picture. Timed in alternation.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>

#include "filters/particle/mrmercury/MrMercuryFilter.h"
#include "support/CompareInterleaved.h"
#include "support/FilterRenderTimer.h"
#include "support/UhdRgbaImage.h"

namespace {

constexpr int kW = 3840, kH = 2160;
constexpr int kRounds = 5;
// Two seconds at the timer's 24 frames a second (time scale 2400).
constexpr int32_t kTwoSeconds = 4800;

struct Chain {
  cv::Mat picture, height, gridX, gridY, gx, gy, mapX, mapY, out;
};

void VoZizevidAgainstSobelRemap(benchmark::State& state) {
  [[maybe_unused]] const auto linked = MrMercuryFilterNS::sParamArray();  // links the filter's class
  cv::setNumThreads(16);
  PixWorld source(kW, kH);
  krvbench::FillUhdRgbaImage(source);
  krvbench::FilterRenderTimer timer(MrMercuryFilterNS::kFilterID, source, {{"Birth Rate", 4.0}});
  timer.SetRenderTime(kTwoSeconds);
  Chain c;
  c.picture = cv::Mat(kH, kW, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
  c.height.create(kH, kW, CV_32FC1);
  c.gridX.create(kH, kW, CV_32FC1);
  c.gridY.create(kH, kW, CV_32FC1);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      c.height.at<float>(y, x) = float(std::sin(x * 0.013) + std::cos(y * 0.017));
      c.gridX.at<float>(y, x) = float(x);
      c.gridY.at<float>(y, x) = float(y);
    }
  auto refract = [&c] {
    cv::Sobel(c.height, c.gx, CV_32F, 1, 0);
    cv::Sobel(c.height, c.gy, CV_32F, 0, 1);
    cv::scaleAdd(c.gx, -4.0, c.gridX, c.mapX);
    cv::scaleAdd(c.gy, -4.0, c.gridY, c.mapY);
    cv::remap(c.picture, c.out, c.mapX, c.mapY, cv::INTER_LINEAR, cv::BORDER_REFLECT_101);
    benchmark::DoNotOptimize(c.out.data);
  };
  for (auto _ : state)
    krvbench::CompareInterleaved("vo_zizevid_float_t16_vs_opencv_sobel_remap", [&] { return timer.RenderOnce(); },
                                 refract, kRounds);
}

// Run once by the program's benchmark pass: the comparison prints its own ratio line.
const auto* const kRegistered = benchmark::RegisterBenchmark("vo_zizevid_vs_sobel_remap", VoZizevidAgainstSobelRemap)
                                    ->Iterations(1)
                                    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
