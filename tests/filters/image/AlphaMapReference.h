// "KRV Alpha Map"'s table worked out in double from the curves' definitions, on the build's
// scale: the float build's 32769 positions as fractions, the integer builds' levels truncated
// and held to 0 .. white.
#pragma once

#include <cmath>
#include <type_traits>
#include <vector>

#include "image/BuildPixel.h"

namespace alphamaptest {

inline constexpr bool kFloat = !BuildTraits::kIsInteger;
inline constexpr double kWhite = double(kBuildWhiteLevel);

inline double Smoothstep(double t) {
  if (t < 0.0) return 0.0;
  if (t >= 0.5) return 1.0;
  const double e = 2.0 * t;
  return e * e * (3.0 - 2.0 * e);
}

// The curve's value at x on its 0 .. 255 axis: the first sample up to 1, the last from 255,
// linear between neighbouring samples in the curve's own (single) precision.
inline double CurveAt(const float* samples, double x) {
  if (!(x >= 1.0)) return samples[0];
  if (x >= 255.0) return samples[255];
  const int i = int(x);
  const float f = float(x - i);
  return samples[i] + f * (samples[i + 1] - samples[i]);
}

// The entry for table position `i` in the build's units: a fraction in float, where the tent
// and the curve's axis follow i / 32768; a level in the integer builds, where the tent is
// counted in levels (the 8-bit one turning at level 128) and the curve read at the level.
inline double ReferenceEntry(int item, double outputLevel, const float* samples, int i) {
  const double c = outputLevel / 255.0;
  double t, x;  // the tent on the build's scale, the curve's position
  if constexpr (std::is_same_v<Pix, Pix32>) {
    t = i <= 128 ? i : 255 - i;
    x = i;
  } else {
    const double d = i / 32768.0;
    t = (d <= 0.5 ? d : 1.0 - d) * kWhite;
    x = 255.0 * i / 32768.0;
  }
  const double identity = kFloat ? i / 32768.0 : i;
  double v;
  switch (item) {
    case 0: v = 2.0 * c * t; break;
    case 1: v = Smoothstep(t / kWhite) * c * kWhite; break;
    case 2: v = c * CurveAt(samples, x) * kWhite; break;
    default: v = identity; break;
  }
  if constexpr (kFloat) return v >= 1.0 ? 1.0 : v > 0.0 ? v : 0.0;
  const double level = std::isnan(v) ? 0.0 : std::trunc(v);
  return level >= kWhite ? kWhite : level > 0.0 ? level : 0.0;
}

inline std::vector<double> ReferenceTable(int item, double outputLevel, const float* samples) {
  const int n = kFloat ? 32769 : int(kBuildWhiteLevel) + 1;
  std::vector<double> table(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) table[size_t(i)] = ReferenceEntry(item, outputLevel, samples, i);
  return table;
}

}  // namespace alphamaptest
