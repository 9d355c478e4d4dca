// The sphere's mapping in double precision: the normalised radius r of the ellipse about the
// centre goes to the source radius asin(k r) / asin(k) (bulge) or r^2 / that (pinch), with
// k = |D|^(1 / 2pi); a rim of width S = (1/(aspect rx) + 1/ry) / 2 just inside r = 1 + S/4 fades the
// sample (clip) or lays it over the source in straight colour. No test framework here: the
// bench maps its reference with it too.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

#include "DistortMappingReference.h"

namespace distorttest {

inline constexpr uint32_t kSphereCenterID = 0x8E0022;
inline constexpr uint32_t kSphereFollowsID = 0x8E0024;
inline constexpr uint32_t kSphereClipID = 0x8E0025;
inline constexpr uint32_t kSphereHeightID = 0x8E0026;
inline constexpr uint32_t kSphereWidthID = 0x8E0027;
inline constexpr uint32_t kSphereDepthID = 0x8E0028;
inline constexpr uint32_t kSphereUndistortID = 0x7A0008;

struct SpherizeSettings {
  double depth = 0.0, height = 50.0, width = 50.0, centerX = 0.5, centerY = 0.5, undistort = 0.0;
  bool widthFollowsHeight = true, clip = false, wipe = false;
  double scaleX = 1.0, scaleY = 1.0;  // output pixels per full-resolution square unit
  double inverseAspect = 1.0;         // 1 / the pixel aspect; no field rendering
};

inline void Apply(BaseKeyFrame& key, const SpherizeSettings& s) {
  SetFloat(key, kSphereDepthID, float(s.depth));
  SetFloat(key, kSphereHeightID, float(s.height));
  SetFloat(key, kSphereWidthID, float(s.width));
  SetInt(key, kSphereFollowsID, s.widthFollowsHeight ? 1 : 0);
  SetInt(key, kSphereClipID, s.clip ? 1 : 0);
  SetFloat(key, kSphereCenterID, float(s.centerX));
  SetFloat(key, kSphereCenterID + 1, float(s.centerY));
  SetFloat(key, kSphereUndistortID, float(s.undistort));
}

inline double SphereK(double depthPercent) {
  double d = std::max(depthPercent / 100.0, -0.98);
  if (std::fabs(d) < 0.01) d = d > 0.0 ? 0.01 : -0.01;
  return std::pow(std::fabs(d), 0.5 / std::numbers::pi);
}

struct SphereGeometry {
  double rx, ry, k, ox, oy, cx0, cy0, rim;
  bool pinch;
};

inline SphereGeometry SphereGeometryOf(const SpherizeSettings& s, long w, long h) {
  SphereGeometry g;
  g.ry = s.height / 200.0 * double(h) / s.scaleY;
  g.rx = s.widthFollowsHeight ? g.ry : s.width / 200.0 * double(w) / s.scaleX;
  g.k = SphereK(s.depth);
  g.pinch = !(s.depth / 100.0 >= 0.01);
  g.cx0 = double(w / 2);
  g.cy0 = double(h / 2);
  g.ox = (double(w) * s.centerX - g.cx0) / s.scaleX;
  g.oy = (double(h) * s.centerY - g.cy0) / s.scaleY;
  const double z = s.undistort / 100.0;
  if (s.wipe && z != 0.0) {
    g.ox *= 1.0 - z;
    g.oy *= 1.0 - z;
    const double diag = std::hypot(g.cx0 / s.scaleX, g.cy0 / s.scaleY);
    const double grow = std::max(diag / g.rx, diag / g.ry) * z + 1.0 - z;
    g.rx *= grow;
    g.ry *= grow;
  }
  g.rim = 0.5 * (s.inverseAspect / g.rx + 1.0 / g.ry);
  return g;
}

struct SphereMapped {
  bool inside = false, undecided = false;
  double x = 0.0, y = 0.0;  // the sampled point, source pixels
  double rim = 1.0;         // the rim fraction, 1 inside the rim
};

inline SphereMapped SphereMap(const SpherizeSettings& s, const SphereGeometry& g, long px, long py, double weight = 1.0) {
  SphereMapped m;
  const double x = double(px), y = double(py);
  const double u = ((x - g.cx0) / s.scaleX - g.ox) / g.rx, v = ((y - g.cy0) / s.scaleY - g.oy) / g.ry;
  const double r = std::hypot(u, v);
  m.undecided = std::fabs(r - 1.0) < 1e-4;
  if (!(r <= 1.0)) return m;
  m.inside = true;
  const double a = std::asin(r * g.k) / std::asin(g.k);
  const double scale = r == 0.0 ? (g.pinch ? std::asin(g.k) / g.k : g.k / std::asin(g.k))
                                : (g.pinch ? r / a : a / r);
  const double sx = (u * scale * g.rx + g.ox) * s.scaleX + g.cx0, sy = (v * scale * g.ry + g.oy) * s.scaleY + g.cy0;
  const double t = weight == 0.0 ? 1.0 : s.undistort / 100.0 + (1.0 - s.undistort / 100.0) * (1.0 - weight);
  m.x = sx + (x - sx) * t;
  m.y = sy + (y - sy) * t;
  const double e = 1.0 + g.rim / 4.0 - r;
  if (e <= g.rim) m.rim = e / g.rim;
  if (std::fabs(e - g.rim) < 1e-4 * g.rim) m.undecided = true;
  return m;
}

}  // namespace distorttest
