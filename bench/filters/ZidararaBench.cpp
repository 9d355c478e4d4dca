// "KRV Zidarara"'s whole render in Expand mode, "Unfold" with "Lock Expand" and "Expand" 400
// and no blending, at best quality and 16 workers, on a 3840 x 2160 RGBA float frame (a
// 4640 x 2960 output), against cv::copyMakeBorder of the same CV_32FC4 frame with borders of
// 400 mirrored as BORDER_REFLECT: the same pixels, as OpenCV makes them (one thread, row copies).
// Both are a memory-bound pass over the enlarged output. The two are timed in alternation, so
// a change of load on the shared machine reaches both alike.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>

#include "filters/stylize/zidarara/ZidararaFilter.h"
#include "filters/stylize/zidarara/ZidararaParams.h"
#include "support/CompareInterleaved.h"
#include "support/FilterRenderTimer.h"
#include "support/UhdRgbaImage.h"

namespace {

constexpr int kW = 3840, kH = 2160, kBorder = 400;
constexpr int kRounds = 5;

void ZidararaAgainstCopyMakeBorder(benchmark::State& state) {
  [[maybe_unused]] const auto linked = ZidararaFilterNS::sParamArray();  // links the filter's class
  PixWorld source(kW, kH);
  krvbench::FillUhdRgbaImage(source);
  krvbench::FilterRenderTimer timer(ZidararaFilterNS::kFilterID, source,
                                    {{"Mode", double(ZidararaFilterNS::kModeExpand)},
                                     {"Lock Expand", 1.0},
                                     {"Expand Right", double(kBorder)},
                                     {"Tile Type", double(ZidararaFilterNS::kUnfold - 1)},
                                     {"Blend Borders", 0.0}});
  const cv::Mat in(kH, kW, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
  cv::Mat out;
  for (auto _ : state)
    krvbench::CompareInterleaved(
        "zidarara_unfold_e400_hq_float_t16_vs_opencv_copymakeborder", [&] { return timer.RenderOnce(); },
        [&] { cv::copyMakeBorder(in, out, kBorder, kBorder, kBorder, kBorder, cv::BORDER_REFLECT); }, kRounds);
}

// Run once by the program's benchmark pass: the comparison prints its own ratio line.
const auto* const kRegistered =
    benchmark::RegisterBenchmark("zidarara_unfold_vs_copymakeborder", ZidararaAgainstCopyMakeBorder)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);

}  // namespace
