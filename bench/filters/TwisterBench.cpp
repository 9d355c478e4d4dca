// "KRV Twister"'s whole Render at best quality and 16 workers on an opaque 3840 x 2160 RGBA
// float frame, with a second opaque picture of the same size as "Backside": 50 %, the
// default axis, shading on, no shadow. Every pixel turns and is area-sampled. Against
// OpenCV's bilinear remap (16 threads) of the frame through maps of each pixel's sample
// position, worked out from the twist before timing.
#include <benchmark/benchmark.h>

#include "filters/transition/twister/TwisterFilter.h"
#include "filters/transition/twister/TwisterRenderer.h"
#include "support/BenchHost.h"
#include "support/FilterRenderTimer.h"
#include "support/RemapComparison.h"
#include "support/UhdRgbaImage.h"

namespace {

constexpr int kW = 3840, kH = 2160;

void TwisterAgainstRemap(benchmark::State& state) {
  [[maybe_unused]] const auto linked = TwisterFilterNS::sParamArray();  // links the filter's class
  using namespace TwisterFilterNS;
  PixWorld source(kW, kH), back(kW, kH);
  krvbench::FillOpaqueRandomImage(source);
  krvbench::FillOpaqueRandomImage(back);
  krvbench::BenchHost host;
  TwisterParams params(&host, source);
  params.mCenterX = kW * 0.5f;
  params.mCenterY = kH * 0.5f;
  params.mTheta = float((-120.0 + 180.0) * 3.141592653589793 / 180.0);
  params.mDone = 0.5f;
  const TwistFrame frame = MakeTwistFrame(params, kW, kH, &back);
  const krvbench::RemapMaps maps = krvbench::MapsOf(kW, kH, [&](int x, int y) {
    const Twist t = TwistAt(frame, params.mDone, float(x), float(y));
    return t.face == Twist::kCopy ? cv::Point2d(x, y) : cv::Point2d(t.sx, t.sy);
  });
  krvbench::FilterRenderTimer timer(kFilterID, source,
                                    {{"Animation", 1.0},
                                     {"Percent Done", 0.5},
                                     {"Shading", 1.0},
                                     {"Drop Shadow On", 0.0}});
  timer.BindLayer("Backside", back);
  krvbench::CompareWithLinearRemap(state, "twister_p50_hq_float_t16_vs_opencv_remap_linear", timer, source, maps);
}

// Run once by the program's benchmark pass: the comparison prints its own ratio line.
const auto* const kRegistered =
    benchmark::RegisterBenchmark("TwisterAgainstRemap", TwisterAgainstRemap)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
