// "KRV Tiler"'s whole render at best quality and 16 workers, without the pixel chooser, on an
// opaque 3840 x 2160 RGBA float frame: scales 0.5 with "Repeat" and "Softness" 1 (boxes of
// half-size 1, two by two source pixels), against OpenCV's bilinear remap (16 threads) through
// maps of the same box centres worked out in double before timing. Every pixel is sampled.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "filters/distort/tiler/TilerFilter.h"
#include "support/CompareInterleaved.h"
#include "support/FilterRenderTimer.h"
#include "support/UhdRgbaImage.h"
#include "tests/filters/distort/TilerMappingReference.h"

namespace {

constexpr int kW = 3840, kH = 2160;

void TilerAgainstRemap(benchmark::State& state) {
  [[maybe_unused]] const auto linked = TilerFilterNS::sParamArray();  // links the filter's class
  PixWorld source(kW, kH);
  krvbench::FillOpaqueRandomImage(source);
  const cv::Mat in(kH, kW, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
  const distorttest::TilerSettings settings{.scaleX = 0.5};
  cv::Mat mapX(kH, kW, CV_32FC1), mapY(kH, kW, CV_32FC1);
  cv::parallel_for_(cv::Range(0, kH), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y)
      for (int x = 0; x < kW; ++x) {
        const distorttest::Mapped m = distorttest::TilerMap(settings, kW, kH, kW, kH, x, y, true);
        mapX.at<float>(y, x) = float(m.x);
        mapY.at<float>(y, x) = float(m.y);
      }
  });
  krvbench::FilterRenderTimer timer(TilerFilterNS::kFilterID, source,
                                    {{"Scale X", 0.5}, {"Softness", 1.0}, {"Flip", 0.0}, {"PixelChooser", 0.0}});
  cv::setNumThreads(16);
  cv::Mat out;
  for (auto _ : state)
    krvbench::CompareInterleaved(
        "tiler_s05_float_t16_vs_opencv_remap_linear", [&timer] { return timer.RenderOnce(); },
        [&] { cv::remap(in, out, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar::all(0)); }, 9);
}

// Run once by the program's benchmark pass: the comparison prints its own ratio line.
const auto* const kRegistered =
    benchmark::RegisterBenchmark("tiler_s05_vs_remap", TilerAgainstRemap)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
