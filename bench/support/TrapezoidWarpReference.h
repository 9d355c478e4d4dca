// A 3840 x 2160 float RGBA frame to be drawn onto a trapezoid, with OpenCV's side of the
// comparison: cv::warpPerspective (bilinear, transparent black outside) through the
// destination-to-source homography of the same trapezoid.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "image/PixWorld.h"
#include "platform/math/Geometry.h"
#include "support/UhdRgbaImage.h"

namespace krvbench {

struct TrapezoidWarpReference {
  static constexpr int kWidth = 3840;
  static constexpr int kHeight = 2160;

  PixWorld source{kWidth, kHeight};
  cv::Mat reference = cv::Mat(kHeight, kWidth, CV_32FC4);
  cv::Mat sourceMat;
  cv::Mat toSource;
  // Corners (row, column): the far edge narrowed, as a layer leaning back.
  Vector2 quad[4] = {{200, 900}, {200, 2940}, {2100, 3700}, {2100, 140}};

  TrapezoidWarpReference() {
    FillOpaqueRandomImage(source);
    sourceMat = cv::Mat(kHeight, kWidth, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
    const cv::Point2f from[4] = {{0, 0}, {kWidth, 0}, {kWidth, kHeight}, {0, kHeight}};
    cv::Point2f to[4];
    for (int i = 0; i < 4; ++i) to[i] = cv::Point2f(quad[i].y, quad[i].x);
    // Pixel centres: OpenCV samples at whole positions, the source frame spans [0, W].
    const cv::Mat half = (cv::Mat_<double>(3, 3) << 1, 0, 0.5, 0, 1, 0.5, 0, 0, 1);
    const cv::Mat unhalf = (cv::Mat_<double>(3, 3) << 1, 0, -0.5, 0, 1, -0.5, 0, 0, 1);
    toSource = unhalf * cv::getPerspectiveTransform(to, from) * half;
  }

  void Reference(int threads) {
    cv::setNumThreads(threads);
    cv::warpPerspective(sourceMat, reference, toSource, reference.size(), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP,
                        cv::BORDER_CONSTANT, cv::Scalar(0, 0, 0, 0));
    benchmark::DoNotOptimize(reference.data);
  }
};

}  // namespace krvbench
