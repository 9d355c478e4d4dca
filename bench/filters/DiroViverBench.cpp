// "KRV Diro Viver"'s whole render at time 0 at 16 workers on an opaque 3840 x 2160 RGBA float
// frame, its defaults but "Depth Scatter" 0 (with "Link All": no scatter): 129,600 spheres of
// radius 3 on their cells 8 pixels apart, all in the frame. Against OpenCV's filled
// anti-aliased circles (shift 8) at the same centres and radii on an 8-bit image of the
// frame's size, one thread; OpenCV has no depth test, and ours does more.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <vector>

#include "filters/particle/diroviver/StarBurstFilter.h"
#include "support/CompareInterleaved.h"
#include "support/FilterRenderTimer.h"
#include "support/UhdRgbaImage.h"

namespace {

constexpr int kW = 3840, kH = 2160;
constexpr int kRounds = 7;

struct Disc {
  cv::Point centre;
  int radius;
};

// The spheres at rest: on the cell centres pulled toward the middle by 65536 ÷ (65536 + 0.4375).
std::vector<Disc> RestingSpheres() {
  const double O = 65536.0 / (65536.0 + 2.0 * (21845.333984375 - 21845.115234375));
  const double G = 8.0, r = G * 0.25 * O + 1.0, cx = kW * 0.5, cy = kH * 0.5;
  std::vector<Disc> discs;
  for (double y = G / 2; y < kH; y += G)
    for (double x = G / 2; x < kW; x += G)
      discs.push_back({{int(std::lround((cx + (x - cx) * O) * 256)), int(std::lround((cy + (y - cy) * O) * 256))},
                       int(std::lround(r * 256))});
  return discs;
}

void DiroViverAgainstCircles(benchmark::State& state) {
  [[maybe_unused]] const auto linked = StarBurstFilterNS::sParamArray();  // links the filter's class
  PixWorld source(kW, kH);
  krvbench::FillOpaqueRandomImage(source);
  const std::vector<Disc> discs = RestingSpheres();
  krvbench::FilterRenderTimer timer(StarBurstFilterNS::kFilterID, source, {{"Depth Scatter", 0}});
  cv::Mat image(kH, kW, CV_8UC4);
  auto circles = [&] {
    cv::setNumThreads(1);
    image.setTo(cv::Scalar(0, 0, 0, 0));
    for (const Disc& d : discs) cv::circle(image, d.centre, d.radius, cv::Scalar(200, 120, 40, 255), cv::FILLED, cv::LINE_AA, 8);
    benchmark::DoNotOptimize(image.data);
    cv::setNumThreads(16);
  };
  for (auto _ : state)
    krvbench::CompareInterleaved("diro_viver_130k_spheres_float_t16_vs_opencv_circle_aa",
                                 [&] { return timer.RenderOnce(); }, circles, kRounds);
  state.counters["spheres"] = double(discs.size());
}

// Run once by the program's benchmark pass: the comparison prints its own ratio line.
const auto* const kRegistered = benchmark::RegisterBenchmark("diro_viver_vs_circles", DiroViverAgainstCircles)
                                    ->Iterations(1)
                                    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
