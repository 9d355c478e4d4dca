// "KRV Simple Shadow"'s whole Render at best quality and 16 workers on a 3840 x 2160 RGBA float frame
// with a varying alpha ("Distance" 5, "Direction" 135, "Horizontal Bloom" 10 locked, strength
// 50), against OpenCV's shadow pipeline on 16 threads in the same run.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>

#include "ShadowBenchReference.h"
#include "filters/threed/simpleshadow/SimpleShadowFilter.h"
#include "support/CompareInterleaved.h"
#include "support/FilterRenderTimer.h"
#include "support/UhdRgbaImage.h"

namespace {

using namespace shadowbench;

void BM_SimpleShadowAgainstOpenCV(benchmark::State& state) {
  [[maybe_unused]] const auto linked = SimpleShadowFilterNS::sParamArray();
  cv::setNumThreads(16);
  PixWorld source(kW, kH);
  krvbench::FillUhdRgbaImage(source);
  const cv::Mat in(kH, kW, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
  krvbench::FilterRenderTimer timer(SimpleShadowFilterNS::kFilterID, source,
                                    {{"Distance", kDistance}, {"Direction", kDirection}, {"Horizontal Bloom", kBloom}, {"Shadow Strength", 50.0}});
  OpenCVShadow reference(in);
  for (auto _ : state) {
    krvbench::CompareInterleaved(
        "simple_shadow_bloom10_float_t16_vs_opencv_shadow_pipeline", [&timer] { return timer.RenderOnce(); }, [&] { reference.Render(); }, 9);
  }
}
BENCHMARK(BM_SimpleShadowAgainstOpenCV)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
