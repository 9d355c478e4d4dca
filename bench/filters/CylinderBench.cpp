// "KRV Cylinder"'s whole render at best quality and 16 workers on an opaque 3840 x 2160 RGBA
// float frame: "Radius" 1 (the circumference the frame's width), "Render" "Full", against
// OpenCV's bilinear remap (16 threads) through maps of the outer surface's source positions,
// traced in double before timing (pixels off the cylinder map outside the source). The area
// sampling, the light, the fade at the silhouette and the inner surface have no counterpart
// in the remap.
#include <benchmark/benchmark.h>

#include "filters/threed/cylinder/KRVCylinderFilter.h"
#include "support/FilterRenderTimer.h"
#include "support/RemapComparison.h"
#include "support/UhdRgbaImage.h"
#include "tests/filters/threed/CylinderReference.h"

namespace {

constexpr int kW = 3840, kH = 2160;

void CylinderAgainstRemap(benchmark::State& state) {
  [[maybe_unused]] const auto linked = KRVCylinderFilterNS::sParamArray();  // links the filter's class
  PixWorld source(kW, kH);
  krvbench::FillOpaqueRandomImage(source);
  const cylindertest::CylinderSettings settings{.radius = 1.0, .render = cylindertest::kFull};
  const cylindertest::Geometry geometry = cylindertest::GeometryOf(settings, kW, kH);
  const krvbench::RemapMaps maps = krvbench::MapsOf(kW, kH, [&](int x, int y) {
    const cylindertest::PixelPlan plan = cylindertest::Plan(geometry, settings, x, y);
    if (!plan.outer) return cv::Point2d(-10.0, -10.0);
    return cv::Point2d(plan.outerSample.u, plan.outerSample.v);
  });
  krvbench::FilterRenderTimer timer(KRVCylinderFilterNS::kFilterID, source, {{"Radius", 1.0}, {"Render", 0.0}});
  krvbench::CompareWithLinearRemap(state, "cylinder_best_float_t16_vs_opencv_remap_bilinear", timer, source, maps);
}

// Run once by the program's benchmark pass: the comparison prints its own ratio line.
const auto* const kRegistered =
    benchmark::RegisterBenchmark("cylinder_vs_remap", CylinderAgainstRemap)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
