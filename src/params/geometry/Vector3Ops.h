#pragma once

#include "platform/math/Geometry.h"

// Operations on the three-float vector of the layer geometry (x right, y down, z away).

// out = v · k; v is unchanged.
inline void Scale(const Vector3& v, Vector3& out, float k) { out = Vector3{v.x * k, v.y * k, v.z * k}; }

inline Vector3 Subtract(const Vector3& a, const Vector3& b) { return Vector3{a.x - b.x, a.y - b.y, a.z - b.z}; }

inline Vector3 Cross(const Vector3& a, const Vector3& b) {
  return Vector3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// v divided by its length when that length is greater than 0.
Vector3 NormalisedIfLong(const Vector3& v);
