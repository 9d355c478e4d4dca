// A direct double-precision evaluation of the light smear setup for its tests: the radius
// from the frame's size and scales, and per pixel the premultiply (the integer builds'
// rounding), the halo curve, the threshold and the linear falloff; the halo's cross blur as
// a five-tap sum over each channel with the edge repeated.
#pragma once

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "../blur/MultiPassReference.h"

namespace lightsmeartest {

using multipasstest::Image;
using multipasstest::kInteger;
using multipasstest::kWhite;
using multipasstest::Px;

struct Frame {
  double sx = 1.0, sy = 1.0, fy = 1.0;  // full-resolution units per pixel; field aspect
  double downsampleX = 1.0;
};

struct Settings {
  double x = 0.5, y = 0.5;  // "Light Position"
  double focus = 0.0;
  bool halo = false;
  double threshold = 0.0;  // 0 .. 255
};

inline double RadiusOf(const Settings& s, const Frame& f, double w, double h) {
  double radius = 1e9;
  if (s.focus != 0.0) radius = std::clamp((100.0 / s.focus - 1.0) * 0.5 * std::min(w, h / f.fy), 1e-10, 1e9);
  // The scale's square root is taken in single precision.
  const float sx = float(f.sx), sy = float(f.sy), fy = float(f.fy);
  return radius * double(std::sqrt(sx * sx + sy * sy * fy * fy));
}

inline double Round(double v) { return kInteger ? std::floor(std::clamp(v, 0.0, kWhite) + 0.5) : v; }

// The cross blur of the halo: neighbours weigh w, the centre 1 - 4w.
inline Image CrossBlur(const Image& in, double w) {
  Image out(in.w, in.h);
  for (long y = 0; y < in.h; ++y)
    for (long x = 0; x < in.w; ++x)
      for (size_t c = 0; c < 4; ++c) {
        auto at = [&](long xx, long yy) {
          return in.at(std::clamp(xx, 0L, in.w - 1), std::clamp(yy, 0L, in.h - 1))[c];
        };
        const double v = w * (at(x, y - 1) + at(x - 1, y) + at(x + 1, y) + at(x, y + 1)) + (1.0 - 4.0 * w) * at(x, y);
        out.at(x, y)[c] = Round(v);
      }
  return out;
}

inline double Premultiply(double colour, double alpha) {
  if constexpr (BuildTraits::kWhiteLevel == 255) {
    const long product = long(colour) * long(alpha) + 128;
    return double((product + (product >> 8)) >> 8);
  } else if constexpr (kInteger) {
    return double((long(colour) * long(alpha)) >> 15);
  } else {
    return colour * alpha;
  }
}

// The light image of `source` (build units). The float build is evaluated in double; the
// integer builds take the steps in the precisions that decide their rounding (the luma, the
// halo, the distance and the faded alpha in single precision), so they must agree exactly.
inline Image LightImage(const Image& source, const Settings& s, const Frame& f) {
  using Real = std::conditional_t<kInteger, float, double>;
  const Image in = s.halo ? CrossBlur(source, 10.0 * f.downsampleX / 64.0) : source;
  const double radius = RadiusOf(s, f, double(in.w), double(in.h));
  const Real cx = Real(double(in.w) * s.x * f.sx), cy = Real(double(in.h) * s.y * f.sy);
  const Real white = Real(kWhite);
  const Real threshold = kInteger ? Real(float(s.threshold) / 255.0f * float(kWhite)) : Real(s.threshold / 255.0);
  Image out(in.w, in.h);
  for (long y = 0; y < in.h; ++y)
    for (long x = 0; x < in.w; ++x) {
      const Px& p = in.at(x, y);
      const Real a = Real(p[0]);
      Real pre[4] = {a, Real(Premultiply(p[1], p[0])), Real(Premultiply(p[2], p[0])), Real(Premultiply(p[3], p[0]))};
      // In single precision the weights sum to exactly 1, so opaque white reaches 255.
      const Real luma = Real(0.299f * float(pre[1]) + 0.587f * float(pre[2]) + 0.114f * float(pre[3]));
      Real halo = a;
      if (s.halo) {
        const Real u = a / white;
        const Real curve = u < Real(0.5) ? 2 * u : 1 - 4 * (u - Real(0.5)) * (u - Real(0.5));
        for (size_t c = 1; c < 4; ++c) pre[c] = std::min(pre[c] * 2 * curve, white);
        halo = curve * white;
      }
      if (threshold > luma) halo = pre[1] = pre[2] = pre[3] = 0;
      const Real dx = Real(x) * Real(f.sx) - cx, dy = Real(y) * Real(f.sy) - cy;
      const Real d = std::sqrt(dx * dx + dy * dy);
      const Real t = Real(double(d) / (2.0 * radius + std::ldexp(1.0, -23)));
      const double alpha = t > 1 ? 0.0 : std::clamp(double((1 - t) * halo), 0.0, kWhite);
      out.at(x, y) = {Round(alpha), Round(pre[1]), Round(pre[2]), Round(pre[3])};
    }
  return out;
}

}  // namespace lightsmeartest
