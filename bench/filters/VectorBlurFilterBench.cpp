// "KRV Vector Blur"'s whole render (its map from the luminance and the map's two blurs at
// softness 15, the pass, the road) at 16 workers and high quality on an opaque 3840 x 2160
// RGBA float image of random colours, against OpenCV's filter2D of the same line on one
// thread. "Direction Center" with length 20, "Texture" 0 and no offset makes every vector
// (20, 0) ("Angular Offset" stays at its default 0): 22 samples 0.90625 pixel apart from x - 10. On an opaque image their alpha-weighted
// mean is the 1 x 21 row kernel of the samples' bilinear weights, away from the edges.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <random>
#include <vector>

#include "filters/blur/vectorblur/VectorBlurFilter.h"
#include "VectorBlurLineKernel.h"
#include "support/FilterRenderTimer.h"
#include "support/Ratio.h"

namespace {

constexpr int kW = 3840, kH = 2160;

PixWorld RandomOpaqueImage() {
  PixWorld image(kW, kH);
  std::mt19937 random(1);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (int y = 0; y < kH; ++y) {
    PixFloat* row = image.Line(y).pixels;
    for (int x = 0; x < kW; ++x) row[x] = PixFloat{{1.0f, unit(random), unit(random), unit(random)}};
  }
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  [[maybe_unused]] const auto linked = VectorBlurFilterNS::sParamArray();  // links the filter's class
  cv::setNumThreads(1);
  const PixWorld source = RandomOpaqueImage();
  const std::vector<krvbench::FilterSetting> settings = {
      {"Vector Type", 3.0},        {"Blur length", 20.0}, {"Texture", 0.0},          
      {"Ignore Edge Pixels", 0.0}, {"Map Softness", 15.0}, {"Base Map on", 4.0},     {"Apply Mode", 0.0},
      {"Mix with Original", 0.0},  {"PixelChooser", 0.0},  {"Enable Beat Reactor", 0.0}};
  krvbench::FilterRenderTimer timer(VectorBlurFilterNS::kFilterID, source, settings);
  timer.RenderOnce();  // warms the queue and the buffers
  const double ours = timer.BestMilliseconds(5);
  struct Call {
    cv::Mat in, out, kernel;
  } call{cv::Mat(kH, kW, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes())), cv::Mat(), vectorblurline::LineKernel()};
  auto run = [](void* c) {
    auto* call = static_cast<Call*>(c);
    cv::filter2D(call->in, call->out, -1, call->kernel, cv::Point(10, 0), 0.0, cv::BORDER_CONSTANT);
  };
  run(&call);
  krvbench::PrintRatio("vector_blur_dircenter_l20_h_float_t16_vs_opencv_filter2d_line", ours,
                       krvbench::BestMilliseconds(run, &call, 3));
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
