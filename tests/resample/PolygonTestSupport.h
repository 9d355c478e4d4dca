#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "ResampleTestSupport.h"
#include "platform/math/Geometry.h"

// An independent reference for mapped renders: the homography from the source rectangle onto
// a destination quadrilateral, solved as a linear system in double precision and inverted,
// and the reference pixel of a destination pixel as the area average over the bounding box
// of its four corners mapped back into the source.
namespace polygontest {

using resampletest::Fractions;

// Destination (x = column, y = row) to source (h, v): h = (a·x + b·y + c)/(g·x + h·y + 1) ...
struct Homography {
  double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};  // row major, maps (x, y, 1)

  std::pair<double, double> Apply(double x, double y) const {
    const double w = m[6] * x + m[7] * y + m[8];
    return {(m[0] * x + m[1] * y + m[2]) / w, (m[3] * x + m[4] * y + m[5]) / w};
  }
};

// The homography taking the four `from` points (x, y) to the four `to` points.
inline Homography Solve(const std::array<std::pair<double, double>, 4>& from,
                        const std::array<std::pair<double, double>, 4>& to) {
  double a[8][9] = {};
  for (int i = 0; i < 4; ++i) {
    const double x = from[i].first, y = from[i].second, u = to[i].first, v = to[i].second;
    const double r0[9] = {x, y, 1, 0, 0, 0, -u * x, -u * y, u};
    const double r1[9] = {0, 0, 0, x, y, 1, -v * x, -v * y, v};
    std::copy(r0, r0 + 9, a[2 * i]);
    std::copy(r1, r1 + 9, a[2 * i + 1]);
  }
  for (int c = 0; c < 8; ++c) {
    int pivot = c;
    for (int r = c + 1; r < 8; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
    std::swap(a[c], a[pivot]);
    for (int r = 0; r < 8; ++r) {
      if (r == c) continue;
      const double f = a[r][c] / a[c][c];
      for (int k = c; k < 9; ++k) a[r][k] -= f * a[c][k];
    }
  }
  Homography h;
  for (int i = 0; i < 8; ++i) h.m[i] = a[i][8] / a[i][i];
  h.m[8] = 1.0;
  return h;
}

// Corners (row, column) as (x, y) pairs.
inline std::array<std::pair<double, double>, 4> AsPoints(const Vector2* corners) {
  std::array<std::pair<double, double>, 4> out;
  for (int i = 0; i < 4; ++i) out[i] = {corners[i].y, corners[i].x};
  return out;
}

// 1/256 pixel, truncated toward zero; values within solver noise of a step count as on it.
inline int64_t ToFixed(double v) {
  const double scaled = v * 256.0, nearest = std::round(scaled);
  return static_cast<int64_t>(std::fabs(scaled - nearest) < 1e-6 ? nearest : scaled);
}

// The reference of destination pixel (x, y) under the map destination -> source: the box
// around its four mapped corners in 1/256 pixel, widened to a pixel as the samplers do.
inline Fractions ReferencePixel(const PixWorld& source, const Homography& toSource, int x, int y,
                                bool opaque = false) {
  int64_t x0 = INT64_MAX, x1 = INT64_MIN, y0 = INT64_MAX, y1 = INT64_MIN;
  for (int dy = 0; dy <= 1; ++dy)
    for (int dx = 0; dx <= 1; ++dx) {
      const auto [h, v] = toSource.Apply(x + dx, y + dy);
      x0 = std::min(x0, ToFixed(h));
      x1 = std::max(x1, ToFixed(h));
      y0 = std::min(y0, ToFixed(v));
      y1 = std::max(y1, ToFixed(v));
    }
  if (x1 < 0 || x0 >= source.GetWidth() * 256 || y1 < 0 || y0 >= source.GetHeight() * 256) return Fractions{};
  if (x1 - x0 <= 255) {
    const int64_t pad = (257 - (x1 - x0)) >> 1;
    x0 -= pad, x1 += pad;
  }
  if (y1 - y0 <= 255) {
    const int64_t pad = (257 - (y1 - y0)) >> 1;
    y0 -= pad, y1 += pad;
  }
  return resampletest::ReferenceArea(source, x0, x1, y0, y1, opaque);
}

// Whether (x, y) lies inside the convex quadrilateral (corners row first, either winding).
inline bool InsideQuad(const Vector2* q, double x, double y) {
  int positive = 0, negative = 0;
  for (int i = 0; i < 4; ++i) {
    const Vector2 a = q[i], b = q[(i + 1) % 4];
    const double cross = (double(b.y) - a.y) * (y - a.x) - (double(b.x) - a.x) * (x - a.y);
    positive += cross > 0;
    negative += cross < 0;
  }
  return positive == 0 || negative == 0;
}

// A pixel no render writes by accident.
inline Pix Marker() { return resampletest::MakePixel(0.5, 0.25, 0.125, 0.0625); }

}  // namespace polygontest
