// "KRV Difference Blend"'s whole Render at 16 workers on a 3840 x 2160 RGBA float frame with a
// second opaque frame of the same size as "Blend Layer", at its defaults: the layer copied into
// the output, the limiter in place over the source, the Normal apply step (which leaves the
// image as it is). Against cv::absdiff of the two frames, the first step of any such limiter,
// on 16 row bands at once.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>

#include "filters/transition/difference/LimitBlendFilter.h"
#include "support/CompareInterleaved.h"
#include "support/FilterRenderTimer.h"
#include "support/OpenCvView.h"
#include "support/RowBands.h"
#include "support/UhdRgbaImage.h"

namespace {

constexpr int kW = 3840, kH = 2160, kBands = 16, kRounds = 9;

void BM_DifferenceBlendAgainstAbsdiff(benchmark::State& state) {
  [[maybe_unused]] const auto linked = LimitBlendFilterNS::sParamArray();  // links the filter's class
  cv::setNumThreads(kBands);
  PixWorld source(kW, kH), blend(kW, kH);
  krvbench::FillOpaqueRandomImage(source);
  krvbench::FillOpaqueRandomImage(blend);
  krvbench::FilterRenderTimer timer(LimitBlendFilterNS::kFilterID, source, {});
  timer.BindLayer("Blend Layer", blend);
  const cv::Mat in = krvbench::AsMat(source), second = krvbench::AsMat(blend);
  cv::Mat out(kH, kW, CV_32FC4);
  const auto reference = [&] {
    krvbench::ForRowBands(kH, kBands, [&](const cv::Range& rows) {
      cv::Mat o = out.rowRange(rows);
      cv::absdiff(in.rowRange(rows), second.rowRange(rows), o);
    });
  };
  for (auto _ : state) {
    krvbench::CompareInterleaved(
        "difference_blend_defaults_float_t16_vs_opencv_absdiff_bands", [&timer] { return timer.RenderOnce(); },
        reference, kRounds);
  }
}
BENCHMARK(BM_DifferenceBlendAgainstAbsdiff)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
