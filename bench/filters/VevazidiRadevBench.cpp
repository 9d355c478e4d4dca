// "KRV Vevazidi Radev"'s whole render at 1 s, 24 frames per second, on a 3840 x 2160 RGBA float
// frame with 16 workers: "Birth Rate" 20, "Longevity (secs)" 1, "Antialiased Pixel", "Grid"
// "Off", the rest at their defaults (24 records of 6,400 candidates, about 80,000 particles);
// against OpenCV's anti-aliased lines (shift 8) for the same current-to-earlier segments,
// gathered through the pass's particle hook in a set-up render, on an 8-bit image of the
// frame's size, one thread.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include "filters/particle/vevazidiradev/ParticleWorldFilter.h"
#include "filters/particle/vevazidiradev/ParticleWorldParamIds.h"
#include "filters/particle/vevazidiradev/ParticleWorldPass.h"
#include "support/OpenCvLinesComparison.h"
#include "support/FilterRenderTimer.h"
#include "support/UhdRgbaImage.h"

namespace {

using namespace ParticleWorldFilterNS;

constexpr int kW = 3840, kH = 2160;

std::mutex gLock;
std::vector<std::pair<cv::Point, cv::Point>> gSegments;

// The particle's two screen points through its cameras, in 1/256 pixel; false behind either.
bool ScreenPoint(const CamTransfer& k, const CameraRec& cam, const FX_D_Point& p, cv::Point& out) {
  const double depth = k.c5 * p.x + k.c8 * p.y + k.c11 * p.z + k.c12;
  if (!(depth > 0.0)) return false;
  const double f = k.c13 / depth * double(cam.width);
  const double x = (k.c3 * p.x + k.c6 * p.y + k.c9 * p.z) * f + double(cam.centreX);
  const double y = (k.c4 * p.x + k.c7 * p.y + k.c10 * p.z) * f + double(cam.centreY);
  auto fixed = [](double v) { return int(std::lround(std::clamp(v * 256.0, -1e8, 1e8))); };
  out = cv::Point(fixed(x), fixed(y));
  return true;
}

// Every block is handed every particle; the top block's are the render's.
void Gather(const RasterParticle& p, const ShortRect& block) {
  if (block.top != 0 || p.camera == nullptr) return;
  cv::Point now, earlier;
  if (!ScreenPoint(*p.camera->before, *p.camera, p.prevPos, earlier) ||
      !ScreenPoint(*p.camera->now, *p.camera, p.pos, now))
    return;
  std::lock_guard<std::mutex> lock(gLock);
  gSegments.push_back({now, earlier});
}

void AgainstOpenCvLines(benchmark::State& state) {
  [[maybe_unused]] const auto linked = sParamArray();  // links the filter's class
  PixWorld source(kW, kH);
  krvbench::FillOpaqueRandomImage(source);
  krvbench::FilterRenderTimer timer(kFilterID, source,
                                    {{"Birth Rate", 20},
                                     {"Longevity (secs)", 1},
                                     {"Particle Objects", 1},
                                     {"Grid", 0}});
  timer.SetRenderTime(2400);
  SetParticleObserver(&Gather);
  timer.RenderOnce();
  SetParticleObserver(nullptr);
  const std::vector<std::pair<cv::Point, cv::Point>> segments = gSegments;
  state.counters["segments"] = double(segments.size());
  for (auto _ : state)
    krvbench::CompareWithOpenCvLines("vevazidi_radev_80k_aa_pixels_float_t16_vs_opencv_line_aa",
                                     [&] { return timer.RenderOnce(); }, segments, kW, kH);
}

const auto* const kRegistered = benchmark::RegisterBenchmark("vevazidi_radev_vs_line_aa", AgainstOpenCvLines)
                                    ->Iterations(1)
                                    ->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
