// The Advanced 3D card worked out in double precision: the card as the layer turned about its
// pivot, a ray from the eye through each pixel of the image plane, the layer point it meets,
// the footprint of its neighbours, and the light of that pose.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "filters/threed/advanced3d/WorldInfo.h"

namespace advanced3dtest {

using Advanced3DFilterNS::WorldInfo;

// The parameters of one pose, as the controls give them.
struct CardSettings {
  double xRot = 0, yRot = 0, zRot = 0;  // degrees
  bool alternateRotation = false;
  double lens = 45;  // degrees
  double posX = 0, posY = 0, posZ = 0;
  double offsetX = 0.5, offsetY = 0.5;
  double anchorX = 0.5, anchorY = 0.5, anchorZ = 0;
  double lightDirection = -45, lightDepth = 0;
  double ambient = 0.5, diffuse = 0, specular = 0.5, roughness = 0.01;
};

using Vec = std::array<double, 3>;
using Mat = std::array<Vec, 3>;  // rows

inline double Dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline Vec Scale(const Vec& a, double s) { return {a[0] * s, a[1] * s, a[2] * s}; }
inline Vec Add(const Vec& a, const Vec& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
inline Vec Sub(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

inline Mat Multiply(const Mat& a, const Mat& b) {
  Mat m{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) m[i][j] += a[i][k] * b[k][j];
  return m;
}

// The card's turn: about Y, then X, then Z, each by the opposite of its angle; "Alternate
// Rotation" takes the inverse turn.
inline Mat Rotation(const CardSettings& s) {
  const double k = M_PI / 180.0, ax = -s.xRot * k, ay = -s.yRot * k, az = -s.zRot * k;
  const Mat rx{{{1, 0, 0}, {0, std::cos(ax), -std::sin(ax)}, {0, std::sin(ax), std::cos(ax)}}};
  const Mat ry{{{std::cos(ay), 0, std::sin(ay)}, {0, 1, 0}, {-std::sin(ay), 0, std::cos(ay)}}};
  const Mat rz{{{std::cos(az), -std::sin(az), 0}, {std::sin(az), std::cos(az), 0}, {0, 0, 1}}};
  Mat m = Multiply(ry, Multiply(rx, rz));
  if (s.alternateRotation)
    for (int i = 0; i < 3; ++i)
      for (int j = i + 1; j < 3; ++j) std::swap(m[i][j], m[j][i]);
  return m;
}

inline Vec Column(const Mat& m, int j) { return {m[0][j], m[1][j], m[2][j]}; }

// The card in eye space: the layer point (u, v) from the layer centre lies at
// pivot + M (u - aox, v - aoy, aoz).
struct Card {
  double w = 0, h = 0, hw = 0, hh = 0;
  double distance = 0;
  Mat m{};
  Vec pivot{};
  double aox = 0, aoy = 0, aoz = 0;
  Vec light{};
  double shininess = 0;
  CardSettings s;

  Vec Normal() const { return Column(m, 2); }
  Vec PlanePoint() const { return Add(pivot, Scale(Normal(), aoz)); }
};

inline Card CardOf(const CardSettings& s, double w, double h) {
  Card c;
  c.s = s;
  c.w = w, c.h = h, c.hw = w / 2, c.hh = h / 2;
  const double f = 1.0 / (2.0 * std::tan(s.lens * M_PI / 360.0 + double(0.0001f)));
  c.distance = w * f;
  c.m = Rotation(s);
  c.aox = w * s.anchorX - c.hw;
  c.aoy = h * s.anchorY - c.hh;
  c.aoz = -c.hw * s.anchorZ;
  // The layer drawn at its own size at the image plane, moved by the positions and the offset.
  c.pivot = {(s.posX + s.offsetX - 0.5) * c.hw + c.aox, (s.posY + s.offsetY - 0.5) * c.hw + c.aoy,
             s.posZ * c.hw + c.distance - c.aoz};
  const double k = 1.0 - std::fabs(s.lightDepth), a = (s.lightDirection - 90.0) * M_PI / 180.0;
  c.light = {k * std::cos(a), k * std::sin(a), -s.lightDepth};
  const double length = std::sqrt(Dot(c.light, c.light));
  if (length != 0) c.light = Scale(c.light, 1.0 / length);
  c.shininess = double(float(1.0 / (s.roughness + 0.0001)));
  return c;
}

// The renderer's record of the card.
inline WorldInfo PoseOf(const Card& c) {
  WorldInfo w;
  w.distance = float(c.distance);
  w.inverseDistance = float(1.0 / c.distance);
  auto point = [](const Vec& v) { return FX_D_Point{v[0], v[1], v[2]}; };
  w.normal = point(Column(c.m, 2));
  w.axisU = point(Column(c.m, 0));
  w.axisV = point(Column(c.m, 1));
  w.centre = point(c.PlanePoint());
  w.anchor[0] = float(c.aox), w.anchor[1] = float(c.aoy), w.anchor[2] = float(c.aoz);
  w.light = point(c.light);
  w.ambient = float(c.s.ambient), w.diffuse = float(c.s.diffuse), w.specular = float(c.s.specular);
  w.shininess = float(c.shininess);
  return w;
}

// Where the ray from the eye through image-plane point (x, y) (from the centre) meets the card:
// layer coordinates from the layer centre and the hit depth; none behind the eye or parallel.
struct LayerHit {
  double u = 0, v = 0, depth = 0;
};

inline std::optional<LayerHit> Trace(const Card& c, double x, double y) {
  const Vec q{x, y, c.distance};
  const double along = Dot(q, c.Normal());
  if (along == 0) return std::nullopt;
  const double s = Dot(c.PlanePoint(), c.Normal()) / along;
  if (!(s > 0)) return std::nullopt;
  const Vec offset = Sub(Scale(q, s), c.pivot);
  // Back through the turn: M is orthonormal.
  return LayerHit{Dot(Column(c.m, 0), offset) + c.aox, Dot(Column(c.m, 1), offset) + c.aoy, s * c.distance};
}

// What output pixel (col, row) samples with one pose, for an output of the layer's size.
struct PixelSample {
  bool hit = false;
  double x = 0, y = 0;          // in source pixels (a pixel index at its top left)
  double halfU = 0, halfV = 0;  // the box half-sizes
  Vec ray{};                    // the unit ray
};

inline double BoxHalfSize(double footprint) {
  if (footprint < 0.96) return 0.49824;
  if (!std::isfinite(footprint)) footprint = 80;
  return std::min(footprint, 80.0) * 0.519;
}

inline PixelSample SampleOf(const Card& c, long col, long row) {
  PixelSample p;
  const double x = double(col) - c.hw, y = double(row) - c.hh;
  const auto hit = Trace(c, x, y);
  if (!hit) return p;
  p.hit = true;
  p.x = hit->u + c.hw;
  p.y = hit->v + c.hh;
  const auto right = Trace(c, x + 1, y), below = Trace(c, x, y + 1);
  double fu = 64, fv = 64;
  if (right && below) {
    fu = std::max(std::fabs(right->u - hit->u), std::fabs(below->u - hit->u));
    fv = std::max(std::fabs(right->v - hit->v), std::fabs(below->v - hit->v));
  }
  p.halfU = BoxHalfSize(fu);
  p.halfV = BoxHalfSize(fv);
  const double length = std::sqrt(x * x + y * y + c.distance * c.distance);
  p.ray = {x / length, y / length, c.distance / length};
  return p;
}

// The light level of the card for a unit ray: 0 neutral, 256 full white, -256 black.
inline double LightLevelOf(const Card& c, const Vec& ray) {
  Vec n = c.Normal();
  if (Dot(ray, n) > 0) n = Scale(n, -1);
  const double diffuse = std::max(Dot(n, c.light), 0.0);
  double specular = 0;
  if (c.s.specular != 0) {
    const Vec r = Sub(Scale(n, 2 * Dot(ray, n)), ray);
    const double s = -Dot(c.light, r);
    specular = s < 0 ? 0 : std::pow(s, c.shininess);
  }
  return (c.s.ambient + diffuse * c.s.diffuse + c.s.specular * specular) * 512 - 256;
}

}  // namespace advanced3dtest
