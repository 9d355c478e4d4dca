// The row kernel a vector blur of length 20 along (20, 0) amounts to on an opaque image away
// from the edges: 22 samples 0.90625 pixel apart from x - 10, their bilinear weights gathered
// per pixel offset from -10 to 10. What the vector blur benches compare with cv::filter2D.
#pragma once

#include <opencv2/core.hpp>

namespace vectorblurline {

inline constexpr int kSamples = 22;
inline constexpr int kStep256 = 232;  // truncate(20 / 22 * 256)

inline cv::Mat LineKernel() {
  cv::Mat kernel = cv::Mat::zeros(1, 21, CV_32F);
  for (int k = 0; k < kSamples; ++k) {
    const int position = -10 * 256 + k * kStep256;
    const int whole = position >> 8, fraction = position & 0xFF;
    kernel.at<float>(0, whole + 10) += float(256 - fraction) / 256.0f / kSamples;
    if (fraction != 0) kernel.at<float>(0, whole + 11) += float(fraction) / 256.0f / kSamples;
  }
  return kernel;
}

}  // namespace vectorblurline
