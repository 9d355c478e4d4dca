// The distort filters' whole renders at best quality and 16 workers, without the pixel chooser,
// on an opaque 3840 x 2160 RGBA float frame, against OpenCV's bilinear remap (16 threads,
// transparent outside) through maps of the same mapping worked out in double before timing
// (the tests' references).
// A one-pixel box at a point is the bilinear sample there, so both do the same work per
// pixel; the remap looks up the copied pixels too (maps at their own positions).
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <functional>
#include <string>
#include <vector>

#include "filters/distort/bulge/KRVBulgeFilter.h"
#include "filters/distort/lens/LensFilter.h"
#include "filters/distort/twirl/KRVTwirlFilter.h"
#include "support/CompareInterleaved.h"
#include "support/FilterRenderTimer.h"
#include "support/UhdRgbaImage.h"
#include "tests/filters/distort/BulgeReference.h"
#include "tests/filters/distort/LensReference.h"
#include "tests/filters/distort/TwirlReference.h"

namespace {

constexpr int kW = 3840, kH = 2160;
constexpr double kOutside = -1000.0;  // a map position the remap fills with the border colour

using MappingFunction = std::function<distorttest::Mapped(long x, long y)>;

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
        const distorttest::Mapped m = mapping(x, y);
        const bool copy = m.kind == distorttest::Mapped::kCopy, clear = m.kind == distorttest::Mapped::kTransparent;
        mx[x] = float(copy ? double(x) : clear ? kOutside : m.x);
        my[x] = float(copy ? double(y) : clear ? kOutside : m.y);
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
  using namespace distorttest;
  const BulgeSettings bulgeSettings{.depth = 50, .height = 50};
  const BulgeGeometry bulgeGeometry = BulgeGeometryOf(bulgeSettings, kW, kH);
  const std::vector<Line> lines = {
      {"twirl_a90_float_t16_vs_opencv_remap_linear", KRVTwirlFilterNS::kFilterID, {{"Angle", 90.0}, noChooser},
       [](long x, long y) { return TwirlMap(TwirlSettings{.angle = 90}, kW, kH, x, y); }},
      {"lens_c100_float_t16_vs_opencv_remap_linear", LensFilterNS::kFilterID, {{"Enable Beat Reactor", 0.0}, noChooser},
       [](long x, long y) { return LensMap(LensSettings{}, kW, kH, x, y); }},
      {"bulge_d50_float_t16_vs_opencv_remap_linear", KRVBulgeFilterNS::kFilterID,
       {{"Depth", 50.0}, {"Height", 50.0}, {"Enable Beat Reactor", 0.0}, noChooser},
       [&](long x, long y) { return BulgeMap(bulgeSettings, bulgeGeometry, kW, kH, x, y); }},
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
