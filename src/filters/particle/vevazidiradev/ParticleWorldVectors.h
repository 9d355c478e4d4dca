// The vector arithmetic of the particle system's world points.
#pragma once

#include <cmath>

#include "draw/raster/DrawTypes.h"

namespace ParticleWorldFilterNS {

inline FX_D_Point operator+(const FX_D_Point& a, const FX_D_Point& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline FX_D_Point operator-(const FX_D_Point& a, const FX_D_Point& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline FX_D_Point operator*(const FX_D_Point& a, double k) { return {a.x * k, a.y * k, a.z * k}; }
inline double Dot(const FX_D_Point& a, const FX_D_Point& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline FX_D_Point Cross(const FX_D_Point& a, const FX_D_Point& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// The unit vector along a, or (1, 1, 1) for a zero vector.
inline FX_D_Point NormalisedOrOnes(const FX_D_Point& a) {
  const double l = std::sqrt(Dot(a, a));
  return l == 0.0 ? FX_D_Point{1, 1, 1} : a * (1.0 / l);
}
inline bool Finite(const FX_D_Point& a) { return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z); }

}  // namespace ParticleWorldFilterNS
