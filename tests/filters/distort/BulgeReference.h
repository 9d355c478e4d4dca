// The bulge's mapping in double precision. The radial profile comes from the curve
// (l, -D l exp(-l^2 / 4H^2)) turned by 45 degrees: at output radius r it gives the source
// radius v, sampled 1500 sqrt(2) times out to 4 sqrt(2) H; entry k of the table is v / r of
// the last sample at the target radius k (4H / 500), interpolated between samples (divided by
// the later sample's r). Inside the ellipse of semi-axes 4W and 4H a pixel samples its own
// ray at the interpolated ratio; outside it shows the source.
#pragma once

#include <array>
#include <cmath>
#include <numbers>
#include <functional>

#include "DistortMappingReference.h"

namespace distorttest {

inline constexpr uint32_t kBulgeCenterID = 0x8E0059;
inline constexpr uint32_t kBulgeFollowsID = 0x8E005B;
inline constexpr uint32_t kBulgeHeightID = 0x8E005C;
inline constexpr uint32_t kBulgeWidthID = 0x8E005D;
inline constexpr uint32_t kBulgeDepthID = 0x8E005E;

struct BulgeSettings {
  double depth = 0.0, height = 50.0, width = 50.0, centerX = 0.5, centerY = 0.5;
  bool widthFollowsHeight = true;
  double scaleX = 1.0, scaleY = 1.0;
};

inline void Apply(BaseKeyFrame& key, const BulgeSettings& s) {
  SetFloat(key, kBulgeDepthID, float(s.depth));
  SetFloat(key, kBulgeHeightID, float(s.height));
  SetFloat(key, kBulgeWidthID, float(s.width));
  SetInt(key, kBulgeFollowsID, s.widthFollowsHeight ? 1 : 0);
  SetFloat(key, kBulgeCenterID, float(s.centerX));
  SetFloat(key, kBulgeCenterID + 1, float(s.centerY));
}

using BulgeProfile = std::array<double, 502>;

// With `ties`, marks the entries whose sample lies so close to its target radius that single
// precision may take the next sample instead (entry k then moves by about 1 / 3k).
inline BulgeProfile BulgeProfileOf(double height, double depth, std::array<bool, 502>* ties = nullptr) {
  BulgeProfile table{};
  table.fill(1.0);
  table[0] = 0.0;
  if (ties != nullptr) ties->fill(false);
  const double sqrt2 = std::numbers::sqrt2, samples = 1500.0 * sqrt2, step = 4.0 * height / 500.0;
  double target = step, lastR = 0.0, lastV = 0.0;
  size_t entry = 1;
  for (long n = 1; double(n) <= samples && entry < table.size(); ++n) {
    const double l = 4.0 * sqrt2 * height * double(n) / samples;
    const double o = -depth * l * std::exp(-l * l / (4.0 * height * height));
    const double r = (l - o) / sqrt2, v = (l + o) / sqrt2;
    if (ties != nullptr && std::fabs(r - target) < 1e-5 * target) (*ties)[entry] = (*ties)[entry + 1 < 502 ? entry + 1 : entry] = true;
    if (r <= target) continue;
    table[entry++] = ((target - lastR) * v + (r - target) * lastV) / (r - lastR) / r;
    target += step;
    lastR = r;
    lastV = v;
  }
  return table;
}

struct BulgeGeometry {
  double h, w, cx, cy;  // quarter semi-axes and the centre's offset from the layer centre, layer units
  BulgeProfile table;
  std::array<bool, 502> ties;
};

inline BulgeGeometry BulgeGeometryOf(const BulgeSettings& s, long w, long h) {
  auto nonZero = [](double v) { return v == 0.0 ? 1e-7 : v; };
  BulgeGeometry g;
  g.h = nonZero(s.height / 100.0) * double(h) / s.scaleY / 4.0;
  g.w = s.widthFollowsHeight ? g.h : nonZero(s.width / 100.0) * double(w) / s.scaleX / 4.0;
  g.cx = (s.centerX - 0.5) * double(w) / s.scaleX;
  g.cy = (s.centerY - 0.5) * double(h) / s.scaleY;
  g.table = BulgeProfileOf(g.h, nonZero(s.depth / 100.0), &g.ties);
  return g;
}

inline Mapped BulgeMap(const BulgeSettings& s, const BulgeGeometry& g, long w, long h, long px, long py,
                       const std::function<double(long, long)>& weight = nullptr) {
  const double x = double(px), y = double(py), hw = double(w) / 2.0, hh = double(h) / 2.0;
  const double ratio = g.w / g.h;
  const double ry = (y - hh) / s.scaleY - g.cy, rx = ((x - hw) / s.scaleX - g.cx) / ratio;
  const double rho = std::hypot(rx, ry), reach = 4.0 * g.h;
  Mapped m;
  m.undecided = std::fabs(rho - reach) < 1e-4 * reach;
  if (rho > reach) return m;
  m.kind = Mapped::kSample;
  const double wgt = weight ? weight(px, py) : 1.0;
  if (wgt == 0.0) {
    m.x = x;
    m.y = y;
    m.exact = true;
    return m;
  }
  const double t = 1.0 - wgt;
  const double pos = rho / (reach / 500.0 + 1e-6);
  const long i = std::lround(pos);
  const double phi = pos - double(i);
  if (g.ties[size_t(i)] || g.ties[size_t(i) + 1]) m.undecided = true;
  const double k = (1.0 - phi) * g.table[size_t(i)] + phi * g.table[size_t(i) + 1];
  const double sx = (k * rx * ratio + g.cx) * s.scaleX + hw, sy = (k * ry + g.cy) * s.scaleY + hh;
  m.x = sx + (x - sx) * t;
  m.y = sy + (y - sy) * t;
  return m;
}

}  // namespace distorttest
