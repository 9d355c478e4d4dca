// A variable-radius blur renderer's whole Render at 16 workers on an opaque random
// 3840 x 2160 RGBA float frame, against OpenCV's box filter at the renderer's largest radius
// on the same image (CV_32FC4, edges repeated). The two are timed in alternation, so a change
// of load reaches both alike.
#pragma once

#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <functional>

#include "compat/Multiprocessing.h"
#include "image/PixWorld.h"
#include "support/BenchHost.h"
#include "support/CompareInterleaved.h"
#include "support/UhdRgbaImage.h"

namespace krvbench {

// render(host, source, dest) renders once and answers the largest render radius.
inline void VariableBlurAgainstBox(const char* name,
                                   const std::function<float(BenchHost&, const PixWorld&, PixWorld&)>& render) {
  constexpr int kW = 3840, kH = 2160;
  constexpr int kRounds = 5;
  MPSetProcessorsForTesting(16);
  PixWorld source(kW, kH), dest(kW, kH);
  FillOpaqueRandomImage(source);
  BenchHost host;
  float radius = 0.0f;
  auto ours = [&] {
    radius = render(host, source, dest);
    benchmark::DoNotOptimize(dest.GetBaseAddress());
  };
  ours();
  const int k = 2 * int(std::ceil(radius)) + 1;
  const cv::Mat in(kH, kW, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
  cv::Mat out;
  auto reference = [&] { cv::blur(in, out, cv::Size(k, k), cv::Point(-1, -1), cv::BORDER_REPLICATE); };
  CompareInterleaved(name, ours, reference, kRounds);
  MPSetProcessorsForTesting(0);
}

}  // namespace krvbench
