// "KRV Smear"'s whole render at best quality and 16 workers, without the pixel chooser, on an
// opaque 3840 x 2160 RGBA float frame: the default points, "Completion" 1 and "Radius" 0.125
// (a stroke 480 pixels wide from the centre toward the upper right), against OpenCV's bilinear
// remap (16 threads) through maps of the same positions worked out in double before timing
// (outside the stroke each pixel's own).
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "filters/distort/smear/SmearFilter.h"
#include "support/CompareInterleaved.h"
#include "support/FilterRenderTimer.h"
#include "support/UhdRgbaImage.h"
#include "tests/filters/distort/SmearReference.h"

namespace {

constexpr int kW = 3840, kH = 2160;

void SmearAgainstRemap(benchmark::State& state) {
  [[maybe_unused]] const auto linked = SmearFilterNS::sParamArray();  // links the filter's class
  PixWorld source(kW, kH);
  krvbench::FillOpaqueRandomImage(source);
  const cv::Mat in(kH, kW, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
  const distorttest::SmearSettings settings{.completion = 1.0};
  const distorttest::SmearStroke stroke = distorttest::SmearStrokeOf(settings, kW, kH);
  cv::Mat mapX(kH, kW, CV_32FC1), mapY(kH, kW, CV_32FC1);
  cv::parallel_for_(cv::Range(0, kH), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y)
      for (int x = 0; x < kW; ++x) {
        const distorttest::Mapped m = distorttest::SmearMap(settings, stroke, x, y);
        const bool moved = m.kind == distorttest::Mapped::kSample;
        mapX.at<float>(y, x) = float(moved ? m.x : double(x));
        mapY.at<float>(y, x) = float(moved ? m.y : double(y));
      }
  });
  krvbench::FilterRenderTimer timer(SmearFilterNS::kFilterID, source,
                                    {{"Completion", 1.0}, {"Radius", 0.125}, {"PixelChooser", 0.0}});
  cv::setNumThreads(16);
  cv::Mat out;
  for (auto _ : state)
    krvbench::CompareInterleaved(
        "smear_c1_float_t16_vs_opencv_remap_linear", [&timer] { return timer.RenderOnce(); },
        [&] { cv::remap(in, out, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar::all(0)); }, 9);
}

// Run once by the program's benchmark pass: the comparison prints its own ratio line.
const auto* const kRegistered =
    benchmark::RegisterBenchmark("smear_c1_vs_remap", SmearAgainstRemap)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
