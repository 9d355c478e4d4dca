// Where a Griddler pixel takes its value from, worked out in double precision from the tile
// grid: the tile the pixel lies in, its offset from the tile centre turned and scaled, and for
// cut tiles the neighbour's sample, the edge fades and the stacking in straight alpha.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "DistortReference.h"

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

// Cut tiles at normal quality: the pixel's value in the build's units, or false where a
// threshold (tile border, cut bound, fade margin, neighbour split) lies too close to decide.
inline bool GriddlerCutPixel(const GriddlerGrid& g, const Image& src, long x, long y, Px& out) {
  constexpr double kClose = 1e-3;
  const GriddlerGrid::Point p = g.At(x, y);
  if (p.undecided) return false;
  const double h = g.half, ish = 1.0 / std::fabs(g.sh), isv = 1.0 / std::fabs(g.sv);
  auto near = [](double a, double b) { return std::fabs(a - b) < kClose; };
  auto pixelAt = [&](double cx, double ox, double cy, double oy, Px& px) {
    const Mapped m = g.Sample(cx, ox, cy, oy, x, y, 1.0);
    if (!m.exact && NearPixelEdge(m.x, m.y)) return false;
    px = {};
    if (m.x >= 0.0 && m.y >= 0.0 && m.x < double(src.w) && m.y < double(src.h)) px = src.at(long(m.x), long(m.y));
    return true;
  };
  auto fade = [&](double ox, double oy, double margin, double strength, Px& px) {
    const double ax = std::fabs(ox), ay = std::fabs(oy);
    if (near(margin + ax, h) || near(margin + ay, h)) return false;
    double f = 1.0;
    if (margin + ax > h) f = (1.0 - (ax - h) / ish) * strength;
    if (margin + ay > h) f *= (1.0 - (ay - h) / isv) * strength;
    if (f < 1.0 && px[0] > 0.0) px[0] = kInteger ? std::floor(px[0] * f + 1e-9) : px[0] * f;
    return true;
  };
  auto outside = [&](double ox, double oy, bool& decided) {
    decided = !near(std::fabs(ox), h + ish) && !near(std::fabs(oy), h + isv);
    return std::fabs(ox) > h + ish || std::fabs(oy) > h + isv;
  };
  bool decided = true;
  Px own{};
  if (!outside(p.ox, p.oy, decided)) {
    if (!pixelAt(p.cx, p.ox, p.cy, p.oy, own) || !fade(p.ox, p.oy, 0.222, 0.8888, own)) return false;
  }
  if (!decided) return false;
  out = own;
  const bool overlap = g.s.cut && std::hypot(g.sh, g.sv) >= 1.0;
  const double r2 = p.du * p.du + p.dv * p.dv, quarter = h * h * 0.25;
  if (!overlap) return true;
  if (near(r2, quarter)) return false;
  if (r2 <= quarter) return true;
  const double sum = p.du + p.dv, diff = p.dv - p.du;
  if (near(sum, 0.0) || near(diff, 0.0)) return false;
  // Right, lower, left, upper: the step of the tile centre in tiles.
  int di = 0, dj = 0;
  if (sum > 0.0) (diff > 0.0 ? dj : di) = 1;
  else (diff > 0.0 ? di : dj) = -1;
  const double du = p.du - di * g.T, dv = p.dv - dj * g.T;
  const double ox = g.m00 * du + g.m01 * dv, oy = g.m10 * du + g.m11 * dv;
  if (outside(ox, oy, decided)) return decided;
  if (!decided) return false;
  Px other{};
  if (!pixelAt(p.cx + di * g.T, ox, p.cy + dj * g.T, oy, other) || !fade(ox, oy, 1.5, 0.33333, other)) return false;
  const bool ownInFront = di > 0 || dj > 0;
  const Px& a = ownInFront ? own : other;
  const Px& b = ownInFront ? other : own;
  // a over b in straight alpha.
  const double aa = a[0] / kWhite, ba = b[0] / kWhite;
  if (aa == 0.0) out = b;
  else if (aa == 1.0 || ba == 0.0) out = a;
  else {
    const double k = (1.0 - aa) * ba;
    out[0] = (aa + k) * kWhite;
    for (int c = 1; c < 4; ++c) out[size_t(c)] = (aa * a[size_t(c)] + k * b[size_t(c)]) / (aa + k);
  }
  return true;
}

}  // namespace distorttest
