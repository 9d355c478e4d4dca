// "KRV Split"'s whole render at best quality and 16 workers, without the pixel chooser, on an
// opaque 3840 x 2160 RGBA float frame: the default points (a segment half the frame's height up
// its middle) at "Split" 200, against OpenCV's bilinear remap (16 threads) through maps of the
// same positions worked out in double before timing (each pixel's own outside the tear, and in
// the gap, which the remap samples where the split clears). The tear covers about a quarter of
// the frame; the rest is the source's copy.
#include <benchmark/benchmark.h>

#include "filters/distort/split/SplitFilter.h"
#include "support/FilterRenderTimer.h"
#include "support/RemapComparison.h"
#include "support/UhdRgbaImage.h"
#include "tests/filters/distort/SplitReference.h"

namespace {

constexpr int kW = 3840, kH = 2160;

void SplitAgainstRemap(benchmark::State& state) {
  [[maybe_unused]] const auto linked = SplitFilterNS::sParamArray();  // links the filter's class
  PixWorld source(kW, kH);
  krvbench::FillOpaqueRandomImage(source);
  const distorttest::SplitSettings settings{.split = 200};
  const krvbench::RemapMaps maps = krvbench::MapsOf(kW, kH, [&](int x, int y) {
    const distorttest::SplitMapped m = distorttest::SplitMap(settings, kW, kH, x, y, true);
    const bool sampled = m.m.kind == distorttest::Mapped::kSample;
    return cv::Point2d(sampled ? m.m.x : double(x), sampled ? m.m.y : double(y));
  });
  krvbench::FilterRenderTimer timer(SplitFilterNS::kFilterID, source, {{"Split", 200.0}, {"PixelChooser", 0.0}});
  krvbench::CompareWithLinearRemap(state, "split_s200_float_t16_vs_opencv_remap_linear", timer, source, maps);
}

// Run once by the program's benchmark pass: the comparison prints its own ratio line.
const auto* const kRegistered =
    benchmark::RegisterBenchmark("split_s200_vs_remap", SplitAgainstRemap)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
