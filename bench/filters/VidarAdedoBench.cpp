// "KRV Vidar Adedo"'s three stages (the light smear setup, the zoom blur in its light mode and
// the division by the smeared alpha) on a 3840 x 2160 RGBA float image of random values at 16
// workers, best quality, "Ray Length" 50, "Light Focus" 0, "Threshold" 128, no halo, the light
// in the middle; against the same work done the OpenCV way on one thread: grey, the threshold
// mask, the frame times the mask, one bilinear warp scaling about the light per tap of the
// render's plan accumulated with its weight, and the division.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdio>

#include "compat/Multiprocessing.h"
#include "filters/blur/common/SamplePlan.h"
#include "filters/blur/zoomblur/ZoomBlurRenderer.h"
#include "filters/light/smear/LightSmearFilter.h"
#include "image/queue/GlobalBankQueue.h"
#include "pixelops/maputil/PixMapAlpha.h"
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

class LightKeyFrame : public krvbench::BenchKeyFrame {
 public:
  ParameterValue GetParamValue(uint32_t id) override {
    using namespace lightsmear;
    switch (id) {
      case kLightPositionXID:
      case kLightPositionYID: return ParameterValue::FromFloat(0.5f);
      case kRayLengthID: return ParameterValue::FromFloat(50.0f);
      case kRayFalloffID: return ParameterValue::FromFloat(50.0f);
      case kThresholdID: return ParameterValue::FromFloat(128.0f);
      case kLightStrengthID: return ParameterValue::FromFloat(1.0f);
      case familyparams::kKindID: return ParameterValue::FromInt(int32_t(kSmearKind));
      case familyparams::kInterpolationID: return ParameterValue::FromInt(int32_t(kBestInterpolation));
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
  LightKeyFrame keys;
  const PixWorld source = RandomImage();
  PixWorld light(kW, kH), dest(kW, kH);

  auto ours = [&] {
    light.Duplicate(source);
    lightsmear::LightSmearSetupParams smear(&host, dest);
    lightsmear::LightSmearSetupRenderer(&host, keys, light, dest, smear, 1.0f).Render();
    dest.CopyTo(light);
    ZoomBlurFilterNS::ZoomBlurParams params(&host, dest);
    ZoomBlurFilterNS::ZoomBlurRenderer(&host, keys, params).Render(light, dest, false, true, float(smear.mRadius));
    UnPreMultiplyBlackOnJobs(dest);
  };

  // The render's plan and tap scales: a smear starts at the pixel and steps inward.
  ZoomBlurFilterNS::ZoomBlurParams planned(&host, dest);
  ZoomBlurFilterNS::ZoomBlurRenderer planner(&host, keys, planned);
  planner.SetupZoomParams(dest, true, 1e9f);
  const int32_t taps = planner.WantedTapCount();
  const blurfamily::SamplePlan plan = blurfamily::PlanSamplePasses(taps);
  int perPixel = 0;
  for (size_t kind = 0; kind < blurfamily::kPassKinds.size(); ++kind)
    perPixel += plan.passes[kind] * blurfamily::kPassKinds[kind];
  std::printf("vidar_adedo_len50: %d taps wanted, %d per pixel in %d passes\n", int(taps), perPixel,
              plan.PassTotal());
  const double cx = kW / 2.0, cy = kH / 2.0;
  const cv::Mat sourceMat = AsMat(source);
  cv::Mat grey, mask, lit, a, b, tap, alpha, result;
  auto reference = [&] {
    cv::cvtColor(sourceMat, grey, cv::COLOR_RGBA2GRAY);
    cv::threshold(grey, mask, 0.5, 1.0, cv::THRESH_BINARY);
    cv::Mat masks[] = {mask, mask, mask, mask};
    cv::merge(masks, 4, lit);
    cv::multiply(sourceMat, lit, a);
    b.create(a.size(), a.type());
    double step = std::log(double(planned.mZoomScale));
    for (size_t kind = 0; kind < blurfamily::kPassKinds.size(); ++kind) {
      const int n = blurfamily::kPassKinds[kind];
      for (int pass = 0; pass < plan.passes[kind]; ++pass) {
        step /= n;
        b.setTo(cv::Scalar::all(0));
        for (int i = 0; i < n; ++i) {
          const double k = std::exp(-i * step);
          const cv::Mat map = (cv::Mat_<double>(2, 3) << k, 0, cx - k * cx, 0, k, cy - k * cy);
          cv::warpAffine(a, tap, map, a.size(), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP, cv::BORDER_REPLICATE);
          cv::scaleAdd(tap, 1.0 / n, b, b);
        }
        cv::swap(a, b);
      }
    }
    cv::extractChannel(a, alpha, 0);
    cv::Mat alphas[] = {alpha, alpha, alpha, alpha};
    cv::merge(alphas, 4, lit);
    cv::divide(a, lit, result);
  };
  krvbench::CompareInterleaved("vidar_adedo_len50_float_t16_vs_opencv_mask_warp_per_tap", ours, reference, 5);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
