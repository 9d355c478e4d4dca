// "KRV Flo Motion"'s whole render at best quality and 16 workers, without the pixel chooser, on
// an opaque 3840 x 2160 RGBA float frame: knot amounts 0.1 and -0.1 at their default places,
// "Falloff" 1 and "Wrap Edges" on, against OpenCV's bilinear remap (16 threads) through maps of
// the same folded positions worked out in double before timing. Near the knots the filter's
// box grows to 17 x 17 pixels, which the remap has no counterpart for.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "filters/distort/flomotion/FloMotionFilter.h"
#include "support/CompareInterleaved.h"
#include "support/FilterRenderTimer.h"
#include "support/UhdRgbaImage.h"
#include "tests/filters/distort/FloMotionReference.h"

namespace {

constexpr int kW = 3840, kH = 2160;

void FloMotionAgainstRemap(benchmark::State& state) {
  [[maybe_unused]] const auto linked = FloMotionFilterNS::sParamArray();  // links the filter's class
  PixWorld source(kW, kH);
  krvbench::FillOpaqueRandomImage(source);
  const cv::Mat in(kH, kW, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
  const distorttest::FloSettings settings{.amount1 = 0.1, .amount2 = -0.1, .highQuality = true};
  cv::Mat mapX(kH, kW, CV_32FC1), mapY(kH, kW, CV_32FC1);
  cv::parallel_for_(cv::Range(0, kH), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y)
      for (int x = 0; x < kW; ++x) {
        const distorttest::Mapped m = distorttest::FloMap(settings, kW, kH, x, y);
        mapX.at<float>(y, x) = float(m.x);
        mapY.at<float>(y, x) = float(m.y);
      }
  });
  krvbench::FilterRenderTimer timer(FloMotionFilterNS::kFilterID, source,
                                    {{"Knot 1 Amount", 0.1}, {"Knot 2 Amount", -0.1}, {"Falloff", 1.0},
                                     {"Wrap Edges", 1.0}, {"PixelChooser", 0.0}});
  cv::setNumThreads(16);
  cv::Mat out;
  for (auto _ : state)
    krvbench::CompareInterleaved(
        "flo_motion_a01_float_t16_vs_opencv_remap_linear", [&timer] { return timer.RenderOnce(); },
        [&] { cv::remap(in, out, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar::all(0)); }, 9);
}

// Run once by the program's benchmark pass: the comparison prints its own ratio line.
const auto* const kRegistered =
    benchmark::RegisterBenchmark("flo_motion_a01_vs_remap", FloMotionAgainstRemap)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
