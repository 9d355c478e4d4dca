// The cylinder as the renderer traces it: the record filled once per render, and the meeting
// of one ray with the cylinder's surface. Eye at the origin looking along +z, x right, y down,
// in full-resolution pixels from the image centre; the image plane at depth D.
#pragma once

#include <cmath>

namespace cylinder {

// Left uninitialised by default: the tracer builds several per pixel.
struct Vec3 {
  double x, y, z;
};

inline Vec3 operator+(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(const Vec3& a, double k) { return {a.x * k, a.y * k, a.z * k}; }
inline double Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

struct Record {
  float D = 0.0f;      // camera distance
  Vec3 axis{};         // unit direction of the axis
  Vec3 zero{};         // the angle-0 direction across the axis
  Vec3 quarter{};      // the angle +pi/2 direction
  Vec3 centre{};       // a point of the axis, eye space
  float R = 0.0f, invR = 0.0f, R2 = 0.0f;
};

// Where a ray from P along d meets the cylinder: its distance from the axis and the ray
// parameters of the near and far hits.
struct RayHits {
  float dist;
  float tNear, tFar;
};

// False when the ray runs parallel to the axis or passes outside the radius.
inline bool Intersect(const Record& c, const Vec3& P, const Vec3& d, RayHits& out) {
  const Vec3 n = Cross(d, c.axis);
  const float n2 = static_cast<float>(Dot(n, n));
  if (!(n2 != 0.0f)) return false;
  const float nLength = std::sqrt(n2);
  const double inverse = static_cast<double>(1.0f / nLength);
  const Vec3 toCentre = c.centre - P;
  const float dist = static_cast<float>(std::fabs(Dot(toCentre, n)) * inverse);
  if (!(dist < c.R)) return false;
  // The ray's part across the axis, |n| long: t runs |n| across the axis per unit.
  const Vec3 across = d - c.axis * Dot(d, c.axis);
  const float tc = static_cast<float>(Dot(toCentre, across) * inverse * inverse);
  const float s = static_cast<float>(-static_cast<double>(std::sqrt(c.R2 - dist * dist)) * inverse);
  out.dist = dist;
  out.tNear = tc + s;
  out.tFar = tc - s;
  return true;
}

// A hit in the cylinder's frame: the parts of its offset from the centre along the axis (its
// height) and along the zero and quarter directions (the normal's, R times).
struct Hit {
  double h, zero, quarter;
};

// fromCentre is P - centre.
inline Hit HitAt(const Record& c, const Vec3& fromCentre, const Vec3& d, float t) {
  const Vec3 q = fromCentre + d * static_cast<double>(t);
  return {Dot(c.axis, q), Dot(c.zero, q), Dot(c.quarter, q)};
}

// The outward unit normal at the hit: its offset across the axis over the radius.
inline Vec3 Normal(const Record& c, const Hit& hit) {
  return (c.zero * hit.zero + c.quarter * hit.quarter) * static_cast<double>(c.invR);
}

// The hit's angle about the axis over pi, from the zero direction toward the quarter
// direction: (-1, 1]. Single precision is all the sample's position keeps.
inline float Turn(const Hit& hit) {
  return std::atan2(static_cast<float>(hit.quarter), static_cast<float>(hit.zero)) * 0.318309886f;
}

// How far apart the two hits' angles lie once both are folded to [0, pi] (their sizes,
// whatever their sides of the seam), over pi. Nearby hits, the rule, take a short series
// for the arctangent of the small angle between them.
inline double FoldedTurnDistance(const Hit& a, const Hit& b) {
  const double az = std::fabs(a.quarter), bz = std::fabs(b.quarter);
  const double cross = bz * a.zero - az * b.zero, dot = a.zero * b.zero + az * bz;
  double angle;
  if (dot > 0.0 && std::fabs(cross) < 0.125 * dot) {
    const double z = cross / dot, z2 = z * z;
    angle = z * (1.0 - z2 * (1.0 / 3.0 - z2 * (0.2 - z2 * (1.0 / 7.0))));
  } else {
    angle = std::atan2(cross, dot);
  }
  return std::fabs(angle) * 0.31830988618379067154;
}

}  // namespace cylinder
