#pragma once

#include "gl/state/Vectors.h"

// The vector arithmetic the drawing tools need, on the toolkit's vectors.
namespace OGL_KRV6_AE::vecmath {

inline p3f Add(const p3f& a, const p3f& b) { return p3f(a.x + b.x, a.y + b.y, a.z + b.z); }
inline p3f Sub(const p3f& a, const p3f& b) { return p3f(a.x - b.x, a.y - b.y, a.z - b.z); }
inline p3f Mul(const p3f& a, float s) { return p3f(a.x * s, a.y * s, a.z * s); }
inline p3f Cross(const p3f& a, const p3f& b) {
  return p3f(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
// a + t (b - a).
inline p3f Lerp(const p3f& a, const p3f& b, float t) { return Add(a, Mul(Sub(b, a), t)); }
inline p2f Lerp(const p2f& a, const p2f& b, float t) { return p2f(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)); }

}  // namespace OGL_KRV6_AE::vecmath
