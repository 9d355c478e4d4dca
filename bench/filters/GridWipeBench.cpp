// "KRV Grid Wipe"'s whole Render at 16 workers on an opaque 3840 x 2160 RGBA float frame,
// Percent Done 50 %, Radial, "Rotation" 45, "Border" 75, "Tiles" 10, no shadow, no chooser,
// no mix; against cv::multiply of the frame by an image of (coverage, 1, 1, 1), made before
// timing from the wipe's own result so that both give the same picture, run on 16 row bands
// at once (OpenCV's element-wise arithmetic runs on one thread).
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>

#include <cstdio>

#include "compat/Multiprocessing.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "filters/transition/gridwipe/GridWipeFilter.h"
#include "filters/transition/gridwipe/GridWipeIds.h"
#include "filters/transition/gridwipe/GridWipeRenderer.h"
#include "image/queue/GlobalBankQueue.h"
#include "support/AlphaFactorReference.h"
#include "support/BenchHost.h"
#include "support/CompareInterleaved.h"
#include "support/FilterRenderTimer.h"
#include "support/UhdRgbaImage.h"

namespace {

constexpr int kW = 3840, kH = 2160, kBands = 16;

void BM_GridWipeAgainstMultiply(benchmark::State& state) {
  [[maybe_unused]] const auto linked = GridWipeFilterNS::sParamArray();
  MPSetProcessorsForTesting(16);
  SetBankQueueProvider(&GetGlobalBankQueue);
  cv::setNumThreads(kBands);
  PixWorld source(kW, kH);
  krvbench::FillOpaqueRandomImage(source);
  // The wipe's result, for the reference's factors.
  PixWorld wiped(kW, kH);
  {
    using namespace GridWipeFilterNS;
    krvbench::BenchHost host;
    krvbench::ValueKeyFrame keys;
    keys.SetParamValue(transitionparams::kPercentDoneID, ParameterValue::FromFloat(0.5f));
    keys.SetParamValue(kTilesID, ParameterValue::FromFloat(10));
    keys.SetParamValue(kBorderID, ParameterValue::FromFloat(75));
    keys.SetParamValue(kRotationID, ParameterValue::FromFloat(45));
    keys.SetParamValue(kCenterID, ParameterValue::FromFloat(0.5f));
    keys.SetParamValue(kCenterID + 1, ParameterValue::FromFloat(0.5f));
    keys.SetParamValue(kTransitionTypeID, ParameterValue::FromInt(kRadial));
    GridWipeRenderer renderer(&host, keys, &source, &wiped, nullptr);
    renderer.Render();
  }
  const cv::Mat factors = krvbench::AlphaFactors(wiped);
  const cv::Mat in(kH, kW, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
  cv::Mat out(kH, kW, CV_32FC4);
  krvbench::FilterRenderTimer timer(GridWipeFilterNS::kFilterID, source,
                                    {{"Animation", 1.0},
                                     {"Percent Done", 0.5},
                                     {"Transition Type", 1.0},
                                     {"Rotation", 45.0},
                                     {"Border", 75.0},
                                     {"Tiles", 10.0},
                                     {"Drop Shadow On", 0.0},
                                     {"Mix with Original", 0.0},
                                     {"PixelChooser", 0.0}});
  for (auto _ : state) {
    krvbench::CompareInterleaved(
        "grid_wipe_radial_p50_float_t16_vs_opencv_multiply_bands", [&timer] { return timer.RenderOnce(); },
        [&] {
          krvbench::MultiplyInBands(in, factors, out, kBands);
        },
        9);
  }
}
BENCHMARK(BM_GridWipeAgainstMultiply)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
