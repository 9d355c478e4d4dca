// The smear's mapping in double precision: the head travels from From toward To by the
// completion, and a pixel within the stroke samples the source shifted back along the trail by
// the product of a smooth step across the stroke (radius R) and one along it (R ahead of the
// head, R + |V| behind it); the best-quality box grows with how that shift differs one unit to
// the right and one unit down. The undistort fraction (raised by the chooser's weight) moves
// the point back toward the pixel and shrinks the box toward one pixel.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>

#include "DistortMappingReference.h"

namespace distorttest {

inline constexpr uint32_t kSmearFromID = 0x8E0013;
inline constexpr uint32_t kSmearToID = 0x8E0015;
inline constexpr uint32_t kSmearCompletionID = 0x8E0017;
inline constexpr uint32_t kSmearRadiusID = 0x8E0018;
inline constexpr uint32_t kSmearUndistortID = 0x7A0008;

struct SmearSettings {
  double fromX = 0.5, fromY = 0.5, toX = 0.75, toY = 0.25, completion = 0.0, radius = 0.125, undistort = 0.0;
};

inline void Apply(BaseKeyFrame& key, const SmearSettings& s) {
  SetFloat(key, kSmearFromID, float(s.fromX));
  SetFloat(key, kSmearFromID + 1, float(s.fromY));
  SetFloat(key, kSmearToID, float(s.toX));
  SetFloat(key, kSmearToID + 1, float(s.toY));
  SetFloat(key, kSmearCompletionID, float(s.completion));
  SetFloat(key, kSmearRadiusID, float(s.radius));
  SetFloat(key, kSmearUndistortID, float(s.undistort));
}

// The stroke in full-resolution square units of a w x h output whose pixels are fx by fy units.
struct SmearStroke {
  double headX, headY, trailX, trailY, dirX, dirY, radius, length;
  bool none;  // nothing moves: the source shows unchanged
  double fx, fy;
};

inline SmearStroke SmearStrokeOf(const SmearSettings& s, long w, long h, double fx = 1.0, double fy = 1.0) {
  SmearStroke k{};
  k.fx = fx;
  k.fy = fy;
  const double fromX = double(w) * s.fromX * fx, fromY = double(h) * s.fromY * fy;
  const double toX = double(w) * s.toX * fx, toY = double(h) * s.toY * fy;
  k.headX = fromX + s.completion * (toX - fromX);
  k.headY = fromY + s.completion * (toY - fromY);
  k.trailX = fromX - k.headX;
  k.trailY = fromY - k.headY;
  k.radius = double(w) * fx * s.radius;
  k.length = std::hypot(k.trailX, k.trailY);
  k.none = !(k.length >= 0.001) || !(k.radius > 0.0) || std::fabs(s.undistort / 100.0 - 1.0) < 0.002;
  if (k.length > 0.0) {
    k.dirX = -k.trailX / k.length;
    k.dirY = -k.trailY / k.length;
  }
  return k;
}

// 1 - a²(3 - 2a) for 0 <= a < 1, 0 from 1 on.
inline double SmearStep(double a) { return a >= 1.0 ? 0.0 : 1.0 - a * a * (3.0 - 2.0 * a); }

struct SmearWeight {
  double weight;
  bool nearEdge;  // within rounding of where the stroke ends
};

inline SmearWeight SmearWeightAt(const SmearStroke& k, double X, double Y) {
  const double px = X - k.headX, py = Y - k.headY;
  const double across = std::fabs(k.dirY * px - k.dirX * py) / k.radius;
  const double l = k.dirX * px + k.dirY * py;
  const double along = l >= 0.0 ? l / k.radius : -l / (k.radius + k.length);
  const double margin = 1e-4;
  return {SmearStep(across) * SmearStep(along), std::fabs(across - 1.0) < margin || std::fabs(along - 1.0) < margin};
}

// The box half-sizes of the pixel at (X, Y) units with weight hw.
inline void SmearBox(const SmearStroke& k, double X, double Y, double hw, double& bw, double& bh, bool& nearEdge) {
  const SmearWeight right = SmearWeightAt(k, X + 1.0, Y), down = SmearWeightAt(k, X, Y + 1.0);
  nearEdge = right.nearEdge || down.nearEdge;
  bw = bh = 0.5;
  if (right.weight == 0.0 && down.weight == 0.0) return;
  bw = std::min(std::max(std::fabs((down.weight - hw) * k.trailX), std::fabs((right.weight - hw) * k.trailX)), 64.0) + 0.5;
  bh = std::min(std::max(std::fabs((down.weight - hw) * k.trailY), std::fabs((right.weight - hw) * k.trailY)), 64.0) + 0.5;
}

inline Mapped SmearMap(const SmearSettings& s, const SmearStroke& k, long px, long py,
                       const std::function<double(long, long)>& weight = nullptr) {
  if (k.none) return {.kind = Mapped::kCopy};
  const double x = double(px), y = double(py), X = x * k.fx, Y = y * k.fy;
  const SmearWeight h = SmearWeightAt(k, X, Y);
  if (h.weight <= 0.0) return {.kind = Mapped::kCopy, .undecided = h.nearEdge};
  Mapped m{.kind = Mapped::kSample, .undecided = h.nearEdge};
  bool boxNearEdge = false;
  SmearBox(k, X, Y, h.weight, m.hw, m.hh, boxNearEdge);
  m.undecided = m.undecided || boxNearEdge;
  const double sx = (X + h.weight * k.trailX) / k.fx, sy = (Y + h.weight * k.trailY) / k.fy;
  double t = s.undistort / 100.0;
  if (weight) {
    const double w = weight(px, py);
    if (w == 0.0) t = 2.0;  // the pixel's own place and one pixel's box
    else t = t + (1.0 - t) * (1.0 - w);
  }
  if (t == 2.0 || t == 1.0) {
    m.x = x;
    m.y = y;
    m.exact = true;
  } else {
    m.x = sx + (x - sx) * t;
    m.y = sy + (y - sy) * t;
  }
  auto blended = [t](double half) { return t >= 1.0 ? 0.5 : t <= 0.0 ? half : 0.5 + (half - 0.5) * (1.0 - t); };
  m.hw = blended(m.hw);
  m.hh = blended(m.hh);
  return m;
}

}  // namespace distorttest
