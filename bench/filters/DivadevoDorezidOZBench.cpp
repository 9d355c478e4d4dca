// "KRV Divadevo Dorezid OZ"'s whole render at 2 s, 24 frames per second, on a 3840 x 2160 RGBA
// float frame with 16 workers: "Birth Rate" 20, "Longevity (secs)" 2, "Antialiased Pixel",
// "Radius X" and "Radius Y" 30, the rest at their defaults (47 batches of 6,400 candidates, about
// 236,000 particles); against OpenCV's anti-aliased lines (shift 8) for the same present-to-trail
// segments on an 8-bit image of the frame's size, one thread.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <vector>

#include "filters/particle/divadevodorezidoz/DivadevoDorezidOZEngine.h"
#include "filters/particle/divadevodorezidoz/DivadevoDorezidOZFilter.h"
#include "support/OpenCvLinesComparison.h"
#include "support/FilterRenderTimer.h"
#include "support/UhdRgbaImage.h"

namespace {

using namespace KRVDivadevoDorezidOZFilterNS;

constexpr int kW = 3840, kH = 2160;

// The segments the render draws, from the same batches the record list makes of these settings.
std::vector<std::pair<cv::Point, cv::Point>> Segments() {
  DivadevoDorezidOZParams p(nullptr);
  const double D = std::sqrt(double(kW) * kW + double(kH) * kH);
  p.mTimeScale = 2400, p.mStep = 100, p.mEmitterTime = 4800, p.mBatchRandomTime = 4800;
  p.mLife = 48.0f, p.mShutterFraction = 1.0f;
  p.mBatches.reset(new EmissionBatch[49]);
  p.mBatchCount = 47;
  for (int i = 0; i < 47; ++i) {
    EmissionBatch& b = p.mBatches[size_t(i)];
    b.empty = 0;
    b.birthRate = 20 * 256;
    b.radiusX = b.radiusY = float(30 * D / 200);
    b.positionX = kW * 0.5, b.positionY = kH * 0.5;
    b.previousX = b.previousY = b.secondPreviousX = b.secondPreviousY = 0.5;
    b.particleKind = kAntialiasedPixel;
    b.extra = 1, b.gravity = float(D / 2000), b.velocity = float(D / 60);
    b.direction = b.previousDirection = -512;
    b.maxOpacity = 0.75f;
    b.birthColour = PixFloat{{1, 240 / 255.0f, 240 / 255.0f, 0}};
    b.deathColour = PixFloat{{1, 200 / 255.0f, 0, 0}};
    b.birthSize = 0.0625f, b.deathSize = 1, b.sizeRandomization = 0.25f, b.lightIntensity = 0.75f, b.lightStyle = 3;
  }
  p.mHighQuality = true;
  EngineFrame f;
  MakeEngineFrame(p, kW, kH, kW, kH, f);
  std::vector<std::pair<cv::Point, cv::Point>> out;
  auto fixed = [](float v) { return int(std::lround(std::fmax(-1e8, std::fmin(1e8, double(v) * 256.0)))); };
  for (int i = 1; i <= 47; ++i)
    WalkBatch(p, f, i, [](int, int, int, float, PixFloat b, PixFloat, float) { return b; },
              [&](const ParticleRec& r) {
                out.push_back({{fixed(r.x), fixed(r.y)}, {fixed(r.trailX), fixed(r.trailY)}});
              });
  return out;
}

void AgainstOpenCvLines(benchmark::State& state) {
  [[maybe_unused]] const auto linked = sParamArray();  // links the filter's class
  PixWorld source(kW, kH);
  krvbench::FillOpaqueRandomImage(source);
  krvbench::FilterRenderTimer timer(kFilterID, source,
                                    {{"Birth Rate", 20},
                                     {"Longevity (secs)", 2},
                                     {"Particle Objects", 1},
                                     {"Radius X", 30},
                                     {"Radius Y", 30}});
  timer.SetRenderTime(4800);
  const std::vector<std::pair<cv::Point, cv::Point>> segments = Segments();
  for (auto _ : state)
    krvbench::CompareWithOpenCvLines("divadevo_dorezid_oz_236k_aa_pixels_float_t16_vs_opencv_line_aa",
                                     [&] { return timer.RenderOnce(); }, segments, kW, kH);
}

const auto* const kRegistered = benchmark::RegisterBenchmark("divadevo_dorezid_oz_vs_line_aa", AgainstOpenCvLines)
                                    ->Iterations(1)
                                    ->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
