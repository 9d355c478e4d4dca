// "KRV Zururiviva"'s whole render at best quality and 16 workers on a 3840 x 2160 RGBA float
// frame with 1 % of its pixels opaque in random colours, "Amount" 40 now and 60 one frame on
// ("Shutter Angle" 360), twists 0, against OpenCV drawing the same streaks (end points from the
// same projection) as anti-aliased lines with 8 fractional bits into an 8-bit frame of that
// size, on one thread as OpenCV draws. Timed in alternation.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <random>
#include <vector>

#include "filters/stylize/zururiviva/ZururivivaFilter.h"
#include "filters/stylize/zururiviva/ZururivivaGeometry.h"
#include "pixelops/blend/StdRand.h"
#include "support/CompareInterleaved.h"
#include "support/FilterRenderTimer.h"

namespace {

using namespace KRVZururivivaFilterNS;

constexpr int kW = 3840, kH = 2160;
constexpr int kRounds = 5;

struct Segment {
  cv::Point a, b;
  cv::Scalar colour;
};

// One opaque pixel in a hundred, in random colours; the rest clear.
void FillSparse(PixWorld& image) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(0.0f, 1.0f);
  for (int y = 0; y < kH; ++y) {
    PixFloat* row = image.Line(y).pixels;
    for (int x = 0; x < kW; ++x) {
      const bool on = u(rng) < 0.01f;
      row[x] = on ? PixFloat{1.0f, u(rng), u(rng), u(rng)} : PixFloat{0.0f, 0.0f, 0.0f, 0.0f};
    }
  }
}

// The streaks the render draws, as 24.8 fixed-point segments.
std::vector<Segment> Streaks(const PixWorld& source) {
  const TwistTable flat = MakeTwistTable(0.0f, 0.0f);
  ScatterTable table;
  MakeScatterTable(table, 1, 40.0f, 60.0f, 1.0f, 1.0f);
  const StreakFrame frame{kW, kW * 0.5f, kH * 0.5f, 1.0f / kW};
  std::vector<Segment> segments;
  for (int y = 0; y < kH; ++y) {
    const PixFloat* row = source.Line(y).pixels;
    StdRand random(RowSeed(1, y));
    for (int x = 0; x < kW; ++x) {
      if (row[x].alpha == 0.0f) continue;
      Streak s;
      if (!ProjectStreak(frame, flat, flat, table, ScatterIndex(random.Raw()), x, y, s)) continue;
      auto fixed = [](float v) { return int(std::lround(double(v) * 256.0)); };
      segments.push_back({{fixed(s.x1), fixed(s.y1)}, {fixed(s.x2), fixed(s.y2)},
                          cv::Scalar(row[x].blue * 255, row[x].green * 255, row[x].red * 255, 255)});
    }
  }
  return segments;
}

void ZururivivaAgainstLineAA(benchmark::State& state) {
  [[maybe_unused]] const auto linked = sParamArray();  // links the filter's class
  cv::setNumThreads(1);
  PixWorld source(kW, kH);
  FillSparse(source);
  krvbench::FilterRenderTimer timer(kFilterID, source,
                                    {{"PixelChooser", 0.0},
                                     {"Amount", 40.0, 0.0, 0},
                                     {"Amount", 60.0, 0.0, 100},
                                     {"Shutter Angle", 360.0}});
  const std::vector<Segment> segments = Streaks(source);
  cv::Mat frame(kH, kW, CV_8UC4);
  auto draw = [&] {
    frame.setTo(cv::Scalar::all(0));
    for (const Segment& s : segments) cv::line(frame, s.a, s.b, s.colour, 1, cv::LINE_AA, 8);
  };
  for (auto _ : state)
    krvbench::CompareInterleaved("zururiviva_streaks_hq_float_t16_vs_opencv_line_aa",
                                 [&] { return timer.RenderOnce(); }, draw, kRounds);
}

// Run once by the program's benchmark pass: the comparison prints its own ratio line.
const auto* const kRegistered = benchmark::RegisterBenchmark("zururiviva_vs_line_aa", ZururivivaAgainstLineAA)
                                    ->Iterations(1)
                                    ->Unit(benchmark::kMillisecond);

}  // namespace
