// The picture the edge filters' benches render: a UHD RGBA float frame, opaque inside a
// 200-pixel margin with the alpha ramping over 60 pixels, colours by position, and its alpha
// as an OpenCV plane.
#pragma once

#include <opencv2/core.hpp>

#include <algorithm>

#include "image/PixWorld.h"

namespace edgebench {

inline constexpr int kW = 3840, kH = 2160;

inline void FillSoftRectangle(PixWorld& world, cv::Mat& alpha) {
  for (int y = 0; y < kH; ++y) {
    PixFloat* row = world.Line(y).pixels;
    float* plane = alpha.ptr<float>(y);
    for (int x = 0; x < kW; ++x) {
      const int inside = std::min({x - 200, y - 200, kW - 201 - x, kH - 201 - y});
      const float a = std::clamp(float(inside + 1) / 61.0f, 0.0f, 1.0f);
      row[x] = PixFloat{{a, float(x) / kW, float(y) / kH, 0.5f}};
      plane[x] = a;
    }
  }
}

}  // namespace edgebench
