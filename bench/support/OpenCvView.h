// A float frame seen as an OpenCV matrix over the same pixels, for the reference sides.
#pragma once

#include <opencv2/core.hpp>

#include "image/PixWorld.h"

namespace krvbench {

inline cv::Mat AsMat(const PixWorld& image) {
  return cv::Mat(image.GetHeight(), image.GetWidth(), CV_32FC4, image.GetBaseAddress(), size_t(image.GetRowBytes()));
}

}  // namespace krvbench
