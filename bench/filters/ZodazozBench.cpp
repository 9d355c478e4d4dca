// "KRV Zodazoz"'s whole render at best quality and 16 workers, without the pixel chooser, on an
// opaque 3840 x 2160 RGBA float frame: "Variable Star" with "Star Count" 12 and "Size" 20,
// against OpenCV's bilinear remap (16 threads) through maps of the same folded positions
// worked out in double before timing. Every pixel of ours is one one-pixel box sample plus the
// polar fold (a square root, a table arctangent and two table sines); the remap pays only for
// the sampling.
#include <benchmark/benchmark.h>

#include "filters/stylize/zodazoz/ZodazozFilter.h"
#include "support/FilterRenderTimer.h"
#include "support/RemapComparison.h"
#include "support/UhdRgbaImage.h"
#include "tests/filters/stylize/ZodazozReference.h"

namespace {

constexpr int kW = 3840, kH = 2160;

void ZodazozAgainstRemap(benchmark::State& state) {
  [[maybe_unused]] const auto linked = ZodazozFilterNS::sParamArray();  // links the filter's class
  PixWorld source(kW, kH);
  krvbench::FillOpaqueRandomImage(source);
  zodazoztest::Settings settings;
  settings.tile1.style = ZodazozFilterNS::kVariableStar;
  settings.tile1.starCount = 12;
  const krvbench::RemapMaps maps = krvbench::MapsOf(kW, kH, [&](int x, int y) {
    const zodazoztest::RefPoint p = zodazoztest::RefPosition(settings, kW, kH, 1.0, x, y);
    return cv::Point2d(p.x, p.y);
  });
  krvbench::FilterRenderTimer timer(ZodazozFilterNS::kFilterID, source,
                                    {{"Style", double(ZodazozFilterNS::kVariableStar)},
                                     {"Star Count", 12.0},
                                     {"Size", 20.0},
                                     {"PixelChooser", 0.0}});
  krvbench::CompareWithLinearRemap(state, "zodazoz_star12_hq_float_t16_vs_opencv_remap_linear", timer, source, maps);
}

// Run once by the program's benchmark pass: the comparison prints its own ratio line.
const auto* const kRegistered =
    benchmark::RegisterBenchmark("zodazoz_star12_vs_remap", ZodazozAgainstRemap)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
