// The frame the edge filters' benchmarks render: opaque inside a 200-pixel margin, the alpha
// ramping over 60 pixels on transparency, colours by position; its alpha plane for OpenCV.
#pragma once

#include <opencv2/core.hpp>

#include <algorithm>

#include "image/PixWorld.h"

namespace edgebench {

inline void FillSoftRectangle(PixWorld& world, cv::Mat& alpha) {
  const int w = int(world.GetWidth()), h = int(world.GetHeight());
  for (int y = 0; y < h; ++y) {
    PixFloat* row = world.Line(y).pixels;
    float* plane = alpha.ptr<float>(y);
    for (int x = 0; x < w; ++x) {
      const int inside = std::min({x - 200, y - 200, w - 201 - x, h - 201 - y});
      const float a = std::clamp(float(inside + 1) / 61.0f, 0.0f, 1.0f);
      row[x] = PixFloat{{a, float(x) / float(w), float(y) / float(h), 0.5f}};
      plane[x] = a;
    }
  }
}

}  // namespace edgebench
