// The reference side of the wipes that only scale alpha: an image of (alpha, 1, 1, 1) taken
// from a wipe's own result before timing, and the frame multiplied by it on row bands at
// once (OpenCV's element-wise arithmetic runs on one thread).
#pragma once

#include <opencv2/core.hpp>

#include "image/PixWorld.h"

namespace krvbench {

inline cv::Mat AlphaFactors(const PixWorld& wiped) {
  const int w = int(wiped.GetWidth()), h = int(wiped.GetHeight());
  cv::Mat factors(h, w, CV_32FC4);
  for (int y = 0; y < h; ++y) {
    const Pix* row = wiped.Line(y).pixels;
    auto* out = factors.ptr<cv::Vec4f>(y);
    for (int x = 0; x < w; ++x) out[x] = cv::Vec4f(row[x].alpha, 1.0f, 1.0f, 1.0f);
  }
  return factors;
}

// f(rows of band b) for each of `bands` row bands of `height` rows, in parallel.
template <class F>
void InRowBands(int height, int bands, const F& f) {
  cv::parallel_for_(cv::Range(0, bands), [&](const cv::Range& range) {
    for (int b = range.start; b < range.end; ++b) f(cv::Range(height * b / bands, height * (b + 1) / bands));
  });
}

inline void MultiplyInBands(const cv::Mat& in, const cv::Mat& factors, cv::Mat& out, int bands) {
  InRowBands(in.rows, bands, [&](const cv::Range& rows) {
    cv::Mat o = out.rowRange(rows);
    cv::multiply(in.rowRange(rows), factors.rowRange(rows), o);
  });
}

}  // namespace krvbench
