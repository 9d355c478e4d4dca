// "KRV Veruz Oriz"'s whole render at its defaults ("RGB", "Normal", no noise, no chooser, no
// Beat Reactor: the ramp pass and the composite onto the source) at 16 workers on an opaque
// random 3840 x 2160 RGBA float frame, against OpenCV's weighted sum of the same frame with a
// second one into a third (CV_32FC4), which reads and writes the bytes the composite does.
// Timed in alternation.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>

#include "filters/edges/veruzoriz/PowerRampFilter.h"
#include "support/CompareInterleaved.h"
#include "support/FilterRenderTimer.h"
#include "support/UhdRgbaImage.h"

namespace {

constexpr int kW = 3840, kH = 2160;
constexpr int kRounds = 5;

void PowerRampAgainstAddWeighted(benchmark::State& state) {
  [[maybe_unused]] const auto linked = PowerRampFilterNS::sParamArray();  // links the filter's class
  cv::setNumThreads(16);
  PixWorld source(kW, kH);
  krvbench::FillUhdRgbaImage(source);
  krvbench::FilterRenderTimer timer(PowerRampFilterNS::kFilterID, source, {});
  const cv::Mat in(kH, kW, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
  const cv::Mat second = in.clone();
  cv::Mat out(kH, kW, CV_32FC4);
  for (auto _ : state)
    krvbench::CompareInterleaved("power_ramp_default_float_t16_vs_opencv_addweighted",
                                 [&] { return timer.RenderOnce(); },
                                 [&] { cv::addWeighted(in, 0.5, second, 0.5, 0.0, out); }, kRounds);
}

// Run once by the program's benchmark pass: the comparison prints its own ratio line.
const auto* const kRegistered =
    benchmark::RegisterBenchmark("power_ramp_vs_addweighted", PowerRampAgainstAddWeighted)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
