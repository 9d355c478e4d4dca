// "KRV Ripple Pulse"'s whole render at best quality and 16 workers, without the pixel chooser,
// on an opaque 3840 x 2160 RGBA float frame: the pulse keyed from 0 to 1 over one frame and
// rendered half a second later ("Time Span" 1 s, "Amplitude" 1), a ring halfway to the corners
// in displacement mode. The 216 check-outs of the pulse's history are part of the timed
// render. Against OpenCV's bilinear remap (16 threads) through maps of the same positions
// worked out in double before timing.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "filters/distort/ripplepulse/RipplePulseFilter.h"
#include "support/CompareInterleaved.h"
#include "support/FilterRenderTimer.h"
#include "support/UhdRgbaImage.h"
#include "tests/filters/distort/RipplePulseReference.h"

namespace {

constexpr int kW = 3840, kH = 2160;
constexpr int32_t kT0 = 2400;  // 24 frames a second, 2400 units

void RipplePulseAgainstRemap(benchmark::State& state) {
  [[maybe_unused]] const auto linked = RipplePulseFilterNS::sParamArray();  // links the filter's class
  PixWorld source(kW, kH);
  krvbench::FillOpaqueRandomImage(source);
  const cv::Mat in(kH, kW, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
  const double cx = kW / 2.0, cy = kH / 2.0, radius = ripplepulsetest::FarthestCorner(cx, cy, kW, kH);
  const std::vector<double> table = ripplepulsetest::Smoothed(ripplepulsetest::Differenced(ripplepulsetest::SampledHistory(
      {kT0 + 1200.0, 25.0, 24.0}, radius * 0.125, ripplepulsetest::KeyedPulse(kT0))));
  cv::Mat mapX(kH, kW, CV_32FC1), mapY(kH, kW, CV_32FC1);
  cv::parallel_for_(cv::Range(0, kH), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y)
      for (int x = 0; x < kW; ++x) {
        const distorttest::Mapped m = ripplepulsetest::Displaced(table, cx, cy, radius, x, y);
        const bool moved = m.kind == distorttest::Mapped::kSample;
        mapX.at<float>(y, x) = float(moved ? m.x : double(x));
        mapY.at<float>(y, x) = float(moved ? m.y : double(y));
      }
  });
  krvbench::FilterRenderTimer timer(RipplePulseFilterNS::kFilterID, source,
                                    {{"Pulse (Must Animate)", 0.0, 0.0, kT0},
                                     {"Pulse (Must Animate)", 1.0, 0.0, kT0 + 100},
                                     {"Time Span (secs)", 1.0},
                                     {"Amplitude", 1.0},
                                     {"PixelChooser", 0.0}});
  timer.SetRenderTime(kT0 + 1200);
  cv::setNumThreads(16);
  cv::Mat out;
  for (auto _ : state)
    krvbench::CompareInterleaved(
        "ripple_pulse_float_t16_vs_opencv_remap_linear", [&timer] { return timer.RenderOnce(); },
        [&] { cv::remap(in, out, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar::all(0)); }, 9);
}

// Run once by the program's benchmark pass: the comparison prints its own ratio line.
const auto* const kRegistered = benchmark::RegisterBenchmark("ripple_pulse_keyed_vs_remap", RipplePulseAgainstRemap)
                                    ->Iterations(1)
                                    ->Unit(benchmark::kMillisecond);

}  // namespace
