// The difference limiter evaluated directly in double precision, pixel by pixel on the 0..1
// scale, for checking the limiter and the two filters built on it.
#pragma once

#include <cmath>

#include "DissolvePixels.h"

namespace differencetest {

struct Channels {
  double a, r, g, b;
};
inline Channels Of(const Pix& p) {
  return {dissolvetest::A(p), dissolvetest::R(p), dissolvetest::G(p), dissolvetest::B(p)};
}

// The limit (8-bit units) past the stretch above 0.85 of the range.
inline double Stretched(double limit) {
  const double g = limit / 255.0;
  if (!(g > 0.85)) return limit;
  if (std::fabs(1.0 - g) < 0.00001) return 2.55e22;
  return 255.0 * (0.85 + (g - 0.85) * double(1.0f - 0.85f) / (1.0 - g));
}

// The upper pixel b limited against the lower pixel a; limit in 8-bit units, slope 0..1.
inline Channels Limited(const Channels& a, Channels b, double limit, double slope, bool combined) {
  if (!(limit >= 0.00001)) return a;
  limit = Stretched(limit);
  double outer = slope >= 1.0 ? limit : limit / std::tan(slope * M_PI / 2.0) + limit;
  if (combined) {
    limit *= 3.0;
    outer *= 3.0;
  }
  const double L = limit / 255.0, O = outer / 255.0;
  if (b.a == 0.0) return a;
  double* bc[3] = {&b.r, &b.g, &b.b};
  const double ac[3] = {a.r, a.g, a.b};
  if (combined) {
    const double d = std::fabs(b.r - a.r) + std::fabs(b.g - a.g) + std::fabs(b.b - a.b);
    if (d >= O && d > L) return a;
    if (d > L) {
      const double k = (O - d) / (O - L) * (L / d);
      for (int c = 0; c < 3; ++c) *bc[c] = ac[c] + (*bc[c] - ac[c]) * k;
    }
  } else {
    for (int c = 0; c < 3; ++c) {
      const double diff = *bc[c] - ac[c], d = std::fabs(diff);
      if (d <= L) continue;
      *bc[c] = d >= O ? ac[c] : ac[c] + std::copysign(L * (O - d) / (O - L), diff);
    }
  }
  if (b.a < 1.0)
    for (int c = 0; c < 3; ++c) *bc[c] = ac[c] + (*bc[c] - ac[c]) * b.a;
  b.a = a.a;
  return b;
}

}  // namespace differencetest
