// "KRV Bender" in "Cupped" at "Bend" 100, best quality and 16 workers, without the pixel
// chooser, on an opaque 3840 x 2160 RGBA float frame, against OpenCV's bilinear remap (16
// threads) through maps of the same positions: the rows between A and B (half the frame)
// move sideways by half the line's length times sin(pi t), the rest map onto themselves.
// Registered with the benchmark library, so the distort bench's main runs it after its own lines.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "filters/distort/bender/BenderFilter.h"
#include "support/CompareInterleaved.h"
#include "support/FilterRenderTimer.h"
#include "support/UhdRgbaImage.h"

namespace {

constexpr int kW = 3840, kH = 2160;

void BM_BenderCuppedAgainstRemap(benchmark::State& state) {
  [[maybe_unused]] const auto linked = BenderFilterNS::sParamArray();
  cv::setNumThreads(16);
  PixWorld source(kW, kH);
  krvbench::FillOpaqueRandomImage(source);
  const cv::Mat in(kH, kW, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
  // The default line up the middle from A (W/2, 3H/4) to B (W/2, H/4); "Bend" 100 moves the
  // sample by half its length, H/4, at t = 1/2.
  const double ay = 0.75 * kH, length = 0.5 * kH, amplitude = 0.5 * length;
  cv::Mat mapX(kH, kW, CV_32FC1), mapY(kH, kW, CV_32FC1);
  for (int y = 0; y < kH; ++y) {
    const double t = (ay - y) / length;
    const double shift = t > 0.0 && t < 1.0 ? amplitude * std::sin(std::numbers::pi * t) : 0.0;
    for (int x = 0; x < kW; ++x) {
      mapX.at<float>(y, x) = float(x - shift);
      mapY.at<float>(y, x) = float(y);
    }
  }
  constexpr double kCupped = 6;
  krvbench::FilterRenderTimer timer(BenderFilterNS::kFilterID, source,
                                    {{"Bend Style", kCupped}, {"Bend", 100.0}, {"PixelChooser", 0.0}});
  cv::Mat out;
  for (auto _ : state) {
    krvbench::CompareInterleaved(
        "bender_cupped_b100_float_t16_vs_opencv_remap_linear", [&timer] { return timer.RenderOnce(); },
        [&] { cv::remap(in, out, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar::all(0)); }, 9);
  }
}
BENCHMARK(BM_BenderCuppedAgainstRemap)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
