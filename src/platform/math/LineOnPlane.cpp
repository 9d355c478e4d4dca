/*
 * Projects points onto a segment through the unit direction and origin set at construction; length
 * keeps the segment's own length, so projections compare directly with it.
 */
#include "platform/math/LineOnPlane.h"

#include <cmath>

LineOnPlane::LineOnPlane(const Vector2& a, const Vector2& b)
    : direction{a.x - b.x, a.y - b.y}, origin(a) {
  length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
  if (length > 0.0f) {
    direction.x /= length;
    direction.y /= length;
  } else {
    // Equal points have no direction to normalise; a fixed unit vector avoids dividing by zero.
    direction = Vector2{1.0f, 0.0f};
  }
}

float LineOnPlane::Projection(const Vector2& p) const {
  // direction points from the second point back to the first, so subtracting p from origin makes
  // the result grow toward the second point.
  return (origin.x - p.x) * direction.x + (origin.y - p.y) * direction.y;
}

float LineOnPlane::RelativeDistanceAlongLineNormalize(const Vector2& p) const {
  const float t = Projection(p);
  // The negated comparison also sends a NaN projection to 0.
  if (!(t > 0.0f) || length == 0.0f) return 0.0f;
  if (t > length) return 1.0f;
  return t / length;
}

int LineOnPlane::RelativeDistanceAlongLineNormalize1024(const Vector2& p) const {
  const float t = Projection(p);
  if (!(t > 0.0f) || length == 0.0f) return 0;
  if (t > length) return 1024;
  return static_cast<int>(std::lround(t * 1024.0f / length));
}

float LineOnPlane::DistanceToPoint(const Vector2& p) const {
  return std::fabs((p.x - origin.x) * direction.y - (p.y - origin.y) * direction.x);
}
