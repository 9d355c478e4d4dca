// The geometry of "KRV Sphere" worked out in double precision: the ray from the eye through a
// layer point, where it meets the ball, and the longitude/latitude texture position of a point
// on the ball with its footprint. Shared by the tests and the bench (no test framework here).
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>

#include "filters/threed/sphere/SphereParamIds.h"
#include "params/BaseKeyFrame.h"

namespace spheretest {

namespace ids = KRVSphereFilterNS;

inline void SetFloat(BaseKeyFrame& key, uint32_t id, float v) { key.SetParamValue(id, ParameterValue::FromFloat(v)); }
inline void SetInt(BaseKeyFrame& key, uint32_t id, int v) { key.SetParamValue(id, ParameterValue::FromInt(v)); }

struct SphereSettings {
  double radius = 0.5, rotX = 0.0, rotY = 0.0, rotZ = 0.0, offsetX = 0.5, offsetY = 0.5;
  int render = 0;
  double lightDirection = -45.0, lightDepth = 0.5;
  double ambient = 0.0625, diffuse = 0.5, specular = 0.5, roughness = 0.03125, reflective = 0.0;
  bool shadows = false, falloff = false;
};

inline void Apply(BaseKeyFrame& key, const SphereSettings& s) {
  SetFloat(key, ids::kRadiusID, float(s.radius));
  SetFloat(key, ids::kRotationXID, float(s.rotX));
  SetFloat(key, ids::kRotationYID, float(s.rotY));
  SetFloat(key, ids::kRotationZID, float(s.rotZ));
  SetFloat(key, ids::kOffsetID, float(s.offsetX));
  SetFloat(key, ids::kOffsetID + 1, float(s.offsetY));
  SetInt(key, ids::kRenderID, s.render);
  SetFloat(key, ids::kLightDirectionID, float(s.lightDirection));
  SetFloat(key, ids::kLightDepthID, float(s.lightDepth));
  SetFloat(key, ids::kAmbientID, float(s.ambient));
  SetFloat(key, ids::kDiffuseID, float(s.diffuse));
  SetFloat(key, ids::kSpecularID, float(s.specular));
  SetFloat(key, ids::kRoughnessID, float(s.roughness));
  SetFloat(key, ids::kReflectiveID, float(s.reflective));
  SetInt(key, ids::kInternalShadowsID, s.shadows ? 1 : 0);
  SetInt(key, ids::kTransparencyFalloffID, s.falloff ? 1 : 0);
}

struct V3 {
  double x = 0, y = 0, z = 0;
  V3 operator+(const V3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  V3 operator-(const V3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  V3 operator*(double k) const { return {x * k, y * k, z * k}; }
  double dot(const V3& o) const { return x * o.x + y * o.y + z * o.z; }
};

// Where a texture lookup reads: source pixels, with the box's half sizes.
struct Lookup {
  double x = 0, y = 0, hw = 0.5, hh = 0.5;
  bool nearSeam = false;  // within reach of the longitude's wrap, where either side may be read
};

class SphereGeometry {
 public:
  SphereGeometry(const SphereSettings& s, long dstW, long dstH, double scaleX = 1.0, double scaleY = 1.0)
      : s_(s), scaleX_(scaleX), scaleY_(scaleY) {
    layerW_ = double(dstW) / scaleX;
    layerH_ = double(dstH) / scaleY;
    const double W = std::trunc(layerW_), H = std::trunc(layerH_);
    texMaxX_ = W - 1;
    texMaxY_ = H - 1;
    const double halfDiagonal = std::hypot(W, H) / 2;
    r_ = s.radius * halfDiagonal;
    eye_ = 4 * halfDiagonal;
    centre_ = {s.offsetX * layerW_, s.offsetY * layerH_, 0};
    texScaleX_ = W / r_;
    texScaleY_ = H / r_;
    reflective_ = std::min(s.reflective, 1.0);
    specular_ = s.specular;
    diffuse_ = s.diffuse * (1 - reflective_);
    ambient_ = s.ambient;
    const double sum = specular_ + diffuse_ + ambient_;
    if (sum > 1) {
      specular_ /= sum;
      diffuse_ /= sum;
      ambient_ /= sum;
    }
    power_ = 1 / s.roughness;
    rot_[0] = s.rotX;
    rot_[1] = 180 - s.rotY;
    rot_[2] = s.rotZ;
    const double a = rot_[0] * M_PI / 180, b = rot_[1] * M_PI / 180, g = rot_[2] * M_PI / 180;
    // Columns of the turn: the texture's across, up and along axes in the ray frame.
    across_ = {std::cos(b) * std::cos(g), std::sin(a) * std::sin(b) * std::cos(g) - std::cos(a) * std::sin(g),
               std::cos(a) * std::sin(b) * std::cos(g) + std::sin(a) * std::sin(g)};
    up_ = {std::cos(b) * std::sin(g), std::sin(a) * std::sin(b) * std::sin(g) + std::cos(a) * std::cos(g),
           std::cos(a) * std::sin(b) * std::sin(g) - std::sin(a) * std::cos(g)};
    along_ = {-std::sin(b), std::sin(a) * std::cos(b), std::cos(a) * std::cos(b)};
    const double phi = (s.lightDirection - 90) * M_PI / 180, k = 1 - std::fabs(s.lightDepth);
    light_ = {k * std::cos(phi), k * std::sin(phi), -s.lightDepth};
    const double len = std::sqrt(light_.dot(light_));
    if (len != 0) light_ = light_ * (1 / len);
  }

  double Radius() const { return r_; }
  V3 Light() const { return light_; }

  // The texture position of a unit vector on the ball.
  Lookup TextureAt(const V3& n, bool footprint) const {
    const double u = n.dot(across_), v = std::clamp(n.dot(up_), -1.0, 1.0), h = n.dot(along_);
    double lon = std::atan2(h, u) / (2 * M_PI) + 0.25;
    if (lon < 0) lon += 1;
    Lookup l;
    l.nearSeam = lon < 1e-3 || lon > 1 - 1e-3;
    l.y = (1 - std::acos(v) / M_PI) * texMaxY_ * scaleY_;
    if (!footprint) {
      l.x = lon * texMaxX_ * scaleX_;
      return l;
    }
    const double radial = n.x * n.x + n.y * n.y, g = radial * radial + 0.5;
    const double xt = lon * texMaxX_, w0 = 0.5 * texScaleX_ * (v * v + g);
    const double hi = std::max(0.01, std::min(xt + w0, texMaxX_ - 0.001));
    const double lo = std::max(0.0, std::min(xt - w0, texMaxX_ - 0.011));
    l.x = 0.5 * (hi + lo) * scaleX_;
    l.hw = (hi - lo) / 2;
    l.hh = 0.5 * g * texScaleY_;
    return l;
  }

  // The ray through destination pixel (c, row) and where it meets the ball: the rim's
  // factor e, the unit ray, the ball's centre, the distance along the ray to the centre's
  // foot and the half chord; nothing off the ball. `undecided` near the rim and the edge.
  struct Hit {
    double e = 1;
    V3 ray, ball;
    double along = 0, halfChord = 0;
    V3 FrontNormal() const { return (ray * (along - halfChord) - ball) * (1 / radius); }
    V3 BackPoint() const { return ray * (along + halfChord) - ball; }
    double radius = 0;
  };
  std::optional<Hit> HitAt(long c, long row, bool& undecided) const {
    const double x = double(c) / scaleX_, y = double(row) / scaleY_;
    const double dx = x - centre_.x, dy = y - centre_.y, rho2 = dx * dx + dy * dy;
    const double outer = r_ * r_ / 4, inner = (r_ - 2) * (r_ - 2) / 4;
    Hit hit;
    hit.radius = r_;
    if (rho2 > inner) {
      hit.e = (outer - rho2) / (outer - inner);
      if (std::fabs(hit.e) < 1e-3 || std::fabs(hit.e - 1) < 1e-4) undecided = true;
      if (hit.e <= 0 || hit.e > 1) return std::nullopt;
    }
    hit.ray = V3{dx, dy, eye_} * (1 / std::sqrt(rho2 + eye_ * eye_));
    hit.ball = {0, 0, 2 * eye_};
    // |t ray - ball| = r
    hit.along = hit.ray.dot(hit.ball);
    const double disc = hit.along * hit.along - (hit.ball.dot(hit.ball) - r_ * r_);
    if (std::fabs(disc) < 1e-5 * hit.ball.dot(hit.ball)) undecided = true;
    if (disc <= 0) return std::nullopt;
    hit.halfChord = std::sqrt(disc);
    return hit;
  }

 protected:
  SphereSettings s_;
  double scaleX_, scaleY_, layerW_, layerH_, texMaxX_, texMaxY_, r_, eye_;
  V3 centre_, across_, up_, along_, light_;
  double texScaleX_, texScaleY_, specular_, diffuse_, ambient_, power_, reflective_;
  double rot_[3];
};

}  // namespace spheretest
