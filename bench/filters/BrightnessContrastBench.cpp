// "KRV Brightness-Contrast"'s whole render at 16 workers on a 3840 x 2160 RGBA float frame,
// against 16 threads copying the same bytes: the pass alone reads and writes the frame once,
// with "Mix with Original" 50 the mix reads both frames and writes one again.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "filters/color/brightnesscontrast/BrightnessContrastFilter.h"
#include "support/FilterRenderTimer.h"
#include "support/ParallelCopy.h"
#include "support/Ratio.h"
#include "support/UhdRgbaImage.h"

namespace {

constexpr int kW = 3840, kH = 2160, kThreads = 16;

void Compare(const std::string& name, const PixWorld& source, double mix) {
  krvbench::FilterRenderTimer timer(BrightnessContrastFilterNS::kFilterID, source,
                                    {{"Brightness", 20.0}, {"Contrast", 30.0}, {"Mix with Original", mix}});
  timer.RenderOnce();  // warms the queue and the buffers
  const double ours = timer.BestMilliseconds(7);
  struct Copy {
    const PixWorld& from;
    PixWorld to;
  } copy{source, PixWorld(kW, kH)};
  auto run = [](void* c) {
    auto* copy = static_cast<Copy*>(c);
    krvbench::ParallelCopyRows(copy->from.GetBaseAddress(), copy->to.GetBaseAddress(), size_t(copy->from.GetRowBytes()),
                               kH, kThreads);
  };
  run(&copy);
  krvbench::PrintRatio(name, ours, krvbench::BestMilliseconds(run, &copy, 7));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  [[maybe_unused]] const auto linked = BrightnessContrastFilterNS::sParamArray();  // links the filter's class
  PixWorld source(kW, kH);
  krvbench::FillUhdRgbaImage(source);
  Compare("brightness_contrast_float_t16_vs_memcpy", source, 0.0);
  Compare("brightness_contrast_mix50_float_t16_vs_memcpy", source, 50.0);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
