// "KRV Wiggle Edges"'s whole render at its defaults and best quality, 16 workers, on a 3840 x
// 2160 RGBA float frame holding an opaque rectangle with soft edges on transparency, against
// what an edge filter of this kind must do at least, in OpenCV on 16 threads: the map blur (two
// 133 x 133 box blurs of the alpha plane, the triangle of radius 132.4 the first map blur takes
// at this size, edges repeated) and one blend over the frame (addWeighted of two CV_32FC4
// images).
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "SoftRectangleFrame.h"
#include "filters/edges/wiggleedges/WiggleEdgesFilter.h"
#include "image/PixWorld.h"
#include "support/CompareInterleaved.h"
#include "support/FilterRenderTimer.h"

namespace {

constexpr int kW = 3840, kH = 2160, kThreads = 16;

void BM_WiggleEdgesAgainstBlurAndBlend(benchmark::State& state) {
  [[maybe_unused]] const auto linked = WiggleEdgesFilterNS::sParamArray();  // links the filter's class
  cv::setNumThreads(kThreads);
  PixWorld source(kW, kH);
  cv::Mat alpha(kH, kW, CV_32FC1), once, twice, blended;
  edgebench::FillSoftRectangle(source, alpha);
  krvbench::FilterRenderTimer timer(WiggleEdgesFilterNS::kFilterID, source, {{"PixelChooser", 0.0}});
  const cv::Mat in(kH, kW, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
  const cv::Mat other = in.clone();
  for (auto _ : state) {
    krvbench::CompareInterleaved(
        "wiggle_edges_default_hq_float_t16_vs_opencv_blur_alpha_blend", [&] { return timer.RenderOnce(); },
        [&] {
          cv::blur(alpha, once, cv::Size(133, 133), cv::Point(-1, -1), cv::BORDER_REPLICATE);
          cv::blur(once, twice, cv::Size(133, 133), cv::Point(-1, -1), cv::BORDER_REPLICATE);
          cv::addWeighted(in, 0.775, other, 0.225, 0.0, blended);
        },
        7);
  }
}
BENCHMARK(BM_WiggleEdgesAgainstBlurAndBlend)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
