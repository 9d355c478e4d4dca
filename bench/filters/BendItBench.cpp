// "KRV Bend It"'s whole render at best quality and 16 workers on an opaque 3840 x 2160 RGBA
// float frame: default points and "Render Prestart", "Bend" 50 (the strip, continued behind
// the start, covers about 52 % of the frame; the rest stays cleared). Against OpenCV's
// bilinear remap (16 threads) over the whole frame through maps of the same positions worked
// out in double before timing, transparent outside the strip.
#include <benchmark/benchmark.h>

#include "filters/distort/bendit/BendItFilter.h"
#include "support/FilterRenderTimer.h"
#include "support/RemapComparison.h"
#include "support/UhdRgbaImage.h"
#include "tests/filters/distort/BendItReference.h"

namespace {

constexpr int kW = 3840, kH = 2160;
constexpr float kOutside = -1000.0f;  // a map position the remap fills with the border colour

void BendItAgainstRemap(benchmark::State& state) {
  [[maybe_unused]] const auto linked = BendItFilterNS::sParamArray();  // links the filter's class
  PixWorld source(kW, kH);
  krvbench::FillOpaqueRandomImage(source);
  const distorttest::BendItSettings settings{.bend = 50.0};
  const distorttest::BendItView view{kW, kH};
  const krvbench::RemapMaps maps = krvbench::MapsOf(kW, kH, [&](int x, int y) {
    const distorttest::Mapped m = distorttest::BendItMap(settings, view, true, x, y).m;
    const bool clear = m.kind == distorttest::Mapped::kTransparent;
    return cv::Point2d(clear ? double(kOutside) : m.x, clear ? double(kOutside) : m.y);
  });
  krvbench::FilterRenderTimer timer(BendItFilterNS::kFilterID, source, {{"Bend", settings.bend}});
  krvbench::CompareWithLinearRemap(state, "bend_it_b50_float_t16_vs_opencv_remap_linear", timer, source, maps);
}

// Run once by the program's benchmark pass: the comparison prints its own ratio line.
const auto* const kRegistered =
    benchmark::RegisterBenchmark("bend_it_b50_vs_remap", BendItAgainstRemap)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
