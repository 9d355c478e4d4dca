// "KRV 3D Relief"'s whole render at high quality (four normal samples per pixel) with "Blur
// Type" "Box Smooth" and the other defaults (bevel 24.3 at this size: a box of radius 13), 16
// workers, without the pixel chooser, on a 3840 x 2160 RGBA float frame, against OpenCV on the
// same frame's luminance as one float channel: a 27 x 27 box blur, Sobel derivatives across
// and down and their polar form, on 16 threads. Ours adds the face colours, the alpha pass and
// the softening. The two are timed in alternation, so a change of load reaches both alike.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "filters/stylize/relief/ThreeDReliefFilter.h"
#include "support/CompareInterleaved.h"
#include "support/FilterRenderTimer.h"
#include "support/UhdRgbaImage.h"

namespace {

constexpr int kW = 3840, kH = 2160;
constexpr int kRounds = 5;

struct Reference {
  cv::Mat luminance, blurred, dx, dy, magnitude, angle;
};

void ReliefAgainstBlurSobelPolar(benchmark::State& state) {
  [[maybe_unused]] const auto linked = ThreeDReliefFilterNS::sParamArray();  // links the filter's class
  cv::setNumThreads(16);
  PixWorld source(kW, kH);
  krvbench::FillUhdRgbaImage(source);
  krvbench::FilterRenderTimer timer(ThreeDReliefFilterNS::kFilterID, source,
                                    {{"PixelChooser", 0.0}, {"Blur Type", 1.0}});
  const cv::Mat in(kH, kW, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
  Reference ref;
  {
    // Alpha, red, green, blue per pixel: the luminance weights in that order.
    cv::Mat weights = (cv::Mat_<float>(1, 4) << 0.0f, 77.0f / 256.0f, 150.0f / 256.0f, 29.0f / 256.0f);
    cv::transform(in, ref.luminance, weights);
  }
  auto reference = [](void* c) {
    auto* r = static_cast<Reference*>(c);
    cv::blur(r->luminance, r->blurred, cv::Size(27, 27), cv::Point(-1, -1), cv::BORDER_REPLICATE);
    cv::Sobel(r->blurred, r->dx, CV_32F, 1, 0, 3, 1.0, 0.0, cv::BORDER_REPLICATE);
    cv::Sobel(r->blurred, r->dy, CV_32F, 0, 1, 3, 1.0, 0.0, cv::BORDER_REPLICATE);
    cv::cartToPolar(r->dx, r->dy, r->magnitude, r->angle);
  };
  for (auto _ : state)
    krvbench::CompareInterleaved("relief_hq_float_t16_vs_opencv_blur_sobel_polar",
                                 [&] { return timer.RenderOnce(); }, [&] { reference(&ref); }, kRounds);
}

// Run once by the program's benchmark pass: the comparison prints its own ratio line.
const auto* const kRegistered =
    benchmark::RegisterBenchmark("relief_hq_vs_blur_sobel_polar", ReliefAgainstBlurSobelPolar)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);

}  // namespace
