// The twirl's mapping in double precision: inside a circle about the centre a pixel shows the
// point at the same distance turned back by the angle times a smooth turn factor (1 at the
// centre, 0 at the rim); outside it shows the source.
#pragma once

#include <cmath>
#include <numbers>
#include <functional>

#include "DistortMappingReference.h"

namespace distorttest {

inline constexpr uint32_t kTwirlAngleID = 0x8E005F;
inline constexpr uint32_t kTwirlRadiusID = 0x8E0060;
inline constexpr uint32_t kTwirlCenterID = 0x8E0061;
inline constexpr uint32_t kUndistortID = 0x7A0008;

struct TwirlSettings {
  double angle = 0.0, radius = 30.0, centerX = 0.5, centerY = 0.5, undistort = 0.0;
  // Output pixels per full-resolution square unit.
  double scaleX = 1.0, scaleY = 1.0;
};

inline void Apply(BaseKeyFrame& key, const TwirlSettings& s) {
  SetFloat(key, kTwirlAngleID, float(s.angle));
  SetFloat(key, kTwirlRadiusID, float(s.radius));
  SetFloat(key, kTwirlCenterID, float(s.centerX));
  SetFloat(key, kTwirlCenterID + 1, float(s.centerY));
  SetFloat(key, kUndistortID, float(s.undistort));
}

// The circle's radius in full-resolution square pixels.
inline double TwirlRadius(const TwirlSettings& s, long w, long h) {
  return s.radius / 160.0 * (double(w) / s.scaleX + double(h) / s.scaleY);
}

// The turn factor at distance d of a circle of radius r.
inline double TwirlTurn(double d, double r) {
  const double half = r / 2.0, u = (d - half) / half;
  return u * u * u / 10.0 - 3.0 * d / (5.0 * half) + 1.1;
}

// weight(x, y) is the chooser's weight (1 without a map).
inline Mapped TwirlMap(const TwirlSettings& s, long w, long h, long px, long py,
                       const std::function<double(long, long)>& weight = nullptr) {
  const double cx = s.centerX * double(w), cy = s.centerY * double(h), r = TwirlRadius(s, w, h);
  const double x = double(px), y = double(py);
  const double dx = (x - cx) / s.scaleX, dy = (y - cy) / s.scaleY, d = std::hypot(dx, dy);
  Mapped m;
  m.undecided = std::fabs(d - r) < 1e-3;
  if (d >= r) return m;
  m.kind = Mapped::kSample;
  double t = s.undistort / 100.0;
  const double wgt = weight ? weight(px, py) : 1.0;
  if (wgt == 0.0) {
    m.x = x;
    m.y = y;
    m.exact = true;
    return m;
  }
  t = t + (1.0 - t) * (1.0 - wgt);
  const double turned = std::atan2(dy, dx) - s.angle * std::numbers::pi / 180.0 * TwirlTurn(d, r);
  const double sx = d * std::cos(turned) * s.scaleX + cx, sy = d * std::sin(turned) * s.scaleY + cy;
  m.x = sx + (x - sx) * t;
  m.y = sy + (y - sy) * t;
  return m;
}

}  // namespace distorttest
