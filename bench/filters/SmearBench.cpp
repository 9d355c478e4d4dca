// "KRV Smear"'s whole render at best quality and 16 workers, without the pixel chooser, on an
// opaque 3840 x 2160 RGBA float frame: the default points, "Completion" 1 and "Radius" 0.125
// (a stroke 480 pixels wide from the centre toward the upper right), against OpenCV's bilinear
// remap (16 threads) through maps of the same positions worked out in double before timing
// (outside the stroke each pixel's own).
#include <benchmark/benchmark.h>

#include "filters/distort/smear/SmearFilter.h"
#include "support/FilterRenderTimer.h"
#include "support/RemapComparison.h"
#include "support/UhdRgbaImage.h"
#include "tests/filters/distort/SmearReference.h"

namespace {

constexpr int kW = 3840, kH = 2160;

void SmearAgainstRemap(benchmark::State& state) {
  [[maybe_unused]] const auto linked = SmearFilterNS::sParamArray();  // links the filter's class
  PixWorld source(kW, kH);
  krvbench::FillOpaqueRandomImage(source);
  const distorttest::SmearSettings settings{.completion = 1.0};
  const distorttest::SmearStroke stroke = distorttest::SmearStrokeOf(settings, kW, kH);
  const krvbench::RemapMaps maps = krvbench::MapsOf(kW, kH, [&](int x, int y) {
    const distorttest::Mapped m = distorttest::SmearMap(settings, stroke, x, y);
    const bool moved = m.kind == distorttest::Mapped::kSample;
    return cv::Point2d(moved ? m.x : double(x), moved ? m.y : double(y));
  });
  krvbench::FilterRenderTimer timer(SmearFilterNS::kFilterID, source,
                                    {{"Completion", 1.0}, {"Radius", 0.125}, {"PixelChooser", 0.0}});
  krvbench::CompareWithLinearRemap(state, "smear_c1_float_t16_vs_opencv_remap_linear", timer, source, maps);
}

// Run once by the program's benchmark pass: the comparison prints its own ratio line.
const auto* const kRegistered =
    benchmark::RegisterBenchmark("smear_c1_vs_remap", SmearAgainstRemap)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
