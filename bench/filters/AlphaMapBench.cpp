// "KRV Alpha Map"'s whole render ("Custom" through the default curve, no chooser, no mix: the
// table fill and one pass that reads and writes every pixel with one lookup) at 16 workers on
// a 3840 x 2160 RGBA float image of random colours over soft alpha, against a 16-thread memcpy
// of the same bytes (OpenCV's table lookup takes 8-bit input only).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "filters/image/alphamap/AlphaMapFilter.h"
#include "support/CopyComparison.h"

namespace {

constexpr int kW = 3840, kH = 2160;

PixWorld Picture() {
  PixWorld image(kW, kH);
  uint32_t state = 12345u;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return float(state >> 8) / float(1u << 24);
  };
  for (int y = 0; y < kH; ++y) {
    PixFloat* row = image.Line(y).pixels;
    for (int x = 0; x < kW; ++x) row[x] = PixFloat{{next(), next(), next(), next()}};
  }
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  [[maybe_unused]] const auto linked = AlphaMapFilterNS::sParamArray();  // links the filter's class
  const PixWorld source = Picture();
  krvbench::CompareWithParallelCopy("alpha_map_custom_float_t16_vs_memcpy_t16", AlphaMapFilterNS::kFilterID, source,
                                    {{"Alpha Map", 2.0}, {"Mix with Original", 0.0}});
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
