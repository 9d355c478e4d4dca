// The multi-pass blurs on a 3840 x 2160 RGBA float image of random values at 16 workers, against
// the same taps done the OpenCV way on one thread (as the channel blur's benchmark): one
// cv::warpAffine (bilinear, edges repeated) per tap of each pass, accumulated with cv::scaleAdd,
// the passes ping-ponging. "KRV Zoom Blur" at zoom 100, "KRV Spiral Blur" at zoom 50 and 90
// degrees and "KRV Directional Blur" at length 50 are timed as their whole renders (fresh copy,
// passes, road); the spin blur (spiral renderer mode 0 at 90 degrees, 22 taps per pixel in 6
// passes) as the renderer's Render on a fresh copy.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "compat/Multiprocessing.h"
#include "filters/blur/common/SamplePlan.h"
#include "filters/blur/directional/DirectionalBlurFilter.h"
#include "filters/blur/spiral/SpiralBlurRenderer.h"
#include "filters/blur/spiralblur/SpiralBlurFilter.h"
#include "filters/blur/zoomblur/ZoomBlurFilter.h"
#include "image/queue/GlobalBankQueue.h"
#include "support/BenchHost.h"
#include "support/FilterRenderTimer.h"
#include "support/Ratio.h"
#include "support/UhdRgbaImage.h"
#include "support/OpenCvView.h"
#include "WarpPerTapReference.h"

namespace {

using krvbench::AsMat;
using krvbench::TurnAndScale;
using krvbench::WarpPerTap;

constexpr int kW = 3840, kH = 2160;
constexpr int kThreads = 16;

PixWorld RandomImage() {
  PixWorld image(kW, kH);
  krvbench::FillRandomImage(image);
  return image;
}

// Times a filter's whole render against the reference on the same image.
void CompareRender(const std::string& name, int32_t filterId, const std::vector<krvbench::FilterSetting>& settings,
                   const PixWorld& source, WarpPerTap& reference, const cv::Mat& sourceMat) {
  krvbench::FilterRenderTimer timer(filterId, source, settings);
  timer.RenderOnce();  // warms the queue and the buffers
  const double ours = timer.BestMilliseconds(5);
  struct Call {
    WarpPerTap* reference;
    const cv::Mat* source;
  } call{&reference, &sourceMat};
  auto run = [](void* c) {
    auto* k = static_cast<Call*>(c);
    k->reference->Run(*k->source);
  };
  run(&call);
  krvbench::PrintRatio(name, ours, krvbench::BestMilliseconds(run, &call, 3));
}

// The spin blur's key frame: "Blur" at 90 degrees about the middle, bilinear, gain 1.
class SpinKeyFrame : public krvbench::BenchKeyFrame {
 public:
  ParameterValue GetParamValue(uint32_t id) override {
    using namespace SpiralBlurNS;
    switch (id) {
      case kSpinAmountID: return ParameterValue::FromFloat(90.0f);
      case kCenterXID:
      case kCenterYID: return ParameterValue::FromFloat(0.5f);
      case kFalloffID: return ParameterValue::FromFloat(50.0f);
      case kInterpolationID: return ParameterValue::FromInt(1);
      case kGainID: return ParameterValue::FromFloat(1.0f);
      default: return ParameterValue();
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Linking the tables links the filters' classes.
  [[maybe_unused]] const auto linkedZoom = ZoomBlurFilterNS::sParamArray();
  [[maybe_unused]] const auto linkedSpiral = KRVSpiralBlurFilterNS::sParamArray();
  [[maybe_unused]] const auto linkedDirectional = DirectionalBlurFilterNS::sParamArray();
  cv::setNumThreads(1);
  const PixWorld source = RandomImage();
  const cv::Mat sourceMat = AsMat(source);
  const double cx = kW / 2.0, cy = kH / 2.0;

  {
    // Zoom 2 over a reach of 1920 pixels: about 2662 taps, the six passes 3, 3, 4, 4, 4, 5.
    const double ratio = 1.0 + 1.0 / (2.0 * 1920.0);
    WarpPerTap reference(blurfamily::PlanSamplePasses(int32_t(std::log(2.0) / std::log(ratio))), {std::log(2.0), 0.0},
                         [&](int n, int i, const std::array<double, 2>& steps) {
                           return TurnAndScale(0.0, std::exp((0.5 * (n - 1) - i) * steps[0]), cx, cy);
                         });
    CompareRender("zoom_blur_z100_float_t16_vs_opencv_warp_per_tap", ZoomBlurFilterNS::kFilterID,
                  {{"Zoom", 100.0}, {"Mix with Original", 0.0}}, source, reference, sourceMat);
  }
  {
    // Scale 2^0.5 and 90 degrees over a reach of 1920 pixels: 941 scale steps and 2356 angle
    // steps, 2537 taps reduced to 39: the six passes 3, 3, 4, 4, 4, 4.
    const double scale = std::log(std::sqrt(2.0)), angle = std::numbers::pi / 2.0;
    const int32_t d = int32_t(scale / std::log(1.0 + 1.0 / (std::sqrt(2.0) * 1920.0)));
    const int32_t e = int32_t(angle / (4.0 / (kW + kH)) + 0.5);
    WarpPerTap reference(blurfamily::PlanSamplePasses(int32_t(std::sqrt(double(d) * d + double(e) * e))), {scale, angle},
                         [&](int n, int i, const std::array<double, 2>& steps) {
                           const double k = i - 0.5 * (n - 1);
                           return TurnAndScale(k * steps[1], std::exp(-k * steps[0]), cx, cy);
                         });
    CompareRender("spiral_blur_z50_s90_float_t16_vs_opencv_warp_per_tap", KRVSpiralBlurFilterNS::kFilterID,
                  {{"Zoom", 50.0}, {"Spin Amount", 90.0}, {"Mix with Original", 0.0}}, source, reference, sourceMat);
  }

  {
    // 50 pixels down: 100 taps, the passes 4, 5, 5, each tap a shift along the line.
    WarpPerTap reference(blurfamily::PlanSamplePasses(100), {50.0, 0.0}, [](int n, int i, const std::array<double, 2>& steps) {
      return cv::Mat((cv::Mat_<double>(2, 3) << 1, 0, 0, 0, 1, ((n - 1) / 2.0 - i) * steps[0]));
    });
    CompareRender("directional_blur_l50_float_t16_vs_opencv_warp_per_tap", DirectionalBlurFilterNS::kFilterID,
                  {{"Blur Length", 50.0}, {"Mix with Original", 0.0}}, source, reference, sourceMat);
  }
  {
    MPSetProcessorsForTesting(kThreads);
    SetBankQueueProvider(&GetGlobalBankQueue);
    krvbench::BenchHost host;
    SpinKeyFrame keys;
    PixWorld scratch(kW, kH), dest(kW, kH);
    auto spin = [&] {
      scratch.Duplicate(source);
      SpiralBlurNS::SpiralBlurParams params(&host, dest);
      SpiralBlurNS::SpiralBlurRenderer(&host, keys, params).Render(scratch, dest, SpiralBlurNS::kModeSpin, 1.0f);
    };
    // 90 degrees in steps of 4 / (3840 + 2160) radians: 2356 taps, reduced to 36: passes 3, 3, 4, 4, 4, 4.
    const double angle = std::numbers::pi / 2.0;
    WarpPerTap reference(blurfamily::PlanSamplePasses(int32_t(angle / (4.0 / (kW + kH)) + 0.5)), {0.0, angle},
                         [&](int n, int i, const std::array<double, 2>& steps) {
                           return TurnAndScale((i - 0.5 * (n - 1)) * steps[1], 1.0, cx, cy);
                         });
    krvbench::CompareTimes("spin_blur_90_float_t16_vs_opencv_warp_per_tap", spin, [&] { reference.Run(sourceMat); }, 3);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
