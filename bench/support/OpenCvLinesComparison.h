// A particle filter's timed render against OpenCV's anti-aliased lines (shift 8: end points in
// 1/256 pixel) for the segments its particles draw, on an 8-bit image of the frame's size, one
// thread.
#pragma once

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <string>
#include <utility>
#include <vector>

#include "support/CompareInterleaved.h"

namespace krvbench {

using FixedSegments = std::vector<std::pair<cv::Point, cv::Point>>;

template <class Render>
void CompareWithOpenCvLines(const std::string& name, Render render, const FixedSegments& segments, int width,
                            int height, int rounds = 5) {
  cv::Mat lines(height, width, CV_8UC4, cv::Scalar(0, 0, 0, 0));
  CompareInterleaved(
      name, render,
      [&] {
        cv::setNumThreads(1);
        lines.setTo(cv::Scalar(0, 0, 0, 0));
        for (const auto& s : segments) cv::line(lines, s.first, s.second, cv::Scalar(0, 240, 240, 190), 1, cv::LINE_AA, 8);
      },
      rounds);
}

}  // namespace krvbench
