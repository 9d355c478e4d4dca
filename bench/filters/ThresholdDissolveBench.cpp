// "KRV Threshold Dissolve"'s whole Render at 16 workers on a 3840 x 2160 RGBA float frame
// with a second opaque frame of the same size as "Layer to Reveal", at its defaults and 25 %:
// the source thresholded at half strength and mixed with itself, the reveal thresholded in
// full, then the cross-fade. Against cv::threshold (binary at 0.5) of each frame and
// cv::addWeighted of the two results, each on 16 row bands at once.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "filters/transition/thresholddissolve/ThresholdDissolveFilter.h"
#include "support/CompareInterleaved.h"
#include "support/FilterRenderTimer.h"
#include "support/UhdRgbaImage.h"

namespace {

constexpr int kW = 3840, kH = 2160, kBands = 16, kRounds = 9;

void BM_ThresholdDissolveAgainstThresholdAddWeighted(benchmark::State& state) {
  [[maybe_unused]] const auto linked = ThresholdDissolveFilterNS::sParamArray();  // links the filter's class
  cv::setNumThreads(kBands);
  PixWorld source(kW, kH), reveal(kW, kH);
  krvbench::FillOpaqueRandomImage(source);
  krvbench::FillOpaqueRandomImage(reveal);
  krvbench::FilterRenderTimer timer(ThresholdDissolveFilterNS::kFilterID, source,
                                    {{"Animation", 1.0}, {"Percent Done", 25.0}, {"PixelChooser", 0.0}});
  timer.BindLayer("Layer to Reveal", reveal);
  const cv::Mat in(kH, kW, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
  const cv::Mat second(kH, kW, CV_32FC4, reveal.GetBaseAddress(), size_t(reveal.GetRowBytes()));
  cv::Mat first(kH, kW, CV_32FC4), other(kH, kW, CV_32FC4), out(kH, kW, CV_32FC4);
  const auto inBands = [](const auto& work) {
    cv::parallel_for_(cv::Range(0, kBands), [&](const cv::Range& bands) {
      for (int b = bands.start; b < bands.end; ++b) work(cv::Range(kH * b / kBands, kH * (b + 1) / kBands));
    });
  };
  const auto reference = [&] {
    inBands([&](const cv::Range& rows) {
      cv::Mat o = first.rowRange(rows);
      cv::threshold(in.rowRange(rows), o, 0.5, 1.0, cv::THRESH_BINARY);
    });
    inBands([&](const cv::Range& rows) {
      cv::Mat o = other.rowRange(rows);
      cv::threshold(second.rowRange(rows), o, 0.5, 1.0, cv::THRESH_BINARY);
    });
    inBands([&](const cv::Range& rows) {
      cv::Mat o = out.rowRange(rows);
      cv::addWeighted(first.rowRange(rows), 0.75, other.rowRange(rows), 0.25, 0.0, o);
    });
  };
  for (auto _ : state) {
    krvbench::CompareInterleaved(
        "threshold_dissolve_p25_float_t16_vs_opencv_threshold_addweighted_bands",
        [&timer] { return timer.RenderOnce(); }, reference, kRounds);
  }
}
BENCHMARK(BM_ThresholdDissolveAgainstThresholdAddWeighted)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
