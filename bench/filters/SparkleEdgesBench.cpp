// "KRV Sparkle Edges"'s whole render at its defaults, 16 workers, on a 3840 x
// 2160 RGBA float frame holding an opaque rectangle with soft edges on transparency, against
// what every edge filter must do at least, in OpenCV on 16 threads: the map blur (two 339 x 339
// box blurs of the alpha plane, the triangle of radius 338 the default edge ranges blur with
// at this size, edges repeated) and one blend over the frame (addWeighted of two CV_32FC4
// images).
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "SoftRectangleFrame.h"
#include "filters/edges/sparkleedges/SparkleEdgesFilter.h"
#include "image/PixWorld.h"
#include "support/CompareInterleaved.h"
#include "support/FilterRenderTimer.h"

namespace {

using edgebench::FillSoftRectangle;

constexpr int kW = 3840, kH = 2160, kThreads = 16;

void BM_SparkleEdgesAgainstBlurAndBlend(benchmark::State& state) {
  [[maybe_unused]] const auto linked = SparkleEdgesFilterNS::sParamArray();  // links the filter's class
  cv::setNumThreads(kThreads);
  PixWorld source(kW, kH);
  cv::Mat alpha(kH, kW, CV_32FC1), once, twice, blended;
  FillSoftRectangle(source, alpha);
  krvbench::FilterRenderTimer timer(SparkleEdgesFilterNS::kFilterID, source, {{"PixelChooser", 0.0}});
  const cv::Mat in(kH, kW, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
  const cv::Mat other = in.clone();
  for (auto _ : state) {
    krvbench::CompareInterleaved(
        "sparkle_edges_default_float_t16_vs_opencv_blur_alpha_blend", [&] { return timer.RenderOnce(); },
        [&] {
          cv::blur(alpha, once, cv::Size(339, 339), cv::Point(-1, -1), cv::BORDER_REPLICATE);
          cv::blur(once, twice, cv::Size(339, 339), cv::Point(-1, -1), cv::BORDER_REPLICATE);
          cv::addWeighted(in, 0.775, other, 0.225, 0.0, blended);
        },
        7);
  }
}
BENCHMARK(BM_SparkleEdgesAgainstBlurAndBlend)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
