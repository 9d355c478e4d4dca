// "KRV Bend It"'s whole render at best quality and 16 workers on an opaque 3840 x 2160 RGBA
// float frame: default points and "Render Prestart", "Bend" 50 (the strip, continued behind
// the start, covers about 52 % of the frame; the rest stays cleared). Against OpenCV's
// bilinear remap (16 threads) over the whole frame through maps of the same positions worked
// out in double before timing, transparent outside the strip.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "filters/distort/bendit/BendItFilter.h"
#include "support/CompareInterleaved.h"
#include "support/FilterRenderTimer.h"
#include "support/UhdRgbaImage.h"
#include "tests/filters/distort/BendItReference.h"

namespace {

constexpr int kW = 3840, kH = 2160;
constexpr float kOutside = -1000.0f;  // a map position the remap fills with the border colour

void BendItAgainstRemap(benchmark::State& state) {
  [[maybe_unused]] const auto linked = BendItFilterNS::sParamArray();  // links the filter's class
  PixWorld source(kW, kH);
  krvbench::FillOpaqueRandomImage(source);
  const cv::Mat in(kH, kW, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
  const distorttest::BendItSettings settings{.bend = 50.0};
  const distorttest::BendItView view{kW, kH};
  cv::Mat mapX(kH, kW, CV_32FC1), mapY(kH, kW, CV_32FC1);
  cv::parallel_for_(cv::Range(0, kH), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y)
      for (int x = 0; x < kW; ++x) {
        const distorttest::Mapped m = distorttest::BendItMap(settings, view, true, x, y).m;
        const bool clear = m.kind == distorttest::Mapped::kTransparent;
        mapX.at<float>(y, x) = clear ? kOutside : float(m.x);
        mapY.at<float>(y, x) = clear ? kOutside : float(m.y);
      }
  });
  krvbench::FilterRenderTimer timer(BendItFilterNS::kFilterID, source, {{"Bend", settings.bend}});
  cv::setNumThreads(16);
  cv::Mat out;
  for (auto _ : state)
    krvbench::CompareInterleaved(
        "bend_it_b50_float_t16_vs_opencv_remap_linear", [&timer] { return timer.RenderOnce(); },
        [&] { cv::remap(in, out, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar::all(0)); }, 9);
}

// Run once by the program's benchmark pass: the comparison prints its own ratio line.
const auto* const kRegistered =
    benchmark::RegisterBenchmark("bend_it_b50_vs_remap", BendItAgainstRemap)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
