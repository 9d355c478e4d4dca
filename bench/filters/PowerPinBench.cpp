// "KRV Power Pin"'s whole render at best quality and 16 workers on an opaque 3840 x 2160 RGBA
// float frame, the pins on the trapezoid of the resampler's projective-warp benchmark with
// "Perspective" 1 (a true perspective), against cv::warpPerspective (bilinear, 16 threads,
// transparent outside) with the homography of the frame onto the same corners. The output
// keeps the frame ("Resize Output" off) so that both fill the same pixels.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <vector>

#include "filters/distort/powerpin/PowerPinFilter.h"
#include "support/CompareInterleaved.h"
#include "support/FilterRenderTimer.h"
#include "support/UhdRgbaImage.h"

namespace {

constexpr int kW = 3840, kH = 2160;

// Top Left, Top Right, Bottom Left, Bottom Right in layer pixels: rows 200 and 2100, the top
// edge narrowed to columns 900 to 2940.
constexpr float kPins[4][2] = {{900, 200}, {2940, 200}, {140, 2100}, {3700, 2100}};

// Registered with the family's benchmark program, whose main runs it after its own lines; one
// iteration prints the ratio.
void BM_PowerPinAgainstWarpPerspective(benchmark::State& state) {
  [[maybe_unused]] const auto linked = PowerPinFilterNS::sParamArray();
  cv::setNumThreads(16);
  PixWorld source(kW, kH);
  krvbench::FillOpaqueRandomImage(source);
  const cv::Mat in(kH, kW, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));

  const char* names[4] = {"Top Left", "Top Right", "Bottom Left", "Bottom Right"};
  std::vector<krvbench::FilterSetting> settings = {
      {"Perspective", 1.0}, {"Resize Output", 0.0}, {"PixelChooser", 0.0}};
  for (int i = 0; i < 4; ++i) settings.push_back({names[i], kPins[i][0], kPins[i][1]});

  // Destination to source, through pixel centres as OpenCV samples them.
  const cv::Point2f frame[4] = {{0, 0}, {kW, 0}, {0, kH}, {kW, kH}};
  cv::Point2f pins[4];
  for (int i = 0; i < 4; ++i) pins[i] = cv::Point2f(kPins[i][0], kPins[i][1]);
  const cv::Mat half = (cv::Mat_<double>(3, 3) << 1, 0, 0.5, 0, 1, 0.5, 0, 0, 1);
  const cv::Mat unhalf = (cv::Mat_<double>(3, 3) << 1, 0, -0.5, 0, 1, -0.5, 0, 0, 1);
  const cv::Mat toSource = unhalf * cv::getPerspectiveTransform(pins, frame) * half;

  krvbench::FilterRenderTimer timer(PowerPinFilterNS::kFilterID, source, settings);
  cv::Mat out;
  for (auto _ : state) {
    krvbench::CompareInterleaved(
        "power_pin_p1_float_t16_vs_opencv_warpperspective_linear", [&timer] { return timer.RenderOnce(); },
        [&] {
          cv::warpPerspective(in, out, toSource, in.size(), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP,
                              cv::BORDER_CONSTANT, cv::Scalar::all(0));
        },
        9);
  }
}
BENCHMARK(BM_PowerPinAgainstWarpPerspective)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
