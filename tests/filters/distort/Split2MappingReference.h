// Where a pixel of the Split 2 tear takes its value from, worked out in double precision: the
// source at its place, the source's colour without alpha inside the opening, or a sample at
// the pushed point with its box and alpha factor. Shared by the tests and the bench (no test
// framework here).
#pragma once

#include <cmath>
#include <functional>

#include "DistortMappingReference.h"
#include "params/curve/GraphData.h"

namespace distorttest {

// Computes, for one destination pixel, where the tear fetches its value, and writes the same
// settings into a key frame so that a renderer can be run on them. Points are fractions of the
// layer, splits and undistort are percentages, and the curve is a table read by position along the
// line from A to B. Split2Map first rules out pixels that stay put, then tests for the opening,
// and only then works out the sample point and its box. Pixels too close to a decision boundary
// are flagged so that a comparison can skip them.
inline constexpr uint32_t kSplit2PointAID = 0x8E0063;
inline constexpr uint32_t kSplit2PointBID = 0x8E0065;
inline constexpr uint32_t kSplit2Split1ID = 0x8E0067;
inline constexpr uint32_t kSplit2Split2ID = 0x8E0069;
inline constexpr uint32_t kSplit2UndistortID = 0x7A0008;

struct Split2Settings {
  double ax = 0.5, ay = 0.75, bx = 0.5, by = 0.25, split1 = 0.0, split2 = 0.0, undistort = 0.0;
};

inline void Apply(BaseKeyFrame& key, const Split2Settings& s) {
  // A point takes two consecutive identifiers, x at the named one and y at the next.
  SetFloat(key, kSplit2PointAID, float(s.ax));
  SetFloat(key, kSplit2PointAID + 1, float(s.ay));
  SetFloat(key, kSplit2PointBID, float(s.bx));
  SetFloat(key, kSplit2PointBID + 1, float(s.by));
  SetFloat(key, kSplit2Split1ID, float(s.split1));
  SetFloat(key, kSplit2Split2ID, float(s.split2));
  SetFloat(key, kSplit2UndistortID, float(s.undistort));
}

inline GraphData CurveOf(const std::function<float(int)>& entry) {
  GraphData curve;
  for (int i = 0; i <= 256; ++i) curve.mData[i] = entry(i);
  return curve;
}

// The curve between its entries: entry 0 before the start, entry 255 from 255/256 on.
inline double CurveValue(const GraphData& curve, double t) {
  // The upper clamp begins at 255, so entry 256 is never read: t = 0.5 gives entry 128, and t =
  // 0.999 gives entry 255.
  const double v = 256.0 * t;
  if (v < 0.0) return curve.mData[0];
  if (v >= 255.0) return curve.mData[255];
  const double k = std::floor(v), f = v - k;
  return curve.mData[int(k)] * (1.0 - f) + curve.mData[int(k) + 1] * f;
}

// The defaults describe an untouched pixel: the source itself, a box one pixel wide (half sizes of
// 0.5) and full alpha.
struct Split2Mapped {
  enum Kind { kSource, kGap, kSample } kind = kSource;
  double x = 0.0, y = 0.0, hw = 0.5, hh = 0.5, alphaFactor = 1.0;
  bool undecided = false;  // on a boundary the renderer's single precision may put either side
};

inline Split2Mapped Split2Map(const Split2Settings& s, const GraphData& curve, long w, long h, long px, long py,
                              bool highQuality, const std::function<double(long, long)>& weight = nullptr) {
  constexpr double kNear = 1e-4;
  const double ax = s.ax * double(w), ay = s.ay * double(h), bx = s.bx * double(w), by = s.by * double(h);
  const double L = std::hypot(bx - ax, by - ay);
  // A split of 200 opens by one whole line length, since 200 * 0.005 = 1.
  const double s1 = s.split1 * 0.005, s2 = s.split2 * 0.005;
  const double z = s.undistort / 100.0;
  // Leaving here for a tiny L also protects the divisions by L below. An undistort of 99.9 gives z
  // = 0.999, close enough to 1 to count as a plain copy.
  if (L < 0.001 || (s1 == 0.0 && s2 == 0.0) || std::fabs(z - 1.0) < 0.002) return {};
  const double ux = (bx - ax) / L, uy = (by - ay) / L;
  const double x = double(px), y = double(py), dx = x - ax, dy = y - ay;
  Split2Mapped out;
  const double t = (ux * dx + uy * dy) / L;
  if (t < 0.0 || t > 1.0) {
    out.undecided = std::fabs(t) < kNear || std::fabs(t - 1.0) < kNear;
    return out;
  }
  const double d = (ux * dy - uy * dx) / L;
  const double e = 1.0 - std::fabs(d);
  // Smooth falloff with distance from the line, 1 on it and 0 from one line length away. With A
  // (32, 36), B (32, 12), split1 100 and a curve value of 1, pixel (50, 24) has d = 0.75, e = 0.25
  // and g = 0.15625. Then b = 0.15625 * 0.5 * 24 = 1.875, so it samples x = 48.125.
  const double g = e <= 0.0 ? 0.0 : e >= 1.0 ? 1.0 : e * e * (3.0 - 2.0 * e);
  const double m = g * CurveValue(curve, t);
  if (m > 1.0) {
    out.undecided = m < 1.0 + kNear;
    return out;
  }
  const double side = d >= 0.0 ? s1 : s2;
  const double a = m * side, b = (d >= 0.0 ? 1.0 : -1.0) * m * side * L;
  const double G = std::fabs(CurveValue(curve, t + 1.0 / L) - CurveValue(curve, t - 1.0 / L)) * L;
  // A d of exactly 0 on a horizontal or vertical line stays decided; on a slanted line rounding
  // may put the pixel on either side.
  out.undecided = std::fabs(t) < kNear || std::fabs(t - 1.0) < kNear || m > 1.0 - kNear ||
                  (std::fabs(d) < kNear && (d != 0.0 || (ux != 0.0 && uy != 0.0))) || std::fabs(a - std::fabs(d)) < kNear;
  double k = 1.0;
  if (a >= std::fabs(d)) {
    if (!highQuality) {
      out.kind = Split2Mapped::kGap;
      return out;
    }
    // At best quality the opening has a soft rim X pixels deep, where alpha falls linearly. On a
    // flat curve X is 1.6, so a pixel 0.8 inside keeps half its alpha.
    const double q = a * L, M = std::fabs(d) * L, X = 1.6 + G / 8.0;
    if (std::fabs(q - M - X) < 1e-3) out.undecided = true;
    if (q >= M + X) {
      out.kind = Split2Mapped::kGap;
      return out;
    }
    k = 1.0 - (q - M) / X;
  }
  double sx = x + b * uy, sy = y - b * ux;
  double hx = 0.5 + 0.5 * m * G * std::fabs(side * uy), hy = 0.5 + 0.5 * m * G * std::fabs(side * ux);
  const double wt = weight ? weight(px, py) : 1.0;
  // Weight 1 leaves the plain undistort fraction and weight 0 cancels the push entirely: z = 0.2
  // with weight 0.5 gives 0.6. A negative fraction lengthens the push and leaves the box as it
  // was. The opening was decided earlier, so blending does not close it.
  const double blend = wt == 0.0 ? 1.0 : z + (1.0 - z) * (1.0 - wt);
  sx += (x - sx) * blend;
  sy += (y - sy) * blend;
  if (blend >= 1.0) hx = hy = 0.5;
  else if (blend > 0.0) {
    hx = (hx - 0.5) * (1.0 - blend) + 0.5;
    hy = (hy - 0.5) * (1.0 - blend) + 0.5;
  }
  out.kind = Split2Mapped::kSample;
  out.x = sx;
  out.y = sy;
  out.hw = hx;
  out.hh = hy;
  out.alphaFactor = k;
  return out;
}

}  // namespace distorttest
