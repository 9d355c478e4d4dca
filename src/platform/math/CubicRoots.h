#pragma once

// Real roots of a polynomial of degree up to three inside a closed interval. Header-only
// and free of pixel types, so that depth-independent code (the easing curves) can use it.

#include <cmath>

struct PolyMath {
  // coefficients[0..3] = c0..c3 of c3·t³ + c2·t² + c1·t + c0. Writes up to three roots in
  // ascending order for a cubic (in the order given below for a quadratic) and returns
  // their number. Every root lies in [low, high]; an interval with high < low has none.
  static int FindCubicRootsBisection(const double* coefficients, double* roots, double low,
                                     double high);

  static constexpr double kTolerance = 1e-5;

  static double Evaluate(const double* c, double t) { return ((c[3] * t + c[2]) * t + c[1]) * t + c[0]; }

  // True when the two values are not both positive or both negative (a sign change or a
  // zero lies between them). A value that is not a number crosses nothing.
  static bool MayCross(double f1, double f2) {
    if (std::isnan(f1) || std::isnan(f2)) return false;
    return !((f1 > 0 && f2 > 0) || (f1 < 0 && f2 < 0));
  }

  // One root of a monotonic piece [lo, hi] that changes sign, by bisection until |f| is
  // within the tolerance. It also ends when the midpoint stops changing (or is not a
  // number), which bounds the loop for coefficients whose values never reach the tolerance.
  static double Bisect(const double* c, double lo, double hi) {
    const double fHi = Evaluate(c, hi);
    double m = 0.5 * (lo + hi);
    double fm = Evaluate(c, m);
    for (;;) {
      if (fHi > 0) {
        if (fm <= 0) lo = m; else hi = m;
      } else if (fHi < 0) {
        if (fm < 0) hi = m; else lo = m;
      } else {
        lo = m;  // the upper end is the root: walk toward it
      }
      const double next = 0.5 * (lo + hi);
      const bool settled = next == m || std::isnan(next);
      m = next;
      fm = Evaluate(c, m);
      if (settled || std::fabs(fm) <= kTolerance) break;
    }
    const double whole = std::nearbyint(m);
    return std::fabs(whole - m) <= kTolerance ? whole : m;
  }
};

inline int PolyMath::FindCubicRootsBisection(const double* c, double* roots, double low,
                                             double high) {
  int count = 0;
  auto accept = [&](double t) {
    if (low <= t && t <= high) roots[count++] = t;
  };
  if (c[3] == 0.0) {
    if (c[2] != 0.0) {
      const double d = c[1] * c[1] - 4.0 * c[2] * c[0];
      if (d > 0) {
        const double s = std::sqrt(d);
        accept((s - c[1]) / (2.0 * c[2]));
        accept((-c[1] - s) / (2.0 * c[2]));
      } else if (d == 0) {
        accept(-c[1] / (2.0 * c[2]));
      }
    } else if (c[1] != 0.0) {
      accept(-c[0] / c[1]);
    } else if (c[0] == 0.0) {
      // The zero polynomial: every t is a root; report 0 when it lies in the interval.
      // A non-zero constant has no root.
      accept(0.0);
    }
    return count;
  }

  const double D = 4.0 * c[2] * c[2] - 12.0 * c[3] * c[1];
  if (!(D > 0)) {
    if (MayCross(Evaluate(c, low), Evaluate(c, high))) accept(Bisect(c, low, high));
    return count;
  }
  const double centre = -c[2] / (3.0 * c[3]);
  const double half = std::sqrt(D) / (6.0 * c[3]);
  double p = centre - half;
  double q = centre + half;
  if (q < p) {
    const double t = p;
    p = q;
    q = t;
  }
  const double fp = Evaluate(c, p);
  const double fq = Evaluate(c, q);
  if (low < p && MayCross(Evaluate(c, low), fp)) accept(Bisect(c, low, p));
  if (MayCross(fp, fq)) accept(Bisect(c, p, q));
  if (q < high && MayCross(fq, Evaluate(c, high))) accept(Bisect(c, q, high));
  return count;
}
