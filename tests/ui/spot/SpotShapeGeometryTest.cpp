/*
 * Checks SpotShape's geometry by building shapes, mostly through MakeSpot, and comparing their
 * corners, radii and distance queries with values worked out by hand or by the double-precision
 * reference. MakeSpot takes positions as (x, y), swaps them into SpotShape's vertical-first order
 * and calls InitSpotShape, so each shape it returns is ready to query. The queries fill six
 * floats: slot 0 is the signed distance, slot 1 the edge, slots 2 and 3 the normal, slot 4 the
 * rounded corner and slot 5 a flag that the answer came from a rounded corner.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "image/PixWorld.h"
#include "image/render/BaseGenericXYParams.h"
#include "ui/spot/SpotReference.h"
#include "ui/spot/SpotShapeTestSupport.h"
#include "ui/spot/ValueKeyFrame.h"

namespace {

// In pixels. Floats near 1000 are about 6e-5 apart, so this leaves room for roughly sixteen
// rounding steps at the largest coordinates used here.
constexpr float kTol = 1e-3f;

// Keeps only slot 0; tests that also check the edge or the normal call GetSpotDistance with their
// own buffer.
float Distance(const SpotShape& s, float x, float y) {
  float out[6] = {};
  s.GetSpotDistance(x, y, out);
  return out[0];
}

// Uses EXPECT rather than ASSERT so that one wrong coordinate does not hide the others.
void ExpectCorner(const SpotShape& s, int k, float x, float y) {
  EXPECT_NEAR(s.mCorner[k].x, x, kTol) << "corner " << k;
  EXPECT_NEAR(s.mCorner[k].y, y, kTol) << "corner " << k;
}

TEST(SpotShapeGeometry, DegenerateInputCollapsesToSimplerKinds) {
  struct Case {
    const char* name;
    int kind;
    std::vector<XY> points;
    int expectedKind;
    std::vector<XY> corners;
  };
  const Case cases[] = {
      {"triangle, P2 on P1", kSpotTriangle, {{10, 10}, {10, 10}, {90, 40}}, kSpotSegment,
       {{10, 10}, {90, 40}}},
      {"triangle, all equal", kSpotTriangle, {{10, 10}, {10, 10}, {10, 10}}, kSpotPoint,
       {{10, 10}}},
      {"triangle, P3 on P1", kSpotTriangle, {{10, 10}, {50, 10}, {10, 10}}, kSpotSegment,
       {{10, 10}, {50, 10}}},
      {"circle, P2 on P1", kSpotCircle, {{30, 40}, {30, 40}}, kSpotPoint, {{30, 40}}},
      {"rectangle, shared x", kSpotRectangle, {{20, 10}, {20, 90}}, kSpotSegment,
       {{20, 10}, {20, 90}}},
      {"rectangle, coincident", kSpotRectangle, {{20, 10}, {20, 10}}, kSpotPoint, {{20, 10}}},
      {"quadrilateral, P4 on P3", kSpotQuadrilateral, {{0, 0}, {100, 0}, {100, 100}, {100, 100}},
       kSpotTriangle, {{0, 0}, {100, 0}, {100, 100}}},
      {"quadrilateral, P3 on P2", kSpotQuadrilateral, {{0, 0}, {100, 0}, {100, 0}, {0, 100}},
       kSpotTriangle, {{0, 0}, {100, 0}, {0, 100}}},
      {"quadrilateral, P1 on P2", kSpotQuadrilateral, {{0, 0}, {0, 0}, {100, 0}, {0, 100}},
       kSpotTriangle, {{0, 0}, {100, 0}, {0, 100}}},
      {"quadrilateral, two pairs", kSpotQuadrilateral, {{0, 0}, {0, 0}, {50, 0}, {50, 0}},
       kSpotSegment, {{0, 0}, {50, 0}}},
      {"ellipse, P3 on P1", kSpotEllipse, {{0, 0}, {30, 40}, {0, 0}}, kSpotCircle, {{0, 0}}},
      {"parallelogram", kSpotParallelogram, {{0, 0}, {100, 0}, {120, 50}}, kSpotConvexQuad,
       {{0, 0}, {100, 0}, {120, 50}, {20, 50}}},
      {"parallelogram, P3 on P1", kSpotParallelogram, {{0, 0}, {100, 0}, {0, 0}}, kSpotSegment,
       {{0, 0}, {100, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpotInput in;
    in.shape = c.kind;
    // Positions a row does not list stay at (0, 0), so a triangle row also shows that the fourth
    // position has no influence on the result.
    for (size_t i = 0; i < c.points.size(); ++i) in.p[i] = c.points[i];
    // The centre of the collapsed kind must not move anything at angle 0.
    const SpotShape s = MakeSpot(in);
    EXPECT_EQ(s.mShape, c.expectedKind);
    // Only the corners listed in the row are compared; whatever a collapsed shape holds in its
    // remaining corner slots is left unchecked.
    for (size_t k = 0; k < c.corners.size(); ++k) ExpectCorner(s, int(k), c.corners[k].x, c.corners[k].y);
  }
  // The collapsed circle's radius comes from Position 2.
  EXPECT_NEAR(MakeSpot(kSpotEllipse, {{0, 0}, {30, 40}, {0, 0}}).mRadius, 50.0f, kTol);
}

TEST(SpotShapeGeometry, CircleSegmentPointAndNone) {
  // Position 2 is 50 from the centre and sets the radius: the centre reads 0 - 50 = -50, and (500,
  // 600) reads 100 - 50 = 50.
  const SpotShape circle = MakeSpot(kSpotCircle, {{500, 500}, {550, 500}});
  EXPECT_EQ(circle.mShape, kSpotCircle);
  EXPECT_NEAR(Distance(circle, 500, 500), -50.0f, kTol);
  EXPECT_NEAR(Distance(circle, 500, 600), 50.0f, kTol);

  // Equal x values leave the rectangle no width, so it becomes the segment from (20, 10) to (20,
  // 90). A segment has no inside, hence no negative distances.
  const SpotShape segment = MakeSpot(kSpotRectangle, {{20, 10}, {20, 90}});
  EXPECT_NEAR(Distance(segment, 20, 50), 0.0f, kTol);
  EXPECT_NEAR(Distance(segment, 10, 50), 10.0f, kTol);
  EXPECT_NEAR(Distance(segment, 30, 50), 10.0f, kTol);  // unsigned on both sides
  EXPECT_NEAR(Distance(segment, 20, 0), 10.0f, kTol);
  // Past the end at (20, 90) the distance runs to the end point: offsets 3 and 4 give 5. The
  // infinite line through the segment would give 3.
  EXPECT_NEAR(Distance(segment, 23, 94), 5.0f, kTol);

  const SpotShape point = MakeSpot(kSpotTriangle, {{10, 10}, {10, 10}, {10, 10}});
  EXPECT_NEAR(Distance(point, 13, 14), 5.0f, kTol);

  // Kinds outside the known range act like kSpotNone. The given positions are ignored and the
  // distance is measured from the origin: (30, 40) reads 50 and (-6, 8) reads 10.
  for (int kind : {int(kSpotNone), 12, -3}) {
    const SpotShape none = MakeSpot(kind, {{10, 10}, {50, 10}, {30, 40}});
    float out[6] = {};
    none.GetSpotDistanceRounded(30, 40, out);
    EXPECT_NEAR(out[0], 50.0f, kTol) << kind;
    EXPECT_NEAR(none.GetSpotDistanceRoundedSimple(-6, 8), 10.0f, kTol) << kind;
  }
}

TEST(SpotShapeGeometry, CrossedQuadrilateral) {
  // Edge 0 and edge 2 are the diagonals and cross at (50, 50), leaving one triangle to the left of
  // the crossing and one to the right.
  const SpotShape s = MakeSpot(kSpotQuadrilateral, {{0, 0}, {100, 100}, {100, 0}, {0, 100}});
  ASSERT_EQ(s.mShape, kSpotCrossedQuad);
  EXPECT_EQ(s.mCrossCorner, 1);
  EXPECT_NEAR(s.mCrossPoint.x, 50.0f, kTol);
  EXPECT_NEAR(s.mCrossPoint.y, 50.0f, kTol);
  float out[6] = {};
  // In the right-hand triangle, edge 1 at x = 100 is 20 away while the diagonals are 30 / sqrt(2)
  // = 21.2 away, so edge 1 wins.
  s.GetSpotDistance(80, 50, out);
  EXPECT_NEAR(out[0], -20.0f, kTol);
  EXPECT_EQ(out[1], 1.0f);
  EXPECT_NEAR(Distance(s, 20, 50), -20.0f, kTol);
  // Above the crossing lies outside both triangles, so the sign is positive and the nearest
  // diagonal is 30 / sqrt(2) away.
  EXPECT_NEAR(Distance(s, 50, 20), 21.213f, kTol);
}

TEST(SpotShapeGeometry, ConcaveNotchMeasuresOutside) {
  // Corner 3 pushed inside the triangle of the other three.
  const SpotShape s = MakeSpot(kSpotQuadrilateral, {{0, 100}, {50, 0}, {100, 100}, {50, 70}});
  ASSERT_EQ(s.mShape, kSpotConcaveQuad);
  EXPECT_EQ(s.mReflexCorner, 3);
  // (50, 85) lies in the notch between the reflex corner at y = 70 and the line y = 100 joining
  // its neighbours. Treating the outline as convex would call it inside.
  EXPECT_GT(Distance(s, 50, 85), 0.0f);
  EXPECT_LT(Distance(s, 50, 40), 0.0f);
  // Inside the left arm: at x = 20 the notch edge is at y = 88, just below this point.
  EXPECT_LT(Distance(s, 20, 85), 0.0f);
}

TEST(SpotShapeGeometry, Ellipse) {
  const SpotShape s = MakeSpot(kSpotEllipse, {{0, 0}, {100, 0}, {0, 50}});
  ASSERT_EQ(s.mShape, kSpotEllipse);
  EXPECT_NEAR(s.mMajorRadius, 100.0f, kTol);
  EXPECT_NEAR(s.mMinorRadius, 50.0f, kTol);
  float out[6] = {};
  // The centre gives no ray direction to measure along. The answer is then minus the minor radius
  // with the fixed normal (1, 0), instead of a division by zero.
  s.GetSpotDistance(0, 0, out);
  EXPECT_NEAR(out[0], -50.0f, kTol);
  EXPECT_EQ(out[2], 1.0f);
  EXPECT_EQ(out[3], 0.0f);
  s.GetSpotDistance(200, 0, out);
  EXPECT_NEAR(out[0], 100.0f, kTol);
  // Along the ray from the centre: (0, 100) crosses the outline at (0, 50).
  EXPECT_NEAR(Distance(s, 0, 100), 50.0f, kTol);

  // Equal distances: Position 3 is the major end.
  const SpotShape equal = MakeSpot(kSpotEllipse, {{0, 0}, {60, 80}, {100, 0}});
  // Both end points lie 100 from the centre, since (60, 80) has length 100, so the tie must be
  // settled by a rule. Reading (60, 80) here would mean it went to Position 2.
  EXPECT_NEAR(equal.mCorner[2].x, 100.0f, kTol);
  EXPECT_NEAR(equal.mCorner[2].y, 0.0f, kTol);
  EXPECT_TRUE(std::isfinite(equal.mMinorRadius));

  // Three collinear points: a flat ellipse.
  const SpotShape flat = MakeSpot(kSpotEllipse, {{0, 0}, {100, 0}, {50, 0}});
  // With no minor radius the outline has zero extent along rays off the major axis, so (30, 40)
  // reads its full 50 from the centre, while on the axis the major radius of 100 still applies.
  EXPECT_NEAR(flat.mMinorRadius, 0.0f, kTol);
  EXPECT_NEAR(Distance(flat, 150, 0), 50.0f, kTol);
  EXPECT_NEAR(Distance(flat, 50, 0), -50.0f, kTol);
  EXPECT_NEAR(Distance(flat, 30, 40), 50.0f, kTol);  // off the axis: to the centre
}

TEST(SpotShapeGeometry, SquareRounding) {
  const SpotShape s = MakeSpot(kSpotQuadrilateral, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, 10);
  ASSERT_EQ(s.mShape, kSpotConvexQuad);
  EXPECT_NEAR(s.mRounding, 10.0f, kTol);
  // Rounding leaves mCorner at the sharp corners; only mRoundCenter moves inwards, by the radius
  // from both adjoining edges.
  ExpectCorner(s, 0, 0, 0);
  const XY centres[4] = {{10, 10}, {90, 10}, {90, 90}, {10, 90}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(s.mRoundCenter[k].x, centres[k].x, kTol) << k;
    EXPECT_NEAR(s.mRoundCenter[k].y, centres[k].y, kTol) << k;
  }
  float out[6] = {};
  s.GetSpotDistanceRounded(0, 0, out);
  // The sharp corner is sqrt(200) = 14.14 from the round centre (10, 10), so it now lies 4.14
  // outside the rounded outline.
  EXPECT_NEAR(out[0], std::sqrt(200.0f) - 10.0f, kTol);
  // Slot 5 marks a rounded-corner answer and slot 4 says which corner. The normal then points from
  // the round centre to the query point, here up and left.
  EXPECT_EQ(out[5], 1.0f);
  EXPECT_EQ(out[4], 0.0f);
  EXPECT_NEAR(out[2], -std::sqrt(0.5f), kTol);
  // Away from the corners the rounded shape is the square with its edge normals.
  float edge[6] = {};
  s.GetSpotDistanceRounded(50, 110, edge);
  EXPECT_NEAR(edge[0], 10.0f, kTol);
  // Edge 2 runs from (100, 100) to (0, 100), and its normal points towards greater y, out of the
  // square.
  EXPECT_EQ(edge[1], 2.0f);
  EXPECT_NEAR(edge[3], 1.0f, kTol);

  const SpotShape limited =
      MakeSpot(kSpotQuadrilateral, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, 80);
  // At a right angle the rounding uses up its own radius at each end of an edge, so 100 allows at
  // most 50 and the requested 80 is cut. The four round centres then meet at (50, 50).
  EXPECT_NEAR(limited.mRounding, 50.0f, kTol);
  EXPECT_NEAR(limited.GetSpotDistanceRoundedSimple(50, 50), -50.0f, kTol);

  // Concave quadrilaterals keep their corners.
  const SpotShape concave =
      MakeSpot(kSpotQuadrilateral, {{0, 100}, {50, 0}, {100, 100}, {50, 70}}, 30);
  // Corner 1 is at (50, 0), so the plain distance is 10; any rounding of that corner would make
  // the rounded answer larger.
  EXPECT_NEAR(concave.GetSpotDistanceRoundedSimple(50, -10), Distance(concave, 50, -10), kTol);
}

TEST(SpotShapeGeometry, TriangleRoundingIsLimitedByEdgeZeroOnly) {
  // Edge 0 is 1000 long, the others about 500: their own limits would be far smaller.
  const SpotShape s = MakeSpot(kSpotTriangle, {{0, 0}, {1000, 0}, {500, 20}}, 1000);
  const double half0 = std::atan2(20.0, 500.0) / 2, half1 = half0;
  const double t0 = std::tan(half0), t1 = std::tan(half1);
  // A radius r takes r / tan(half-angle) from each end of edge 0. Setting r / t0 + r / t1 = 1000
  // gives this formula, about 10 here, so the requested 1000 is cut to that.
  EXPECT_NEAR(s.mMaxRounding, 1000.0 * t0 * t1 / (t0 + t1), 1e-2);
  EXPECT_NEAR(s.mRounding, s.mMaxRounding, 1e-6);
  // Round centre of a corner: on the bisector at rounding / sin(half-angle), plus epsilon.
  const double reach = s.mRounding / std::sin(half0);
  // The half-angle is only about 0.02 radians, so the reach is near 500 for a radius near 10. The
  // bisector is almost horizontal, so an error in the reach shows up mainly in x, which gets the
  // looser tolerance.
  EXPECT_NEAR(s.mRoundCenter[0].x, reach * std::cos(half0), 2e-2);
  EXPECT_NEAR(s.mRoundCenter[0].y, reach * std::sin(half0), 2e-3);
}

TEST(SpotShapeGeometry, AngleTurnsClockwiseOnScreenAboutTheAnchor) {
  SpotInput in;
  in.shape = kSpotTriangle;
  in.p[0] = {300, 400};
  in.p[1] = {400, 400};
  in.p[2] = {300, 600};
  in.angle = 90;
  in.rotateAbout = kRotateAboutPoint1;
  const SpotShape s = MakeSpot(in);
  ExpectCorner(s, 0, 300, 400);
  ExpectCorner(s, 1, 300, 500);  // (+100, 0) became (0, +100): down, i.e. clockwise
  ExpectCorner(s, 2, 100, 400);

  in.rotateAbout = kRotateAboutCenter;  // the mean of the three positions
  const SpotShape centred = MakeSpot(in);
  const float cx = 1000.0f / 3, cy = 1400.0f / 3;
  // A clockwise quarter turn maps an offset (dx, dy) to (-dy, dx). The mean is (333.33, 466.67),
  // so corner 0 lands at (400, 433.33).
  ExpectCorner(centred, 0, cx - (400 - cy), cy + (300 - cx));

  SpotInput rect;
  rect.shape = kSpotRectangle;
  rect.p[0] = {100, 100};
  rect.p[1] = {300, 200};
  rect.angle = 90;
  const SpotShape r = MakeSpot(rect);  // about (200, 150)
  // The offset (-100, -50) from the centre (200, 150) turns into (50, -100).
  ExpectCorner(r, 0, 250, 50);
}

TEST(SpotShapeGeometry, BorderWidthReadsAtLeastTwo) {
  SpotInput in;
  in.borderWidth = 0.0f;
  EXPECT_EQ(MakeSpot(in).mBorderWidth, 2.0f);
  in.borderWidth = 7.5f;
  EXPECT_EQ(MakeSpot(in).mBorderWidth, 7.5f);
  in.borderWidth = std::numeric_limits<float>::quiet_NaN();
  // The lower bound must let NaN through, so the argument order matters: std::max(width, 2.0f)
  // keeps NaN, whereas std::max(2.0f, width) would answer 2.
  EXPECT_TRUE(std::isnan(MakeSpot(in).mBorderWidth));
}

// Covers both windings, concave shapes with the reflex corner last and first, and crossed shapes
// where either pair of opposite edges intersects. A shape added to the list must stay a triangle
// or a four-cornered kind, because the loop below builds its reference polygon on that assumption.
TEST(SpotShapeGeometry, PolygonsMatchDoubleReferenceOverAGrid) {
  const std::vector<SpotInput> shapes = [] {
    std::vector<SpotInput> list;
    auto add = [&list](int kind, std::vector<XY> p, float angle = 0, int anchor = 0) {
      SpotInput in;
      in.shape = kind;
      for (size_t i = 0; i < p.size(); ++i) in.p[i] = p[i];
      in.angle = angle;
      in.rotateAbout = anchor;
      list.push_back(in);
    };
    add(kSpotTriangle, {{100, 100}, {800, 200}, {400, 900}});
    add(kSpotTriangle, {{100, 100}, {400, 900}, {800, 200}}, 33);
    add(kSpotQuadrilateral, {{150, 100}, {850, 200}, {800, 800}, {200, 700}});
    add(kSpotQuadrilateral, {{150, 100}, {200, 700}, {800, 800}, {850, 200}}, -20, 2);
    add(kSpotQuadrilateral, {{100, 900}, {500, 100}, {900, 900}, {500, 600}});
    add(kSpotQuadrilateral, {{500, 600}, {100, 900}, {500, 100}, {900, 900}}, 15);
    add(kSpotQuadrilateral, {{0, 0}, {1000, 1000}, {1000, 0}, {0, 1000}});
    add(kSpotQuadrilateral, {{100, 100}, {900, 100}, {100, 900}, {900, 800}});
    add(kSpotRectangle, {{200, 300}, {700, 600}}, 45);
    add(kSpotParallelogram, {{100, 200}, {600, 100}, {800, 700}});
    return list;
  }();
  for (size_t n = 0; n < shapes.size(); ++n) {
    const SpotShape s = MakeSpot(shapes[n]);
    const int count = s.mShape == kSpotTriangle ? 3 : 4;
    std::vector<RefPoint> polygon;
    // The reference uses the shape's own turned corners, so this test judges only the distance; an
    // error in the rotation would move both sides alike and go unnoticed.
    for (int k = 0; k < count; ++k) polygon.push_back({s.mCorner[k].x, s.mCorner[k].y});
    int checked = 0;
    for (int y = -150; y <= 1150; y += 13) {
      for (int x = -150; x <= 1150; x += 13) {
        const double expected = RefPolygonDistance(polygon, {double(x), double(y)});
        float out[6] = {};
        s.GetSpotDistance(float(x), float(y), out);
        // ASSERT leaves the test at the first mismatch, since one faulty formula could otherwise
        // print thousands of failures.
        ASSERT_NEAR(out[0], expected, kTol) << "shape " << n << " kind " << s.mShape << " at ("
                                            << x << ", " << y << ")";
        ++checked;
      }
    }
    // Each axis takes 101 steps, 10201 points in all; the bound guards against a changed loop that
    // checks almost nothing.
    EXPECT_GT(checked, 9000);
  }
}

TEST(SpotShapeGeometry, CollinearTriangleReportsTheEdgeStartingAtTheCorner) {
  // Collinear corners leave the rounding centres undefined; the rounded query must still
  // name a real edge and its normal.
  const SpotShape s = MakeSpot(kSpotTriangle, {{0, 0}, {100, 0}, {200, 0}}, 10);
  // The columns fall before the line, on each half of it and past its end; the rows fall above, on
  // and below it.
  for (float x : {-50.0f, 50.0f, 150.0f, 250.0f}) {
    for (float y : {-20.0f, 0.0f, 20.0f}) {
      // The -1 fill is no valid edge, so a query that leaves slot 1 unwritten fails the edge check
      // below.
      float out[6] = {-1, -1, -1, -1, -1, -1};
      s.GetSpotDistanceRounded(x, y, out);
      // Rounded-corner answers carry a normal taken from a round centre, not a stored edge normal,
      // so the comparison below does not apply to them.
      if (out[5] == 1.0f) continue;
      ASSERT_TRUE(out[1] == 0.0f || out[1] == 1.0f || out[1] == 2.0f) << x << "," << y;
      const int edge = int(out[1]);
      const int next = (edge + 1) % 3;
      // mEdgeNormal is indexed by the edge and then by the corner where that edge ends. The
      // comparison is exact because the query should hand back the stored normal unchanged.
      EXPECT_EQ(out[2], s.mEdgeNormal[edge][next].x);
      EXPECT_EQ(out[3], s.mEdgeNormal[edge][next].y);
    }
  }
  // A point behind corner 0 of a plain triangle: the edge starting there, 0.
  const SpotShape t = MakeSpot(kSpotTriangle, {{0, 0}, {100, 0}, {0, 100}});
  float out[6] = {};
  // Corner 0 is nearest, 50 away, and both edge 0 and edge 2 touch it. The tie goes to edge 0,
  // which starts there, not to edge 2, which ends there.
  t.GetSpotDistance(-30, -40, out);
  EXPECT_NEAR(out[0], 50.0f, kTol);
  EXPECT_EQ(out[1], 0.0f);
}

TEST(SpotShapeGeometry, NonFiniteInputStaysInRange) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const float values[] = {nan, inf, -inf, 0.0f, 1e30f, -1e30f};
  for (int kind = -2; kind <= 12; ++kind) {
    for (float bad : values) {
      for (int slot = 0; slot < 11; ++slot) {
        SpotInput in;
        in.shape = kind;
        in.p[0] = {100, 100};
        in.p[1] = {400, 120};
        in.p[2] = {380, 400};
        in.p[3] = {90, 350};
        in.rounding = 20;
        // Slots 0 to 7 walk the coordinates in x, y order, so slot 5 is the y of Position 3. One
        // input is spoiled at a time while the rest stay ordinary.
        if (slot < 8) (slot % 2 ? in.p[slot / 2].y : in.p[slot / 2].x) = bad;
        else if (slot == 8) in.angle = bad;
        else if (slot == 9) in.rounding = bad;
        else in.rotateAbout = 7;
        const SpotShape s = MakeSpot(in);
        // Tests the kind after InitSpotShape, because bad input can collapse a requested polygon
        // into a kind without edges.
        const bool polygon = s.mShape == kSpotTriangle || s.mShape == kSpotRectangle ||
                             s.mShape == kSpotParallelogram || s.mShape >= kSpotConvexQuad &&
                                                                   s.mShape <= kSpotCrossedQuad;
        for (float x : {0.0f, 250.0f, 1000.0f}) {
          float out[6] = {};
          s.GetSpotDistanceRounded(x, 250.0f, out);
          s.GetSpotDistanceFrame(x, 250.0f, out);
          (void)s.GetSpotDistanceRoundedSimple(x, 250.0f);
          // Runs last because all the queries share one buffer and the checks below read what this
          // one wrote.
          s.GetSpotDistance(x, 250.0f, out);
          if (polygon) {
            // Slot 1 serves as an array index for edge normals, so it must stay within 0 to 3 even
            // for bad input. NaN would fail both comparisons.
            ASSERT_GE(out[1], 0.0f);
            ASSERT_LE(out[1], 3.0f);
          }
        }
      }
    }
  }
}

TEST(SpotShapeGeometry, ReadsTheGroupFromAKeyFrameOnAFullResolutionLayer) {
  using namespace SpotShapeParams;
  ValueKeyFrame frame;
  // Each point takes two consecutive ids, x first and y second, as fractions of the layer size.
  auto set = [&frame](uint32_t id, float x, float y) {
    frame.SetParamValue(id, ParameterValue::FromFloat(x));
    frame.SetParamValue(id + 1, ParameterValue::FromFloat(y));
  };
  frame.SetParamValue(kShape, ParameterValue::FromInt(kSpotCircle));
  set(kPosition1, 0.5f, 0.25f);
  set(kPosition2, 0.6f, 0.25f);
  set(kOffset, 0.6f, 0.5f);  // shifts by a tenth of the width
  frame.SetParamValue(kBorderWidth, ParameterValue::FromFloat(1.0f));
  frame.SetParamValue(kAngle, ParameterValue::FromFloat(90.0f));
  PixWorld image(1000, 1000);
  BaseGenericXYParams xy(nullptr, &image);
  SpotShape s(frame, image, xy);
  EXPECT_FALSE(s.mInitialized);
  // An offset of 0.5 is neutral, so 0.6 adds 0.1: x = (0.5 + 0.1) * 1000 = 600 and y = 250. The
  // constructor has already scaled the points and limited the border width; the kind and the
  // radius are checked only after InitSpotShape.
  EXPECT_NEAR(s.mPoint1.x, 250.0f, kTol);  // vertical first
  EXPECT_NEAR(s.mPoint1.y, 600.0f, kTol);
  EXPECT_EQ(s.mBorderWidth, 2.0f);
  s.InitSpotShape();
  EXPECT_TRUE(s.mInitialized);
  EXPECT_EQ(s.mShape, kSpotCircle);
  EXPECT_NEAR(s.mRadius, 100.0f, kTol);
  // The shifted centre is (600, 250), and the second position moves along to (700, 250), which
  // keeps the radius at 100.
  EXPECT_NEAR(s.GetSpotDistanceRoundedSimple(600, 250), -100.0f, kTol);
}

}  // namespace
