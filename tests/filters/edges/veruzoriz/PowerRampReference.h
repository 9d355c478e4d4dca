// A model of the Veruz Oriz ramp for its tests, written from the ramp's formulas: the stops,
// smoothed and sorted colours, each pixel's folded coordinate, its segment and eased weight,
// and the pixel by style. The float build's model runs in double; the integer builds' model
// runs the geometry in float and the colour arithmetic in the build's fixed point, so that it
// gives the same levels.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>

#include "image/BuildPixel.h"
#include "pixelops/blend/PixelTables.h"

namespace powerramptest {

inline constexpr bool kInteger = BuildTraits::kIsInteger;
inline constexpr double kWhite = double(kBuildWhiteLevel);
// The geometry's precision: double for the float build, float (as the integer builds'
// levels depend on it bit for bit) for the others.
using R = std::conditional_t<kInteger, float, double>;

// alpha, red, green, blue in the build's units (0 .. 1 in the float build)
using Px = std::array<double, 4>;

struct Knobs {
  int32_t style = 0, geometry = 0, cycle = 0;
  float stretch = 0.0f, phase = 0.0f, ease = 0.0f;
  float x[4] = {0.2f, 0.4f, 0.6f, 0.8f};
  float y[4] = {0.5f, 0.5f, 0.5f, 0.5f};
  float offsetX = 0.5f, offsetY = 0.5f;
  uint8_t colour[4][3] = {{45, 18, 130}, {239, 2, 31}, {255, 239, 1}, {212, 251, 150}};
  float opacity[4] = {100.0f, 100.0f, 100.0f, 100.0f};
};

struct Model {
  R stops[4];
  Px colours[4];
  R ox, oy, dirSin = 0, dirCos = 0, span, spanScale, phase, stretch, scales[3];
  R k1, k2, k3;
  int32_t style, geometry, cycle;
  R sx = 1, sy = 1;
  std::function<double(long, long)> weight;  // "Replace Geometry" when set
};

inline double ChannelOfByte(uint8_t v) {
  if constexpr (!kInteger) return double(v) / 255.0;
  else if constexpr (kBuildWhiteLevel == 255) return v;
  else return v == 255 ? 32768.0 : double((uint32_t(v) * 257) >> 1);
}

inline Model Prepare(const Knobs& k, long w, long h, R sx = 1, R sy = 1) {
  Model m{};
  m.sx = sx, m.sy = sy;
  m.style = k.style, m.geometry = k.geometry, m.cycle = k.cycle;
  const R W = R(w), H = R(h);
  m.ox = W * (R(k.offsetX) - R(0.5)) * sx;
  m.oy = H * (R(k.offsetY) - R(0.5)) * sy;
  R px[4], py[4];
  for (int n = 0; n < 4; ++n) px[n] = W * R(k.x[n]) * sx + m.ox, py[n] = H * R(k.y[n]) * sy + m.oy;
  m.ox = px[0], m.oy = py[0];
  m.phase = R(k.phase) / R(360);
  m.stretch = kInteger ? R(std::exp(float(-0.01f * k.stretch * 3.0f))) : R(std::exp(-0.03 * double(k.stretch)));
  const R ease = R(0.01) * R(k.ease);
  const R c = ease >= 0 ? 1 - ease : 1 / (R(0.5) * ease + R(1.01));
  // f(u) = c u + (3 - 3c) u^2 + (2c - 2) u^3, its sums in the curve's order
  m.k1 = c, m.k2 = R(3) - 2 * c - c, m.k3 = c + c - R(2);
  Px cols[4];
  for (int n = 0; n < 4; ++n) {
    double a = kWhite;
    if (k.style != 0) {
      a = 0.01 * double(k.opacity[n]);
      if constexpr (kInteger) a = std::trunc(float(float(0.01f * k.opacity[n]) * float(kWhite) + 0.5f));
    }
    cols[n] = {a, ChannelOfByte(k.colour[n][0]), ChannelOfByte(k.colour[n][1]), ChannelOfByte(k.colour[n][2])};
    if (!kInteger && k.style == 0) cols[n][0] = 1.0;
  }
  if (k.cycle == 2) cols[3] = cols[0];
  R s[4] = {0, 0, 0, 0};
  if (k.geometry == 0) {
    const R angle = std::atan2(py[3] - py[0], px[3] - px[0]);
    m.dirSin = std::sin(angle), m.dirCos = std::cos(angle);
    for (int n = 1; n < 4; ++n) s[n] = (px[n] - px[0]) * m.dirCos + (py[n] - py[0]) * m.dirSin;
  } else {
    for (int n = 1; n < 4; ++n) s[n] = std::sqrt((px[n] - px[0]) * (px[n] - px[0]) + (py[n] - py[0]) * (py[n] - py[0]));
  }
  // Gaussian smoothing, sigma 3.
  for (int i = 0; i < 4; ++i) {
    R sum = 0, acc[4] = {0, 0, 0, 0};
    for (int j = 0; j < 4; ++j) {
      const R e = R(0.5) * ((s[i] - s[j]) * (s[i] - s[j])) * R(0.11111111);
      const R wgt = std::exp(-std::min(e, R(50)));
      sum += wgt;
      for (int ch = 0; ch < 4; ++ch) acc[ch] += wgt * R(cols[j][ch]);
    }
    for (int ch = 0; ch < 4; ++ch) {
      m.colours[i][ch] = double(acc[ch] / sum);
      if constexpr (kInteger) m.colours[i][ch] = std::trunc(float(m.colours[i][ch]) + 0.5f);
    }
  }
  // Sort (stable for equal stops).
  int order[4] = {0, 1, 2, 3};
  std::stable_sort(order, order + 4, [&](int a, int b) { return s[a] < s[b]; });
  R sorted[4];
  Px sc[4];
  for (int n = 0; n < 4; ++n) sorted[n] = s[order[n]], sc[n] = m.colours[order[n]];
  for (int n = 0; n < 4; ++n) m.stops[n] = sorted[n], m.colours[n] = sc[n];
  m.span = sorted[3] - sorted[0];
  m.spanScale = 1 / (R(1.1754944e-38) + m.span);
  m.phase *= m.span;
  for (int n = 0; n < 3; ++n) {
    const R len = sorted[n + 1] - sorted[n];
    m.scales[n] = len < R(1.1920929e-07) ? R(3.4028235e38) : 1 / len;
  }
  return m;
}

// Fixed-point helpers of the integer builds.
inline constexpr int kBits = kBuildWhiteLevel == 255 ? 8 : 15;
inline int64_t Lerp(double nearV, double farV, int64_t w) {
  return int64_t(farV) + ((int64_t(nearV) - int64_t(farV)) * w >> kBits);
}
inline int64_t Premul(double c, double a) {
  if constexpr (kBuildWhiteLevel == 255) {
    const int64_t x = int64_t(c) * int64_t(a) + 128;
    return (x + (x >> 8)) >> 8;
  } else {
    return int64_t(c) * int64_t(a) >> 15;
  }
}

inline Px Between(const Model& m, const Px& nearC, const Px& farC, R t) {
  const bool rgba = m.style == 1 || m.style == 2;
  if constexpr (!kInteger) {
    const double tt = double(t);
    if (rgba) {
      const double a = farC[0] + (nearC[0] - farC[0]) * tt;
      if (a == 0) return {0, 0, 0, 0};
      Px out{a, 0, 0, 0};
      for (int ch = 1; ch < 4; ++ch)
        out[ch] = (farC[ch] * farC[0] + (nearC[ch] * nearC[0] - farC[ch] * farC[0]) * tt) / a;
      return out;
    }
    Px out{m.style == 3 ? farC[0] + (nearC[0] - farC[0]) * tt : 1.0, 0, 0, 0};
    if (m.style != 3)
      for (int ch = 1; ch < 4; ++ch) out[ch] = farC[ch] + (nearC[ch] - farC[ch]) * tt;
    return out;
  } else {
    const auto w = int64_t(t * float(1 << kBits) + 0.5f);
    if (rgba) {
      const int64_t a = Lerp(nearC[0], farC[0], w);
      if (a == 0) return {0, 0, 0, 0};
      Px out{double(a), 0, 0, 0};
      for (int ch = 1; ch < 4; ++ch) {
        const int64_t pn = Premul(nearC[ch], nearC[0]), pf = Premul(farC[ch], farC[0]);
        if constexpr (kBuildWhiteLevel == 255) {
          const int64_t v = std::min(pf + ((pn - pf) * w >> 8), a);
          out[ch] = 255 * v / a;  // the table's entry
        } else {
          out[ch] = double(std::clamp<int64_t>(((pn - pf) * w + (pf << 15)) / a, 0, 32768));
        }
      }
      return out;
    }
    if (m.style == 3) return {double(Lerp(nearC[0], farC[0], w)), 0, 0, 0};
    return {kWhite, double(Lerp(nearC[1], farC[1], w)), double(Lerp(nearC[2], farC[2], w)),
            double(Lerp(nearC[3], farC[3], w))};
  }
}

// The ramp pixel at (x, y), its folded coordinate moved by `shift` (times the coordinate's
// magnitude) to show how far a float's rounding of it may move the pixel.
inline Px At(const Model& m, long x, long y, R shift = 0) {
  R d;
  if (m.weight) {
    d = m.span * R(m.weight(x, y));
  } else {
    const R X = R(x) * m.sx - m.ox, Y = R(y) * m.sy - m.oy;
    d = m.geometry == 0 ? X * m.dirCos + Y * m.dirSin : std::sqrt(X * X + Y * Y);
  }
  d += shift * (std::fabs(d) + std::fabs(m.phase) + m.span + 1);
  if (m.cycle == 0) {
    d = d * m.stretch;
  } else {
    const R g = (d + m.phase) * m.stretch;
    if (m.span < R(1.1920929e-07)) {
      d = g;
    } else {
      const R n = std::floor(g * m.spanScale);
      const R r = g - n * m.span;
      const bool odd = std::fmod(std::fabs(n), R(2)) == 1;
      d = m.cycle == 1 && odd ? m.span - r : r;
    }
  }
  const R* s = m.stops;
  auto end = [&](const Px& c) { return m.style == 3 ? Px{c[0], 0, 0, 0} : c; };
  if (d < s[0]) return end(m.colours[0]);
  if (d >= s[3]) return end(m.colours[3]);
  int i = d < s[1] ? 0 : d < s[2] ? 1 : 2;
  const R u = std::clamp((s[i + 1] - d) * m.scales[i], R(0), R(1));
  const R t = std::clamp(m.k1 * u + m.k2 * u * u + m.k3 * u * u * u, R(0), R(1));
  return Between(m, m.colours[i], m.colours[i + 1], t);
}

}  // namespace powerramptest
