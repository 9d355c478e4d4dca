// "KRV Split 2"'s whole render at best quality and 16 workers, without the pixel chooser, on an
// opaque 3840 x 2160 RGBA float frame: the default points (a segment of 1080 pixels up the
// middle), "Split 1" and "Split 2" 100 with the default bump, so about a quarter of the frame
// moves, against OpenCV's bilinear remap (16 threads) through maps of the same positions worked
// out in double before timing (each pixel's own where the tear leaves it or clears it).
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "filters/distort/split2/Split2Filter.h"
#include "support/CompareInterleaved.h"
#include "support/FilterRenderTimer.h"
#include "support/UhdRgbaImage.h"
#include "tests/filters/distort/Split2MappingReference.h"

namespace {

constexpr int kW = 3840, kH = 2160;

void Split2AgainstRemap(benchmark::State& state) {
  [[maybe_unused]] const auto linked = Split2FilterNS::sParamArray();  // links the filter's class
  PixWorld source(kW, kH);
  krvbench::FillOpaqueRandomImage(source);
  const cv::Mat in(kH, kW, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
  const distorttest::Split2Settings settings{.split1 = 100, .split2 = 100};
  GraphData bump;
  bump.Init(6);
  cv::Mat mapX(kH, kW, CV_32FC1), mapY(kH, kW, CV_32FC1);
  cv::parallel_for_(cv::Range(0, kH), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y)
      for (int x = 0; x < kW; ++x) {
        const distorttest::Split2Mapped m = distorttest::Split2Map(settings, bump, kW, kH, x, y, true);
        const bool moved = m.kind == distorttest::Split2Mapped::kSample;
        mapX.at<float>(y, x) = float(moved ? m.x : double(x));
        mapY.at<float>(y, x) = float(moved ? m.y : double(y));
      }
  });
  krvbench::FilterRenderTimer timer(Split2FilterNS::kFilterID, source,
                                    {{"Split 1", 100.0}, {"Split 2", 100.0}, {"PixelChooser", 0.0}});
  cv::setNumThreads(16);
  cv::Mat out;
  for (auto _ : state)
    krvbench::CompareInterleaved(
        "split2_s100_float_t16_vs_opencv_remap_linear", [&timer] { return timer.RenderOnce(); },
        [&] { cv::remap(in, out, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar::all(0)); }, 9);
}

// Run once by the program's benchmark pass: the comparison prints its own ratio line.
const auto* const kRegistered =
    benchmark::RegisterBenchmark("split2_s100_vs_remap", Split2AgainstRemap)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
