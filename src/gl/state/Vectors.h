#pragma once

#include <cstdint>

#include "gl/GLExport.h"

namespace OGL_KRV6_AE {

struct p4f;
struct m33f;

// Two floats. Arrays of them go to GL with a stride of 16 bytes, so each carries an unused
// 64-bit field after the coordinates.
struct KRV_GL_EXPORT p2f {
  constexpr p2f() = default;
  constexpr p2f(float px, float py) : x(px), y(py) {}

  // y for 1, x for any other index.
  float& operator[](int i) { return i == 1 ? y : x; }
  const float& operator[](int i) const { return i == 1 ? y : x; }

  p2f normalize() const;
  // The unsigned angle in radians between the two vectors; 0 when rounding puts the cosine
  // outside [-1, 1].
  float rad(const p2f& o) const;

  float x = 0.0f;
  float y = 0.0f;
  std::int64_t unused = 0;
};

// Three floats with a tag. Arrays go to GL as three floats with a stride of 24 bytes. The tag
// is 0 in every result of arithmetic, -1 in a vector made from a p4f, and copied otherwise.
struct KRV_GL_EXPORT p3f {
  constexpr p3f() = default;
  constexpr p3f(float px, float py, float pz) : x(px), y(py), z(pz) {}
  p3f(const p4f& v);
  p3f& operator=(const p4f& v);

  // y for 1, z for 2, x for any other index.
  float& operator[](int i) { return i == 1 ? y : (i == 2 ? z : x); }
  const float& operator[](int i) const { return i == 1 ? y : (i == 2 ? z : x); }

  p3f normalize() const;
  // Sum of the squared per-component angle differences in degrees, each wrapped to 180 at most.
  float euler_distance_sq(const p3f& o) const;
  // A copy with each component moved by one 360 step toward o's when more than 180 away.
  p3f closest_deg_octave(const p3f& o) const;
  // The matrix applied to this column vector.
  p3f operator*(const m33f& m) const;

  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  std::int64_t tag = 0;
};

struct KRV_GL_EXPORT p4f {
  constexpr p4f() = default;
  constexpr p4f(float px, float py, float pz, float pw) : x(px), y(py), z(pz), w(pw) {}

  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;
};

static_assert(sizeof(p2f) == 16);
static_assert(sizeof(p3f) == 24);
static_assert(sizeof(p4f) == 16);

}  // namespace OGL_KRV6_AE
