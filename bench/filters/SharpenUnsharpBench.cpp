// "KRV Sharpen" and "KRV Unsharp Mask": each filter's whole render at 16 workers on a
// 3840 x 2160 RGBA float frame, against what OpenCV does for the same look on one thread:
// the cross kernel through cv::filter2D, and a Gaussian blur plus the weighted difference.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <string>
#include <vector>

#include "filters/blur/sharpensoften/SharpenSoftenFilter.h"
#include "filters/blur/unsharpmask/KRVUnsharpMaskFilter.h"
#include "support/FilterRenderTimer.h"
#include "support/Ratio.h"
#include "support/UhdRgbaImage.h"
#include "support/OpenCvView.h"

namespace {

using krvbench::AsMat;

constexpr int kW = 3840, kH = 2160;

void Compare(const std::string& name, int32_t filterId, const PixWorld& source,
             const std::vector<krvbench::FilterSetting>& settings, void (*reference)(const cv::Mat&, cv::Mat&)) {
  krvbench::FilterRenderTimer timer(filterId, source, settings);
  timer.RenderOnce();  // warms the queue and the buffers
  const double ours = timer.BestMilliseconds(5);
  struct Call {
    void (*reference)(const cv::Mat&, cv::Mat&);
    cv::Mat in, out;
  } call{reference, AsMat(source), cv::Mat()};
  auto run = [](void* c) {
    auto* call = static_cast<Call*>(c);
    call->reference(call->in, call->out);
  };
  run(&call);
  krvbench::PrintRatio(name, ours, krvbench::BestMilliseconds(run, &call, 3));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Naming the tables links the filters' classes.
  [[maybe_unused]] const auto sharpen = SharpenFilterNS::sParamArray();
  [[maybe_unused]] const auto unsharp = KRVUnsharpMaskFilterNS::sParamArray();
  cv::setNumThreads(1);
  PixWorld source(kW, kH);
  krvbench::FillUhdRgbaImage(source);

  // Amount 50: c = 0.784314 on the four neighbours, 4.137255 at the centre.
  Compare("sharpen_a50_float_t16_vs_opencv_filter2d_3x3", SharpenFilterNS::kFilterID, source,
          {{"Channels", 0.0}, {"Amount", 50.0}}, [](const cv::Mat& in, cv::Mat& out) {
            const float c = 200.0f / 255.0f;
            const cv::Mat kernel = (cv::Mat_<float>(3, 3) << 0, -c, 0, -c, 1 + 4 * c, -c, 0, -c, 0);
            cv::filter2D(in, out, -1, kernel, cv::Point(-1, -1), 0, cv::BORDER_REPLICATE);
          });
  // Radius 5: two triangle passes of 5.10 each way, sigma about 3.5; "Mix with Original" 25
  // runs the alpha-aware mix after it.
  Compare("unsharp_r5_float_t16_vs_opencv_unsharp", KRVUnsharpMaskFilterNS::kFilterID, source,
          {{"Channel", 1.0},
           {"Amount", 50.0},
           {"Link Vertical", 1.0},
           {"Horizontal Radius", 5.0},
           {"Mix with Original", 25.0}},
          [](const cv::Mat& in, cv::Mat& out) {
            cv::Mat blurred;
            cv::GaussianBlur(in, blurred, cv::Size(0, 0), 3.5, 3.5, cv::BORDER_REPLICATE);
            cv::addWeighted(in, 1.5, blurred, -0.5, 0.0, out);
          });
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
