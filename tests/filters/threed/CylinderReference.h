// The cylinder worked out in double precision, independently of the renderer's formulation:
// each ray from the eye through a pixel of the image plane meets the cylinder where its
// component across the axis reaches the radius (a quadratic in the ray parameter); a hit's
// angle about the axis and its height along it place the sample in the layer, which wraps
// once around. The footprint comes from the rays one full-resolution pixel to the right and
// below, the light from the surface normal. No test framework here: the bench maps its
// reference with it too.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>

#include "filters/threed/cylinder/CylinderParamIds.h"
#include "params/BaseKeyFrame.h"

namespace cylindertest {

using namespace KRVCylinderFilterNS;

// The items of "Render".
enum { kFull = 0, kOutside = 1, kInside = 2 };

struct CylinderSettings {
  double radius = 1.0, positionX = 0.0, positionY = 0.0, positionZ = 0.0, offsetX = 0.5, offsetY = 0.5;
  double rotationX = 0.0, rotationY = 0.0, rotationZ = 0.0, lens = 45.0;
  int render = kFull;
  double lightDirection = -45.0, lightDepth = 0.0, ambient = 0.5, diffuse = 0.0, specular = 0.5, roughness = 0.075;
};

inline void Apply(BaseKeyFrame& key, const CylinderSettings& s) {
  auto set = [&](uint32_t id, double v) { key.SetParamValue(id, ParameterValue::FromFloat(float(v))); };
  set(kRadiusID, s.radius);
  set(kPositionXID, s.positionX);
  set(kPositionYID, s.positionY);
  set(kPositionZID, s.positionZ);
  set(kOffsetID, s.offsetX);
  set(kOffsetID + 1, s.offsetY);
  set(kRotationXID, s.rotationX);
  set(kRotationYID, s.rotationY);
  set(kRotationZID, s.rotationZ);
  set(kLensAngleID, s.lens);
  key.SetParamValue(kRenderID, ParameterValue::FromInt(s.render));
  set(kLightDirectionID, s.lightDirection);
  set(kLightDepthID, s.lightDepth);
  set(kAmbientID, s.ambient);
  set(kDiffuseID, s.diffuse);
  set(kSpecularID, s.specular);
  set(kRoughnessID, s.roughness);
}

using V3 = std::array<double, 3>;
inline double Dot(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline V3 Sub(const V3& a, const V3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline V3 Add(const V3& a, const V3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
inline V3 Scale(const V3& a, double k) { return {a[0] * k, a[1] * k, a[2] * k}; }

// The cylinder of a layer w x h (full-resolution square pixels).
struct Geometry {
  double hw = 0, hh = 0, D = 0, R = 0;
  V3 axis{}, zero{}, quarter{}, centre{}, light{};
  double ambient = 0, diffuse = 0, specular = 0, shininess = 0;
  bool nothing = false;
};

inline Geometry GeometryOf(const CylinderSettings& s, double w, double h) {
  Geometry g;
  g.hw = w / 2.0;
  g.hh = h / 2.0;
  const double k = std::numbers::pi / 180.0;
  // The turns are the opposite of the angles; the rotation's columns are the directions.
  const double ax = -s.rotationX * k, ay = -s.rotationY * k, az = -s.rotationZ * k;
  const double cx = std::cos(ax), sx = std::sin(ax), cy = std::cos(ay), sy = std::sin(ay), cz = std::cos(az),
               sz = std::sin(az);
  const double m[9] = {cz * cy + sx * sy * sz, sx * sy * cz - cy * sz, cx * sy, cx * sz, cx * cz, -sx,
                       sx * cy * sz - sy * cz, sy * sz + sx * cy * cz, cx * cy};
  g.zero = {m[0], m[3], m[6]};
  g.axis = {m[1], m[4], m[7]};
  g.quarter = {m[2], m[5], m[8]};
  const double f = 1.0 / (2.0 * std::tan(s.lens * std::numbers::pi / 360.0 + 1e-4));
  g.D = std::trunc(w) * f;
  g.R = (s.radius + 1e-4) * g.hw / std::numbers::pi;
  g.nothing = !(g.R > 1.0 / 2048.0);
  g.centre = {g.hw * (s.positionX + s.offsetX - 0.5), g.hw * (s.positionY + s.offsetY - 0.5),
              s.positionZ * g.hw + g.D};
  const double depth = s.lightDepth, across = 1.0 - std::fabs(depth);
  const double a = (s.lightDirection - 90.0) * k;
  g.light = {across * std::cos(a), across * std::sin(a), -depth};
  const double length = std::sqrt(Dot(g.light, g.light));
  if (length != 0.0) g.light = Scale(g.light, 1.0 / length);
  g.ambient = s.ambient;
  g.diffuse = s.diffuse;
  g.specular = s.specular;
  g.shininess = 1.0 / (s.roughness + 1e-4);
  return g;
}

// How far the line from the eye through the image-plane point P passes from the axis.
inline double AxisDistance(const Geometry& g, const V3& P) {
  const V3 d = Scale(P, 1.0 / std::sqrt(Dot(P, P)));
  const V3 rel = Sub(P, g.centre);
  const V3 across = Sub(d, Scale(g.axis, Dot(d, g.axis)));
  const V3 offset = Sub(rel, Scale(g.axis, Dot(rel, g.axis)));
  const double a = Dot(across, across);
  if (!(a > 1e-300)) return std::sqrt(Dot(offset, offset));
  const double b = Dot(offset, across);
  return std::sqrt(std::max(Dot(offset, offset) - b * b / a, 0.0));
}

// One hit: its point, its height along the axis, its angle over pi and the outward normal.
struct Hit {
  V3 point{}, normal{};
  double height = 0, turn = 0;
};

struct RayHits {
  double dist = 0;  // of the ray from the axis
  Hit nearHit, farHit;
};

// The ray from the image-plane point P along the unit direction d (hits may lie between
// the eye and the plane).
inline std::optional<RayHits> Trace(const Geometry& g, const V3& P, const V3& d) {
  const V3 rel = Sub(P, g.centre);
  const V3 across = Sub(d, Scale(g.axis, Dot(d, g.axis)));
  const V3 offset = Sub(rel, Scale(g.axis, Dot(rel, g.axis)));
  const double a = Dot(across, across);
  if (!(a > 1e-300)) return std::nullopt;
  const double b = Dot(offset, across), c = Dot(offset, offset) - g.R * g.R;
  const double closest = Dot(offset, offset) - b * b / a;  // squared distance of the line from the axis
  RayHits out;
  out.dist = std::sqrt(std::max(closest, 0.0));
  if (!(out.dist < g.R)) return std::nullopt;
  const double root = std::sqrt(std::max(b * b - a * c, 0.0));
  auto hit = [&](double t) {
    Hit h;
    h.point = Add(P, Scale(d, t));
    const V3 q = Sub(h.point, g.centre);
    h.height = Dot(q, g.axis);
    h.normal = Scale(Sub(q, Scale(g.axis, h.height)), 1.0 / g.R);
    h.turn = std::atan2(Dot(h.normal, g.quarter), Dot(h.normal, g.zero)) / std::numbers::pi;
    return h;
  };
  out.nearHit = hit((-b - root) / a);
  out.farHit = hit((-b + root) / a);
  return out;
}

// Where one surface's sample comes from, in full-resolution layer pixels, with its box and
// its light level (-256 to 256).
struct Sample {
  double u = 0, v = 0, halfWidth = 0, halfHeight = 0, level = 0;
  double turn = 0, height = 0;
  bool inFront = false;  // hit depth: above 0 for the outer surface, at least 0 for the inner
};

struct PixelPlan {
  bool drawn = false;  // the ray meets the cylinder within the ends
  double coverage = 1.0;
  bool outerFirst = false, outer = false, inner = false;
  Sample outerSample, innerSample;
  double dist = 0;
};

// `step` is the full-resolution size of an output pixel; x and y the pixel's full-resolution
// position (column times step).
inline PixelPlan Plan(const Geometry& g, const CylinderSettings& s, double x, double y, double step = 1.0) {
  PixelPlan plan;
  if (g.nothing) return plan;
  const V3 P{x - g.hw, y - g.hh, g.D};
  const double length = std::sqrt(Dot(P, P));
  const V3 d = Scale(P, 1.0 / length);
  const auto hits = Trace(g, P, d);
  if (!hits) return plan;
  const double top = g.hh + 8.0;
  if ((hits->nearHit.height > top && hits->farHit.height > top) ||
      (hits->nearHit.height < -top && hits->farHit.height < -top))
    return plan;
  plan.drawn = true;
  plan.dist = hits->dist;
  plan.coverage = std::min((g.R - hits->dist) / 1.5, 1.0);
  // The neighbours' directions keep this ray's scale: their rays are not unit length.
  const V3 P1 = Add(P, V3{1, 0, 0}), P2 = Add(P, V3{0, 1, 0});
  const V3 d1 = Scale(P1, 1.0 / length), d2 = Scale(P2, 1.0 / length);
  auto unit = [](const V3& v) { return Scale(v, 1.0 / std::sqrt(Dot(v, v))); };
  const auto right = Trace(g, P1, unit(d1)), below = Trace(g, P2, unit(d2));

  auto sample = [&](const Hit& own, bool far) {
    Sample out;
    out.turn = own.turn;
    out.height = own.height;
    double fu = 2.0, fv = 2.0;
    if (right && below) {
      fu = fv = 0.0;
      for (const auto* n : {&*right, &*below}) {
        const Hit& other = far ? n->farHit : n->nearHit;
        const double turn = own.turn >= 0.0 ? std::fabs(other.turn) : -std::fabs(other.turn);
        fu = std::max(fu, std::fabs(turn - own.turn) * g.hw);
        fv = std::max(fv, std::fabs(other.height - own.height));
      }
    }
    const double box = 0.518798828125;
    fu = std::clamp(fu, 0.5, 32.0);
    out.halfWidth = fu * box;
    out.halfHeight = std::clamp(fv, 0.5, 32.0) * box;
    out.u = g.hw + (g.hw - 0.5 * step - fu) * own.turn;
    out.v = g.hh + own.height;
    out.inFront = far ? own.point[2] >= 0.0 : own.point[2] > 0.0;
    // The light of the normal turned toward the eye.
    V3 n = own.normal;
    if (Dot(n, d) > 0.0) n = Scale(n, -1.0);
    const double diffuse = std::max(Dot(n, g.light), 0.0);
    double specular = 0.0;
    if (g.specular != 0.0) {
      const V3 reflected = Sub(Scale(n, 2.0 * Dot(d, n)), d);
      const double c = -Dot(g.light, reflected);
      if (c >= 0.0) specular = std::pow(c, g.shininess);
    }
    const double light = g.ambient + diffuse * g.diffuse + g.specular * specular;
    out.level = std::clamp(light * 512.0 - 256.0, -256.0, 256.0);
    return out;
  };
  plan.outerSample = sample(hits->nearHit, false);
  plan.innerSample = sample(hits->farHit, true);
  // Seen from the eye the outer surface is the near hit, the inner one the far hit.
  plan.outer = s.render != kInside && plan.outerSample.inFront;
  plan.inner = s.render != kOutside && plan.innerSample.inFront;
  return plan;
}

}  // namespace cylindertest
