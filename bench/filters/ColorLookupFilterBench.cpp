// The per-pixel colour filters' whole renders (chooser step, table fill, the pass with its
// interpolated table reads or threshold ramps, final mix) at 16 workers on a 3840 x 2160 RGBA
// float image, against a 16-thread memcpy of the same bytes: how close they come to the
// bandwidth ceiling.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "filters/color/coloroffset/ColorOffsetFilter.h"
#include "filters/color/gammapedestalgain/GammaPedestalGainFilter.h"
#include "filters/color/thresholdrgb/ThresholdRGBFilter.h"
#include "filters/color/tint/TintFilter.h"
#include "support/CopyComparison.h"

namespace {

constexpr int kW = 3840, kH = 2160;

// Smooth colours inside 0..1 with a fine pattern, so table reads land all over the tables.
PixWorld Picture() {
  PixWorld image(kW, kH);
  for (int y = 0; y < kH; ++y) {
    PixFloat* row = image.Line(y).pixels;
    for (int x = 0; x < kW; ++x) {
      const float u = float(x) / kW, v = float(y) / kH, fine = float((x * 7 + y * 13) % 97) / 97.0f;
      row[x] = PixFloat{{1.0f, 0.5f * u + 0.5f * fine, v, 0.5f + 0.5f * std::sin(9.0f * u + 5.0f * v) * fine}};
    }
  }
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Naming the tables links the filters' classes.
  [[maybe_unused]] const auto tint = TintFilterNS::sParamArray();
  [[maybe_unused]] const auto gpg = GammaPedestalGainFilterNS::sParamArray();
  [[maybe_unused]] const auto offset = ColorOffsetFilterNS::sParamArray();
  [[maybe_unused]] const auto thresholdRGB = ThresholdRGBFilterNS::sParamArray();
  const PixWorld source = Picture();
  // The pass mixes by the amount itself: no chooser.
  krvbench::CompareWithParallelCopy("tint_a100_float_t16_vs_memcpy", TintFilterNS::kFilterID, source, {{"Tint Amount", 100.0}});
  // Three curves of their own: three tables.
  krvbench::CompareWithParallelCopy("gamma_pedestal_gain_float_t16_vs_memcpy", GammaPedestalGainFilterNS::kFilterID, source,
          {{"All Follow Red", 0.0},
           {"Red Gamma", 0.8},
           {"Green Gamma", 1.4},
           {"Blue Pedestal", 0.1},
           {"Black Stretch", 1.5},
           {"Mix with Original", 0.0}});
  // Three offsets, one of each size, folded back; the Beat Reactor off by default.
  krvbench::CompareWithParallelCopy("color_offset_float_t16_vs_memcpy", ColorOffsetFilterNS::kFilterID, source,
          {{"Overflow Behavior", 1.0},
           {"Red Offset", 90.0},
           {"Green Offset", -200.0},
           {"Blue Offset", 400.0},
           {"Mix with Original", 0.0}});
  // Three thresholds of their own with the shared softness; the Beat Reactor off by default.
  krvbench::CompareWithParallelCopy("threshold_rgb_float_t16_vs_memcpy", ThresholdRGBFilterNS::kFilterID, source,
          {{"Red Threshold", 30.0}, {"Green Threshold", 50.0}, {"Blue Threshold", 70.0}, {"Mix with Original", 0.0}});
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
