// "KRV Zavo Zoder"'s whole render (FilterRenderTimer) at 1 s in "Composite Under Original" at
// "Buffer Opacity" 0.890625, 16 workers, without the pixel chooser, on a 3840 x 2160 RGBA float
// frame whose buffer one render at 1 s - 1 frame filled; against cv::addWeighted(source,
// 0.109375, buffer, 0.890625) into the CV_32FC4 buffer, one thread: the same two reads and a
// write, without the alpha cases (ours also writes the output).
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>

#include "filters/time/timeblendfilter/TimeBlendFilter.h"
#include "support/CompareInterleaved.h"
#include "support/FilterRenderTimer.h"
#include "support/UhdRgbaImage.h"

namespace {

constexpr int kW = 3840, kH = 2160;
// The test host's one second and frame: 2400 units per second, 100 a frame.
constexpr int32_t kOneSecond = 2400, kFrame = 100;

void BM_ZavoZoderUnderAgainstAddWeighted(benchmark::State& state) {
  [[maybe_unused]] const auto linked = TimeBlendFilterNS::sParamArray();  // links the filter's class
  PixWorld source(kW, kH), buffer(kW, kH);
  krvbench::FillUhdRgbaImage(source);
  krvbench::FillOpaqueRandomImage(buffer);
  constexpr double kUnder = 1;
  krvbench::FilterRenderTimer timer(TimeBlendFilterNS::kFilterID, source,
                                    {{"Buffer Transfer", kUnder}, {"Buffer Opacity", 0.890625}, {"PixelChooser", 0.0}});
  timer.SetRenderTime(kOneSecond - kFrame);
  timer.RenderOnce();  // fills the buffer
  timer.SetRenderTime(kOneSecond);
  const cv::Mat in(kH, kW, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
  cv::Mat held(kH, kW, CV_32FC4, buffer.GetBaseAddress(), size_t(buffer.GetRowBytes()));
  for (auto _ : state) {
    krvbench::CompareInterleaved(
        "zavo_zoder_under_float_t16_vs_opencv_addweighted", [&timer] { return timer.RenderOnce(); },
        [&] {
          cv::setNumThreads(1);
          cv::addWeighted(in, 0.109375, held, 0.890625, 0.0, held);
          cv::setNumThreads(16);
        },
        9);
  }
}
BENCHMARK(BM_ZavoZoderUnderAgainstAddWeighted)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
