// Where a Griddler pixel takes its value from, worked out in double precision from the tile
// grid: the tile the pixel lies in and its offset from the tile centre turned and scaled;
// shared by the tests and the bench (no test framework here).
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "DistortMappingReference.h"

namespace distorttest {

struct GriddlerSettings {
  double horizontal = 100, vertical = 100;
  bool lock = false;
  double tileSize = 10, rotation = 0;
  bool cut = true;
  double undistort = 0;
  bool composite = false;
};

inline void Apply(BaseKeyFrame& key, const GriddlerSettings& s) {
  SetFloat(key, 0x1, float(s.horizontal));
  SetFloat(key, 0x2, float(s.vertical));
  SetInt(key, 0x8E000B, s.lock ? 1 : 0);
  SetFloat(key, 0x3, float(s.tileSize));
  SetFloat(key, 0x4, float(s.rotation));
  SetInt(key, 0x5, s.cut ? 1 : 0);
  SetFloat(key, 0x7A0008, float(s.undistort));
  SetInt(key, 0x8E0068, s.composite ? 1 : 0);
}

// The grid of one layer: w x h output pixels, scale = output pixels per layer unit.
struct GriddlerGrid {
  GriddlerGrid(const GriddlerSettings& s, long w, long h, double scaleX = 1.0, double scaleY = 1.0)
      : s(s), sx(scaleX), sy(scaleY) {
    const double spanX = double(w - 1) / sx, spanY = double(h - 1) / sy;
    gx = spanX / 2.0;
    gy = spanY / 2.0;
    T = std::max(2.0, s.tileSize / 100.0 * std::hypot(spanX, spanY) / 2.0);
    half = T / 2.0;
    sh = s.horizontal / 100.0;
    sv = s.lock ? sh : s.vertical / 100.0;
    const double r = s.rotation * std::numbers::pi / 180.0;
    m00 = std::cos(r) / sh;
    m01 = std::sin(r) / sh;
    m10 = -std::sin(r) / sv;
    m11 = std::cos(r) / sv;
  }

  // A pixel's tile: offset from the centre, the centre, the turned offset; `undecided` when the
  // pixel lies on a tile border, where single precision may choose either tile.
  struct Point {
    double du, dv, cx, cy, ox, oy;
    bool undecided;
  };

  Point At(long x, long y) const {
    auto cell = [this](double u, double& base, double& rest, bool& edge) {
      const double q = u / T, n = std::floor(q);
      edge = edge || std::fabs(q - std::round(q)) < 1e-4;
      base = n * T;
      rest = u - base;
    };
    Point p{};
    double bu, ru, bv, rv;
    bool edge = false;
    cell(double(x) / sx - gx + half, bu, ru, edge);
    cell(double(y) / sy - gy + half, bv, rv, edge);
    p.du = ru - half;
    p.dv = rv - half;
    p.cx = bu + gx;
    p.cy = bv + gy;
    p.ox = m00 * p.du + m01 * p.dv;
    p.oy = m10 * p.du + m11 * p.dv;
    p.undecided = edge;
    return p;
  }

  // The undistort fraction raised by the weight, and the point moved toward the pixel by it.
  Mapped Sample(double cx, double ox, double cy, double oy, long x, long y, double weight) const {
    Mapped m;
    m.kind = Mapped::kSample;
    m.hw = std::min(128.0, 0.5 / std::fabs(sh));
    m.hh = std::min(128.0, 0.5 / std::fabs(sv));
    if (weight == 0.0) {
      m.x = double(x);
      m.y = double(y);
      m.exact = true;
      return m;
    }
    double t = s.undistort / 100.0;
    if (weight != 1.0) t += (1.0 - t) * (1.0 - weight);
    m.x = (cx + ox) * sx;
    m.y = (cy + oy) * sy;
    m.x += (double(x) - m.x) * t;
    m.y += (double(y) - m.y) * t;
    m.exact = t == 1.0;
    return m;
  }

  GriddlerSettings s;
  double sx, sy, gx, gy, T, half, sh, sv, m00, m01, m10, m11;
};

// Without cut tiles: every pixel samples its own tile.
inline Mapped GriddlerPlainMap(const GriddlerGrid& g, long x, long y, const std::function<double(long, long)>& weight) {
  const GriddlerGrid::Point p = g.At(x, y);
  Mapped m = g.Sample(p.cx, p.ox, p.cy, p.oy, x, y, weight ? weight(x, y) : 1.0);
  m.undecided = p.undecided && !m.exact;
  return m;
}

}  // namespace distorttest
