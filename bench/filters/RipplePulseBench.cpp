// "KRV Ripple Pulse"'s whole render at best quality and 16 workers, without the pixel chooser,
// on an opaque 3840 x 2160 RGBA float frame: the pulse keyed from 0 to 1 over one frame and
// rendered half a second later ("Time Span" 1 s, "Amplitude" 1), a ring halfway to the corners
// in displacement mode. The 216 check-outs of the pulse's history are part of the timed
// render. Against OpenCV's bilinear remap (16 threads) through maps of the same positions
// worked out in double before timing.
#include <benchmark/benchmark.h>

#include "filters/distort/ripplepulse/RipplePulseFilter.h"
#include "support/FilterRenderTimer.h"
#include "support/RemapComparison.h"
#include "support/UhdRgbaImage.h"
#include "tests/filters/distort/RipplePulseReference.h"

namespace {

constexpr int kW = 3840, kH = 2160;
constexpr int32_t kT0 = 2400;  // 24 frames a second, 2400 units

void RipplePulseAgainstRemap(benchmark::State& state) {
  [[maybe_unused]] const auto linked = RipplePulseFilterNS::sParamArray();  // links the filter's class
  PixWorld source(kW, kH);
  krvbench::FillOpaqueRandomImage(source);
  const double cx = kW / 2.0, cy = kH / 2.0, radius = ripplepulsetest::FarthestCorner(cx, cy, kW, kH);
  const std::vector<double> table = ripplepulsetest::Smoothed(ripplepulsetest::Differenced(ripplepulsetest::SampledHistory(
      {kT0 + 1200.0, 25.0, 24.0}, radius * 0.125, ripplepulsetest::KeyedPulse(kT0))));
  const krvbench::RemapMaps maps = krvbench::MapsOf(kW, kH, [&](int x, int y) {
    const distorttest::Mapped m = ripplepulsetest::Displaced(table, cx, cy, radius, x, y);
    const bool moved = m.kind == distorttest::Mapped::kSample;
    return cv::Point2d(moved ? m.x : double(x), moved ? m.y : double(y));
  });
  krvbench::FilterRenderTimer timer(RipplePulseFilterNS::kFilterID, source,
                                    {{"Pulse (Must Animate)", 0.0, 0.0, kT0},
                                     {"Pulse (Must Animate)", 1.0, 0.0, kT0 + 100},
                                     {"Time Span (secs)", 1.0},
                                     {"Amplitude", 1.0},
                                     {"PixelChooser", 0.0}});
  timer.SetRenderTime(kT0 + 1200);
  krvbench::CompareWithLinearRemap(state, "ripple_pulse_float_t16_vs_opencv_remap_linear", timer, source, maps);
}

// Run once by the program's benchmark pass: the comparison prints its own ratio line.
const auto* const kRegistered = benchmark::RegisterBenchmark("ripple_pulse_keyed_vs_remap", RipplePulseAgainstRemap)
                                    ->Iterations(1)
                                    ->Unit(benchmark::kMillisecond);

}  // namespace
