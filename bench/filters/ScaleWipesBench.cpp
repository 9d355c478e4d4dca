// "KRV Radial Zived Uzad" and "KRV Zived Uzad", each its whole Render at 16 workers on an
// opaque 3840 x 2160 RGBA float frame, against cv::remap (bilinear, transparent outside) of
// the frame through maps holding each pixel's sample position, made before timing.
// Radial at 30 %, best quality, no shadow: a hole (mapped outside the image), a ring of area
// samples with small boxes, and a copied outside (mapped to the pixel itself).
// Zived Uzad at "Scale Amount" 10, "Direction" 50, no chooser: one bilinear sample per pixel
// ahead of the line, a copy behind it.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <functional>

#include "compat/Multiprocessing.h"
#include "filters/transition/scalewipes/RadialScaleWipeFilter.h"
#include "filters/transition/scalewipes/ScaleWipeFilter.h"
#include "host/Host.h"
#include "image/queue/GlobalBankQueue.h"
#include "support/CompareInterleaved.h"
#include "support/FilterRenderTimer.h"
#include "support/UhdRgbaImage.h"

namespace {

constexpr int kW = 3840, kH = 2160, kThreads = 16;

struct Maps {
  cv::Mat x = cv::Mat(kH, kW, CV_32FC1), y = cv::Mat(kH, kW, CV_32FC1);
};

// Each pixel's sample position by `at`.
Maps MakeMaps(const std::function<void(int, int, float&, float&)>& at) {
  Maps maps;
  for (int y = 0; y < kH; ++y) {
    auto* mx = maps.x.ptr<float>(y);
    auto* my = maps.y.ptr<float>(y);
    for (int x = 0; x < kW; ++x) at(x, y, mx[x], my[x]);
  }
  return maps;
}

void Compare(const char* name, int32_t filterId, const std::vector<krvbench::FilterSetting>& settings,
             const PixWorld& source, const Maps& maps) {
  const cv::Mat in(kH, kW, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
  cv::Mat out(kH, kW, CV_32FC4);
  krvbench::FilterRenderTimer timer(filterId, source, settings);
  krvbench::CompareInterleaved(
      name, [&timer] { return timer.RenderOnce(); },
      [&] { cv::remap(in, out, maps.x, maps.y, cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(0, 0, 0, 0)); }, 9);
}

void Prepare(PixWorld& source) {
  MPSetProcessorsForTesting(kThreads);
  SetBankQueueProvider(&GetGlobalBankQueue);
  cv::setNumThreads(kThreads);
  krvbench::FillOpaqueRandomImage(source);
}

void BM_RadialZivedUzadAgainstRemap(benchmark::State& state) {
  [[maybe_unused]] const auto linked = RadialScaleWipeFilterNS::sParamArray();
  PixWorld source(kW, kH);
  Prepare(source);
  const double cx = kW * 0.5, cy = kH * 0.5;
  const double R = 0.3 * std::hypot(cx, cy), R2 = R * R, outer = R2 * 1.707107;
  const Maps maps = MakeMaps([&](int x, int y, float& mx, float& my) {
    const double m = x - cx, o = y - cy, t = m * m + o * o;
    if (t >= outer) {
      mx = float(x), my = float(y);
    } else if (t <= R2) {
      mx = my = -10.0f;
    } else {
      const double e = (t - R2) / (outer - R2), w = 1 - (1 - e) * (1 - e);
      mx = float(w * m + cx), my = float(w * o + cy);
    }
  });
  for (auto _ : state)
    Compare("radial_zived_uzad_p30_hq_float_t16_vs_opencv_remap_linear", RadialScaleWipeFilterNS::kFilterID,
            {{"Animation", 2.0}, {"Percent Done", 0.3}, {"Drop Shadow On", 0.0}}, source, maps);
}
BENCHMARK(BM_RadialZivedUzadAgainstRemap)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ZivedUzadAgainstRemap(benchmark::State& state) {
  [[maybe_unused]] const auto linked = ScaleWipeFilterNS::sParamArray();
  PixWorld source(kW, kH);
  Prepare(source);
  const double cx = kW * 0.5, cy = kH * 0.5, theta = (50.0 - 90.0) * M_PI / 180.0;
  const double c = std::cos(theta), s = std::sin(theta), k = 10.0 / (0.5 * std::hypot(double(kW), double(kH)));
  const Maps maps = MakeMaps([&](int x, int y, float& mx, float& my) {
    const double dx = x - cx, dy = y - cy, g = c * dx + s * dy;
    if (g <= 0) {
      mx = float(x), my = float(y);
      return;
    }
    const double w = g / (k * g + 1), e = -s * dx + c * dy;
    mx = float(cx + w * c - e * s), my = float(cy + w * s + e * c);
  });
  for (auto _ : state)
    Compare("zived_uzad_a10_float_t16_vs_opencv_remap_linear", ScaleWipeFilterNS::kFilterID,
            {{"Scale Amount", 10.0}, {"Direction", 50.0}}, source, maps);
}
BENCHMARK(BM_ZivedUzadAgainstRemap)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
