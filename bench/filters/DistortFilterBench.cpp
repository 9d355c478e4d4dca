// The distort filters' whole renders at best quality and 16 workers, without the pixel chooser,
// on an opaque 3840 x 2160 RGBA float frame, against OpenCV's bilinear remap (16 threads,
// transparent outside) through maps of the same mapping worked out in double before timing
// (the tests' references).
// A one-pixel box at a point is the bilinear sample there, so both do the same work per
// pixel; the remap looks up the copied pixels too (maps at their own positions).
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "filters/distort/bulge/KRVBulgeFilter.h"
#include "filters/distort/ezwaves/EZWavesFilter.h"
#include "filters/distort/lens/LensFilter.h"
#include "filters/distort/twirl/KRVTwirlFilter.h"
#include "filters/distort/waterwaves/WaterWavesFilter.h"
#include "RemapMaps.h"
#include "support/CompareInterleaved.h"
#include "support/FilterRenderTimer.h"
#include "support/UhdRgbaImage.h"
#include "tests/filters/distort/BulgeReference.h"
#include "tests/filters/distort/LensReference.h"
#include "tests/filters/distort/TwirlReference.h"
#include "tests/filters/distort/WaterWavesSurfaceReference.h"

namespace {

constexpr int kW = 3840, kH = 2160;

using benchremap::MapsOf;
using benchremap::MappingFunction;
using benchremap::RemapMaps;
using benchremap::WavesMapping;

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
  [[maybe_unused]] const auto waterWaves = WaterWavesFilterNS::sParamArray();
  [[maybe_unused]] const auto ezRipples = EZRipplesFilterNS::sParamArray();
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
      // Five waves under the spotlight, no reflections.
      {"water_waves_defaults_float_t16_vs_opencv_remap_linear", WaterWavesFilterNS::kFilterID, {noChooser},
       WavesMapping({})},
      {"water_waves_n100_float_t16_vs_opencv_remap_linear", WaterWavesFilterNS::kFilterID,
       {{"Number of Waves", 100.0}, {"Spotlight Intensity", 0.0}, noChooser},
       WavesMapping({.waves = 100, .spotIntensity = 0})},
      // Three waves, no lighting.
      {"ez_ripples_defaults_float_t16_vs_opencv_remap_linear", EZRipplesFilterNS::kFilterID, {noChooser},
       WavesMapping({.waves = 3, .amplitude = 40, .speed = 15, .direction = 81, .spread = 30, .wavelength = 14,
                     .wavelengthSpread = 55.9f, .spotIntensity = 0})},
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
