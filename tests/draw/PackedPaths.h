// Packed paths written word by word for the tests, independently of the path code's own
// layout helpers.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "draw/FixedPath.h"

namespace draw_test {

struct TestPoint {
  Fixed x;
  Fixed y;
  bool offCurve = false;
};

inline Fixed Px(double pixels) { return static_cast<Fixed>(std::lround(pixels * 65536.0)); }
inline TestPoint On(double x, double y) { return {Px(x), Px(y), false}; }
inline TestPoint Off(double x, double y) { return {Px(x), Px(y), true}; }
inline FixedPoint Pt(double x, double y) { return {Px(x), Px(y)}; }

inline void AppendContour(std::vector<int32_t>& words, const std::vector<TestPoint>& points) {
  const auto n = static_cast<int32_t>(points.size());
  words.push_back(n);
  if (n == 0) return;
  const std::size_t controls = words.size();
  words.resize(words.size() + (points.size() + 31) / 32, 0);
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (points[i].offCurve) words[controls + i / 32] |= static_cast<int32_t>(0x80000000u >> (i % 32));
  }
  for (const TestPoint& p : points) {
    words.push_back(p.x);
    words.push_back(p.y);
  }
}

// Words of a path; an empty point list is a contour of count 0.
inline std::vector<int32_t> PackPath(const std::vector<std::vector<TestPoint>>& contours) {
  std::vector<int32_t> words{static_cast<int32_t>(contours.size())};
  for (const auto& c : contours) AppendContour(words, c);
  return words;
}

inline const FixedPath* AsPath(const std::vector<int32_t>& words) {
  return reinterpret_cast<const FixedPath*>(words.data());
}
inline FixedPath* AsPath(std::vector<int32_t>& words) { return reinterpret_cast<FixedPath*>(words.data()); }

}  // namespace draw_test
