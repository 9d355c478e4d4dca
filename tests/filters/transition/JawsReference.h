// Jaws' coverage worked out directly in double precision from the teeth's geometry, for the
// renderer and road tests: the two jaws folded onto one, each jaw's teeth by type, the other
// jaw added while the tips have not crossed the jaw line, saturating at 1.
#pragma once

#include <algorithm>
#include <cmath>

namespace jawstest {

struct Settings {
  double percent = 0.5, cx = 0.5, cy = 0.5, rotation = 0, height = 0.125, width = 10;
  int type = 0;  // Spikes, RoboJaw, Block
};

struct Teeth {
  double w = 1, h = 0, slope = 0, e = 1, reach = 1, pos = 0, A = 1, cx = 0, cy = 0, c = 1, s = 0;
};

inline Teeth MakeTeeth(const Settings& st, int width, int height, double ikx, double iky) {
  Teeth t;
  const double W = width * ikx, H = height * iky;
  t.cx = width * st.cx * ikx;
  t.cy = height * st.cy * iky;
  const double theta = -st.rotation * M_PI / 180;
  t.c = std::cos(theta);
  t.s = std::sin(theta);
  t.A = 1;
  for (double X : {0.0, W})
    for (double Y : {0.0, H}) t.A = std::max(t.A, std::fabs((X - t.cx) * t.s + (Y - t.cy) * t.c));
  t.w = st.width * W / 100;
  t.h = st.height * W;
  t.slope = t.h / t.w;
  const double flank = std::hypot(t.w, t.h) / t.w;
  t.e = st.type == 0 ? flank : st.type == 1 ? 3 * flank : 1.5;
  t.reach = t.h + t.e;
  t.pos = (st.percent + (1 - st.percent) * -0.5 * t.reach / t.A) * t.A;
  return t;
}

// Remainder of u in cells of width w, and whether the cell's index is odd.
inline void Cell(double u, double w, double& r, bool& odd) {
  const double j = std::floor(u / w);
  r = u - j * w;
  odd = std::fmod(std::fabs(j), 2.0) == 1.0;
}

inline double TriangleAt(double u, double w) {
  double r;
  bool odd;
  Cell(u, w, r, odd);
  return odd ? w - r : r;
}

// One jaw's own coverage at depth d into its toothed band and position u along it.
inline double OwnJaw(const Teeth& t, int type, double u, double d) {
  if (type == 0) {
    const double edge = TriangleAt(u, t.w) * t.slope;
    return std::clamp((d - edge) / t.e, 0.0, 1.0);
  }
  if (type == 1) {
    const double edge = (3 * TriangleAt(u, t.w) - t.w) * t.slope;
    double c = d > edge ? (d - edge) / t.e : 0;
    if (d < 1) c = std::min(1.0, c) * d;
    return c;
  }
  double r;
  bool odd;
  Cell(u, t.w, r, odd);
  if (!odd) return 0;
  double c = std::min(r, t.w - r) / t.e;
  if (d < t.e) c = std::min(1.0, c) * d / t.e;
  return c;
}

// The soft base of RoboJaw (one unit) and Block (e).
inline double Base(const Teeth& t, int type, double d) {
  if (type == 0) return 0;
  const double band = type == 1 ? 1 : t.e;
  const double left = t.reach - d;
  return left < band ? 1 - left / band : 0;
}

// The share of the source alpha that stays at pixel (col, row).
inline double ReferenceCoverage(const Settings& st, int width, int height, double ikx, double iky, int col,
                                int row) {
  if (st.percent == 0) return 1;
  if (st.percent >= 1) return 0;
  const Teeth t = MakeTeeth(st, width, height, ikx, iky);
  const double dx = col * ikx - t.cx, dy = row * iky - t.cy;
  double u = dx * t.c - dy * t.s, v = dx * t.s + dy * t.c;
  if (v < 0) {
    v = -v;
    u += t.w;
  }
  if (v >= t.pos + t.reach) return 1;
  if (v <= t.pos) return 0;
  const double d = v - t.pos;
  double c = OwnJaw(t, st.type, u, d) + Base(t, st.type, d);
  if (c >= 1) return 1;
  if (v >= -t.pos) return c;
  // The other jaw's teeth reach across: its tooth cells lie one tooth width along.
  const double d2 = -v - t.pos;
  c += OwnJaw(t, st.type, u + t.w, d2);
  c += Base(t, st.type, d2);
  return std::min(c, 1.0);
}

}  // namespace jawstest
