// "KRV Burn Edges"'s whole render at its defaults and best quality, 16 workers, on a 3840 x
// 2160 RGBA float frame holding an opaque rectangle with soft edges on transparency, against
// what every edge filter must do at least, in OpenCV on 16 threads: the map blur (two 39 x 39
// box blurs of the alpha plane, the triangle of radius 39.4 the default burn width blurs
// with, edges repeated) and one blend over the frame (addWeighted of two CV_32FC4 images).
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "filters/edges/burnedges/BurnEdgesFilter.h"
#include "EdgeBenchPicture.h"
#include "image/PixWorld.h"
#include "support/CompareInterleaved.h"
#include "support/FilterRenderTimer.h"

namespace {

using edgebench::FillSoftRectangle;
using edgebench::kH;
using edgebench::kW;

constexpr int kThreads = 16;

void BM_BurnEdgesAgainstBlurAndBlend(benchmark::State& state) {
  [[maybe_unused]] const auto linked = BurnEdgesFilterNS::sParamArray();  // links the filter's class
  cv::setNumThreads(kThreads);
  PixWorld source(kW, kH);
  cv::Mat alpha(kH, kW, CV_32FC1), once, twice, blended;
  FillSoftRectangle(source, alpha);
  krvbench::FilterRenderTimer timer(BurnEdgesFilterNS::kFilterID, source, {{"PixelChooser", 0.0}});
  const cv::Mat in(kH, kW, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
  const cv::Mat other = in.clone();
  for (auto _ : state) {
    krvbench::CompareInterleaved(
        "burn_edges_default_hq_float_t16_vs_opencv_blur_alpha_blend", [&] { return timer.RenderOnce(); },
        [&] {
          cv::blur(alpha, once, cv::Size(39, 39), cv::Point(-1, -1), cv::BORDER_REPLICATE);
          cv::blur(once, twice, cv::Size(39, 39), cv::Point(-1, -1), cv::BORDER_REPLICATE);
          cv::addWeighted(in, 0.775, other, 0.225, 0.0, blended);
        },
        7);
  }
}
BENCHMARK(BM_BurnEdgesAgainstBlurAndBlend)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
