// A filter's render timed against OpenCV's bilinear remap (16 threads, a black constant
// border) of the same float RGBA frame through maps of source positions worked out before
// timing.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "image/PixWorld.h"
#include "support/CompareInterleaved.h"
#include "support/FilterRenderTimer.h"

namespace krvbench {

struct RemapMaps {
  cv::Mat x, y;
};

// The maps of a width x height frame, `position(x, y)` giving pixel (x, y)'s source position
// as a cv::Point2d; filled on OpenCV's threads.
template <class Position>
RemapMaps MapsOf(int width, int height, const Position& position) {
  RemapMaps maps{cv::Mat(height, width, CV_32FC1), cv::Mat(height, width, CV_32FC1)};
  cv::parallel_for_(cv::Range(0, height), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y)
      for (int x = 0; x < width; ++x) {
        const cv::Point2d p = position(x, y);
        maps.x.at<float>(y, x) = float(p.x);
        maps.y.at<float>(y, x) = float(p.y);
      }
  });
  return maps;
}

// Each of the state's iterations prints the ratio line `name` of `timer`'s render of `source`
// against the remap of `source` through `maps`, the best of 9 rounds taken in alternation.
inline void CompareWithLinearRemap(benchmark::State& state, const std::string& name, FilterRenderTimer& timer,
                                   const PixWorld& source, const RemapMaps& maps) {
  const cv::Mat in(int(source.GetHeight()), int(source.GetWidth()), CV_32FC4, source.GetBaseAddress(),
                   size_t(source.GetRowBytes()));
  cv::setNumThreads(16);
  cv::Mat out;
  for (auto _ : state)
    CompareInterleaved(
        name, [&timer] { return timer.RenderOnce(); },
        [&] { cv::remap(in, out, maps.x, maps.y, cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar::all(0)); }, 9);
}

}  // namespace krvbench
