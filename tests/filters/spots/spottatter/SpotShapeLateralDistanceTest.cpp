/*
 * Checks the distance and lateral coordinates that a spot outline returns for a point, against
 * closed-form values, a separate double-precision reference, or exact sentinels for degenerate and
 * non-finite input. A model is built either through its constructor followed by
 * InitSpotShapeLateral, or by filling mDefinition directly and calling SetupEdgeTests; queries
 * come after that step. Distance is positive inside the outline, 0 on it and negative outside, and
 * the two lateral values locate the point along the nearest edge or the ellipse's arc. The last
 * tests cover reading the settings from a key frame, where the border band lies, and querying one
 * const model from several threads.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <thread>
#include <vector>

#include "filters/spots/spottatter/SpotShapeLateral.h"
#include "image/PixWorld.h"
#include "image/render/BaseGenericXYParams.h"
#include "platform/math/MathConstants.h"
#include "filters/spots/spottatter/LateralReference.h"
#include "ui/spot/SpotShapeTypes.h"
#include "ui/spot/ValueKeyFrame.h"

using namespace SpotTatterFilterNS;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// One answer of GetDistanceLateralSpot: the signed distance, then the positions along the nearest
// edge or arc counted from its start and towards its end.
struct Query {
  float distance, fromStart, toEnd;
};

Query Ask(const SpotShapeLateral& model, float x, float y) {
  // Zeroed first, so the three fields have defined values before the model writes through the
  // pointers.
  Query q{};
  model.GetDistanceLateralSpot(x, y, &q.distance, &q.fromStart, &q.toEnd);
  return q;
}

// The border band inside the outline with no width: the outline moves by only 1e-6.
SpotShapeLateral Model(int shape, std::vector<LateralPoint> p, float angle = 0.0f,
                       int anchor = kRotateAboutCenter) {
  // Callers list only the points their shape needs; the missing ones become value-initialised
  // points. The list is taken by value, so padding it leaves the test's own data alone.
  p.resize(4);
  SpotShapeLateral model(shape, p[0], p[1], p[2], p[3], 0.0f, 0, angle, anchor);
  model.InitSpotShapeLateral();
  return model;
}

// An outline set by hand, without any offset.
SpotShapeLateral ByHand(int type, std::vector<LateralPoint> p) {
  // The constructor's arguments are placeholders: type and corners are overwritten below and
  // InitSpotShapeLateral is not called, so the corners stay exactly as given. SetupEdgeTests has
  // to come last because it works from the type and corners, and it also settles mQuadKind, which
  // tests read straight afterwards.
  SpotShapeLateral model(0, {}, {}, {}, {}, 0.0f, 0, 0.0f, 0);
  model.mDefinition.mType = type;
  for (size_t k = 0; k < p.size(); ++k) model.mDefinition.mPoint[k] = p[k];
  model.SetupEdgeTests();
  return model;
}

// Takes the corners from the finished model rather than from the test's input, so that rotation
// and the tiny outline offset are part of the reference too. A triangle uses only the first three
// entries of mPoint.
std::vector<lateralref::Point> Outline(const SpotShapeLateral& model) {
  const int count = model.mDefinition.mType == kLateralTriangle ? 3 : 4;
  std::vector<lateralref::Point> poly;
  for (int k = 0; k < count; ++k) poly.push_back({model.mDefinition.mPoint[k].x, model.mDefinition.mPoint[k].y});
  return poly;
}

}  // namespace

TEST(SpotShapeLateralDistance, SquareAnswersDistanceAndPositionAlongTheNearestEdge) {
  const SpotShapeLateral square = ByHand(kLateralQuad, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  ASSERT_EQ(square.mQuadKind, kQuadConvex);
  struct Case {
    float x, y, distance, fromStart, toEnd;
  };
  // Edges run in corner order, so the first is y = 0 from (0, 0) to (10, 0). The point (5, 2) lies
  // 2 inside it, half-way along: 5 and 5. The point (8, 5) is 2 from the second edge, x = 10, and
  // also half-way. For (-3, -4) the distance is that to the corner, hypot(3, 4) = 5, negative
  // because it is outside.
  const Case cases[] = {
      {5, 2, 2, 5, 5},
      {5, -3, -3, 5, 5},
      // Beyond the corner (0, 0): the first edge, its lateral position the excess past its start;
      // the fourth edge is as near and does not win.
      {-3, -4, -5, 3, 7},
      {8, 5, 2, 5, 5},
      {5, 0, 0, 5, 5},
  };
  for (const Case& c : cases) {
    const Query q = Ask(square, c.x, c.y);
    EXPECT_NEAR(q.distance, c.distance, 1e-5f) << c.x << ", " << c.y;
    EXPECT_NEAR(q.fromStart, c.fromStart, 1e-5f) << c.x << ", " << c.y;
    EXPECT_NEAR(q.toEnd, c.toEnd, 1e-5f) << c.x << ", " << c.y;
  }
  // EXPECT_NEAR cannot tell -0.0 from 0.0, so the sign bit is tested separately; code that takes
  // the sign as inside or outside would otherwise misplace outline points.
  EXPECT_FALSE(std::signbit(Ask(square, 5, 0).distance)) << "a point on the outline is inside";
}

TEST(SpotShapeLateralDistance, CircleMeasuresRadiallyAndAlongItsArc) {
  // The second point lies on the rim, so the radius is 60 - 50 = 10. The distance is the radius
  // less the distance from the centre: 10 - 4 = 6 at (54, 50), 10 - 3 = 7 at (50, 47) and 10 - 15
  // = -5 at (50, 65).
  const SpotShapeLateral circle = Model(kSpotCircle, {{50, 50}, {60, 50}});
  ASSERT_EQ(circle.mDefinition.mType, kLateralEllipse);
  EXPECT_NEAR(Ask(circle, 54, 50).distance, 6.0f, 1e-4f);
  EXPECT_NEAR(Ask(circle, 50, 47).distance, 7.0f, 1e-4f);
  EXPECT_NEAR(Ask(circle, 50, 65).distance, -5.0f, 1e-4f);
  // 100 chords: 2000·sin(π/100) around, half of it at the half-way entry.
  EXPECT_NEAR(circle.mArcLength[100], 2000 * std::sin(std::numbers::pi / 100), 1e-3);
  // Chords cut the corners, so the table ends at 62.8215 and not at the true circumference
  // 62.8319. Expectations on the arc therefore use the table's last entry instead of 2πr.
  EXPECT_NEAR(circle.mArcLength[100], 62.8215f, 1e-3f);
  EXPECT_NEAR(circle.mArcLength[50], 31.4108f, 1e-3f);
  EXPECT_EQ(circle.mArcLength[0], 0.0f);
  // The table must be symmetric: the length up to entry 100 - k equals the whole less the length
  // up to entry k.
  for (int k = 0; k <= 50; ++k) EXPECT_NEAR(circle.mArcLength[100 - k], circle.mArcLength[100] - circle.mArcLength[k], 1e-4f) << k;
  // The arc runs from 0 at −π through half the perimeter at 0 to the whole at π.
  const Query start = Ask(circle, 45, 50 - 1e-3f), middle = Ask(circle, 55, 50), end = Ask(circle, 45, 50);
  EXPECT_NEAR(start.fromStart, 0.0f, 1e-2f);
  EXPECT_NEAR(middle.fromStart, circle.mArcLength[50], 1e-3f);
  EXPECT_NEAR(end.fromStart, circle.mArcLength[100], 1e-2f);
  EXPECT_EQ(middle.fromStart, middle.toEnd);
  // Straight along positive y the angle is π/2, and (π/2 + π) / 2π = 0.75 of the way round.
  const Query quarter = Ask(circle, 50, 57);
  EXPECT_NEAR(quarter.fromStart, 0.75f * circle.mArcLength[100], 1e-3f);
}

TEST(SpotShapeLateralDistance, NegativeSecondAxisReversesTheArc) {
  // The two ellipses differ only in the sign of the second axis, 20 by -10 and 20 by 10. The
  // distance must not notice: (0, 5) is 10 - 5 = 5 inside both. The arc does: the same point sits
  // at angle -π/2 in the first, a quarter of the way, and at π/2 in the second, three quarters.
  const SpotShapeLateral down = Model(kSpotEllipse, {{0, 0}, {20, 0}, {0, -10}, {33, 71}});
  const SpotShapeLateral up = Model(kSpotEllipse, {{0, 0}, {20, 0}, {0, 10}, {33, 71}});
  EXPECT_LT(down.mEllipse.mB, 0.0f);
  EXPECT_GT(up.mEllipse.mB, 0.0f);
  EXPECT_NEAR(Ask(down, 0, 5).distance, Ask(up, 0, 5).distance, 1e-4f);
  EXPECT_NEAR(Ask(down, 0, 5).distance, 5.0f, 1e-3f);
  EXPECT_NEAR(Ask(down, 0, 5).fromStart, 0.25f * down.mArcLength[100], 1e-2f);
  EXPECT_NEAR(Ask(up, 0, 5).fromStart, 0.75f * up.mArcLength[100], 1e-2f);
}

// Triangles and quadrilaterals of every kind against the signed distance to their outline,
// computed in double, on a grid inside and outside.
TEST(SpotShapeLateralDistance, PolygonsMatchTheSignedDistanceToTheirOutline) {
  struct Case {
    const char* name;
    int shape;
    std::vector<LateralPoint> p;
    // Compared for quadrilaterals only; the triangle rows carry a 0 that is not read.
    int quadKind;
    float angle;
  };
  const Case cases[] = {
      {"triangle", kSpotTriangle, {{10, 10}, {90, 20}, {40, 80}, {3, 97}}, 0, 0.0f},
      {"triangle, other winding", kSpotTriangle, {{40, 80}, {90, 20}, {10, 10}, {3, 97}}, 0, 0.0f},
      {"thin triangle", kSpotTriangle, {{0, 0}, {100, 5}, {50, 10}, {3, 97}}, 0, 0.0f},
      {"rotated triangle", kSpotTriangle, {{10, 10}, {90, 20}, {40, 80}, {3, 97}}, 0, 0.7f},
      {"convex quadrilateral", kSpotQuadrilateral, {{10, 10}, {80, 5}, {95, 70}, {20, 90}}, kQuadConvex, 0.0f},
      {"convex, other winding", kSpotQuadrilateral, {{20, 90}, {95, 70}, {80, 5}, {10, 10}}, kQuadConvex, 0.0f},
      {"rectangle", kSpotRectangle, {{20, 30}, {70, 60}}, kQuadConvex, 0.0f},
      {"rotated rectangle", kSpotRectangle, {{20, 30}, {70, 60}}, kQuadConvex, -1.1f},
      {"parallelogram", kSpotParallelogram, {{0, 0}, {60, 0}, {90, 40}}, kQuadConvex, 0.0f},
      {"concave", kSpotQuadrilateral, {{0, 0}, {100, 0}, {100, 100}, {60, 30}}, kQuadConcave, 0.0f},
      {"concave, other winding", kSpotQuadrilateral, {{60, 30}, {100, 100}, {100, 0}, {0, 0}}, kQuadConcave, 0.0f},
      {"concave, reflex first", kSpotQuadrilateral, {{50, 60}, {0, 0}, {50, 100}, {100, 0}}, kQuadConcave, 0.0f},
      {"crossed", kSpotQuadrilateral, {{0, 0}, {100, 100}, {100, 0}, {0, 100}}, kQuadCrossed, 0.0f},
      {"crossed, uneven", kSpotQuadrilateral, {{0, 10}, {90, 100}, {110, 0}, {10, 80}}, kQuadCrossed, 0.0f},
  };
  for (const Case& c : cases) {
    const SpotShapeLateral model = Model(c.shape, c.p, c.angle);
    const int type = c.shape == kSpotTriangle ? kLateralTriangle : kLateralQuad;
    ASSERT_EQ(model.mDefinition.mType, type) << c.name;
    if (type == kLateralQuad) {
      EXPECT_EQ(model.mQuadKind, c.quadKind) << c.name;
    }
    // Must be read after Model has initialised the shape, since a rotated case has its turned
    // corners only then.
    const std::vector<lateralref::Point> outline = Outline(model);
    int inside = 0, outside = 0;
    for (int j = 0; j <= 48; ++j) {
      for (int i = 0; i <= 48; ++i) {
        // 49 by 49 points from -30 to 128.4 in steps of 3.3, which reaches past the shapes on all
        // sides.
        const float x = -30.0f + 3.3f * i, y = -30.0f + 3.3f * j;
        const double expected = lateralref::SignedDistance({x, y}, outline);
        EXPECT_NEAR(Ask(model, x, y).distance, expected, 1e-3) << c.name << " at " << x << ", " << y;
        (expected > 0 ? inside : outside)++;
      }
    }
    // Guards against an empty proof: a shape that collapsed or left the grid would give points of
    // one sign only and could still agree with the reference. Points exactly on the outline count
    // as outside here.
    EXPECT_GT(inside, 20) << c.name;
    EXPECT_GT(outside, 20) << c.name;
  }
}

TEST(SpotShapeLateralDistance, LateralCoordinatesSpanTheNearestEdge) {
  // Inside an edge's span the two coordinates add up to its length.
  const SpotShapeLateral triangle = ByHand(kLateralTriangle, {{0, 0}, {40, 0}, {0, 30}});
  // The legs are 40 and 30 long, so the slope is 50. The point (12, 3) is nearest to the bottom
  // and (2, 20) to the left side, both inside. The point (30, 9) is just outside the slope but
  // still within its span, so its coordinates add up to 50 as well.
  const Query bottom = Ask(triangle, 12, 3), side = Ask(triangle, 2, 20), slope = Ask(triangle, 30, 9);
  EXPECT_NEAR(bottom.fromStart + bottom.toEnd, 40.0f, 1e-4f);
  EXPECT_NEAR(side.fromStart + side.toEnd, 30.0f, 1e-4f);
  EXPECT_NEAR(slope.fromStart + slope.toEnd, 50.0f, 1e-4f);
  EXPECT_NEAR(bottom.distance, 3.0f, 1e-4f);
  EXPECT_NEAR(side.distance, 2.0f, 1e-4f);
  EXPECT_NEAR(slope.distance, (120.0f - 3 * 30 - 4 * 9) / 5.0f, 1e-4f);
}

TEST(SpotShapeLateralDistance, CrossedOutlineOutsideBothLobesTakesTheNearerLobe) {
  // The diagonals cross at (50, 50), leaving a left and a right triangular lobe. The regions above
  // and below the crossing lie between the corners but are outside, which is why (50, 20) gets a
  // negative distance.
  const SpotShapeLateral bowtie = ByHand(kLateralQuad, {{0, 0}, {100, 100}, {100, 0}, {0, 100}});
  ASSERT_EQ(bowtie.mQuadKind, kQuadCrossed);
  EXPECT_NEAR(Ask(bowtie, 50, 20).distance, -30.0f / std::sqrt(2.0f), 1e-3f);  // above the crossing
  EXPECT_NEAR(Ask(bowtie, 90, 50).distance, 10.0f, 1e-3f);                     // right lobe
  EXPECT_NEAR(Ask(bowtie, 10, 50).distance, 10.0f, 1e-3f);                     // left lobe
  // This point is 90 / √2 ≈ 63.64 from the diagonal but 64.03 from the corner (0, 0), so the
  // expected value tells the distance to the edge from the distance to its end.
  const Query far = Ask(bowtie, 50, -40);
  EXPECT_NEAR(far.distance, -90.0f / std::sqrt(2.0f), 1e-3f);  // to the diagonal through (0, 0)
  EXPECT_LE(far.fromStart, 0.0f);
  EXPECT_LE(far.toEnd, 0.0f);
}

// The arc table has 101 entries; the angle ±π must not reach past either end.
TEST(SpotShapeLateralDistance, ArcTableIndexStaysInTheTable) {
  const float pi = std::numbers::pi_v<float>;
  // Besides both ends of the range, this tries the next float above π, angles well outside,
  // infinities and NaN. The checks on the weights also reject NaN, because a comparison with NaN
  // is false.
  for (float phi : {pi, -pi, std::nextafter(pi, 4.0f), 4.0f, -4.0f, kNaN, kInf, -kInf, 0.0f}) {
    float weight = -1, next = -1;
    const int32_t i = SpotShapeLateral::ArcTableIndex(phi, &weight, &next);
    EXPECT_GE(i, 0) << phi;
    // 99 is the last valid cell because interpolation also reads the following entry, and the
    // table ends at 100.
    EXPECT_LE(i, 99) << phi;
    EXPECT_GE(weight, 0.0f) << phi;
    EXPECT_GE(next, 0.0f) << phi;
    EXPECT_NEAR(weight + next, 1.0f, 1e-6f) << phi;
  }
  float weight, next;
  // At π the index stays at 99 and the whole weight moves to the next entry, so the result is
  // entry 100 without reading beyond it.
  EXPECT_EQ(SpotShapeLateral::ArcTableIndex(pi, &weight, &next), 99);
  EXPECT_EQ(next, 1.0f);
  // A point far out along the negative axis has φ = π exactly: the whole perimeter.
  const SpotShapeLateral circle = Model(kSpotCircle, {{50, 50}, {60, 50}});
  // The y offset is exactly 0, so the weights are exactly 0 and 1 and the result can be compared
  // without a tolerance.
  const Query q = Ask(circle, -50000, 50);
  EXPECT_EQ(q.fromStart, circle.mArcLength[100]);
}

TEST(SpotShapeLateralDistance, ZeroSizeAndFlatOutlinesAreTheirCentrePoint) {
  struct Case {
    const char* name;
    int shape;
    std::vector<LateralPoint> p;
  };
  const Case cases[] = {
      {"circle of radius 0", kSpotCircle, {{50, 50}, {50, 50}, {1, 2}, {3, 4}}},
      {"triangle of equal corners", kSpotTriangle, {{50, 50}, {50, 50}, {50, 50}, {3, 4}}},
      {"quadrilateral of equal corners", kSpotQuadrilateral, {{50, 50}, {50, 50}, {50, 50}, {50, 50}}},
      {"flat ellipse", kSpotEllipse, {{50, 50}, {70, 50}, {40, 50}, {3, 4}}},
  };
  for (const Case& c : cases) {
    const SpotShapeLateral model = Model(c.shape, c.p);
    // Whatever shape was asked for, an outline without area is turned into an ellipse type. The
    // flat ellipse belongs here because its second axis point (40, 50) lies on the line of the
    // major axis, leaving no width across it.
    ASSERT_EQ(model.mDefinition.mType, kLateralEllipse) << c.name;
    // With no extent left, the distance is minus the distance to the centre: the offset (3, 4)
    // gives -5, the centre itself 0, and the arc has no length.
    const Query centre = Ask(model, 50, 50), off = Ask(model, 53, 54);
    EXPECT_EQ(centre.distance, 0.0f) << c.name;
    EXPECT_EQ(off.distance, -5.0f) << c.name;
    EXPECT_EQ(off.fromStart, 0.0f) << c.name;
    EXPECT_EQ(off.toEnd, 0.0f) << c.name;
  }
}

TEST(SpotShapeLateralDistance, NonFiniteGeometryLiesFarOutside) {
  struct Case {
    const char* name;
    int shape;
    std::vector<LateralPoint> p;
    float width, angle;
  };
  const Case cases[] = {
      {"ellipse at NaN", kSpotEllipse, {{kNaN, 50}, {70, 50}, {50, 60}}, 0, 0},
      {"ellipse turned by infinity", kSpotEllipse, {{50, 50}, {70, 50}, {50, 60}}, 0, kInf},
      {"ellipse with infinite axis", kSpotEllipse, {{50, 50}, {kInf, 50}, {50, 60}}, 0, 0},
      {"circle of infinite border", kSpotCircle, {{50, 50}, {70, 50}}, kInf, 0},
      {"triangle at NaN", kSpotTriangle, {{10, 10}, {90, kNaN}, {40, 80}}, 0, 0},
      {"quadrilateral turned by NaN", kSpotQuadrilateral, {{10, 10}, {80, 5}, {95, 70}, {20, 90}}, 0, kNaN},
      {"rectangle of infinite border", kSpotRectangle, {{20, 30}, {70, 60}}, kInf, 0},
  };
  for (const Case& c : cases) {
    std::vector<LateralPoint> p = c.p;
    p.resize(4);
    // Border position 2 moves the outline outwards by the whole width, so an infinite width gives
    // an infinite outline.
    SpotShapeLateral model(c.shape, p[0], p[1], p[2], p[3], c.width, 2, c.angle, 0);
    model.InitSpotShapeLateral();
    for (float y : {0.0f, 50.0f, 70.0f}) {
      const Query q = Ask(model, 50, y);
      // Exact equality also rules out NaN, which compares unequal to everything. A caller thus
      // gets a usable number that reads as far outside.
      EXPECT_EQ(q.distance, SpotShapeLateral::kFarOutside) << c.name;
      EXPECT_EQ(q.fromStart, 0.0f) << c.name;
      EXPECT_EQ(q.toEnd, 0.0f) << c.name;
    }
  }
}

TEST(SpotShapeLateral, ReadsTheSpotGroupInFullResolutionPixels) {
  using namespace SpotShapeParams;
  ValueKeyFrame keys;
  // Four pairs of x and y as fractions of the picture. The identifiers from kPosition1 on are
  // consecutive, two for each point, so kPosition1 + k reaches all eight.
  const float fractions[8] = {0.5f, 0.25f, 0.75f, 0.5f, 0.1f, 0.9f, 0.3f, 0.6f};
  for (int k = 0; k < 8; ++k) keys.SetParamValue(kPosition1 + k, ParameterValue::FromFloat(fractions[k]));
  keys.SetParamValue(kShape, ParameterValue::FromInt(kSpotQuadrilateral));
  keys.SetParamValue(kBorderWidth, ParameterValue::FromFloat(12.5f));
  keys.SetParamValue(kBorderPosition, ParameterValue::FromInt(2));
  keys.SetParamValue(kAngle, ParameterValue::FromFloat(90.0f));
  keys.SetParamValue(kRotateAbout, ParameterValue::FromInt(kRotateAboutPoint3));
  keys.SetParamValue(kOffset, ParameterValue::FromFloat(0.9f));  // not part of this model
  BaseGenericXYParams xy(nullptr, nullptr);
  // Different scales and sides make a swapped axis visible: full size is 200 · 2 = 400 across and
  // 100 · 3 = 300 down.
  xy.mInverseScaleX = 2.0f;
  xy.mInverseScaleY = 3.0f;
  const PixWorld output(200, 100);
  const SpotShapeLateral model(keys, output, xy);
  for (int k = 0; k < 4; ++k) {
    // mPositions keeps y before x. For the first point, entry 1 is x = 0.5 · 400 = 200 and entry 0
    // is y = 0.25 · 300 = 75.
    EXPECT_FLOAT_EQ(model.mPositions[2 * k + 1], fractions[2 * k] * 400.0f) << "x of " << k;
    EXPECT_FLOAT_EQ(model.mPositions[2 * k], fractions[2 * k + 1] * 300.0f) << "y of " << k;
  }
  EXPECT_EQ(model.mShape, kSpotQuadrilateral);
  EXPECT_EQ(model.mBorderWidth, 12.5f);
  EXPECT_EQ(model.mBorderPosition, 2);
  // The key frame holds degrees, the model radians.
  EXPECT_EQ(model.mAngle, 90.0f * kPi180);
  EXPECT_EQ(model.mRotateAbout, kRotateAboutPoint3);
  // Construction only reads the settings; InitSpotShapeLateral still has to run before the model
  // is queried.
  EXPECT_FALSE(model.mInitialised);

  // A picture without size scales the fractions to 0 instead of leaving the positions unset.
  const PixWorld none;
  const SpotShapeLateral empty(keys, none, xy);
  for (float position : empty.mPositions) EXPECT_EQ(position, 0.0f);
}

TEST(SpotShapeLateral, BorderPositionPlacesTheBand) {
  // A circle of radius 20: the outline of the band's outer side.
  for (int position : {0, 1, 2}) {
    SpotShapeLateral model(kSpotCircle, {50, 50}, {70, 50}, {}, {}, 10.0f, position, 0.0f, 0);
    model.InitSpotShapeLateral();
    // With a width of 10 each step of the position moves the outer side by half the width: 20 for
    // inside, 25 for centered, 30 for outside.
    const float radius = 20.0f + 5.0f * position;
    EXPECT_NEAR(model.mEllipse.mA, radius, 1e-4f) << position;
    EXPECT_NEAR(Ask(model, 50, 50).distance, radius, 1e-3f) << position;
  }
}

TEST(SpotShapeLateral, ConcurrentQueriesMatchOneThread) {
  const SpotShapeLateral shapes[] = {Model(kSpotEllipse, {{50, 50}, {90, 60}, {40, 75}}, 0.3f),
                                     Model(kSpotQuadrilateral, {{0, 0}, {100, 0}, {100, 100}, {60, 30}}),
                                     Model(kSpotTriangle, {{10, 10}, {90, 20}, {40, 80}})};
  auto sweep = [](const SpotShapeLateral& model, int band, int bands, std::vector<Query>& out) {
    // Each band takes every bands-th row, so threads write to separate elements of the output and
    // need no lock. One band of one covers the whole grid and gives the single-thread result.
    for (int j = band; j < 120; j += bands)
      for (int i = 0; i < 120; ++i) out[j * 120 + i] = Ask(model, float(i) - 10.0f, float(j) - 10.0f);
  };
  for (const SpotShapeLateral& model : shapes) {
    std::vector<Query> single(120 * 120), shared(120 * 120);
    sweep(model, 0, 1, single);
    std::vector<std::thread> threads;
    // t is captured by value because the loop changes it while earlier threads are already
    // running.
    for (int t = 0; t < 16; ++t) threads.emplace_back([&, t] { sweep(model, t, 16, shared); });
    // The results may be read only after the join, and a joinable thread must not be destroyed.
    for (std::thread& thread : threads) thread.join();
    for (size_t k = 0; k < single.size(); ++k) {
      // Compared exactly: the same const model and point must give the same bits, so scratch state
      // shared between queries would show up as a mismatch.
      ASSERT_EQ(single[k].distance, shared[k].distance) << k;
      ASSERT_EQ(single[k].fromStart, shared[k].fromStart) << k;
      ASSERT_EQ(single[k].toEnd, shared[k].toEnd) << k;
    }
  }
}

// Rounding puts the second axis point a hair past the major axis's end: the frame must still be
// finite, with the centre inside.
TEST(SpotShapeLateralDistance, SecondAxisPointAtTheMajorAxisEndKeepsAFiniteFrame) {
  const SpotShapeLateral model =
      Model(kSpotEllipse, {{0, 0}, {461.57251f, 452.746765f}, {461.572479f, 452.746735f}, {-40, 90}});
  ASSERT_EQ(model.mDefinition.mType, kLateralEllipse);
  // The two axis points nearly coincide, so the second axis is close to nothing; a division by it
  // or a root of a slightly negative number would surface here as infinity or NaN.
  EXPECT_TRUE(std::isfinite(model.mEllipse.mB));
  EXPECT_GT(Ask(model, 0, 0).distance, 0.0f);
  // Twice the major axis's end lies one semi-axis, about 646.55, beyond the outline.
  EXPECT_NEAR(Ask(model, 2 * 461.57251f, 2 * 452.746765f).distance, -std::hypot(461.57251f, 452.746765f), 1e-2f);
}
