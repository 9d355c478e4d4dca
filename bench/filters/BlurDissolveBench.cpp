// "KRV Blur Dissolve"'s whole Render at 16 workers on a 3840 x 2160 RGBA float frame with a
// second opaque frame of the same size as "Layer to Reveal": "Blur Image" Off, "Dissolve
// Apply Mode" Normal, 50 %, so the frame is the cross-fade alone (the source at half alpha
// over the reveal); against cv::addWeighted(source, 0.5, reveal, 0.5) on 16 row bands at once.
// The reveal is checked out inside the timed Render: the test host allocates, clears and
// fills a fresh world for it at every render. The second line times the road's cross-fade
// pass alone on the same frames against the same reference.
#include <benchmark/benchmark.h>

#include <chrono>
#include <opencv2/core.hpp>

#include "compat/Multiprocessing.h"
#include "filters/transition/blurdissolve/BlurDissolveFilter.h"
#include "filters/transition/common/CrossFade.h"
#include "image/queue/GlobalBankQueue.h"
#include "support/BenchHost.h"
#include "support/CompareInterleaved.h"
#include "support/FilterRenderTimer.h"
#include "support/UhdRgbaImage.h"

namespace {

constexpr int kW = 3840, kH = 2160, kBands = 16, kRounds = 9;

void BM_BlurDissolveAgainstAddWeighted(benchmark::State& state) {
  [[maybe_unused]] const auto linked = BlurDissolveFilterNS::sParamArray();  // links the filter's class
  cv::setNumThreads(kBands);
  PixWorld source(kW, kH), reveal(kW, kH);
  krvbench::FillOpaqueRandomImage(source);
  krvbench::FillOpaqueRandomImage(reveal);
  krvbench::FilterRenderTimer timer(BlurDissolveFilterNS::kFilterID, source,
                                    {{"Animation", 1.0},
                                     {"Percent Done", 50.0},
                                     {"Blur Image", 4.0},
                                     {"Dissolve Apply Mode", 0.0},
                                     {"PixelChooser", 0.0}});
  timer.BindLayer("Layer to Reveal", reveal);
  const cv::Mat in(kH, kW, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
  const cv::Mat second(kH, kW, CV_32FC4, reveal.GetBaseAddress(), size_t(reveal.GetRowBytes()));
  cv::Mat out(kH, kW, CV_32FC4);
  const auto reference = [&] {
    cv::parallel_for_(cv::Range(0, kBands), [&](const cv::Range& bands) {
      for (int b = bands.start; b < bands.end; ++b) {
        const cv::Range rows(kH * b / kBands, kH * (b + 1) / kBands);
        cv::Mat o = out.rowRange(rows);
        cv::addWeighted(in.rowRange(rows), 0.5, second.rowRange(rows), 0.5, 0.0, o);
      }
    });
  };
  PixWorld faded(kW, kH);
  krvbench::BenchHost host;
  for (auto _ : state) {
    krvbench::CompareInterleaved(
        "blur_dissolve_off_normal_p50_float_t16_vs_opencv_addweighted_bands", [&timer] { return timer.RenderOnce(); },
        reference, kRounds);
    MPSetProcessorsForTesting(16);
    SetBankQueueProvider(&GetGlobalBankQueue);
    krvbench::CompareInterleaved(
        "blur_dissolve_crossfade_pass_float_t16_vs_opencv_addweighted_bands",
        [&] {
          const auto start = std::chrono::steady_clock::now();
          effectdissolve::FadeSourceOverReveal(&host, source, reveal, faded, 50.0f);
          return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        },
        reference, kRounds);
  }
}
BENCHMARK(BM_BlurDissolveAgainstAddWeighted)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
