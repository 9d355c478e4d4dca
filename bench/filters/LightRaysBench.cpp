// The light rays renderer's Render at its defaults on a 3840 x 2160 RGBA float frame of random
// values at 16 workers, against OpenCV's bilinear remap of the frame at the same sample
// positions, handed in as two maps built before timing: the same gather, where ours works the
// positions out in a few operations per pixel and reads no maps. Timed in alternation.
#include <benchmark/benchmark.h>

#include <cmath>

#include "compat/Multiprocessing.h"
#include "filters/light/lightrays/KRVLightRaysRenderer.h"
#include "image/queue/GlobalBankQueue.h"
#include "support/BenchHost.h"
#include "support/CompareInterleaved.h"
#include "support/RemapComparison.h"
#include "support/UhdRgbaImage.h"

namespace {

using namespace LightRaysFilterNS;

constexpr int kW = 3840, kH = 2160;

// The defaults: "Radius" 0.4, "Center" a quarter in, "Intensity" 1, "Center Area" 0.5.
class RaysKeyFrame : public krvbench::BenchKeyFrame {
 public:
  ParameterValue GetParamValue(uint32_t id) override {
    switch (id) {
      case kRadiusID: return ParameterValue::FromFloat(0.4f);
      case kCenterID:
      case kCenterYID: return ParameterValue::FromFloat(0.25f);
      case kIntensityID: return ParameterValue::FromFloat(1.0f);
      case kCenterAreaID: return ParameterValue::FromFloat(0.5f);
      case kColorFromSourceID: return ParameterValue::FromInt(1);
      case kColorID: return ParameterValue::FromColour(255, 255, 255, 255);
      default: return ParameterValue();
    }
  }
};

void RaysAgainstRemap(benchmark::State& state) {
  MPSetProcessorsForTesting(16);
  SetBankQueueProvider(&GetGlobalBankQueue);
  cv::setNumThreads(16);
  PixWorld source(kW, kH), dest(kW, kH);
  krvbench::FillUhdRgbaImage(source);
  krvbench::BenchHost host;
  RaysKeyFrame keys;
  LightRaysParams params(&host, dest);
  KRVLightRaysRenderer(&host, keys, source, dest, params).Render();
  const LightRaysParams p = params;
  const krvbench::RemapMaps maps = krvbench::MapsOf(kW, kH, [&p](int x, int y) {
    const float px = float(x) - p.mCenterX, py = float(y) - p.mCenterY;
    const float k = p.mRadius / (std::sqrt(px * px + py * py) + p.mCenterArea);
    return cv::Point2d(k * px + p.mCenterX, k * py + p.mCenterY);
  });
  const cv::Mat in(kH, kW, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
  cv::Mat out;
  for (auto _ : state)
    krvbench::CompareInterleaved(
        "light_rays_default_float_t16_vs_opencv_remap",
        [&] { KRVLightRaysRenderer(&host, keys, source, dest, params).Render(); },
        [&] { cv::remap(in, out, maps.x, maps.y, cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar::all(0)); }, 9);
  MPSetProcessorsForTesting(0);
}

const auto* const kRegistered =
    benchmark::RegisterBenchmark("light_rays_vs_remap", RaysAgainstRemap)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
