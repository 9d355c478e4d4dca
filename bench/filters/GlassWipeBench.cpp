// "KRV Glass Wipe"'s whole Render at best quality and 16 workers on a smooth opaque 3840 x 2160
// RGBA float frame, at 50 % with "Smoothness" 10, the frame's own Lightness as the gradient and a
// second opaque picture of the same size as the Layer to Reveal. Against OpenCV at 16 threads
// doing what a direct glass wipe does on the whole frame: the threshold of the lightness plane
// at 0.5, the Gaussian of the two map blurs' spread, the Sobel slopes across and down, and the
// bilinear remap of the frame by the refracted positions (worked out before timing).
#include <benchmark/benchmark.h>

#include <cmath>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "filters/transition/glasswipe/GlassWipeFilter.h"
#include "support/CompareInterleaved.h"
#include "support/FilterRenderTimer.h"
#include "support/RemapComparison.h"
#include "support/UhdRgbaImage.h"

namespace {

constexpr int kW = 3840, kH = 2160;
constexpr double kSmoothness = 10.0;

// Slow waves of lightness: the border between the two layers is a band of a few curves.
void FillSmooth(PixWorld& image) {
  for (int y = 0; y < image.GetHeight(); ++y) {
    PixFloat* row = image.Line(y).pixels;
    for (int x = 0; x < image.GetWidth(); ++x) {
      const float u = float(x) / kW, v = float(y) / kH;
      const float l = 0.5f + 0.3f * std::sin(7.0f * u + 3.0f * v) + 0.15f * std::cos(11.0f * v - 2.0f * u);
      row[x] = PixFloat{{1.0f, l, 0.5f * l + 0.25f * u, l * (1.0f - 0.5f * v)}};
    }
  }
}

void GlassWipeAgainstOpenCv(benchmark::State& state) {
  [[maybe_unused]] const auto linked = GlassWipeFilterNS::sParamArray();  // links the filter's class
  PixWorld source(kW, kH), reveal(kW, kH);
  FillSmooth(source);
  krvbench::FillOpaqueRandomImage(reveal);
  krvbench::FilterRenderTimer timer(GlassWipeFilterNS::kFilterID, source,
                                    {{"Animation", 1.0}, {"Percent Done", 50.0}, {"Smoothness", kSmoothness}});
  timer.BindLayer("Layer to Reveal", reveal);

  // The reference's planes, made before timing.
  cv::setNumThreads(16);
  const cv::Mat in(kH, kW, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
  cv::Mat lightness(kH, kW, CV_32FC1);
  cv::parallel_for_(cv::Range(0, kH), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      const PixFloat* p = source.Line(y).pixels;
      for (int x = 0; x < kW; ++x) lightness.at<float>(y, x) = (p[x].red + p[x].green + p[x].blue) / 3.0f;
    }
  });
  // Two triangle passes of half-width R spread as a Gaussian of sigma R / sqrt(3).
  const double radius = kSmoothness * 1.125 * 0.7037037 * 1.54;
  const double sigma = radius / std::sqrt(3.0);
  cv::Mat thresholded, blurred, dx, dy, out;
  cv::threshold(lightness, thresholded, 0.5, 1.0, cv::THRESH_BINARY);
  cv::GaussianBlur(thresholded, blurred, cv::Size(0, 0), sigma);
  cv::Sobel(blurred, dx, CV_32F, 1, 0);
  cv::Sobel(blurred, dy, CV_32F, 0, 1);
  const krvbench::RemapMaps maps = krvbench::MapsOf(kW, kH, [&](int x, int y) {
    return cv::Point2d(x + 25.0 * dx.at<float>(y, x), y + 25.0 * dy.at<float>(y, x));
  });
  for (auto _ : state)
    krvbench::CompareInterleaved(
        "glass_wipe_p50_float_t16_vs_opencv_threshold_gauss_sobel_remap", [&timer] { return timer.RenderOnce(); },
        [&] {
          cv::threshold(lightness, thresholded, 0.5, 1.0, cv::THRESH_BINARY);
          cv::GaussianBlur(thresholded, blurred, cv::Size(0, 0), sigma);
          cv::Sobel(blurred, dx, CV_32F, 1, 0);
          cv::Sobel(blurred, dy, CV_32F, 0, 1);
          cv::remap(in, out, maps.x, maps.y, cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar::all(0));
        },
        9);
}

// Run once by the program's benchmark pass: the comparison prints its own ratio line.
const auto* const kRegistered = benchmark::RegisterBenchmark("GlassWipeAgainstOpenCv", GlassWipeAgainstOpenCv)
                                    ->Iterations(1)
                                    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
