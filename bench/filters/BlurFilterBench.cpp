// "KRV Blur" and "KRV Chroma Luma Blur": each filter's whole render (chooser step, renderer,
// alpha-aware final mix at "Mix with Original" 25) at 16 workers on a 3840 x 2160 RGBA float
// frame, against OpenCV's box and Gaussian blurs of the same samples (CV_32FC4, edges
// repeated) on one thread. The two are timed in alternation, so a change of load on the
// shared machine reaches both alike.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "filters/blur/blur/BlurFilter.h"
#include "filters/blur/chromaluma/ChromaLumaBlurFilter.h"
#include "support/FilterRenderTimer.h"
#include "support/Ratio.h"
#include "support/UhdRgbaImage.h"

namespace {

constexpr int kW = 3840, kH = 2160;
constexpr int kRounds = 5;

using Reference = std::function<void(const cv::Mat&, cv::Mat&)>;

void Compare(const std::string& name, int32_t filterId, const PixWorld& source,
             const std::vector<krvbench::FilterSetting>& settings, const Reference& reference) {
  krvbench::FilterRenderTimer timer(filterId, source, settings);
  const cv::Mat in(kH, kW, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
  cv::Mat out;
  timer.RenderOnce();  // warms the queue and the buffers
  reference(in, out);
  struct Call {
    const Reference* reference;
    const cv::Mat* in;
    cv::Mat* out;
  } call{&reference, &in, &out};
  auto run = [](void* c) {
    auto* call = static_cast<Call*>(c);
    (*call->reference)(*call->in, *call->out);
  };
  double ours = 1e300, theirs = 1e300;
  for (int i = 0; i < kRounds; ++i) {
    ours = std::min(ours, timer.RenderOnce());
    theirs = std::min(theirs, krvbench::BestMilliseconds(run, &call, 1));
  }
  krvbench::PrintRatio(name, ours, theirs);
}

std::vector<krvbench::FilterSetting> BlurSettings(int blurType, double amount) {
  return {{"Blur Type", double(blurType)},
          {"Channel", 5.0},  // "RGBA"
          {"Link Vertical", 1.0},
          {"Horizontal", amount},
          {"Mix with Original", 25.0}};
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Links the filters' classes.
  [[maybe_unused]] const auto blur = KRVBlurFilterNS::sParamArray();
  [[maybe_unused]] const auto chromaLuma = ChromaLumaBlurFilterNS::sParamArray();
  cv::setNumThreads(1);
  PixWorld source(kW, kH);
  krvbench::FillUhdRgbaImage(source);

  // One box pass of radius 7.45: 15 samples per direction.
  Compare("blur_box_a10_float_t16_vs_opencv_blur", KRVBlurFilterNS::kFilterID, source, BlurSettings(0, 10.0),
          [](const cv::Mat& in, cv::Mat& out) {
            cv::blur(in, out, cv::Size(15, 15), cv::Point(-1, -1), cv::BORDER_REPLICATE);
          });
  // Two triangle passes of radius 34.0 per direction: sigma about 20.2.
  Compare("blur_gauss_a50_float_t16_vs_opencv_gauss_s20", KRVBlurFilterNS::kFilterID, source, BlurSettings(2, 50.0),
          [](const cv::Mat& in, cv::Mat& out) {
            cv::GaussianBlur(in, out, cv::Size(0, 0), 20.0, 20.0, cv::BORDER_REPLICATE);
          });
  // Two triangle passes of radius 22.5 per direction (sigma about 13.6) between the YIQ conversions.
  Compare("chroma_luma_a15_float_t16_vs_opencv_gauss_s13", ChromaLumaBlurFilterNS::kFilterID, source,
          {{"Channel", 0.0}, {"Link Vertical", 1.0}, {"Horizontal", 15.0}, {"Mix with Original", 25.0}},
          [](const cv::Mat& in, cv::Mat& out) {
            cv::GaussianBlur(in, out, cv::Size(0, 0), 13.0, 13.0, cv::BORDER_REPLICATE);
          });
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
