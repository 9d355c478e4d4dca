// The split's mapping in double precision: over the segment from A to B, within one segment
// length of its line, a pixel opens by the smooth weight w (along the segment times across
// it); where w x s reaches its distance from the line it lies in the gap, otherwise it shows
// the point pushed w x s x L toward the line. At best quality the last 1.6 pixels inside the
// gap's border are drawn faded; the undistort fraction (raised by the chooser's weight) moves
// the point back and shrinks the box, which grows across the segment with s.
#pragma once

#include <cmath>
#include <functional>

#include "DistortMappingReference.h"

namespace distorttest {

inline constexpr uint32_t kSplitPointAID = 0x8E0063;
inline constexpr uint32_t kSplitPointBID = 0x8E0065;
inline constexpr uint32_t kSplitID = 0x8E0067;
inline constexpr uint32_t kSplitUndistortID = 0x7A0008;

struct SplitSettings {
  double ax = 0.5, ay = 0.75, bx = 0.5, by = 0.25, split = 0.0, undistort = 0.0;
};

inline void Apply(BaseKeyFrame& key, const SplitSettings& s) {
  SetFloat(key, kSplitPointAID, float(s.ax));
  SetFloat(key, kSplitPointAID + 1, float(s.ay));
  SetFloat(key, kSplitPointBID, float(s.bx));
  SetFloat(key, kSplitPointBID + 1, float(s.by));
  SetFloat(key, kSplitID, float(s.split));
  SetFloat(key, kSplitUndistortID, float(s.undistort));
}

struct SplitMapped {
  Mapped m;
  // In the gap: the source pixel's colour with alpha 0.
  bool gap = false;
  // The opening weight and the distance from the line in segment lengths (pinned cases).
  double w = 0.0, e = 0.0;
};

inline double SplitSmooth(double v) { return v <= 0.0 ? 0.0 : v >= 1.0 ? 1.0 : v * v * (3.0 - 2.0 * v); }

// weight(x, y) is the chooser's weight (1 without a map).
inline SplitMapped SplitMap(const SplitSettings& s, long w, long h, long px, long py, bool highQuality,
                            const std::function<double(long, long)>& weight = nullptr) {
  SplitMapped r;
  const double Ax = s.ax * double(w), Ay = s.ay * double(h), Bx = s.bx * double(w), By = s.by * double(h);
  const double L = std::hypot(Bx - Ax, By - Ay), split = s.split * 0.005;
  if (L < 0.001 || split == 0.0) return r;
  const double ux = (Bx - Ax) / L, uy = (By - Ay) / L;
  const double x = double(px), y = double(py), a = x - Ax, b = y - Ay;
  const double t = (a * ux + b * uy) / L, q = (b * ux - a * uy) / L, e = std::fabs(q);
  auto near = [](double u, double v, double margin) { return std::fabs(u - v) < margin; };
  r.m.undecided = near(t, 0.0, 1e-5) || near(t, 1.0, 1e-5) || near(e, 1.0, 1e-5);
  // On the line the single precision may take either side for the push.
  const bool onTheLine = e < 1e-5;
  if (t <= 0.0 || t >= 1.0 || e >= 1.0) return r;
  const double opening = SplitSmooth(std::min(2.0 * t, 2.0 - 2.0 * t)) * SplitSmooth(1.0 - e);
  r.w = opening;
  r.e = e;
  r.m.undecided = r.m.undecided || near(opening * split, e, 1e-5);
  double fade = 1.0;
  if (opening * split >= e) {
    const double g = L * opening * split, dp = e * L;
    if (!highQuality || g >= dp + 1.6) {
      r.m.undecided = r.m.undecided || (highQuality && near(g, dp + 1.6, 1e-4));
      r.gap = true;
      return r;
    }
    r.m.undecided = r.m.undecided || near(g, dp + 1.6, 1e-4);
    fade = 1.0 - 0.625 * (g - dp);
    r.m.undecided = r.m.undecided || onTheLine;
  }
  const double push = (q >= 0.0 ? 1.0 : -1.0) * opening * split * L;
  double sx = x + uy * push, sy = y - ux * push;
  const double n = opening <= 0.5 ? 2.0 * opening : 2.0 * (1.0 - opening);
  double hx = n * std::fabs(split * uy) + 0.5, hy = n * std::fabs(split * ux) + 0.5;
  const double wc = weight ? weight(px, py) : 1.0;
  double u = s.undistort / 100.0;
  if (wc == 0.0) {
    sx = x;
    sy = y;
    hx = hy = 0.5;
  } else {
    u += (1.0 - u) * (1.0 - wc);
    sx += (x - sx) * u;
    sy += (y - sy) * u;
    if (u >= 1.0) hx = hy = 0.5;
    else if (u > 0.0) {
      hx = (hx - 0.5) * (1.0 - u) + 0.5;
      hy = (hy - 0.5) * (1.0 - u) + 0.5;
    }
  }
  r.m.kind = Mapped::kSample;
  r.m.x = sx;
  r.m.y = sy;
  r.m.hw = hx;
  r.m.hh = hy;
  r.m.alphaFactor = fade;
  r.m.exact = sx == x && sy == y;
  return r;
}

}  // namespace distorttest
