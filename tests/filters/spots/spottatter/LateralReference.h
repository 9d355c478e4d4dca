// Independent references for the lateral model: the signed distance to a polygon computed in
// double, positive inside (even-odd rule, so both lobes of a crossed outline are inside).
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace lateralref {

struct Point {
  double x, y;
};

inline double SegmentDistance(Point p, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

inline bool Inside(Point p, const std::vector<Point>& poly) {
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Point a = poly[i], b = poly[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

inline double SignedDistance(Point p, const std::vector<Point>& poly) {
  double d = 1e300;
  for (size_t i = 0; i < poly.size(); ++i) d = std::min(d, SegmentDistance(p, poly[i], poly[(i + 1) % poly.size()]));
  return Inside(p, poly) ? d : -d;
}

}  // namespace lateralref
