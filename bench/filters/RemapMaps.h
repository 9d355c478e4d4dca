// Maps for OpenCV's bilinear remap worked out in double from a mapping of the distort tests'
// references, over a 3840 x 2160 frame: what the distort benches compare their renders with.
#pragma once

#include <opencv2/core.hpp>

#include <algorithm>
#include <functional>
#include <memory>

#include "tests/filters/distort/DistortMappingReference.h"
#include "tests/filters/distort/WaterWavesSurfaceReference.h"

namespace benchremap {

inline constexpr int kW = 3840, kH = 2160;
inline constexpr double kOutside = -1000.0;  // a map position the remap fills with the border colour

using MappingFunction = std::function<distorttest::Mapped(long x, long y)>;

struct RemapMaps {
  cv::Mat x, y;
};

inline RemapMaps MapsOf(const MappingFunction& mapping) {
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

// The displaced point of the water surface ("Edge Treatment" "Repeat", nothing undistorted).
inline MappingFunction WavesMapping(const wavestest::Settings& settings) {
  auto surface = std::make_shared<wavestest::Surface>(wavestest::MakeSurface(settings, wavestest::Frame{kW, kH}));
  return [surface](long x, long y) {
    double dx, dy;
    wavestest::Slope(*surface, double(x), double(y), dx, dy);
    distorttest::Mapped m;
    m.kind = distorttest::Mapped::kSample;
    m.x = std::clamp(dx * surface->G + double(x), 0.0, kW - 1.0);
    m.y = std::clamp(dy * surface->G + double(y), 0.0, kH - 1.0);
    return m;
  };
}

}  // namespace benchremap
