// The pixel chooser on a 3840 x 2160 float frame at 16 threads. First its luma-levels weight
// map with "Blur Matte" 10 (one tent of radius 15.4 after the 1.54 widening) against
// cv::transform to luma plus cv::GaussianBlur of sigma 6.3 on one OpenCV thread; then a
// whole chooser pass (the map without blur, then the mix of an effect back toward its source
// through it) against a 16-thread memcpy of one frame.
#include <benchmark/benchmark.h>

#include <memory>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "chooser/PixelChooser.h"
#include "compat/Multiprocessing.h"
#include "image/queue/GlobalBankQueue.h"
#include "support/BenchHost.h"
#include "support/ParallelCopy.h"
#include "support/Ratio.h"
#include "support/UhdRgbaImage.h"

namespace {
constexpr int kWidth = 3840;
constexpr int kHeight = 2160;
constexpr int kThreads = 16;

// Renders at full resolution: the destination is as wide as the full frame.
class FullResolutionHost : public krvbench::BenchHost {
 public:
  FullResolutionHost() {
    SetDestinationWorld(std::make_shared<PixWorld>(1, 1), ShortRect{0, 0, kHeight, kWidth});
  }
  float GetAspectX() override { return float(kWidth); }
};

PcParms LumaLevels(float blur) {
  PcParms parms;
  parms.mode = kChooseLuma;
  parms.low = 50;
  parms.high = 1448.1547f;
  parms.softness = 150;
  parms.blur = blur;
  return parms;
}
}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  MPSetProcessorsForTesting(kThreads);
  SetBankQueueProvider(&GetGlobalBankQueue);
  cv::setNumThreads(kThreads);
  FullResolutionHost host;
  PixWorld source(kWidth, kHeight), effect(kWidth, kHeight), copy(kWidth, kHeight);
  krvbench::FillUhdRgbaImage(source);
  krvbench::FillOpaqueRandomImage(effect);

  // OpenCV's channels in our pixel order (alpha, red, green, blue).
  const cv::Mat cvSource(kHeight, kWidth, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
  cv::Mat luma(kHeight, kWidth, CV_32FC1), soft(kHeight, kWidth, CV_32FC1);
  const cv::Mat lumaWeights = (cv::Mat_<float>(1, 4) << 0.0f, 77.0f / 256, 150.0f / 256, 29.0f / 256);
  krvbench::CompareTimes(
      "chooser_luma_map_blur10_3840x2160_float_t16_vs_opencv_transform_gaussian",
      [&] {
        PixelChooser chooser(0, LumaLevels(10), source, &host, 100, nullptr);
        chooser.MakePixelChooserMap(false, nullptr);
        benchmark::DoNotOptimize(chooser.OwnMap());
      },
      [&] {
        cv::setNumThreads(1);
        cv::transform(cvSource, luma, lumaWeights);
        cv::GaussianBlur(luma, soft, cv::Size(0, 0), 6.3, 6.3, cv::BORDER_REPLICATE);
        cv::setNumThreads(kThreads);
        benchmark::DoNotOptimize(soft.data);
      });

  // The mix writes the effect in place; mixing the same frame again keeps the work the same.
  krvbench::CompareTimes(
      "chooser_luma_map_and_mix_3840x2160_float_t16_vs_memcpy",
      [&] {
        PixelChooser chooser(0, LumaLevels(0), source, &host, 100, nullptr);
        chooser.MixPixMapsNormalize(source, effect, 0.0f);
        benchmark::DoNotOptimize(effect.GetBaseAddress());
      },
      [&] {
        krvbench::ParallelCopyRows(effect.GetBaseAddress(), copy.GetBaseAddress(), size_t(effect.GetRowBytes()),
                                   kHeight, kThreads);
      });
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
