// "KRV Split"'s whole render at best quality and 16 workers, without the pixel chooser, on an
// opaque 3840 x 2160 RGBA float frame: the default points (a segment half the frame's height up
// its middle) at "Split" 200, against OpenCV's bilinear remap (16 threads) through maps of the
// same positions worked out in double before timing (each pixel's own outside the tear, and in
// the gap, which the remap samples where the split clears). The tear covers about a quarter of
// the frame; the rest is the source's copy.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "filters/distort/split/SplitFilter.h"
#include "support/CompareInterleaved.h"
#include "support/FilterRenderTimer.h"
#include "support/UhdRgbaImage.h"
#include "tests/filters/distort/SplitReference.h"

namespace {

constexpr int kW = 3840, kH = 2160;

void SplitAgainstRemap(benchmark::State& state) {
  [[maybe_unused]] const auto linked = SplitFilterNS::sParamArray();  // links the filter's class
  PixWorld source(kW, kH);
  krvbench::FillOpaqueRandomImage(source);
  const cv::Mat in(kH, kW, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
  const distorttest::SplitSettings settings{.split = 200};
  cv::Mat mapX(kH, kW, CV_32FC1), mapY(kH, kW, CV_32FC1);
  cv::parallel_for_(cv::Range(0, kH), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y)
      for (int x = 0; x < kW; ++x) {
        const distorttest::SplitMapped m = distorttest::SplitMap(settings, kW, kH, x, y, true);
        const bool sampled = m.m.kind == distorttest::Mapped::kSample;
        mapX.at<float>(y, x) = float(sampled ? m.m.x : double(x));
        mapY.at<float>(y, x) = float(sampled ? m.m.y : double(y));
      }
  });
  krvbench::FilterRenderTimer timer(SplitFilterNS::kFilterID, source, {{"Split", 200.0}, {"PixelChooser", 0.0}});
  cv::setNumThreads(16);
  cv::Mat out;
  for (auto _ : state)
    krvbench::CompareInterleaved(
        "split_s200_float_t16_vs_opencv_remap_linear", [&timer] { return timer.RenderOnce(); },
        [&] { cv::remap(in, out, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar::all(0)); }, 9);
}

// Run once by the program's benchmark pass: the comparison prints its own ratio line.
const auto* const kRegistered =
    benchmark::RegisterBenchmark("split_s200_vs_remap", SplitAgainstRemap)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
