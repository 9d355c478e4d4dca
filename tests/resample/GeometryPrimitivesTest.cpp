/*
 * Checks the geometry helpers on small inputs whose results can be worked out by hand: planes
 * built from points, line and segment crossings, 2D rotation, and scaling and blending of points.
 * The tests share no state beyond the vector comparison below. Several cases are degenerate, such
 * as coincident or collinear points, and expect a zero normal or a finite point rather than NaN.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "resample/geometry/InterpolatePolygon.h"
#include "resample/geometry/Plane.h"
#include "resample/geometry/Transform2Df.h"
#include "params/geometry/Vector3Ops.h"

namespace {

void ExpectVector(const Vector3& got, const Vector3& want, float tolerance = 1e-6f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

TEST(Plane, FromTwoPoints) {
  // The normal is the unit vector from the first point to the second, (0, 0, 4) / 4. The distance
  // is unsigned: z = 1 lies 2 below z = 3 and gives +2.
  const Plane plane(Vector3{1, 2, 3}, Vector3{1, 2, 7});
  ExpectVector(plane.Normal(), Vector3{0, 0, 1});
  ExpectVector(plane.Point(), Vector3{1, 2, 3});
  EXPECT_FLOAT_EQ(plane.DistanceToPoint(Vector3{9, 9, 1}), 2.0f);

  const Plane none(Vector3{1, 2, 3}, Vector3{1, 2, 3});
  ExpectVector(none.Normal(), Vector3{0, 0, 0});
  EXPECT_EQ(none.DistanceToPoint(Vector3{50, -3, 8}), 0.0f);
}

TEST(Plane, FromFourPoints) {
  Plane plane;
  const Vector3 flat[4] = {{0, 0, 5}, {10, 0, 5}, {10, 10, 5}, {0, 10, 5}};
  plane.Init(flat);
  // The absolute value leaves open which side the normal points to.
  EXPECT_NEAR(std::fabs(plane.Normal().z), 1.0f, 1e-6f);
  // Three collinear points: the vertical plane through the first edge with a length.
  const Vector3 line[4] = {{1, 1, 0}, {1, 6, 0}, {1, 11, 0}, {1, 16, 0}};
  plane.Init(line);
  // Here the sign counts: the edge runs along +y, and (0, 0, 1) x (0, 1, 0) = (-1, 0, 0).
  ExpectVector(plane.Normal(), Vector3{-1, 0, 0});
  const Vector3 same[4] = {{2, 2, 2}, {2, 2, 2}, {2, 2, 2}, {2, 2, 2}};
  plane.Init(same);
  ExpectVector(plane.Normal(), Vector3{0, 0, 0});
}

TEST(Plane, LineIntersection) {
  const Plane plane(Vector3{0, 0, 10}, Vector3{0, 0, 20});
  Vector3 a{1, 2, 0}, b{3, 6, 20}, out;
  // The result flags coincident end points, not a hit: this line meets the plane halfway and still
  // returns false.
  EXPECT_FALSE(plane.IntersectWithLine(a, b, out));
  ExpectVector(out, Vector3{2, 4, 10}, 1e-4f);

  Vector3 p{4, 4, 4}, q{4, 4, 4};
  EXPECT_TRUE(plane.IntersectWithLine(p, q, out));
  ExpectVector(out, Vector3{4, 4, 4});
  EXPECT_FALSE(plane.BetweenPoints(p, q));

  // Equal coordinates are pushed apart: a's up, b's down.
  Vector3 c{5, 1, 0}, d{5, 2, 30};
  // The call writes to its end points, so callers that need the originals must keep copies.
  plane.IntersectWithLine(c, d, out);
  EXPECT_GT(c.x, 5.0f);
  EXPECT_LT(d.x, 5.0f);
  EXPECT_NEAR(out.z, 10.0f, 1e-3f);

  // Parallel to the plane: still a finite point.
  Vector3 e{0, 0, 3}, f{10, 5, 3};
  plane.IntersectWithLine(e, f, out);
  EXPECT_TRUE(std::isfinite(out.x) && std::isfinite(out.y) && std::isfinite(out.z));
}

TEST(Plane, SegmentCrossing) {
  const Plane plane(Vector3{0, 0, 10}, Vector3{0, 0, 20});
  Vector3 a{1, 2, 0}, b{3, 7, 20};
  EXPECT_TRUE(plane.BetweenPoints(a, b));
  Vector3 c{1, 2, 11}, d{3, 7, 20};
  EXPECT_FALSE(plane.BetweenPoints(c, d));
  Vector3 e{1, 2, 10}, f{3, 7, 20};  // touching at an end point
  EXPECT_FALSE(plane.BetweenPoints(e, f));
}

TEST(Transform2Df, Rotation) {
  Transform2Df identity;
  identity.m[0][2] = 7.0f;  // the third column is not read and comes back (0, 0, 1)
  const Transform2Df same = identity.rotate(0.0f);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(same.m[i][0], identity.m[i][0]);
    EXPECT_FLOAT_EQ(same.m[i][1], identity.m[i][1]);
    EXPECT_FLOAT_EQ(same.m[i][2], i == 2 ? 1.0f : 0.0f);
  }
  const Transform2Df quarter = Transform2Df().rotate(3.14159265f / 2.0f);
  float x, y;
  quarter.Apply(1, 0, x, y);
  EXPECT_NEAR(x, 0.0f, 1e-6f);
  EXPECT_NEAR(y, -1.0f, 1e-6f);
  // A moved transform turns its translation too.
  Transform2Df moved;
  // Row 2 holds the translation. The rotation acts after it: the origin first moves to (3, 0),
  // then turns to (0, -3).
  moved.m[2][0] = 3.0f;
  moved.rotate(3.14159265f / 2.0f).Apply(0, 0, x, y);
  EXPECT_NEAR(x, 0.0f, 1e-5f);
  EXPECT_NEAR(y, -3.0f, 1e-5f);
}

TEST(GeometryHelpers, ScaleAndInterpolate) {
  const Vector3 v{1, -2, 3};
  Vector3 out;
  Scale(v, out, 2.5f);
  ExpectVector(out, Vector3{2.5f, -5, 7.5f});
  ExpectVector(v, Vector3{1, -2, 3});

  const Vector2 a[4] = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
  const Vector2 b[4] = {{1.3f, 2.7f}, {5, 15}, {12, 18}, {11, -4}};
  Vector2 r[4];
  InterpolatePolygon(a, b, r, 0.0f, 4);
  // Exact comparison: the ends of the blend must reproduce the input corners without rounding.
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(r[i].x == a[i].x && r[i].y == a[i].y);
  InterpolatePolygon(a, b, r, 1.0f, 4);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(r[i].x == b[i].x && r[i].y == b[i].y);
  // r still holds b from the call before, so corner 1 keeps 5 instead of its midpoint 2.5.
  InterpolatePolygon(a, b, r, 0.5f, 1);
  EXPECT_FLOAT_EQ(r[0].x, 0.65f);
  EXPECT_FLOAT_EQ(r[1].x, b[1].x);  // only count corners are written
}

}  // namespace
