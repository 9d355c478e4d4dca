// "KRV Channel Blur" over a 3840 x 2160 RGBA float frame of random values at 16 workers
// ("Premultiply Alpha" off), beside OpenCV on one thread on the same pixels as CV_32FC4 with
// replicated borders (the passes read past a row's ends as its end sample):
// - all amounts 30, "Gaussian": per channel two stages of triangle passes of radius 20.15 per
//   direction, sigma about 12.2, against cv::GaussianBlur with sigma 12;
// - all amounts 10, "Box": radius 7.45 per direction, against cv::blur 15 x 15.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <random>

#include "compat/Multiprocessing.h"
#include "filters/blur/channelblur/ChannelBlurRenderer.h"
#include "image/queue/GlobalBankQueue.h"
#include "params/KeyFrame.h"
#include "support/BenchHost.h"
#include "support/Ratio.h"

namespace {

using namespace ChannelBlurFilterNS;

constexpr int kWidth = 3840;
constexpr int kHeight = 2160;
constexpr int kThreads = 16;

// A key frame keeps what is written into it only under a host that interpolates.
class InterpolatingHost : public krvbench::BenchHost {
 public:
  int GetDefInterpolation() override { return 4; }
};

void RenderChannelBlur(InterpolatingHost& host, const PixWorld& source, const PixWorld& dest, int kind,
                       float amount) {
  KeyFrame key(&host);
  key.SetParamValue(kBlurTypeID, ParameterValue::FromInt(kind));
  key.SetParamValue(kLinkVerticalID, ParameterValue::FromInt(0));
  for (uint32_t i = 0; i < kAmountCount; ++i) key.SetParamValue(kRedHorizontalID + i, ParameterValue::FromFloat(amount));
  key.SetParamValue(kPremultiplyAlphaID, ParameterValue::FromInt(0));
  ChannelBlurParams params(&host, dest);
  ChannelBlurRenderer renderer(&host, key, source, dest, params);
  renderer.Render();
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  MPSetProcessorsForTesting(kThreads);
  SetBankQueueProvider(&GetGlobalBankQueue);
  cv::setNumThreads(1);
  InterpolatingHost host;
  PixWorld source(kWidth, kHeight), dest(kWidth, kHeight);
  std::mt19937 rng(1);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (int y = 0; y < kHeight; ++y) {
    PixFloat* row = source.Line(y).pixels;
    for (int x = 0; x < kWidth; ++x) row[x] = PixFloat{{unit(rng), unit(rng), unit(rng), unit(rng)}};
  }
  const cv::Mat cvSource(kHeight, kWidth, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
  cv::Mat cvDest(kHeight, kWidth, CV_32FC4);

  krvbench::CompareTimes(
      "channel_blur_gauss_a30_float_t16_vs_opencv_gauss_s12",
      [&] { RenderChannelBlur(host, source, dest, kBlurGaussian, 30.0f); },
      [&] { cv::GaussianBlur(cvSource, cvDest, cv::Size(0, 0), 12.0, 12.0, cv::BORDER_REPLICATE); }, 3);
  krvbench::CompareTimes(
      "channel_blur_box_a10_float_t16_vs_opencv_blur", [&] { RenderChannelBlur(host, source, dest, kBlurBox, 10.0f); },
      [&] { cv::blur(cvSource, cvDest, cv::Size(15, 15), cv::Point(-1, -1), cv::BORDER_REPLICATE); });
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
