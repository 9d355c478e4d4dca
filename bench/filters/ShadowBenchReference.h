// OpenCV's form of a drop shadow on a 3840 x 2160 RGBA float frame, for the shadow filters'
// cases: the alpha moved by the offset (bilinear), blurred by a Gaussian matched to the one
// tent pass of the alpha process, and the source laid over the black shadow.
#pragma once

#include <cmath>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "filters/threed/common/ShadowGeometry.h"

namespace shadowbench {

constexpr int kW = 3840, kH = 2160;
constexpr float kDistance = 5, kDirection = 135, kBloom = 10, kStrength = 0.5f;

class OpenCVShadow {
 public:
  explicit OpenCVShadow(const cv::Mat& source) : mSource(source) {
    const float u = shadow::FrameScale(kW, kH, 1, 1);
    const float angle = shadow::ShadowAngle(kDirection);
    mShift = cv::Matx23d(1, 0, kDistance * std::cos(angle) * u, 0, 1, -kDistance * std::sin(angle) * u);
    // The tent radius the alpha process runs: a quarter of the bloom, frame-scaled, widened by
    // 1.35 and by the tent's own 1.54; a tent of radius R has variance R (R + 2) / 6.
    const double r = 0.25 * kBloom * u * 1.35 * 1.54;
    mSigma = std::sqrt(r * (r + 2) / 6);
  }

  void Render() {
    cv::extractChannel(mSource, mSourceAlpha, 3);
    cv::warpAffine(mSourceAlpha, mShadow, mShift, mSourceAlpha.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT, 0);
    cv::GaussianBlur(mShadow, mShadow, cv::Size(0, 0), mSigma);
    // t = shadow x strength x (1 - source alpha); a = source alpha + t; colour = source x
    // source alpha / a over black.
    cv::subtract(1.0, mSourceAlpha, mWeight);
    cv::multiply(mShadow, mWeight, mWeight, kStrength);
    cv::add(mSourceAlpha, mWeight, mAlpha);
    cv::divide(mSourceAlpha, mAlpha, mRatio);
    cv::Mat planes[4] = {mRatio, mRatio, mRatio, cv::Mat::ones(mRatio.size(), CV_32F)};
    cv::merge(planes, 4, mRatio4);
    cv::multiply(mSource, mRatio4, mOut);
    cv::insertChannel(mAlpha, mOut, 3);
  }

 private:
  const cv::Mat& mSource;
  cv::Matx23d mShift;
  double mSigma = 1;
  cv::Mat mSourceAlpha, mShadow, mWeight, mAlpha, mRatio, mRatio4, mOut;
};

}  // namespace shadowbench
