// A reference side's work on row bands of an image at once, as the filters' line groups run.
#pragma once

#include <opencv2/core.hpp>

namespace krvbench {

// f(rows) for each of `bands` bands of `height` rows, on OpenCV's threads.
template <class F>
void ForRowBands(int height, int bands, const F& f) {
  cv::parallel_for_(cv::Range(0, bands), [&](const cv::Range& range) {
    for (int b = range.start; b < range.end; ++b) f(cv::Range(height * b / bands, height * (b + 1) / bands));
  });
}

}  // namespace krvbench
