// The Vova Ziza renderer's whole Render at its defaults (an ellipse, a Centered border of 30,
// "Blur Amount" 20) at 16 workers on an opaque random 3840 x 2160 RGBA float frame, against
// OpenCV's box filter at the largest radius on the same image (CV_32FC4, edges repeated):
// "Fast" is one box pass of radius 66.7 (k135), "Best" three box passes, the largest 44.6
// (k91). The two are timed in alternation, so a change of load reaches both alike.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <map>

#include "compat/Multiprocessing.h"
#include "filters/spots/vovaziza/SpotBlurIds.h"
#include "filters/spots/vovaziza/SpotBlurRenderer.h"
#include "support/BenchHost.h"
#include "support/CompareInterleaved.h"
#include "support/UhdRgbaImage.h"
#include "ui/spot/KRVSpotShapeParamInitData.h"
#include "ui/spot/SpotShapeTypes.h"

namespace {

constexpr int kW = 3840, kH = 2160;
constexpr int kRounds = 5;

class SpotKeyFrame : public BaseKeyFrame {
 public:
  explicit SpotKeyFrame(int quality) : BaseKeyFrame(ParamDescriptionRef{}) {
    using namespace SpotShapeParams;
    KRVSpotShapeParamInitData d;
    auto f = [&](uint32_t id, float v) { mValues[id] = ParameterValue::FromFloat(v); };
    mValues[kShape] = ParameterValue::FromInt(d.mShape);
    f(kPosition1, d.mPosition1X), f(kPosition1 + 1, d.mPosition1Y);
    f(kPosition2, d.mPosition2X), f(kPosition2 + 1, d.mPosition2Y);
    f(kPosition3, d.mPosition3X), f(kPosition3 + 1, d.mPosition3Y);
    f(kPosition4, d.mPosition4X), f(kPosition4 + 1, d.mPosition4Y);
    f(kOffset, 0.5f), f(kOffset + 1, 0.5f);
    f(kBorderWidth, 30.0f);
    mValues[kBorderPosition] = ParameterValue::FromInt(1);
    f(SpotBlurFilterNS::kBlurAmount, 20.0f);
    mValues[SpotBlurFilterNS::kBlurQuality] = ParameterValue::FromInt(quality);
  }
  ParameterValue GetParamValue(uint32_t id) override {
    const auto it = mValues.find(id);
    return it == mValues.end() ? ParameterValue() : it->second;
  }
  void SetParamValue(uint32_t id, ParameterValue v) override { mValues[id] = v; }

 private:
  std::map<uint32_t, ParameterValue> mValues;
};

void SpotBlurAgainstBox(int quality, const char* name) {
  MPSetProcessorsForTesting(16);
  PixWorld source(kW, kH), dest(kW, kH);
  krvbench::FillOpaqueRandomImage(source);
  krvbench::BenchHost host;
  SpotKeyFrame frame(quality);
  float radius = 0.0f;
  auto ours = [&] {
    SpotBlurFilterNS::SpotBlurParams params(&host, dest);
    SpotBlurFilterNS::SpotBlurRenderer renderer(&host, frame, source, dest, params);
    radius = params.mRadius;
    renderer.Render();
    benchmark::DoNotOptimize(dest.GetBaseAddress());
  };
  ours();
  const int k = 2 * int(std::ceil(radius)) + 1;
  const cv::Mat in(kH, kW, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
  cv::Mat out;
  auto reference = [&] { cv::blur(in, out, cv::Size(k, k), cv::Point(-1, -1), cv::BORDER_REPLICATE); };
  krvbench::CompareInterleaved(name, ours, reference, kRounds);
  MPSetProcessorsForTesting(0);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  cv::setNumThreads(1);
  SpotBlurAgainstBox(0, "spot_blur_fast_b20_float_t16_vs_opencv_blur_k135");
  SpotBlurAgainstBox(2, "spot_blur_best_b20_float_t16_vs_opencv_blur_k91");
  return 0;
}
