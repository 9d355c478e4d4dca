// "KRV Sphere"'s whole render at best quality and 16 workers on an opaque 3840 x 2160 RGBA
// float frame, "Radius" 2 (the ball covers the frame) and "Reflective" 0, against OpenCV's
// bilinear remap (16 threads) through maps of the ball's front texture positions worked out
// in double before timing. Ours also traces the ray and lights every pixel.
#include <benchmark/benchmark.h>

#include "filters/threed/sphere/KRVSphereFilter.h"
#include "support/FilterRenderTimer.h"
#include "support/RemapComparison.h"
#include "support/UhdRgbaImage.h"
#include "tests/filters/threed/SphereMappingReference.h"

namespace {

constexpr int kW = 3840, kH = 2160;

void SphereAgainstRemap(benchmark::State& state) {
  [[maybe_unused]] const auto linked = KRVSphereFilterNS::sParamArray();  // links the filter's class
  PixWorld source(kW, kH);
  krvbench::FillOpaqueRandomImage(source);
  const spheretest::SphereSettings settings{.radius = 2.0, .reflective = 0.0};
  const spheretest::SphereGeometry geometry(settings, kW, kH);
  const krvbench::RemapMaps maps = krvbench::MapsOf(kW, kH, [&](int x, int y) {
    bool undecided = false;
    const std::optional<spheretest::SphereGeometry::Hit> hit = geometry.HitAt(x, y, undecided);
    if (!hit) return cv::Point2d(-10.0, -10.0);
    const spheretest::Lookup at = geometry.TextureAt(hit->FrontNormal(), true);
    return cv::Point2d(at.x, at.y);
  });
  krvbench::FilterRenderTimer timer(KRVSphereFilterNS::kFilterID, source, {{"Radius", 2.0}, {"Reflective", 0.0}});
  krvbench::CompareWithLinearRemap(state, "sphere_best_float_t16_vs_opencv_remap_bilinear", timer, source, maps);
}

// Run once by the program's benchmark pass: the comparison prints its own ratio line.
const auto* const kRegistered =
    benchmark::RegisterBenchmark("sphere_radius2_vs_remap", SphereAgainstRemap)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
