// The light sweep renderer on a 3840 x 2160 RGBA float image of random values at 16 workers:
// "Smooth", "Cone Width" 2000 (the band covers the frame), "Sweep Intensity" 50, "Edge
// Intensity" 50, "Add"; against cv::addWeighted (0.5, 0.5) of the source and an image of the
// light colour on one thread: a pass of the same size reading two images where ours reads one
// (the edge sample two rows up is in cache).
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>

#include "compat/Multiprocessing.h"
#include "filters/light/lightsweep/KRVLightSweepRenderer.h"
#include "image/queue/GlobalBankQueue.h"
#include "support/BenchHost.h"
#include "support/CompareInterleaved.h"
#include "support/UhdRgbaImage.h"
#include "support/OpenCvView.h"

namespace {

using krvbench::AsMat;

constexpr int kW = 3840, kH = 2160;
constexpr int kThreads = 16;

PixWorld RandomImage() {
  PixWorld image(kW, kH);
  krvbench::FillRandomImage(image);
  return image;
}

class SweepKeyFrame : public krvbench::BenchKeyFrame {
 public:
  ParameterValue GetParamValue(uint32_t id) override {
    using namespace lightsweep;
    switch (id) {
      case kLightCenterXID: return ParameterValue::FromFloat(0.5f);
      case kLightCenterYID: return ParameterValue::FromFloat(0.25f);
      case kLightAngleID: return ParameterValue::FromFloat(-30.0f);
      case kConeWidthID: return ParameterValue::FromFloat(2000.0f);
      case kSweepIntensityID: return ParameterValue::FromFloat(50.0f);
      case kEdgeIntensityID: return ParameterValue::FromFloat(50.0f);
      case kLightConeID: return ParameterValue::FromInt(kConeSmooth);
      case kLightReceptionID: return ParameterValue::FromInt(kReceptionAdd);
      case kLightColorID: return ParameterValue::FromBits(0xF0FAFFFFu);
      default: return ParameterValue::FromFloat(0.0f);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  MPSetProcessorsForTesting(kThreads);
  SetBankQueueProvider(&GetGlobalBankQueue);
  cv::setNumThreads(1);
  krvbench::BenchHost host;
  SweepKeyFrame keys;
  const PixWorld source = RandomImage();
  PixWorld dest(kW, kH);

  auto ours = [&] {
    KRVLightSweepParams params(&host, dest);
    KRVLightSweepRenderer(&host, keys, source, dest, params).Render();
  };
  const cv::Mat sourceMat = AsMat(source);
  const cv::Mat light(kH, kW, CV_32FC4, cv::Scalar(1.0, 1.0, 250.0 / 255.0, 240.0 / 255.0));
  cv::Mat result;
  auto reference = [&] { cv::addWeighted(sourceMat, 0.5, light, 0.5, 0.0, result); };
  krvbench::CompareInterleaved("light_sweep_smooth_edge_float_t16_vs_opencv_addweighted", ours, reference);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
