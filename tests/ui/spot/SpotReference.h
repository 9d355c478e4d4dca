// Independent double-precision geometry for checking SpotShape: the signed distance of a
// point to a closed polygon (negative inside by the even-odd rule, the nearest segment's
// Euclidean distance in size).
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

struct RefPoint {
  double x = 0.0;
  double y = 0.0;
};

inline double RefSegmentDistance(RefPoint p, RefPoint a, RefPoint b) {
  const double ex = b.x - a.x, ey = b.y - a.y;
  const double lengthSquared = ex * ex + ey * ey;
  double t = lengthSquared > 0.0 ? ((p.x - a.x) * ex + (p.y - a.y) * ey) / lengthSquared : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * ex), p.y - (a.y + t * ey));
}

inline double RefPolygonDistance(const std::vector<RefPoint>& polygon, RefPoint p) {
  double nearest = std::numeric_limits<double>::infinity();
  bool inside = false;
  for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const RefPoint a = polygon[j], b = polygon[i];
    nearest = std::min(nearest, RefSegmentDistance(p, a, b));
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (b.x - a.x) * (p.y - a.y) / (b.y - a.y)) {
      inside = !inside;
    }
  }
  return inside ? -nearest : nearest;
}
