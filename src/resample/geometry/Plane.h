#pragma once

#include "platform/math/Geometry.h"

class Matrix4;

// A plane of the 3-D layer space: a unit normal and a point on it. A normal of length zero
// means there is no plane; every operation still runs on it. The 3-D spot lights use the
// side tests to decide on which side of a transformed layer a light lies.
class Plane {
 public:
  Plane() = default;
  // The plane through a whose normal points from a towards b.
  Plane(const Vector3& a, const Vector3& b);
  // The plane through the 3-D images of a layer quadrilateral's corners (vertical first)
  // under m's layer matrix, after m's polygon offset and field factor.
  Plane(const Matrix4* m, const Vector2* quad);

  // Point := pts[0]; normal from pts[1..3], or a vertical plane through an edge when those
  // three are collinear.
  void Init(const Vector3* pts);
  float DistanceToPoint(const Vector3& v) const;
  // The intersection of the line through a and b with the plane; true only when a and b
  // coincide (out = a). Equal coordinates of a and b are pushed apart in place first.
  bool IntersectWithLine(Vector3& a, Vector3& b, Vector3& out) const;
  // True when the plane crosses the segment strictly between a and b.
  bool BetweenPoints(Vector3& a, Vector3& b) const;

  const Vector3& Normal() const { return mNormal; }
  const Vector3& Point() const { return mPoint; }

 private:
  Vector3 mNormal;
  Vector3 mPoint;
};
