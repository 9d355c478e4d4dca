// The perspective filters' whole renders at best quality and 16 workers on an opaque
// 3840 x 2160 RGBA float frame, against OpenCV on 16 threads in the same run. Each filter's
// case registers itself with the benchmark library from its own file; this file holds the
// program's main and the Page Turn case.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <numbers>

#include "filters/threed/pageturn/KRVPageTurnFilter.h"
#include "support/CompareInterleaved.h"
#include "support/FilterRenderTimer.h"
#include "support/UhdRgbaImage.h"

namespace {

constexpr int kW = 3840, kH = 2160;

// "KRV Page Turn" at its defaults against one bilinear warp of the whole frame by the flap's
// map: the reflection in the line parallel to the fold at pi R / 2 beyond it. Ours copies the
// flat page and resamples only the flap and the curl.
void BM_PageTurnAgainstWarpAffine(benchmark::State& state) {
  [[maybe_unused]] const auto linked = KRVPageTurnFilterNS::sParamArray();
  cv::setNumThreads(16);
  PixWorld source(kW, kH);
  krvbench::FillOpaqueRandomImage(source);
  const cv::Mat in(kH, kW, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
  const double theta = -60.0 * std::numbers::pi / 180.0, radius = 50.0;
  const double nx = std::sin(theta), ny = -std::cos(theta), foldX = 0.75 * kW, foldY = 0.5 * kH;
  // p -> p - 2 n (n . (p - fold) + pi R / 2); pixel centres carry over as they are.
  const double offset = 2.0 * (nx * foldX + ny * foldY) - std::numbers::pi * radius;
  const cv::Matx23d toSource(1.0 - 2.0 * nx * nx, -2.0 * nx * ny, nx * offset, -2.0 * nx * ny, 1.0 - 2.0 * ny * ny,
                             ny * offset);
  krvbench::FilterRenderTimer timer(KRVPageTurnFilterNS::kFilterID, source, {});
  cv::Mat out;
  for (auto _ : state) {
    krvbench::CompareInterleaved(
        "page_turn_best_float_t16_vs_opencv_warpaffine_bilinear", [&timer] { return timer.RenderOnce(); },
        [&] {
          cv::warpAffine(in, out, toSource, in.size(), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP, cv::BORDER_CONSTANT,
                         cv::Scalar::all(0));
        },
        9);
  }
}
BENCHMARK(BM_PageTurnAgainstWarpAffine)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
