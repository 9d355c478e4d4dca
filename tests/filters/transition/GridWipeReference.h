// Grid Wipe's coverage worked out directly in double precision from the geometry of the
// wipe, for the renderer and road tests.
#pragma once

#include <algorithm>
#include <cmath>

namespace gridwipetest {

struct Settings {
  double tiles = 8, percent = 0.5, cx = 0.5, cy = 0.5, border = 75, rotation = 0;
  int type = 1;  // Doors, Radial, Rectangular
  bool reverse = false;
};

struct Coverage {
  double f = 0;       // the share of the source alpha that stays
  bool edge = false;  // on the front's inner edge, where the coverage jumps
};

// The coverage of pixel (col, row) of a width × height frame at factors 1/kx, 1/ky.
inline Coverage ReferenceCoverage(const Settings& s, int width, int height, double ikx, double iky, int col,
                                  int row) {
  const double W = std::max(1.0, std::trunc(width * ikx)), H = std::max(1.0, std::trunc(height * iky));
  const double cx = width * s.cx * ikx, cy = height * s.cy * iky;
  double p = s.percent;
  if (p <= 0) return {1, false};
  if (p >= 1) return {0, false};
  if (s.reverse) p = 1 - p;
  const double b = s.border / 100, theta = -s.rotation * M_PI / 180;
  const double c = std::cos(theta), sn = std::sin(theta);
  double A = 0;
  for (double X : {0.0, W})
    for (double Y : {0.0, H}) {
      const double dx = X - cx, dy = Y - cy;
      A = std::max(A, s.type == 0 ? std::fabs(dx * sn + dy * c) : std::hypot(dx, dy));
    }
  A = std::max(A, 1.0);
  const double T = W / s.tiles, B = b * W;
  double R2 = (B + A) * p, R1 = R2 - B;
  if (s.type == 1) {
    R2 = R2 * R2;
    R1 = R1 * std::fabs(R1);
  }
  const double dx = col * ikx - cx, dy = row * iky - cy;
  const double u = dx * c - dy * sn, v = dx * sn + dy * c;
  const double m = s.type == 0 ? std::fabs(v) : s.type == 1 ? u * u + v * v : std::max(std::fabs(u), std::fabs(v));
  auto normal = [&]() -> Coverage {
    const bool edge = std::fabs(m - R1) < 1e-3 * std::max(1.0, std::fabs(R1));
    if (m >= R2) return {1, false};
    if (m <= R1) return {0, edge};
    auto offset = [&](double q) {
      double o = q - std::floor(q / T) * T;
      if (o < 0) o += T;
      return std::fabs(o - T / 2);
    };
    const double ou = offset(u), ov = offset(v);
    const double half = (m - R1) / (R2 - R1) * T / 2, L = half + 1.5;
    if (ou > L || ov > L) return {0, edge};
    double f = 1;
    if (ou > half) f = (L - ou) / 1.5;
    if (ov > half) f *= (L - ov) / 1.5;
    return {f, edge};
  };
  Coverage cov = normal();
  if (s.reverse) cov.f = 1 - cov.f;
  return cov;
}

}  // namespace gridwipetest
