/*
 * Builds planes from two points or a transformed layer quadrilateral, and measures distances and
 * crossings against them. The constructors settle a normal and a point, which the queries only
 * read. The segment test relies on the line intersection, and both may nudge the caller's end
 * points.
 */
#include "resample/geometry/Plane.h"

#include <cmath>

#include "platform/math/NumericUtilities.h"
#include "params/geometry/Matrix4.h"
#include "params/geometry/Vector3Ops.h"

Plane::Plane(const Vector3& a, const Vector3& b) : mNormal(NormalisedIfLong(Subtract(b, a))), mPoint(a) {}

Plane::Plane(const Matrix4* m, const Vector2* quad) {
  Vector3 points[4];
  for (int i = 0; i < 4; ++i) {
    const float h = quad[i].y + m->mPolygonOffsetH;
    // The quadrilateral stores vertical in x and horizontal in y, and the field factor scales only
    // the vertical. The layer is flat, so the matrix's third row has no part in the sum.
    const float v = (quad[i].x + m->mPolygonOffsetV) * m->mFieldScale;
    const auto& a = m->mLayer;
    points[i] = Vector3{h * a[0][0] + v * a[1][0] + a[3][0], h * a[0][1] + v * a[1][1] + a[3][1],
                        h * a[0][2] + v * a[1][2] + a[3][2]};
  }
  Init(points);
}

void Plane::Init(const Vector3* pts) {
  mPoint = pts[0];
  const Vector3& p1 = pts[1];
  const Vector3& p2 = pts[2];
  const Vector3& p3 = pts[3];
  // This is the cross product of the triangle's edges: (0,0,0), (1,0,0), (0,1,0) give the normal
  // (0,0,1).
  Vector3 n{p1.y * (p2.z - p3.z) + p2.y * (p3.z - p1.z) + p3.y * (p1.z - p2.z),
            p1.z * (p2.x - p3.x) + p2.z * (p3.x - p1.x) + p3.z * (p1.x - p2.x),
            p1.x * (p2.y - p3.y) + p2.x * (p3.y - p1.y) + p3.x * (p1.y - p2.y)};
  if (n.x == 0.0f && n.y == 0.0f && n.z == 0.0f) {
    // Collinear or coincident: the vertical plane through the first edge that has a length.
    for (int i = 1; i < 4; ++i) {
      if (std::fabs(pts[i].x - pts[0].x) > 0.0001f || std::fabs(pts[i].y - pts[0].y) > 0.0001f) {
        n = Vector3{-(pts[i].y - pts[0].y), pts[i].x - pts[0].x, 0.0f};
        break;
      }
    }
    // Still no direction, so the zero normal is stored as it is and not normalised.
    if (n.x == 0.0f && n.y == 0.0f) {
      mNormal = n;
      return;
    }
  }
  mNormal = NormalisedIfLong(n);
}

float Plane::DistanceToPoint(const Vector3& v) const {
  return std::fabs((mPoint.x - v.x) * mNormal.x + (mPoint.y - v.y) * mNormal.y + (mPoint.z - v.z) * mNormal.z);
}

bool Plane::IntersectWithLine(Vector3& a, Vector3& b, Vector3& out) const {
  if (a.x == b.x && a.y == b.y && a.z == b.z) {
    out = a;
    return true;
  }
  // The formulas below divide by each coordinate difference, so equal coordinates must be
  // separated first.
  if (a.x == b.x) SeparateFloats(a.x, b.x, 0.0001f);
  if (a.y == b.y) SeparateFloats(a.y, b.y, 0.0001f);
  if (a.z == b.z) SeparateFloats(a.z, b.z, 0.0001f);
  const double dx = double(b.x) - a.x, dy = double(b.y) - a.y, dz = double(b.z) - a.z;
  const double ky = a.y / dy - a.x / dx;
  const double kz = a.z / dz - a.x / dx;
  const double nx = mNormal.x, ny = mNormal.y, nz = mNormal.z;
  double den = nx + ny * dy / dx + nz * dz / dx;
  // A line parallel to the plane would divide by zero; the small substitute keeps the result
  // defined.
  if (den == 0.0) den = 0.0001;
  const double x = (nx * mPoint.x + ny * mPoint.y + nz * mPoint.z - ny * dy * ky - nz * dz * kz) / den;
  out = Vector3{float(x), float((ky + x / dx) * dy), float((kz + x / dx) * dz)};
  return false;
}

bool Plane::BetweenPoints(Vector3& a, Vector3& b) const {
  Vector3 x;
  if (IntersectWithLine(a, b, x)) return false;
  // The product is negative when the crossing lies between the ends: a.x 0, b.x 4 and a crossing
  // at 1 give -1 * 3 = -3. The other axes are tried only on a zero, so a crossing at an end point
  // yields false.
  double c = (double(a.x) - x.x) * (double(b.x) - x.x);
  if (c == 0.0) c = (double(a.y) - x.y) * (double(b.y) - x.y);
  if (c == 0.0) c = (double(a.z) - x.z) * (double(b.z) - x.z);
  return c < 0.0;
}
