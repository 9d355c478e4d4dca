// "KRV Da. Zodoruzu"'s whole render with "Smoothness" 20 (two triangle passes of radius 12.19
// per direction, sigma about 7.6) and "Luminance" at best quality and 16 workers, without the
// pixel chooser, on a 3840 x 2160 RGBA float frame, against OpenCV's Gaussian blur of sigma 7.6
// (edges repeated) of the same frame's luminance as one CV_32FC1 map on one thread: the flow
// blur alone, as OpenCV runs it. The two are timed in alternation, so a change of load on the
// shared machine reaches both alike.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "filters/stylize/dazodoruzu/DaZodoruzuFilter.h"
#include "support/CompareInterleaved.h"
#include "support/FilterRenderTimer.h"
#include "support/UhdRgbaImage.h"

namespace {

constexpr int kW = 3840, kH = 2160;
constexpr int kRounds = 5;

// The luminance map the flow is made from, outside the timing.
cv::Mat LuminanceOf(const PixWorld& source) {
  cv::Mat map(kH, kW, CV_32FC1);
  for (int y = 0; y < kH; ++y) {
    const Pix* row = source.Line(y).pixels;
    float* out = map.ptr<float>(y);
    for (int x = 0; x < kW; ++x)
      out[x] = (0.3038961f * row[x].red + 0.5298701f * row[x].green + 0.1662338f * row[x].blue) * row[x].alpha;
  }
  return map;
}

void DaZodoruzuAgainstGaussian(benchmark::State& state) {
  [[maybe_unused]] const auto linked = DaZodoruzuFilterNS::sParamArray();  // links the filter's class
  cv::setNumThreads(1);
  PixWorld source(kW, kH);
  krvbench::FillUhdRgbaImage(source);
  krvbench::FilterRenderTimer timer(DaZodoruzuFilterNS::kFilterID, source,
                                    {{"PixelChooser", 0.0}, {"Smoothness", 20.0}, {"Flow From", 4.0}});
  const cv::Mat luminance = LuminanceOf(source);
  cv::Mat blurred;
  for (auto _ : state)
    krvbench::CompareInterleaved(
        "da_zodoruzu_s20_float_t16_vs_opencv_gauss_1ch_s7", [&] { return timer.RenderOnce(); },
        [&] { cv::GaussianBlur(luminance, blurred, cv::Size(0, 0), 7.6, 7.6, cv::BORDER_REPLICATE); }, kRounds);
}

// Run once by the program's benchmark pass: the comparison prints its own ratio line.
const auto* const kRegistered = benchmark::RegisterBenchmark("da_zodoruzu_s20_vs_gauss", DaZodoruzuAgainstGaussian)
                                    ->Iterations(1)
                                    ->Unit(benchmark::kMillisecond);

}  // namespace
