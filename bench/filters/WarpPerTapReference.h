// The OpenCV form of the multi-pass blurs' taps, the reference of their benchmarks: one
// cv::warpAffine (bilinear, edges repeated) per tap of each pass of the plan, accumulated with
// cv::scaleAdd, the passes ping-ponging.
#pragma once

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <array>
#include <cmath>
#include <functional>
#include <utility>

#include "filters/blur/common/SamplePlan.h"

namespace krvbench {

// The destination-to-source map of one tap: 2 x 3, for cv::WARP_INVERSE_MAP.
using TapMap = std::function<cv::Mat(int n, int i, const std::array<double, 2>& steps)>;

// The plan's passes, each tap warped from the image before and added with its weight 1/n.
struct WarpPerTap {
  WarpPerTap(blurfamily::SamplePlan p, std::array<double, 2> e, TapMap m) : plan(p), extents(e), map(std::move(m)) {}

  blurfamily::SamplePlan plan;
  std::array<double, 2> extents;
  TapMap map;
  cv::Mat a, b, tap;

  void Run(const cv::Mat& source) {
    source.copyTo(a);
    b.create(source.size(), source.type());
    std::array<double, 2> steps = extents;
    for (size_t kind = 0; kind < blurfamily::kPassKinds.size(); ++kind) {
      const int n = blurfamily::kPassKinds[kind];
      for (int pass = 0; pass < plan.passes[kind]; ++pass) {
        for (double& s : steps) s /= n;
        b.setTo(cv::Scalar::all(0));
        for (int i = 0; i < n; ++i) {
          cv::warpAffine(a, tap, map(n, i, steps), a.size(), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP, cv::BORDER_REPLICATE);
          cv::scaleAdd(tap, 1.0 / n, b, b);
        }
        cv::swap(a, b);
      }
    }
  }
};

// Turn by beta and scale by k about the centre (cx, cy), as the spiral taps do.
inline cv::Mat TurnAndScale(double beta, double k, double cx, double cy) {
  const double c = k * std::cos(beta), s = k * std::sin(beta);
  return (cv::Mat_<double>(2, 3) << c, s, cx - c * cx - s * cy, -s, c, cy + s * cx - c * cy);
}

}  // namespace krvbench
