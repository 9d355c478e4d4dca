// A 3D plane light's strength at a face point worked out in double precision from the light's
// settings alone: the light, its aim and the eye placed from the key frame's fractions, the
// falloff profile over the angle to the aim (soft edge, biased edge or ring) through a
// textbook Catmull-Rom spline, and the falloff, strip and flat formulas.
#pragma once

#include <algorithm>
#include <cmath>

#include "LitDveSupport.h"

namespace threedreference {

using litdve::Dot;
using litdve::FacePointOf;
using litdve::Length;
using litdve::LightSetup;
using litdve::V3;

inline V3 Plus(V3 a, V3 b) { return V3{a.x + b.x, a.y + b.y, a.z + b.z}; }
inline V3 Times(V3 a, double s) { return V3{a.x * s, a.y * s, a.z * s}; }
inline V3 Unit(V3 a) {
  const double l = Length(a);
  return l > 0 ? Times(a, 1.0 / l) : a;
}

// The falloff curve from 0 at the cone's edge to 1 at the inner edge of the band: eight
// uniform spans through 0, 16, 50, 93, 140, 185, 222, 246, 255 (of 255), the ends doubled.
inline double Falloff(double t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  static const double knots[11] = {0, 0, 16, 50, 93, 140, 185, 222, 246, 255, 255};
  const double x = t * 8;
  const int i = std::min(int(x), 7);
  const double f = x - i;
  const double p0 = knots[i] / 255, p1 = knots[i + 1] / 255, p2 = knots[i + 2] / 255, p3 = knots[i + 3] / 255;
  return 0.5 * (2 * p1 + (p2 - p0) * f + (2 * p0 - 5 * p1 + 4 * p2 - p3) * f * f +
                (3 * p1 - p0 - 3 * p2 + p3) * f * f * f);
}

inline double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// The profile at angle `angle` (radians) from the aim of a cone of half-angle `half`, with the
// settings' falloff width and bias (percentages); a negative bias makes a ring.
inline double Profile(double angle, double half, const LightSetup& l) {
  const double w = l.falloffWidth / 100, b = l.falloffBias / 100, a = angle / half;
  if (a >= 1) return 0;
  if (b < 0) {
    // The ring: dark inside `inner`, rising to full at `full`, full to `fullEnd`, then the
    // falloff band out to the edge.
    const double inner0 = -b - w * (1 - b);
    const double band = std::min(w, (1 - inner0) / 2);
    const double inner = std::max(inner0, 0.0), full = std::max(band + inner0, 0.0), fullEnd = 1 - band;
    if (a <= inner) return 0;
    if (a > full) return a < fullEnd ? 1 : (band == 0 ? 0 : Clamp01(Falloff((1 - a) / band)));
    return full == inner ? 0 : Clamp01(Falloff((a - inner) / (full - inner)));
  }
  const double biased = w + b * (1 - w);
  const double widest = std::max(std::fabs(w), std::fabs(biased));
  const double core = widest < 0.999 ? 1 - widest : 0.0009999871;
  if (a < core) return 1;
  if (b == 0) return Clamp01(Falloff((1 - a) / w));
  // Two bands mixed: the biased one throughout, the set one over the outer width.
  const double weight = 1 - 0.5 * (biased - w) / biased;
  const double wide = Falloff((1 - a) / biased);
  return Clamp01(a > 1 - w ? Falloff((1 - a) / w) * weight + wide * (1 - weight) : wide * (1 - weight) + weight);
}

// One light of a w x h layer under the face matrix m, placed from its settings.
struct Light {
  const Matrix4* m;
  LightSetup l;
  double w, h;
  V3 position, aim, toLight;  // toLight: the unit vector from the aim to the light
  V3 eye;
  V3 normal;                  // of the face
  double distance;            // of the light from the face's plane
  double intensity;           // 1 = full light
  double half;                // the cone's half-angle, radians
  V3 stripAxis;

  Light(const Matrix4& face, const LightSetup& s, int width, int height, V3 eyeFractions = V3{0.5, 0.5, 2})
      : m(&face), l(s), w(width), h(height) {
    const double height3 = std::fabs(s.height * w) < 0.01 ? 0.01 : s.height * w;
    position = V3{s.x * w, s.y * h, -height3};
    aim = s.aimOnLayer ? FacePointOf(face, s.aimX * w, s.aimY * h) : V3{s.aimX * w, s.aimY * h, 0};
    toLight = Unit(position - aim);
    eye = V3{eyeFractions.x * w, eyeFractions.y * h, -eyeFractions.z * w};
    const V3 a = FacePointOf(face, 0, 0), u = FacePointOf(face, w, 0) - a, v = FacePointOf(face, 0, h) - a;
    normal = Unit(V3{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x});
    distance = std::fabs(Dot(position - a, normal));
    intensity = s.intensity / 100;
    half = (s.cone + 0.1) / 2 * M_PI / 180;
    if (s.type == 2) {
      // The strip's width across the aim's distance sets the cone; its axis lies in the plane
      // through the light square to the aim.
      half = std::atan2(0.5 * w * s.stripWidth, Length(aim - position));
      const double theta = s.stripDirection * M_PI / 180;
      const V3 n = Times(toLight, -1.0);
      if (s.aimOnLayer) {
        const V3 d = aim - FacePointOf(face, s.aimX * w + std::cos(theta), s.aimY * h + std::sin(theta));
        stripAxis = Unit(d - Times(n, Dot(d, n)));
      } else {
        const V3 along{std::cos(theta), std::sin(theta), 0};
        stripAxis = Unit(along - Times(n, std::cos(theta) * n.x + std::sin(theta) * n.y));
      }
    }
  }

  // The light's direction from face point p as a cosine to the aim, for the cone's profile.
  double CosineAt(V3 p) const {
    const V3 d = position - p;
    if (l.type != 2) return Dot(d, toLight) / Length(d);
    const V3 u = Unit(d);
    return Dot(Unit(u - Times(stripAxis, Dot(u, stripAxis))), toLight);
  }
  double BaseAt(V3 p) const { return intensity * distance / Length(position - p); }

  // The falloff formula (spot and point lights) or the strip formula (strip lights); the
  // cosine may be moved by `dc` to see how fast the light changes there.
  double Strength(V3 p, double dc = 0) const {
    const double c = std::min(CosineAt(p) + dc, 1.0);
    if (c <= 0) return 0;
    return BaseAt(p) * Profile(std::acos(c), half, l);
  }

  // The flat formula: the base and the specular highlight toward the eye, from a table of
  // 101 steps of (i / 100)^exponent read between its steps; the viewing cosine may be moved
  // by `dx` as the cosine of Strength.
  double Flat(V3 p, double dx = 0) const {
    double highlight = 0;
    if (l.specular != 0) {
      const V3 u = Unit(position - p);
      const V3 reflection = Times(normal, 2 * Dot(u, normal)) - u;
      const double x = std::clamp(std::fabs(Dot(reflection, Unit(p - eye))) + dx, 0.0, 1.0);
      const double exponent = 5.12 * l.exponent;
      auto table = [&](int i) { return std::trunc(65536 * std::min(std::pow(i / 100.0, exponent), 1.0)) / 65536; };
      const double at = 100 * x;
      const int k = std::min(int(at), 99);
      highlight = table(k) + (table(k + 1) - table(k)) * (at - k);
    }
    return BaseAt(p) + std::trunc(l.specular) / 256 * highlight;
  }
};

}  // namespace threedreference
