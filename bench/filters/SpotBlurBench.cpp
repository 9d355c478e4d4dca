// The Vova Ziza renderer's whole Render at its defaults (an ellipse, a Centered border of 30,
// "Blur Amount" 20) at 16 workers on an opaque random 3840 x 2160 RGBA float frame, against
// OpenCV's box filter at the largest radius on the same image (CV_32FC4, edges repeated):
// "Fast" is one box pass of radius 66.7 (k135), "Best" three box passes, the largest 44.6
// (k91). The two are timed in alternation, so a change of load reaches both alike.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>

#include "VariableBlurAgainstBox.h"
#include "filters/spots/vovaziza/SpotBlurIds.h"
#include "filters/spots/vovaziza/SpotBlurRenderer.h"
#include "ui/spot/KRVSpotShapeParamInitData.h"
#include "ui/spot/SpotShapeTypes.h"

namespace {

// The renderer's defaults at "Blur Amount" 20 and `quality`.
void SetDefaults(krvbench::ValueKeyFrame& frame, int quality) {
  using namespace SpotShapeParams;
  KRVSpotShapeParamInitData d;
  auto f = [&](uint32_t id, float v) { frame.SetParamValue(id, ParameterValue::FromFloat(v)); };
  frame.SetParamValue(kShape, ParameterValue::FromInt(d.mShape));
  f(kPosition1, d.mPosition1X), f(kPosition1 + 1, d.mPosition1Y);
  f(kPosition2, d.mPosition2X), f(kPosition2 + 1, d.mPosition2Y);
  f(kPosition3, d.mPosition3X), f(kPosition3 + 1, d.mPosition3Y);
  f(kPosition4, d.mPosition4X), f(kPosition4 + 1, d.mPosition4Y);
  f(kOffset, 0.5f), f(kOffset + 1, 0.5f);
  f(kBorderWidth, 30.0f);
  frame.SetParamValue(kBorderPosition, ParameterValue::FromInt(1));
  f(SpotBlurFilterNS::kBlurAmount, 20.0f);
  frame.SetParamValue(SpotBlurFilterNS::kBlurQuality, ParameterValue::FromInt(quality));
}

void SpotBlurAgainstBox(int quality, const char* name) {
  krvbench::VariableBlurAgainstBox(name, [quality](krvbench::BenchHost& host, const PixWorld& source, PixWorld& dest) {
    krvbench::ValueKeyFrame frame;
    SetDefaults(frame, quality);
    SpotBlurFilterNS::SpotBlurParams params(&host, dest);
    SpotBlurFilterNS::SpotBlurRenderer renderer(&host, frame, source, dest, params);
    renderer.Render();
    return params.mRadius;
  });
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  cv::setNumThreads(1);
  SpotBlurAgainstBox(0, "spot_blur_fast_b20_float_t16_vs_opencv_blur_k135");
  SpotBlurAgainstBox(2, "spot_blur_best_b20_float_t16_vs_opencv_blur_k91");
  return 0;
}
