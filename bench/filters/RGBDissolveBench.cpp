// "KRV RGB Dissolve"'s whole Render at 16 workers on a 3840 x 2160 RGBA float frame with a
// second opaque frame of the same size as "Layer to Reveal", at its defaults and 50 % (red
// from the reveal, green half-way, blue from the source). Against cv::addWeighted of the two
// frames at 0.5 each on 16 row bands at once; the mixer first copies the layer into its work
// image, one pass more than the reference.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>

#include "filters/transition/rgbdissolve/RGBDissolveFilter.h"
#include "support/CompareInterleaved.h"
#include "support/FilterRenderTimer.h"
#include "support/UhdRgbaImage.h"

namespace {

constexpr int kW = 3840, kH = 2160, kBands = 16, kRounds = 9;

void BM_RGBDissolveAgainstAddWeighted(benchmark::State& state) {
  [[maybe_unused]] const auto linked = RGBDissolveFilterNS::sParamArray();  // links the filter's class
  cv::setNumThreads(kBands);
  PixWorld source(kW, kH), reveal(kW, kH);
  krvbench::FillOpaqueRandomImage(source);
  krvbench::FillOpaqueRandomImage(reveal);
  krvbench::FilterRenderTimer timer(RGBDissolveFilterNS::kFilterID, source, {{"Animation", 1.0}, {"Percent Done", 50.0}});
  timer.BindLayer("Layer to Reveal", reveal);
  const cv::Mat in(kH, kW, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
  const cv::Mat second(kH, kW, CV_32FC4, reveal.GetBaseAddress(), size_t(reveal.GetRowBytes()));
  cv::Mat out(kH, kW, CV_32FC4);
  const auto reference = [&] {
    cv::parallel_for_(cv::Range(0, kBands), [&](const cv::Range& bands) {
      for (int b = bands.start; b < bands.end; ++b) {
        const cv::Range rows(kH * b / kBands, kH * (b + 1) / kBands);
        cv::Mat o = out.rowRange(rows);
        cv::addWeighted(in.rowRange(rows), 0.5, second.rowRange(rows), 0.5, 0.0, o);
      }
    });
  };
  for (auto _ : state) {
    krvbench::CompareInterleaved(
        "rgb_dissolve_p50_float_t16_vs_opencv_addweighted_bands", [&timer] { return timer.RenderOnce(); }, reference,
        kRounds);
  }
}
BENCHMARK(BM_RGBDissolveAgainstAddWeighted)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
