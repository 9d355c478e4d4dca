// The distort filters' whole renders at best quality and 16 workers, without the pixel chooser,
// on an opaque 3840 x 2160 RGBA float frame, against OpenCV's bilinear remap (16 threads,
// transparent outside) through maps of the same mapping worked out in double before timing.
// A one-pixel box at a point is the bilinear sample there, so both do the same work per
// pixel; the remap looks up the copied pixels too (maps at their own positions).
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "filters/distort/bulge/KRVBulgeFilter.h"
#include "filters/distort/lens/LensFilter.h"
#include "filters/distort/twirl/KRVTwirlFilter.h"
#include "support/CompareInterleaved.h"
#include "support/FilterRenderTimer.h"
#include "support/UhdRgbaImage.h"

namespace {

constexpr int kW = 3840, kH = 2160;
constexpr double kOutside = -1000.0;  // a map position the remap fills with the border colour

using Point = std::array<double, 2>;
using MappingFunction = std::function<Point(double x, double y)>;

// "Angle" 90, radius 30 % of the sides' sum about the centre.
Point Twirl(double x, double y) {
  const double cx = kW / 2.0, cy = kH / 2.0, r = 30.0 / 160.0 * (kW + kH), half = r / 2.0;
  const double dx = x - cx, dy = y - cy, d = std::hypot(dx, dy);
  if (d >= r) return {x, y};
  const double u = (d - half) / half, turn = u * u * u / 10.0 - 3.0 * d / (5.0 * half) + 1.1;
  const double a = std::atan2(dy, dx) - std::numbers::pi / 2.0 * turn;
  return {cx + d * std::cos(a), cy + d * std::sin(a)};
}

// Defaults: a disc of a quarter of the diagonal's radius, convergence 100 %.
Point Lens(double x, double y) {
  const double r = std::hypot(double(kW), double(kH)) / 4.0, dx = x - kW / 2.0, dy = y - kH / 2.0;
  const double d2 = dx * dx + dy * dy;
  if (d2 > r * r) return {kOutside, kOutside};
  const double s = d2 / (r * r);
  return {x - s * dx, y - s * dy};
}

// The radial profile of "Depth" 50 at a quarter height h, sampled as the filter does.
std::vector<double> BulgeProfile(double h, double depth) {
  std::vector<double> table(502, 1.0);
  table[0] = 0.0;
  const double samples = 1500.0 * std::numbers::sqrt2, step = 4.0 * h / 500.0;
  double target = step, lastR = 0.0, lastV = 0.0;
  size_t entry = 1;
  for (long n = 1; double(n) <= samples && entry < table.size(); ++n) {
    const double l = 4.0 * std::numbers::sqrt2 * h * double(n) / samples;
    const double o = -depth * l * std::exp(-l * l / (4.0 * h * h));
    const double r = (l - o) / std::numbers::sqrt2, v = (l + o) / std::numbers::sqrt2;
    if (r <= target) continue;
    table[entry++] = ((target - lastR) * v + (r - target) * lastV) / (r - lastR) / r;
    target += step;
    lastR = r;
    lastV = v;
  }
  return table;
}

// "Depth" 50, "Height" 50: a circle of radius 1080.
Point Bulge(double x, double y) {
  static const double h = kH * 0.5 / 4.0;
  static const std::vector<double> table = BulgeProfile(h, 0.5);
  const double dx = x - kW / 2.0, dy = y - kH / 2.0, rho = std::hypot(dx, dy);
  if (rho > 4.0 * h) return {x, y};
  const double t = rho / (4.0 * h / 500.0 + 1e-6);
  const long i = std::lround(t);
  const double phi = t - double(i), s = (1.0 - phi) * table[size_t(i)] + phi * table[size_t(i) + 1];
  return {kW / 2.0 + s * dx, kH / 2.0 + s * dy};
}

struct RemapMaps {
  cv::Mat x, y;
};

RemapMaps MapsOf(const MappingFunction& mapping) {
  RemapMaps maps{cv::Mat(kH, kW, CV_32FC1), cv::Mat(kH, kW, CV_32FC1)};
  cv::parallel_for_(cv::Range(0, kH), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      float* mx = maps.x.ptr<float>(y);
      float* my = maps.y.ptr<float>(y);
      for (int x = 0; x < kW; ++x) {
        const Point p = mapping(double(x), double(y));
        mx[x] = float(p[0]);
        my[x] = float(p[1]);
      }
    }
  });
  return maps;
}

struct Line {
  const char* name;
  int32_t filterId;
  std::vector<krvbench::FilterSetting> settings;
  MappingFunction mapping;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Links the filters' classes.
  [[maybe_unused]] const auto twirl = KRVTwirlFilterNS::sParamArray();
  [[maybe_unused]] const auto lens = LensFilterNS::sParamArray();
  [[maybe_unused]] const auto bulge = KRVBulgeFilterNS::sParamArray();
  cv::setNumThreads(16);
  PixWorld source(kW, kH);
  krvbench::FillOpaqueRandomImage(source);
  const cv::Mat in(kH, kW, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
  const krvbench::FilterSetting noChooser{"PixelChooser", 0.0};
  const std::vector<Line> lines = {
      {"twirl_a90_float_t16_vs_opencv_remap_linear", KRVTwirlFilterNS::kFilterID, {{"Angle", 90.0}, noChooser}, &Twirl},
      {"lens_c100_float_t16_vs_opencv_remap_linear", LensFilterNS::kFilterID,
       {{"Enable Beat Reactor", 0.0}, noChooser}, &Lens},
      {"bulge_d50_float_t16_vs_opencv_remap_linear", KRVBulgeFilterNS::kFilterID,
       {{"Depth", 50.0}, {"Height", 50.0}, {"Enable Beat Reactor", 0.0}, noChooser}, &Bulge},
  };
  for (const Line& line : lines) {
    const RemapMaps maps = MapsOf(line.mapping);
    krvbench::FilterRenderTimer timer(line.filterId, source, line.settings);
    cv::Mat out;
    krvbench::CompareInterleaved(
        line.name, [&timer] { return timer.RenderOnce(); },
        [&] { cv::remap(in, out, maps.x, maps.y, cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar::all(0)); }, 9);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
