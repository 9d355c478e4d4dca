// "KRV Flo Motion"'s whole render at best quality and 16 workers, without the pixel chooser, on
// an opaque 3840 x 2160 RGBA float frame: knot amounts 0.1 and -0.1 at their default places,
// "Falloff" 1 and "Wrap Edges" on, against OpenCV's bilinear remap (16 threads) through maps of
// the same folded positions worked out in double before timing. Near the knots the filter's
// box grows to 17 x 17 pixels, which the remap has no counterpart for.
#include <benchmark/benchmark.h>

#include "filters/distort/flomotion/FloMotionFilter.h"
#include "support/FilterRenderTimer.h"
#include "support/RemapComparison.h"
#include "support/UhdRgbaImage.h"
#include "tests/filters/distort/FloMotionReference.h"

namespace {

constexpr int kW = 3840, kH = 2160;

void FloMotionAgainstRemap(benchmark::State& state) {
  [[maybe_unused]] const auto linked = FloMotionFilterNS::sParamArray();  // links the filter's class
  PixWorld source(kW, kH);
  krvbench::FillOpaqueRandomImage(source);
  const distorttest::FloSettings settings{.amount1 = 0.1, .amount2 = -0.1, .highQuality = true};
  const krvbench::RemapMaps maps = krvbench::MapsOf(kW, kH, [&](int x, int y) {
    const distorttest::Mapped m = distorttest::FloMap(settings, kW, kH, x, y);
    return cv::Point2d(m.x, m.y);
  });
  krvbench::FilterRenderTimer timer(FloMotionFilterNS::kFilterID, source,
                                    {{"Knot 1 Amount", 0.1}, {"Knot 2 Amount", -0.1}, {"Falloff", 1.0},
                                     {"Wrap Edges", 1.0}, {"PixelChooser", 0.0}});
  krvbench::CompareWithLinearRemap(state, "flo_motion_a01_float_t16_vs_opencv_remap_linear", timer, source, maps);
}

// Run once by the program's benchmark pass: the comparison prints its own ratio line.
const auto* const kRegistered =
    benchmark::RegisterBenchmark("flo_motion_a01_vs_remap", FloMotionAgainstRemap)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
