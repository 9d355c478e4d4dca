// "KRV Image Wipe"'s whole Render at 16 workers on an opaque 3840 x 2160 RGBA float frame,
// Percent Done 50 %, no "Gradient" layer (the layer's own luminance), "Gradient Softness" 0,
// no shadow, no chooser, no mix; against cv::transform of the frame to one plane with the
// luminance weights, then cv::multiply of the frame by an image of (factor, 1, 1, 1) made
// before timing from the wipe's own result, each run on 16 row bands at once.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>

#include "compat/Multiprocessing.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "filters/transition/imagewipe/ImageWipeFilter.h"
#include "filters/transition/imagewipe/ImageWipeIds.h"
#include "filters/transition/imagewipe/ImageWipeRenderer.h"
#include "image/queue/GlobalBankQueue.h"
#include "support/AlphaFactorReference.h"
#include "support/BenchHost.h"
#include "support/CompareInterleaved.h"
#include "support/FilterRenderTimer.h"
#include "support/UhdRgbaImage.h"

namespace {

constexpr int kW = 3840, kH = 2160, kBands = 16;

void BM_ImageWipeAgainstTransformMultiply(benchmark::State& state) {
  [[maybe_unused]] const auto linked = ImageWipeFilterNS::sParamArray();
  MPSetProcessorsForTesting(16);
  SetBankQueueProvider(&GetGlobalBankQueue);
  cv::setNumThreads(kBands);
  PixWorld source(kW, kH);
  krvbench::FillOpaqueRandomImage(source);
  krvbench::FilterRenderTimer timer(ImageWipeFilterNS::kFilterID, source,
                                    {{"Animation", 1.0},
                                     {"Percent Done", 0.5},
                                     {"Gradient Softness", 0.0},
                                     {"Drop Shadow On", 0.0},
                                     {"Mix with Original", 0.0},
                                     {"PixelChooser", 0.0}});
  // The wipe's result, for the reference's factors.
  PixWorld wiped(kW, kH);
  {
    using namespace ImageWipeFilterNS;
    krvbench::BenchHost host;
    krvbench::ValueKeyFrame keys;
    keys.SetParamValue(transitionparams::kPercentDoneID, ParameterValue::FromFloat(0.5f));
    keys.SetParamValue(kBorderSoftnessID, ParameterValue::FromFloat(0.1f));
    keys.SetParamValue(kGradientSoftnessID, ParameterValue::FromFloat(0));
    keys.SetParamValue(kGradientChannelID, ParameterValue::FromInt(kLuminance));
    ImageWipeRenderer renderer(&host, keys, &source, &wiped, &source, nullptr);
    renderer.Render();
  }
  const cv::Mat factors = krvbench::AlphaFactors(wiped);
  const cv::Mat in(kH, kW, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
  // Alpha, red, green, blue in memory.
  const cv::Matx14f weights(0.0f, 0.3038961f, 0.5298701f, 0.1662338f);
  cv::Mat plane(kH, kW, CV_32F), out(kH, kW, CV_32FC4);
  for (auto _ : state) {
    krvbench::CompareInterleaved(
        "image_wipe_p50_float_t16_vs_opencv_transform_multiply_bands", [&timer] { return timer.RenderOnce(); },
        [&] {
          krvbench::InRowBands(kH, kBands, [&](const cv::Range& rows) {
            cv::Mat p = plane.rowRange(rows);
            cv::transform(in.rowRange(rows), p, weights);
          });
          krvbench::MultiplyInBands(in, factors, out, kBands);
        },
        9);
  }
}
BENCHMARK(BM_ImageWipeAgainstTransformMultiply)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
