#pragma once

// A directed segment of the image plane with projection and distance. Points hold the
// vertical position first (x) and the horizontal second (y).

#include "platform/math/Geometry.h"

class LineOnPlane {
 public:
  // direction = a − b normalised (a zero direction becomes (1, 0)), origin = a.
  LineOnPlane(const Vector2& a, const Vector2& b);

  // How far p lies along the segment: 0 at the first point, 1 at the second, limited to
  // 0..1; a segment of length 0 gives 0.
  float RelativeDistanceAlongLineNormalize(const Vector2& p) const;
  // The integer builds' form: 0..1024, rounded to the nearest integer.
  int RelativeDistanceAlongLineNormalize1024(const Vector2& p) const;

  // The distance of p from the infinite line.
  float DistanceToPoint(const Vector2& p) const;

  Vector2 direction;
  Vector2 origin;
  float length = 0.0f;

 private:
  float Projection(const Vector2& p) const;
};
