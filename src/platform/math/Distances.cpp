/*
 * Measures plane distances in single precision: lists and corners are scanned for their largest
 * value, segments are handled by projection. The 16-bit overload converts its points and calls the
 * float one.
 */
#include "platform/math/Distances.h"

#include <algorithm>
#include <cmath>

namespace {

float Distance(const Vector2& a, const Vector2& b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

float MaximumDistance(const Vector2* a, const Vector2* b, int count) {
  float largest = 0.0f;
  for (int i = 0; i < count; ++i) largest = std::max(largest, Distance(a[i], b[i]));
  return largest;
}

float MaxDistanceSQToPoint(int a, int b, Vector2 p, float z) {
  const float corners[4][2] = {{0.0f, 0.0f}, {static_cast<float>(a), 0.0f},
                               {0.0f, static_cast<float>(b)}, {static_cast<float>(a), static_cast<float>(b)}};
  float largest = 0.0f;
  for (const auto& c : corners) {
    const float d1 = p.x - c[0];
    const float d2 = p.y - c[1];
    largest = std::max(largest, d1 * d1 + d2 * d2 + z * z);
  }
  return largest;
}

float DistanceToLineSegment(Vector2 p, Vector2 a, Vector2 b) {
  const Vector2 ab{b.x - a.x, b.y - a.y};
  // m is the position along the segment times its squared length. With a = (0, 0), b = (4, 0) and
  // p = (1, 3), m is 4 of 16, so t is 0.25 and the distance 3.
  const float m = (p.x - a.x) * ab.x + (p.y - a.y) * ab.y;
  const float lengthSquared = ab.x * ab.x + ab.y * ab.y;
  // A segment with a equal to b has m = 0 and leaves here, before the division by its zero length.
  if (m <= 0.0f) return Distance(p, a);
  if (m >= lengthSquared) return Distance(p, b);
  const float t = m / lengthSquared;
  return Distance(p, Vector2{a.x + ab.x * t, a.y + ab.y * t});
}

float DistanceToLineSegment(ShortPoint p, ShortPoint a, ShortPoint b) {
  auto toVector = [](ShortPoint s) { return Vector2{static_cast<float>(s.v), static_cast<float>(s.h)}; };
  return DistanceToLineSegment(toVector(p), toVector(a), toVector(b));
}

int CompareFloats(const void* first, const void* second) {
  const float a = *static_cast<const float*>(first);
  const float b = *static_cast<const float*>(second);
  // Two comparisons instead of a subtraction, because a difference such as 0.5 - 0.25 would be cut
  // to 0 as an int and count as equal.
  return (a > b) - (a < b);
}
