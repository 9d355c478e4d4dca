// Where a Bend It pixel takes its value from, worked out in double precision from the
// geometry: the strip from the start along u, wrapped round the circle of radius |R| whose
// centre lies at S - R n; the angle about that centre measured by atan2 (folded at a quarter
// turn for bends of 10 % or less), the radial distance from the circle and the arc length
// giving the point of the straight strip.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

#include "DistortMappingReference.h"

namespace distorttest {

inline constexpr uint32_t kBendItStartID = 0x890001;
inline constexpr uint32_t kBendItEndID = 0x890003;
inline constexpr uint32_t kBendItBendID = 0x890005;
inline constexpr uint32_t kBendItPrestartID = 0x890006;
inline constexpr uint32_t kBendItDistortID = 0x890007;

enum BendItPrestart { kPrestartNone = 0, kPrestartStatic = 1, kPrestartBend = 2, kPrestartMirror = 3 };

struct BendItSettings {
  double startX = 0.5, startY = 0.5, endX = 1.0, endY = 0.5;  // fractions of the layer
  double bend = 0.0;                                          // percent
  int prestart = kPrestartBend;
  int distort = 0;  // 0 Legal, 1 Extended
};

inline void Apply(BaseKeyFrame& key, const BendItSettings& s) {
  SetFloat(key, kBendItStartID, float(s.startX));
  SetFloat(key, kBendItStartID + 1, float(s.startY));
  SetFloat(key, kBendItEndID, float(s.endX));
  SetFloat(key, kBendItEndID + 1, float(s.endY));
  SetFloat(key, kBendItBendID, float(s.bend));
  SetInt(key, kBendItPrestartID, s.prestart);
  SetInt(key, kBendItDistortID, s.distort);
}

// The output image's size and its scales: output pixels per layer unit.
struct BendItView {
  long w, h;
  double toSourceX = 1.0, toSourceY = 1.0;
};

// A Mapped whose point is in source pixels; `margin` is how far (source pixels) the
// renderer's single precision may move the point.
struct BendItMapped {
  Mapped m;
  double marginX = 0.0, marginY = 0.0;
};

struct BendItGeometry {
  double sx, sy, ux, uy, length, bend, radius, halfWidth;
};

inline BendItGeometry BendItGeometryOf(const BendItSettings& s, const BendItView& v) {
  BendItGeometry g{};
  g.sx = double(v.w) * s.startX / v.toSourceX;
  g.sy = double(v.h) * s.startY / v.toSourceY;
  const double ex = double(v.w) * s.endX / v.toSourceX, ey = double(v.h) * s.endY / v.toSourceY;
  g.length = std::hypot(ex - g.sx, ey - g.sy);
  g.bend = s.bend * 0.01;
  if (!(std::fabs(g.bend) > 0.0001)) g.bend = 0.0001;
  if (g.length < 0.0001) return g;
  g.ux = (ex - g.sx) / g.length;
  g.uy = (ey - g.sy) / g.length;
  g.radius = g.length / (g.bend * std::numbers::pi);
  g.halfWidth = g.length / std::numbers::pi;
  return g;
}

// Destination pixel (x, y). Pixels the strip does not cover come out kTransparent (the
// renderer leaves the cleared destination); "undecided" within the single-precision margin
// of a decision.
inline BendItMapped BendItMap(const BendItSettings& s, const BendItView& v, bool highQuality, long x, long y) {
  BendItMapped out;
  Mapped& m = out.m;
  m.kind = Mapped::kTransparent;
  const BendItGeometry g = BendItGeometryOf(s, v);
  if (g.length < 0.0001) return out;
  const double R = g.radius, absR = std::fabs(R), H = g.halfWidth, L = g.length;
  const double sigma = R > 0.0 ? 1.0 : -1.0;
  // The float build carries about 2^-24 of each magnitude it meets.
  const double scale = std::max({absR, L, double(v.w) / v.toSourceX, double(v.h) / v.toSourceY});
  const double tolD = 1e-4 + 4e-7 * scale;
  const double px = double(x) / v.toSourceX - g.sx, py = double(y) / v.toSourceY - g.sy;
  const double along = g.ux * px + g.uy * py;
  const double across = g.uy * px - g.ux * py;
  auto near = [](double a, double b, double tol) { return std::fabs(a - b) < tol; };

  if (along <= 0.0 && (s.prestart == kPrestartNone || s.prestart == kPrestartStatic)) {
    if (near(along, 0.0, tolD) || near(std::fabs(across), H, tolD)) m.undecided = true;
    if (std::fabs(across) >= H) return out;
    const double seam = std::min(1.0, (H - std::fabs(across)) * 2.0 / 3.0);
    if (s.prestart == kPrestartStatic) {
      m.kind = highQuality ? Mapped::kSample : Mapped::kCopy;
      m.alphaFactor = highQuality ? seam : 1.0;
    } else if (highQuality && along > -1.5) {
      if (near(along, -1.5, tolD)) m.undecided = true;
      m.kind = Mapped::kSample;
      m.alphaFactor = (along + 1.5) * 2.0 / 3.0 * seam;
    } else {
      return out;
    }
    m.x = double(x);
    m.y = double(y);
    m.exact = true;
    return out;
  }

  const double rho = std::hypot(along, across + R);
  const double d = rho - absR;
  if (near(std::fabs(d), H, tolD)) m.undecided = true;
  if (std::fabs(d) >= H) return out;
  double theta = std::atan2(std::fabs(along), sigma * (across + R));
  const bool folds = std::fabs(1.0 / g.bend) >= 10.0;
  if (folds) theta = std::min(theta, std::numbers::pi - theta);
  // acos loses precision near 0 and a half turn, asin near a quarter turn.
  const double slope = folds ? std::fabs(std::cos(theta)) : std::fabs(std::sin(theta));
  const double tolTheta = std::min(3e-7 / std::max(slope, 1e-9), 6e-4);
  const double tolS = tolD + absR * tolTheta;
  double arc = absR * theta;
  const bool legal = s.distort == 0;
  if (legal) {
    if (near(arc, L, tolS)) m.undecided = true;
    if (arc >= L) return out;
  }
  if (s.prestart == kPrestartBend && along < 0.0) arc = -arc;
  if (s.prestart == kPrestartBend && near(along, 0.0, tolD)) m.undecided = true;
  const double side = sigma * d;
  const double qx = g.sx + arc * g.ux + side * g.uy;
  const double qy = g.sy + arc * g.uy - side * g.ux;
  m.kind = Mapped::kSample;
  m.x = qx * v.toSourceX;
  m.y = qy * v.toSourceY;
  out.marginX = (tolS + tolD) * v.toSourceX;
  out.marginY = (tolS + tolD) * v.toSourceY;
  if (highQuality) {
    const double k = absR / (absR + d + 1.0);
    auto half = [](double side) { return side < 1.0 ? 0.5 : std::min(side, 127.0) * 0.5; };
    m.hw = half(std::fabs(g.ux * k)) * v.toSourceX;
    m.hh = half(std::fabs(g.uy * k)) * v.toSourceY;
    const double e = std::fabs(d) - H + 1.5;
    double a = e <= 0.0 ? 1.0 : (1.5 - e) * 2.0 / 3.0;
    const double remaining = L - std::fabs(arc);
    if (legal && remaining < 1.5) a *= remaining * 2.0 / 3.0;
    m.alphaFactor = std::min(a, 1.0);
  }
  return out;
}

// The nearest pixel's column (row) for a point p: p + 0.5 truncated toward zero, so anything
// strictly between -1.5 and 0.5 takes 0; -1 when there is none.
inline long BendItNearestIndex(double p, long size) {
  const double v = p + 0.5;
  if (!(v > -1.0 && v < double(size))) return -1;
  return v < 0.0 ? 0 : long(v);
}

}  // namespace distorttest
