// The Split 2 tear worked out in double precision: where each pixel takes its value from
// (the source at its place, the source's colour without alpha inside the opening, or a sample
// at the pushed point with its box and alpha factor), and the comparison of a render with it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "DistortReference.h"
#include "params/curve/GraphData.h"

namespace distorttest {

inline constexpr uint32_t kSplit2PointAID = 0x8E0063;
inline constexpr uint32_t kSplit2PointBID = 0x8E0065;
inline constexpr uint32_t kSplit2Split1ID = 0x8E0067;
inline constexpr uint32_t kSplit2Split2ID = 0x8E0069;
inline constexpr uint32_t kSplit2UndistortID = 0x7A0008;

struct Split2Settings {
  double ax = 0.5, ay = 0.75, bx = 0.5, by = 0.25, split1 = 0.0, split2 = 0.0, undistort = 0.0;
};

inline void Apply(BaseKeyFrame& key, const Split2Settings& s) {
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
  const double v = 256.0 * t;
  if (v < 0.0) return curve.mData[0];
  if (v >= 255.0) return curve.mData[255];
  const double k = std::floor(v), f = v - k;
  return curve.mData[int(k)] * (1.0 - f) + curve.mData[int(k) + 1] * f;
}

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
  const double s1 = s.split1 * 0.005, s2 = s.split2 * 0.005;
  const double z = s.undistort / 100.0;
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
  const double g = e <= 0.0 ? 0.0 : e >= 1.0 ? 1.0 : e * e * (3.0 - 2.0 * e);
  const double m = g * CurveValue(curve, t);
  if (m > 1.0) {
    out.undecided = m < 1.0 + kNear;
    return out;
  }
  const double side = d >= 0.0 ? s1 : s2;
  const double a = m * side, b = (d >= 0.0 ? 1.0 : -1.0) * m * side * L;
  const double G = std::fabs(CurveValue(curve, t + 1.0 / L) - CurveValue(curve, t - 1.0 / L)) * L;
  out.undecided = std::fabs(t) < kNear || std::fabs(t - 1.0) < kNear || m > 1.0 - kNear ||
                  (std::fabs(d) < kNear && (d != 0.0 || (ux != 0.0 && uy != 0.0))) || std::fabs(a - std::fabs(d)) < kNear;
  double k = 1.0;
  if (a >= std::fabs(d)) {
    if (!highQuality) {
      out.kind = Split2Mapped::kGap;
      return out;
    }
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

// Every pixel of the render against the reference: the source and the opening exactly, samples
// at normal quality as the pixel under the point (skipped within 0.01 of a pixel edge), at
// best quality as the box's area average within the area tolerance.
inline void ExpectSplit2Matches(const PixWorld& got, const Image& source, const Split2Settings& s, const GraphData& curve,
                                bool highQuality, const std::string& what,
                                const std::function<double(long, long)>& weight = nullptr) {
  const Image have = multipasstest::Read(got);
  int misses = 0, compared = 0;
  for (long y = 0; y < have.h; ++y)
    for (long x = 0; x < have.w; ++x) {
      const Split2Mapped m = Split2Map(s, curve, source.w, source.h, x, y, highQuality, weight);
      if (m.undecided) continue;
      Px want = source.at(x, y);
      double allowed = 0.0;
      if (m.kind == Split2Mapped::kGap) {
        want[0] = 0.0;
      } else if (m.kind == Split2Mapped::kSample && !highQuality) {
        if (NearPixelEdge(m.x, m.y) && !(m.x == double(x) && m.y == double(y))) continue;
        want = m.x >= 0.0 && m.x < double(source.w) && m.y >= 0.0 && m.y < double(source.h)
                   ? source.at(long(m.x), long(m.y))
                   : Px{};
      } else if (m.kind == Split2Mapped::kSample) {
        want = AreaAverage(source, m.x + 0.5, m.y + 0.5, m.hw, m.hh);
        if (m.alphaFactor < 1.0) want[0] = kInteger ? std::floor(want[0] * m.alphaFactor + 1e-9) : want[0] * m.alphaFactor;
        allowed = kAreaTolerance + (kInteger && m.alphaFactor < 1.0 ? 1.0 : 0.0);
        const double hw = std::clamp(m.hw, 0.5, 8.0), hh = std::clamp(m.hh, 0.5, 8.0);
        if (m.x + 0.5 - hw < 0.0 || m.y + 0.5 - hh < 0.0 || m.x + 0.5 + hw > double(source.w) ||
            m.y + 0.5 + hh > double(source.h))
          allowed += kWhite / 256.0;
      }
      ++compared;
      const Px& p = have.at(x, y);
      for (int c = 0; c < 4; ++c) {
        const bool weighted = c > 0 && allowed > 0.0;
        const double e = weighted ? std::fabs(p[size_t(c)] * p[0] - want[size_t(c)] * want[0]) / kWhite
                                  : std::fabs(p[size_t(c)] - want[size_t(c)]);
        if (e > allowed && misses++ < 6)
          ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") channel " << c << " is " << p[size_t(c)]
                        << ", wants " << want[size_t(c)] << " (kind " << m.kind << ", point " << m.x << ", " << m.y
                        << ", box " << m.hw << " x " << m.hh << ", alpha factor " << m.alphaFactor << ")";
      }
    }
  EXPECT_EQ(misses, 0) << what;
  EXPECT_GT(compared, have.w * have.h / 2) << what << ": too few pixels decided";
}

}  // namespace distorttest
