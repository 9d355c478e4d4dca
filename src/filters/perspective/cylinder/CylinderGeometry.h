// The cylinder as the renderer traces it: the record filled once per render, and the meeting
// of one ray with the cylinder's surface. Eye at the origin looking along +z, x right, y down,
// in full-resolution pixels from the image centre; the image plane at depth D.
#pragma once

#include <cmath>

namespace cylinder {

struct Vec3 {
  double x = 0.0, y = 0.0, z = 0.0;
};

inline Vec3 operator+(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(const Vec3& a, double k) { return {a.x * k, a.y * k, a.z * k}; }
inline double Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

struct Record {
  float D = 0.0f;  // camera distance
  Vec3 axis;       // unit direction of the axis
  Vec3 zero;       // the angle-0 direction across the axis
  Vec3 quarter;    // the angle +pi/2 direction
  Vec3 centre;     // a point of the axis, eye space
  float R = 0.0f, invR = 0.0f, R2 = 0.0f;
};

// Where a ray from P along d meets the cylinder: its distance from the axis and the ray
// parameters of the near and far hits.
struct RayHits {
  float dist = 0.0f;
  float tNear = 0.0f, tFar = 0.0f;
};

// False when the ray runs parallel to the axis or passes outside the radius.
inline bool Intersect(const Record& c, const Vec3& P, const Vec3& d, RayHits& out) {
  const Vec3 n = Cross(d, c.axis);
  const float n2 = static_cast<float>(Dot(n, n));
  if (!(n2 != 0.0f)) return false;
  const float nLength = std::sqrt(n2);
  const Vec3 nUnit = n * static_cast<double>(1.0f / nLength);
  const Vec3 toCentre = c.centre - P;
  const float dist = static_cast<float>(std::fabs(Dot(toCentre, nUnit)));
  if (!(dist < c.R)) return false;
  const Vec3 b = Cross(nUnit, c.axis);
  const double b2 = Dot(b, b);
  if (!(b2 > 0.0)) return false;
  const float tc = static_cast<float>(Dot(Cross(toCentre, c.axis), nUnit) / static_cast<double>(nLength));
  const double across = Dot(b, d) / std::sqrt(b2);  // below 0: b points against the ray
  const float s = static_cast<float>(std::fabs(std::sqrt(c.R2 - dist * dist)) / across);
  out.dist = dist;
  out.tNear = tc + s;
  out.tFar = tc - s;
  return true;
}

// A hit on the surface: its point, its height along the axis and the outward unit normal.
struct SurfacePoint {
  Vec3 H;
  double h = 0.0;
  Vec3 r;
};

inline SurfacePoint PointAt(const Record& c, const Vec3& P, const Vec3& d, float t) {
  SurfacePoint s;
  s.H = P + d * static_cast<double>(t);
  const Vec3 q = s.H - c.centre;
  s.h = Dot(c.axis, q);
  s.r = (q - c.axis * s.h) * static_cast<double>(c.invR);
  return s;
}

// The angle about the axis, from the zero direction toward the quarter direction: (-pi, pi].
inline double Angle(const Record& c, const Vec3& r) { return std::atan2(Dot(r, c.quarter), Dot(r, c.zero)); }

}  // namespace cylinder
