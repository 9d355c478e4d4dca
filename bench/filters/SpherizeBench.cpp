// "KRV Spherize"'s whole render at best quality and 16 workers, without the pixel chooser, on
// an opaque 3840 x 2160 RGBA float frame: "Height" 100 with "Width follows Height" (a radius
// of 1080, 44 % of the frame) and "Depth %" 50, against OpenCV's bilinear remap (16 threads)
// through maps of the same positions worked out in double before timing (outside the sphere
// each pixel's own). The rim's blend has no counterpart in the remap; it covers a thin ring.
#include <benchmark/benchmark.h>

#include "filters/distort/spherize/SpherizeFilter.h"
#include "support/FilterRenderTimer.h"
#include "support/RemapComparison.h"
#include "support/UhdRgbaImage.h"
#include "tests/filters/distort/SpherizeMappingReference.h"

namespace {

constexpr int kW = 3840, kH = 2160;

void SpherizeAgainstRemap(benchmark::State& state) {
  [[maybe_unused]] const auto linked = SpherizeFilterNS::sParamArray();  // links the filter's class
  PixWorld source(kW, kH);
  krvbench::FillOpaqueRandomImage(source);
  const distorttest::SpherizeSettings settings{.depth = 50, .height = 100};
  const distorttest::SphereGeometry geometry = distorttest::SphereGeometryOf(settings, kW, kH);
  const krvbench::RemapMaps maps = krvbench::MapsOf(kW, kH, [&](int x, int y) {
    const distorttest::SphereMapped m = distorttest::SphereMap(settings, geometry, x, y);
    return cv::Point2d(m.inside ? m.x : double(x), m.inside ? m.y : double(y));
  });
  krvbench::FilterRenderTimer timer(SpherizeFilterNS::kFilterID, source,
                                    {{"Height", 100.0}, {"Depth %", 50.0}, {"PixelChooser", 0.0}});
  krvbench::CompareWithLinearRemap(state, "spherize_d50_float_t16_vs_opencv_remap_linear", timer, source, maps);
}

// Run once by the program's benchmark pass: the comparison prints its own ratio line.
const auto* const kRegistered =
    benchmark::RegisterBenchmark("spherize_d50_vs_remap", SpherizeAgainstRemap)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
