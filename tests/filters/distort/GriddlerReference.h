// A Griddler pixel with cut tiles, worked out in double precision from the tile grid: its own
// sample, the neighbour's, the edge fades and the stacking in straight alpha.
#pragma once

#include <cmath>

#include "DistortReference.h"
#include "GriddlerMappingReference.h"

namespace distorttest {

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
