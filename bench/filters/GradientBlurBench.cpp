// The Razidiri Ruze renderer's whole Render at its defaults (the four points at 30, 45, 55 and
// 70 % of the width, amounts 20, 0, 0, 10, linear, "Blur Scale" 100) at 16 workers on an
// opaque random 3840 x 2160 RGBA float frame, against OpenCV's box filter at the largest
// radius on the same image (CV_32FC4, edges repeated): "Fast" is one box pass of radius 66.7
// (k135), "Best" three box passes, the largest 44.6 (k91). The two are timed in alternation,
// so a change of load reaches both alike.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>

#include "VariableBlurAgainstBox.h"
#include "filters/edges/razidiriruze/GradientBlurIds.h"
#include "filters/edges/razidiriruze/GradientBlurRenderer.h"

namespace {

void SetDefaults(krvbench::ValueKeyFrame& frame, int quality) {
  using namespace GradientBlurFilterNS;
  auto f = [&](uint32_t id, float v) { frame.SetParamValue(id, ParameterValue::FromFloat(v)); };
  const uint32_t positions[4] = {kPosition1, kPosition2, kPosition3, kPosition4};
  const float xs[4] = {0.3f, 0.45f, 0.55f, 0.7f};
  const uint32_t amounts[4] = {kPos1BlurAmount, kPos2BlurAmount, kPos3BlurAmount, kPos4BlurAmount};
  const float a[4] = {20.0f, 0.0f, 0.0f, 10.0f};
  for (int k = 0; k < 4; ++k) {
    f(positions[k], xs[k]), f(positions[k] + 1, 0.5f);
    f(amounts[k], a[k]);
  }
  f(kOffset, 0.5f), f(kOffset + 1, 0.5f);
  f(kBlurScale, 100.0f);
  frame.SetParamValue(kBlurQuality, ParameterValue::FromInt(quality));
}

void GradientBlurAgainstBox(int quality, const char* name) {
  krvbench::VariableBlurAgainstBox(name, [quality](krvbench::BenchHost& host, const PixWorld& source, PixWorld& dest) {
    krvbench::ValueKeyFrame frame;
    SetDefaults(frame, quality);
    GradientBlurFilterNS::GradientBlurParams params(&host, dest);
    GradientBlurFilterNS::GradientBlurRenderer renderer(&host, frame, source, dest, params);
    renderer.Render();
    return params.mMaxRadius;
  });
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  cv::setNumThreads(1);
  GradientBlurAgainstBox(0, "gradient_blur_fast_default_float_t16_vs_opencv_blur_k135");
  GradientBlurAgainstBox(2, "gradient_blur_best_default_float_t16_vs_opencv_blur_k91");
  return 0;
}
