// The Vavi Dededidezo renderer's Render at its defaults (spot "None": the whole frame, 600
// vortices) at high quality and 16 workers on an opaque random 3840 x 2160 RGBA float frame,
// against OpenCV's bilinear remap of the same image (CV_32FC4, edges reflected) through maps
// holding the renderer's own sample positions, worked out before timing: the remap does the
// sampling alone, the renderer also finds and sums the vortices. Timed in alternation, so a
// change of load reaches both alike.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <chrono>

#include "compat/Multiprocessing.h"
#include "filters/spots/turbulence/SpotTurbulencePass.h"
#include "filters/spots/turbulence/SpotTurbulenceRenderer.h"
#include "image/queue/GlobalBankQueue.h"
#include "support/BenchHost.h"
#include "support/CompareInterleaved.h"
#include "support/UhdRgbaImage.h"
#include "tests/filters/spots/TurbulenceReference.h"
#include "tests/ui/spot/ValueKeyFrame.h"

namespace {

using namespace SpotTurbulenceFilterNS;

constexpr int kW = 3840, kH = 2160, kThreads = 16;
constexpr float kTime = 1.0f;

void BM_SpotTurbulenceAgainstRemap(benchmark::State& state) {
  cv::setNumThreads(kThreads);
  MPSetProcessorsForTesting(kThreads);
  SetBankQueueProvider(&GetGlobalBankQueue);
  PixWorld source(kW, kH), dest(kW, kH);
  krvbench::FillOpaqueRandomImage(source);
  krvbench::BenchHost host;
  ValueKeyFrame key;
  turbulencetest::Apply(key, turbulencetest::Settings{});

  cv::Mat mapX(kH, kW, CV_32FC1), mapY(kH, kW, CV_32FC1);
  {
    SpotTurbulenceParams params(&host, dest);
    params.mTime = kTime;
    SpotTurbulenceRenderer renderer(&host, key, source, dest, params);
    SpotTurbulencePass pass(&host, source, dest, params, 1);
    for (int y = 0; y < kH; ++y) pass.SamplePositions(y, 0, mapX.ptr<float>(y), mapY.ptr<float>(y));
  }
  const cv::Mat in(kH, kW, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
  cv::Mat out;
  for (auto _ : state) {
    krvbench::CompareInterleaved(
        "spot_turbulence_default_hq_float_t16_vs_opencv_remap_linear",
        [&] {
          SpotTurbulenceParams params(&host, dest);
          params.mTime = kTime;
          SpotTurbulenceRenderer renderer(&host, key, source, dest, params);
          const auto start = std::chrono::steady_clock::now();
          renderer.Render();
          return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        },
        [&] { cv::remap(in, out, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_REFLECT); }, 9);
  }
  MPSetProcessorsForTesting(0);
}
BENCHMARK(BM_SpotTurbulenceAgainstRemap)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
