// "KRV Lens Star"'s whole render at 16 workers on a 3840 x 2160 RGBA float frame, dark and
// opaque with 2000 isolated white pixels ("Hard Match" on, "Star Length" 30 so L = 576,
// "Star Angle" 30, "Rainbow" 50, best quality), against OpenCV drawing the same stars' rays:
// each star's two rays as anti-aliased segments of length 2L (4000 segments) with cv::line
// and 8 fractional bits into a CV_8UC4 frame of the same size, on one thread as OpenCV draws
// lines. The two are timed in alternation, so a change of load reaches both alike.
#include <benchmark/benchmark.h>

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

#include "filters/stylize/lensstar/LensStarFilter.h"
#include "support/CompareInterleaved.h"
#include "support/FilterRenderTimer.h"

namespace {

constexpr int kW = 3840, kH = 2160;
constexpr int kStars = 2000;
constexpr int kRounds = 5;

struct Point {
  int x, y;
};

// Stars at least three pixels apart, so each is a lone local maximum.
std::vector<Point> StarPositions() {
  std::mt19937 rng(2000);
  std::uniform_int_distribution<int> x(3, kW - 4), y(3, kH - 4);
  std::vector<Point> stars;
  std::vector<uint8_t> taken(size_t(kW) * kH, 0);
  while (int(stars.size()) < kStars) {
    const Point p{x(rng), y(rng)};
    bool clear = true;
    for (int dy = -3; dy <= 3 && clear; ++dy)
      for (int dx = -3; dx <= 3 && clear; ++dx) clear = taken[size_t(p.y + dy) * kW + size_t(p.x + dx)] == 0;
    if (!clear) continue;
    taken[size_t(p.y) * kW + size_t(p.x)] = 1;
    stars.push_back(p);
  }
  return stars;
}

void LensStarAgainstOpenCV(benchmark::State& state) {
  [[maybe_unused]] const auto linked = LensStarFilterNS::sParamArray();  // links the filter's class
  const std::vector<Point> stars = StarPositions();
  PixWorld source(kW, kH);
  for (int y = 0; y < kH; ++y) {
    PixFloat* row = source.Line(y).pixels;
    for (int x = 0; x < kW; ++x) row[x] = PixFloat{{1.0f, 0.05f, 0.06f, 0.1f}};
  }
  for (const Point& p : stars) source.Line(p.y).pixels[p.x] = PixFloat{{1.0f, 1.0f, 1.0f, 1.0f}};
  krvbench::FilterRenderTimer timer(LensStarFilterNS::kFilterID, source,
                                    {{"Hard Match", 1.0}, {"Star Length", 30.0}, {"Star Angle", 30.0},
                                     {"Rainbow", 50.0}, {"PixelChooser", 0.0}});

  // The rays of the effect: directions (90 - angle) degrees and that + 90, L to either side.
  const double length = 0.3 * 0.5 * kW;
  const double theta = (90.0 - 30.0) * std::numbers::pi / 180.0;
  struct Segment {
    cv::Point a, b;
  };
  std::vector<Segment> segments;
  for (const Point& p : stars)
    for (double phi : {theta, theta + std::numbers::pi / 2}) {
      const double dx = std::cos(phi) * length, dy = std::sin(phi) * length;
      segments.push_back({cv::Point(int(std::lround((p.x - dx) * 256)), int(std::lround((p.y - dy) * 256))),
                          cv::Point(int(std::lround((p.x + dx) * 256)), int(std::lround((p.y + dy) * 256)))});
    }
  cv::Mat frame(kH, kW, CV_8UC4, cv::Scalar(255, 13, 15, 26));
  const cv::Scalar white(255, 255, 255, 255);
  for (auto _ : state)
    krvbench::CompareInterleaved(
        "lens_star_2000_hq_float_t16_vs_opencv_line_aa", [&] { return timer.RenderOnce(); },
        [&] {
          for (const Segment& s : segments) cv::line(frame, s.a, s.b, white, 1, cv::LINE_AA, 8);
        },
        kRounds);
}

// Run once by the program's benchmark pass: the comparison prints its own ratio line.
const auto* const kRegistered = benchmark::RegisterBenchmark("lens_star_2000_vs_opencv", LensStarAgainstOpenCV)
                                    ->Iterations(1)
                                    ->Unit(benchmark::kMillisecond);

}  // namespace
