// "KRV Griddler" with cut tiles, scales 150 % turned 30° (up to two samples and a stacking per
// pixel), its whole render at best quality and 16 workers on an opaque 3840 x 2160 RGBA float
// frame, against OpenCV's bilinear remap (16 threads) through maps of each pixel's own-tile
// position worked out in double before timing (the tests' reference). Registered with the
// distort bench's runner, which prints the ratio line when it runs.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "filters/distort/griddler/GriddlerFilter.h"
#include "support/CompareInterleaved.h"
#include "support/FilterRenderTimer.h"
#include "support/UhdRgbaImage.h"
#include "tests/filters/distort/GriddlerMappingReference.h"

namespace {

constexpr int kW = 3840, kH = 2160;

void GriddlerCutAgainstRemap(benchmark::State& state) {
  // Links the filter's class.
  [[maybe_unused]] const auto table = GriddlerFilterNS::sParamArray();
  for (auto _ : state) {
    cv::setNumThreads(16);
    PixWorld source(kW, kH);
    krvbench::FillOpaqueRandomImage(source);
    const cv::Mat in(kH, kW, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
    const distorttest::GriddlerSettings settings{.horizontal = 150, .vertical = 150, .tileSize = 10, .rotation = 30};
    const distorttest::GriddlerGrid grid(settings, kW, kH);
    cv::Mat mapX(kH, kW, CV_32FC1), mapY(kH, kW, CV_32FC1);
    cv::parallel_for_(cv::Range(0, kH), [&](const cv::Range& rows) {
      for (int y = rows.start; y < rows.end; ++y)
        for (int x = 0; x < kW; ++x) {
          const distorttest::Mapped m = distorttest::GriddlerPlainMap(grid, x, y, nullptr);
          mapX.at<float>(y, x) = float(m.x);
          mapY.at<float>(y, x) = float(m.y);
        }
    });
    krvbench::FilterRenderTimer timer(GriddlerFilterNS::kFilterID, source,
                                      {{"Horizontal Scale", 150.0}, {"Vertical Scale", 150.0}, {"Rotation", 30.0},
                                       {"Tile Size", 10.0}, {"Cut Tiles", 1.0}, {"PixelChooser", 0.0}});
    cv::Mat out;
    krvbench::CompareInterleaved(
        "griddler_cut_s150_r30_float_t16_vs_opencv_remap_linear", [&timer] { return timer.RenderOnce(); },
        [&] { cv::remap(in, out, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar::all(0)); }, 9);
  }
}

BENCHMARK(GriddlerCutAgainstRemap)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
