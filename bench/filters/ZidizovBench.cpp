// "KRV Zidizov"'s whole render at 2 s with "Birth Rate" 10 and the other defaults, at best
// quality (area-sampled refraction) and 16 workers, on a 3840 x 2160 RGBA float frame, against
// the refraction chain in OpenCV at 16 threads: the Sobel slopes of a one-channel float height,
// scaled into the sampling maps, and a bilinear remap of the picture (no ripples, no light).
// The two are timed in alternation, so a change of load on the shared machine reaches both.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "filters/particle/drizzle/DrizzleFilter.h"
#include "support/CompareInterleaved.h"
#include "support/FilterRenderTimer.h"
#include "support/UhdRgbaImage.h"

namespace {

constexpr int kW = 3840, kH = 2160;
constexpr int kRounds = 5;
// Two seconds at the test host's 2400 units a second.
constexpr int32_t kTwoSeconds = 4800;

void ZidizovAgainstSobelRemap(benchmark::State& state) {
  [[maybe_unused]] const auto linked = DrizzleFilterNS::sParamArray();  // links the filter's class
  cv::setNumThreads(16);
  PixWorld source(kW, kH);
  krvbench::FillUhdRgbaImage(source);
  krvbench::FilterRenderTimer timer(DrizzleFilterNS::kFilterID, source, {{"Birth Rate", 10.0}});
  timer.SetRenderTime(kTwoSeconds);

  cv::Mat picture(kH, kW, CV_32FC4);
  for (int y = 0; y < kH; ++y) std::memcpy(picture.ptr<float>(y), source.Line(y).pixels, sizeof(float) * 4 * kW);
  cv::Mat height(kH, kW, CV_32FC1), gridX(kH, kW, CV_32FC1), gridY(kH, kW, CV_32FC1);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      height.at<float>(y, x) = 0.02f * std::sin(0.05f * float(x)) * std::cos(0.04f * float(y));
      gridX.at<float>(y, x) = float(x);
      gridY.at<float>(y, x) = float(y);
    }
  cv::Mat dx, dy, mapX, mapY, out;
  for (auto _ : state)
    krvbench::CompareInterleaved(
        "zidizov_float_t16_vs_opencv_sobel_remap", [&] { return timer.RenderOnce(); },
        [&] {
          cv::Sobel(height, dx, CV_32F, 1, 0);
          cv::Sobel(height, dy, CV_32F, 0, 1);
          cv::scaleAdd(dx, 15.0, gridX, mapX);
          cv::scaleAdd(dy, 15.0, gridY, mapY);
          cv::remap(picture, out, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_REFLECT);
        },
        kRounds);
}

// Run once by the program's benchmark pass: the comparison prints its own ratio line.
const auto* const kRegistered = benchmark::RegisterBenchmark("zidizov_vs_sobel_remap", ZidizovAgainstSobelRemap)
                                    ->Iterations(1)
                                    ->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
