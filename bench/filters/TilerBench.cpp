// "KRV Tiler"'s whole render at best quality and 16 workers, without the pixel chooser, on an
// opaque 3840 x 2160 RGBA float frame: scales 0.5 with "Repeat" and "Softness" 1 (boxes of
// half-size 1, two by two source pixels), against OpenCV's bilinear remap (16 threads) through
// maps of the same box centres worked out in double before timing. Every pixel is sampled.
#include <benchmark/benchmark.h>

#include "filters/distort/tiler/TilerFilter.h"
#include "support/FilterRenderTimer.h"
#include "support/RemapComparison.h"
#include "support/UhdRgbaImage.h"
#include "tests/filters/distort/TilerMappingReference.h"

namespace {

constexpr int kW = 3840, kH = 2160;

void TilerAgainstRemap(benchmark::State& state) {
  [[maybe_unused]] const auto linked = TilerFilterNS::sParamArray();  // links the filter's class
  PixWorld source(kW, kH);
  krvbench::FillOpaqueRandomImage(source);
  const distorttest::TilerSettings settings{.scaleX = 0.5};
  const krvbench::RemapMaps maps = krvbench::MapsOf(kW, kH, [&](int x, int y) {
    const distorttest::Mapped m = distorttest::TilerMap(settings, kW, kH, kW, kH, x, y, true);
    return cv::Point2d(m.x, m.y);
  });
  krvbench::FilterRenderTimer timer(TilerFilterNS::kFilterID, source,
                                    {{"Scale X", 0.5}, {"Softness", 1.0}, {"Flip", 0.0}, {"PixelChooser", 0.0}});
  krvbench::CompareWithLinearRemap(state, "tiler_s05_float_t16_vs_opencv_remap_linear", timer, source, maps);
}

// Run once by the program's benchmark pass: the comparison prints its own ratio line.
const auto* const kRegistered =
    benchmark::RegisterBenchmark("tiler_s05_vs_remap", TilerAgainstRemap)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
