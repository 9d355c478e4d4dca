// The spotlight renderer in "Gel Add" at best quality on a 3840 x 2160 RGBA float image of
// random values at 16 workers, "Cone Angle" 60 (most of the frame inside the cone), the gel a
// second image of the same size; against the same gather and add done the OpenCV way: a
// bilinear remap of the gel at our sample positions (both maps built before timing) and an add
// onto the source, without the per-pixel geometry and falloff.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <random>

#include "compat/Multiprocessing.h"
#include "filters/light/spotlight/KRVSpotlightRenderer.h"
#include "image/queue/GlobalBankQueue.h"
#include "support/BenchHost.h"
#include "support/CompareInterleaved.h"
#include "support/OpenCvView.h"

namespace {

using krvbench::AsMat;

using namespace KRVSpotlightFilterNS;

constexpr int kW = 3840, kH = 2160;
constexpr int kThreads = 16;

PixWorld RandomImage(unsigned seed) {
  PixWorld image(kW, kH);
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (int y = 0; y < kH; ++y) {
    PixFloat* row = image.Line(y).pixels;
    for (int x = 0; x < kW; ++x) row[x] = PixFloat{{unit(random), unit(random), unit(random), unit(random)}};
  }
  return image;
}

class SpotKeyFrame : public krvbench::BenchKeyFrame {
 public:
  ParameterValue GetParamValue(uint32_t id) override {
    switch (id) {
      case kFromXID: return ParameterValue::FromFloat(0.3f);
      case kFromYID: return ParameterValue::FromFloat(0.2f);
      case kToXID:
      case kToYID:
      case kOffsetXID:
      case kOffsetYID:
      case kHeightID: return ParameterValue::FromFloat(0.5f);
      case kConeAngleID: return ParameterValue::FromFloat(60.0f);
      case kEdgeSoftnessID: return ParameterValue::FromFloat(0.25f);
      case kIntensityID: return ParameterValue::FromFloat(1.5f);
      case kColorID: return ParameterValue::FromColour(255, 255, 255, 255);
      case kRenderID: return ParameterValue::FromInt(kGelAdd);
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
  SpotKeyFrame keys;
  const PixWorld source = RandomImage(1), gel = RandomImage(2);
  PixWorld dest(kW, kH);

  KRVSpotlightParams params(&host, dest);
  params.mGelWorld = &gel;
  KRVSpotlightRenderer renderer(&host, keys, source, dest, params);
  auto ours = [&] { renderer.Render(); };

  // Our sample positions, as the pass forms them.
  cv::Mat mapX(kH, kW, CV_32FC1), mapY(kH, kW, CV_32FC1);
  int inside = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const Vec3 V{params.mLightX - double(x), params.mLightY - double(y), params.mLightHeight};
      const double d = std::sqrt(V.x * V.x + V.y * V.y + V.z * V.z);
      const Vec3 r{V.x / d - params.mAxis.x, V.y / d - params.mAxis.y, V.z / d - params.mAxis.z};
      inside += (V.x * params.mAxis.x + V.y * params.mAxis.y + V.z * params.mAxis.z) / d > params.mConeCosine;
      mapX.at<float>(y, x) = float(r.x * params.mGelU.x + r.y * params.mGelU.y + r.z * params.mGelU.z +
                                   params.mGelHalfWidth);
      mapY.at<float>(y, x) = float(r.x * params.mGelV.x + r.y * params.mGelV.y + r.z * params.mGelV.z +
                                   params.mGelHalfHeight);
    }
  std::printf("spotlight_gel_add: %.1f %% of the frame inside the cone\n", 100.0 * inside / (double(kW) * kH));
  const cv::Mat sourceMat = AsMat(source), gelMat = AsMat(gel);
  cv::Mat sampled, result;
  auto reference = [&] {
    cv::remap(gelMat, sampled, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_CONSTANT);
    cv::add(sourceMat, sampled, result);
  };
  krvbench::CompareInterleaved("spotlight_gel_add_best_float_t16_vs_opencv_remap_add", ours, reference, 5);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
