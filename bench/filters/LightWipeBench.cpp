// "KRV Light Wipe"'s whole Render at 16 workers on an opaque 3840 x 2160 RGBA float frame,
// Percent Done 50 %, Radial, best quality, no shadow: about half the frame is cleared, the
// rest takes a bilinear edge sample and the light. Against cv::remap (bilinear, transparent
// outside) of the frame through maps holding each pixel's edge-sample position, made before
// timing (outside the image where the wipe clears): the same sampling without the distance
// and the blend.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>

#include "compat/Multiprocessing.h"
#include "host/Host.h"
#include "filters/transition/lightwipe/LightWipeFilter.h"
#include "image/queue/GlobalBankQueue.h"
#include "support/CompareInterleaved.h"
#include "support/FilterRenderTimer.h"
#include "support/UhdRgbaImage.h"

namespace {

constexpr int kW = 3840, kH = 2160, kThreads = 16;

void BM_LightWipeAgainstRemap(benchmark::State& state) {
  [[maybe_unused]] const auto linked = LightWipeFilterNS::sParamArray();
  MPSetProcessorsForTesting(kThreads);
  SetBankQueueProvider(&GetGlobalBankQueue);
  cv::setNumThreads(kThreads);
  PixWorld source(kW, kH);
  krvbench::FillOpaqueRandomImage(source);
  // The edge-sample positions of the radial shape at half way (R = half the reach).
  const double cx = kW * 0.5, cy = kH * 0.5;
  const double R = std::hypot(cx, cy) * 0.5;
  cv::Mat mapX(kH, kW, CV_32FC1), mapY(kH, kW, CV_32FC1);
  for (int y = 0; y < kH; ++y) {
    auto* mx = mapX.ptr<float>(y);
    auto* my = mapY.ptr<float>(y);
    for (int x = 0; x < kW; ++x) {
      const double X = x - cx, Y = y - cy, d = std::hypot(X, Y) + 0.001;
      const bool cleared = d < R - 1.5;
      mx[x] = cleared ? -10.0f : float(R / d * X + cx);
      my[x] = cleared ? -10.0f : float(R / d * Y + cy);
    }
  }
  const cv::Mat in(kH, kW, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
  cv::Mat out(kH, kW, CV_32FC4);
  krvbench::FilterRenderTimer timer(LightWipeFilterNS::kFilterID, source,
                                    {{"Animation", 2.0},
                                     {"Percent Done", 0.5},
                                     {"Shape", 1.0},
                                     {"Intensity", 1.0},
                                     {"Drop Shadow On", 0.0}});
  for (auto _ : state) {
    krvbench::CompareInterleaved(
        "light_wipe_radial_p50_hq_float_t16_vs_opencv_remap_linear", [&timer] { return timer.RenderOnce(); },
        [&] { cv::remap(in, out, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(0, 0, 0, 0)); }, 9);
  }
}
BENCHMARK(BM_LightWipeAgainstRemap)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
