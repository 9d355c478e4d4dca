// "KRV Channel Blur"'s whole render (chooser step, renderer, final mix) at 16 workers on a
// 3840 x 2160 RGBA float image of random values, against OpenCV's Gaussian and box blurs of the
// same samples (CV_32FC4, edges repeated) on one thread.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <string>
#include <vector>

#include "filters/blur/channelblur/ChannelBlurFilter.h"
#include "support/FilterRenderTimer.h"
#include "support/Ratio.h"
#include "support/UhdRgbaImage.h"
#include "support/OpenCvView.h"

namespace {

using krvbench::AsMat;

constexpr int kW = 3840, kH = 2160;

PixWorld RandomImage() {
  PixWorld image(kW, kH);
  krvbench::FillRandomImage(image);
  return image;
}

std::vector<krvbench::FilterSetting> AllAmounts(double amount, int blurType) {
  std::vector<krvbench::FilterSetting> settings = {
      {"Blur Type", double(blurType)}, {"Link Vertical", 0.0}, {"Premultiply Alpha", 0.0}, {"Mix with Original", 0.0}};
  for (const char* channel : {"Red", "Green", "Blue", "Alpha"}) {
    settings.push_back({std::string(channel) + " Horizontal", amount});
    settings.push_back({std::string(channel) + " Vertical", amount});
  }
  return settings;
}

using Reference = void (*)(const cv::Mat& in, cv::Mat& out);

void Compare(const std::string& name, const PixWorld& source, const std::vector<krvbench::FilterSetting>& settings,
             Reference reference) {
  krvbench::FilterRenderTimer timer(ChannelBlurFilterNS::kFilterID, source, settings);
  timer.RenderOnce();  // warms the queue and the buffers
  const double ours = timer.BestMilliseconds(5);
  struct Call {
    Reference reference;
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
  [[maybe_unused]] const auto linked = ChannelBlurFilterNS::sParamArray();  // links the filter's class
  cv::setNumThreads(1);
  const PixWorld source = RandomImage();
  // Two triangle stages of radius 20.15 per direction: sigma about 12.2.
  Compare("channel_blur_gauss_a30_float_t16_vs_opencv_gauss_s12", source, AllAmounts(30.0, 2),
          [](const cv::Mat& in, cv::Mat& out) { cv::GaussianBlur(in, out, cv::Size(0, 0), 12.0, 12.0, cv::BORDER_REPLICATE); });
  // Box passes of radius 7.45: 15 samples per direction.
  Compare("channel_blur_box_a10_float_t16_vs_opencv_blur", source, AllAmounts(10.0, 0),
          [](const cv::Mat& in, cv::Mat& out) { cv::blur(in, out, cv::Size(15, 15), cv::Point(-1, -1), cv::BORDER_REPLICATE); });
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
