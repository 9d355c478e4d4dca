/*
 * Checks the curve functions on small hand-computed cases, including their edge cases, and then
 * the polar conversions. Parameters are Fract values where 0x40000000 is 1, and coordinates are
 * 16.16 fixed-point pixels. Many cases compare exact bits, so they also pin down rounding,
 * saturation and which outputs stay unwritten. ExpectMonotonePieces checks the general rules for
 * cutting a curve at its turning points, and the remaining tests compare single results.
 */
#include "draw/CurveMath.h"

#include <gtest/gtest.h>

#include "draw/PolarPoints.h"
#include "PackedPaths.h"

namespace {

using draw_test::Pt;
using draw_test::Px;

// The control sits at the middle of the chord, so the speed is constant and the parameter equals
// the share of the length.
const FixedCurve kStraight{Pt(0, 0), Pt(50, 0), Pt(100, 0)};

TEST(CurveMath, EvaluationAndSplitsOfSimpleCurves) {
  EXPECT_EQ(CurveMath::EvaluateCurve(0, Px(3), Px(9), Px(-4)), Px(3));
  EXPECT_EQ(CurveMath::EvaluateCurve(kFractOne, Px(3), Px(9), Px(-4)), Px(-4));
  // At one half the control weighs 2 × 0.5 × 0.5, so 10 pixels contribute 5.
  EXPECT_EQ(CurveMath::EvaluateCurve(0x20000000, 0, Px(10), 0), Px(5));

  FixedCurve first, second;
  CurveMath::SplitCurve(&first, &second, Pt(0, 0), Pt(10, 20), Pt(20, 0), 0x20000000);
  EXPECT_EQ(first.p0, Pt(0, 0));
  EXPECT_EQ(first.p1, Pt(5, 10));
  EXPECT_EQ(first.p2, Pt(10, 10));
  EXPECT_EQ(second.p0, Pt(10, 10));
  EXPECT_EQ(second.p1, Pt(15, 10));
  EXPECT_EQ(second.p2, Pt(20, 0));

  // Many pieces: the same halves, and thirds that meet on the curve.
  const FixedCurve curve{Pt(0, 0), Pt(10, 20), Pt(20, 0)};
  FixedCurve halves[2];
  const Fract half = 0x20000000;
  CurveMath::SplitCurve(curve, 1, &half, halves);
  EXPECT_EQ(halves[0].p1, first.p1);
  EXPECT_EQ(halves[1].p1, second.p1);
  EXPECT_EQ(halves[1].p2, Pt(20, 0));
  FixedCurve whole;
  // Zero cuts give one piece, the whole curve, and the parameter list may then be null.
  CurveMath::SplitCurve(curve, 0, nullptr, &whole);
  EXPECT_EQ(whole.p1, curve.p1);
}

TEST(CurveMath, ExtremaOfOneCoordinate) {
  // The value -1 marks t as untouched: it must survive the calls that find no turning point. A
  // control equal to an end, as in 20, 20, 0, does not count as one.
  Fract t = -1;
  EXPECT_FALSE(CurveMath::HasInflection(&t, 0, Px(10), Px(20)));
  EXPECT_FALSE(CurveMath::HasInflection(&t, Px(20), Px(20), 0));
  EXPECT_EQ(t, -1);
  EXPECT_TRUE(CurveMath::HasInflection(&t, 0, Px(10), 0));
  EXPECT_EQ(t, 0x20000000);
  EXPECT_TRUE(CurveMath::HasInflection(nullptr, 0, Px(10), 0));
  EXPECT_TRUE(CurveMath::HasInflection(&t, 0, Px(-30), Px(-10)));
  // The turning point is at (a − b) / (a − 2b + c) = 30 / 50.
  EXPECT_EQ(t, FracDiv(30, 50));
  // Differences whose sum overflows are halved; values beyond ±2^30 go through doubles.
  EXPECT_TRUE(CurveMath::HasInflection(&t, -1073741823, 1073741822, -1073741823));
  EXPECT_EQ(t, 0x20000000);
  EXPECT_TRUE(CurveMath::HasInflection(&t, INT32_MIN, INT32_MAX, INT32_MIN));
  EXPECT_EQ(t, 0x20000000);
  // The differences are 4,294,967,295 and 3,221,225,471, neither of which fits a signed 32-bit
  // value; the parameter is about 0.571.
  EXPECT_TRUE(CurveMath::HasInflection(&t, INT32_MAX, INT32_MIN, 0x3FFFFFFF));
  EXPECT_NEAR(t, 0x40000000 * (4294967295.0 / (4294967295.0 + 3221225471.0)), 1);
}

// A quadratic turns at most once in each coordinate, so two cuts and three pieces are the limit.
// The pieces must start and end where the curve does, join exactly, and keep each control within
// the box of its ends, which is what makes a piece monotone.
void ExpectMonotonePieces(const FixedCurve& curve, int expectedCount) {
  FixedCurve pieces[3];
  const int32_t count = CurveMath::RemoveInflections(curve, pieces);
  // Must stop the helper on a mismatch, because count indexes pieces below.
  ASSERT_EQ(count, expectedCount);
  EXPECT_EQ(pieces[0].p0, curve.p0);
  EXPECT_EQ(pieces[count - 1].p2, curve.p2);
  for (int i = 0; i < count; ++i) {
    const FixedCurve& p = pieces[i];
    if (i > 0) {
      EXPECT_EQ(p.p0, pieces[i - 1].p2);
    }
    EXPECT_GE(p.p1.x, std::min(p.p0.x, p.p2.x));
    EXPECT_LE(p.p1.x, std::max(p.p0.x, p.p2.x));
    EXPECT_GE(p.p1.y, std::min(p.p0.y, p.p2.y));
    EXPECT_LE(p.p1.y, std::max(p.p0.y, p.p2.y));
  }
}

TEST(CurveMath, MonotonePieces) {
  ExpectMonotonePieces({Pt(0, 0), Pt(5, 5), Pt(10, 20)}, 1);
  ExpectMonotonePieces({Pt(0, 0), Pt(10, 30), Pt(20, 0)}, 2);
  ExpectMonotonePieces({Pt(0, 0), Pt(30, 5), Pt(0, 10)}, 2);    // x turns back, y rises
  // y turns at 30 / 70 and x at 40 / 70, so the cuts have to be sorted before splitting; the next
  // case has them the other way round.
  ExpectMonotonePieces({Pt(0, 0), Pt(40, -30), Pt(10, 10)}, 3);  // both turn, x later
  ExpectMonotonePieces({Pt(0, 0), Pt(-30, 40), Pt(10, 10)}, 3);  // both turn, y later
  // Both coordinates turn at one half, and the two equal cuts must merge into one.
  ExpectMonotonePieces({Pt(0, 0), Pt(10, 10), Pt(0, 0)}, 2);     // both at one parameter

  FixedCurve pieces[3];
  const FixedCurve unchanged{Pt(1, 2), Pt(3, 3), Pt(7, 4)};
  ASSERT_EQ(CurveMath::RemoveInflections(unchanged, pieces), 1);
  EXPECT_EQ(pieces[0].p1, unchanged.p1);
}

TEST(CurveMath, LengthParameterAndNormalOfAStraightQuadratic) {
  EXPECT_DOUBLE_EQ(CurveMath::GetCurveLength(kStraight), 100.0);
  EXPECT_DOUBLE_EQ(CurveMath::GetLineLength({Pt(0, 0), Pt(30, 40)}), 50.0);

  Fract t[3] = {-1, -1, -1};
  const double distances[] = {25, 60, 100.5};
  CurveMath::GetParameterAt(kStraight, 3, distances, t);
  // 25 of 100 pixels is a quarter of the parameter range.
  EXPECT_EQ(t[0], 0x10000000);
  EXPECT_EQ(t[1], static_cast<Fract>(0.6 * 0x40000000 + 0.5));
  EXPECT_EQ(t[2], -1);  // beyond the curve: not written

  CurveMath::GetParameterAt(kStraight, 3, nullptr, t);
  EXPECT_EQ(t[0], 0x10000000);
  EXPECT_EQ(t[1], 0x20000000);
  EXPECT_EQ(t[2], 0x30000000);

  const FixedCurve point{Pt(4, 4), Pt(4, 4), Pt(4, 4)};
  EXPECT_EQ(CurveMath::GetCurveLength(point), 0.0);
  // A curve of no length gives parameter 0 for these distances, although both lie beyond its end;
  // the entries are written rather than skipped.
  CurveMath::GetParameterAt(point, 2, distances, t);
  EXPECT_EQ(t[0], 0);
  EXPECT_EQ(t[1], 0);

  FractPoint normals[2];
  const Fract at = 0x10000000;
  CurveMath::GetCurveTangent(kStraight, 1, &at, normals);
  // The result is the unit direction turned from (x, y) to (−y, x): (1, 0) gives (0, 1), and (0,
  // −1) below gives (1, 0).
  EXPECT_EQ(normals[0], (FractPoint{0, 0x40000000}));
  CurveMath::GetCurveTangent({Pt(0, 0), Pt(0, -5), Pt(0, -10)}, 2, nullptr, normals);
  EXPECT_EQ(normals[0], (FractPoint{0x40000000, 0}));
  EXPECT_EQ(normals[1], (FractPoint{0x40000000, 0}));
}

TEST(CurveMath, NormalsOfVanishingDerivativesFollowTheLargerComponent) {
  FractPoint n;
  const Fract start = 0;
  // B′(0) = 2(p1 − p0), here a few units: under the 64-unit threshold.
  CurveMath::GetCurveTangent({{0, 0}, {1, -20}, {0, 0}}, 1, &start, &n);
  EXPECT_EQ(n, (FractPoint{0, -0x40000000}));
  CurveMath::GetCurveTangent({{0, 0}, {-20, 3}, {0, 0}}, 1, &start, &n);
  EXPECT_EQ(n, (FractPoint{-0x40000000, 0}));
  CurveMath::GetCurveTangent({{0, 0}, {0, 0}, {0, 0}}, 1, &start, &n);
  EXPECT_EQ(n, (FractPoint{0x40000000, 0}));  // a zero derivative counts as positive
}

// CheckCurve returns whether the curve bends and also writes to it: when flat, the control is
// moved onto the end point, so later code can treat it as a line. A control beyond the chord's
// box, or off a slanted chord, is left alone.
TEST(CurveMath, Flatness) {
  struct Case {
    const char* what;
    FixedCurve curve;
    bool curved;
    FixedPoint control;
  };
  const Case cases[] = {
      {"control on the start", {Pt(0, 0), Pt(0, 0), Pt(5, 5)}, false, Pt(5, 5)},
      {"control on the end", {Pt(0, 0), Pt(5, 5), Pt(5, 5)}, false, Pt(5, 5)},
      {"control beyond the box", {Pt(0, 0), Pt(12, 5), Pt(10, 0)}, true, Pt(12, 5)},
      {"control inside, slanted chord", {Pt(0, 0), Pt(2, 1), Pt(10, 10)}, true, Pt(2, 1)},
      {"control on a horizontal chord", {Pt(0, 0), Pt(4, 0), Pt(10, 0)}, false, Pt(10, 0)},
      {"control on a vertical chord", {Pt(3, 0), Pt(3, 9), Pt(3, 10)}, false, Pt(3, 10)},
  };
  // Each case is copied because CheckCurve may change its curve and the table is const.
  for (Case c : cases) {
    EXPECT_EQ(CurveMath::CheckCurve(&c.curve), c.curved) << c.what;
    EXPECT_EQ(c.curve.p1, c.control) << c.what;
  }
}

TEST(CurveMath, NearestPointsOfASegment) {
  const FixedLine line{Pt(0, 0), Pt(10, 0)};
  FixedPoint offset;
  // Offsets add half a unit and truncate toward zero: negative ones lose a unit.
  EXPECT_EQ(CurveMath::DistanceToLine(line, Pt(5, 3), &offset), 0x20000000);
  EXPECT_EQ(offset, (FixedPoint{0, Px(-3) + 1}));
  EXPECT_EQ(CurveMath::DistanceToLine(line, Pt(-4, 3), &offset), 0);
  EXPECT_EQ(offset, (FixedPoint{Px(4), Px(-3) + 1}));
  EXPECT_EQ(CurveMath::DistanceToLine(line, Pt(12, -1), &offset), 0x40000000);
  EXPECT_EQ(offset, (FixedPoint{Px(-2) + 1, Px(1)}));
  EXPECT_EQ(CurveMath::DistanceToLine(line, FixedPoint{Px(2.5), 1}, &offset), 0x10000000);
  EXPECT_EQ(offset, (FixedPoint{0, 0}));  // −1 unit rounds to 0
  EXPECT_EQ(CurveMath::DistanceToLine({Pt(2, 2), Pt(2, 2)}, Pt(7, 7), &offset), 0x40000000);
  EXPECT_EQ(offset, Pt(0, 0));
  // Offsets beyond the Fixed range saturate.
  EXPECT_EQ(CurveMath::DistanceToLine({Pt(-30000, 0), Pt(-30000, 1)}, Pt(30000, 0), &offset), 0);
  EXPECT_EQ(offset.x, INT32_MIN);

  FixedRect box;
  // The ends may come in any order; the box is sorted into left, top, right, bottom. Two equal
  // points give false.
  EXPECT_TRUE(CurveMath::RectangleFromLine(&box, Pt(5, -1), Pt(2, 7)));
  EXPECT_EQ(box, (FixedRect{Px(2), Px(-1), Px(5), Px(7)}));
  EXPECT_FALSE(CurveMath::RectangleFromLine(&box, Pt(5, -1), Pt(5, -1)));
}

TEST(CurveMath, SignChangesOfQuadratics) {
  // An end value of zero gives exactly 0 or exactly 1, without rounding.
  EXPECT_EQ(CurveMath::FindOneQRoot(0, Px(5), Px(9)), 0);
  EXPECT_EQ(CurveMath::FindOneQRoot(Px(-3), Px(5), 0), 0x40000000);
  EXPECT_EQ(CurveMath::FindOneQRoot(Px(-100), 0, Px(100)), 0x20000000);
  EXPECT_EQ(CurveMath::FindOneQRoot(Px(100), 0, Px(-100)), 0x20000000);
  // -100 + 200t: the root at 0.25 when the line runs from -50 to 150.
  EXPECT_NEAR(CurveMath::FindOneQRoot(Px(-50), Px(50), Px(150)), 0x10000000, 2);
}

TEST(PolarPoints, ConversionsAndMidpoints) {
  FixedPolar polar;
  FixedPointToPolar(Pt(3, 4), &polar);
  EXPECT_EQ(polar.radius, Px(5));
  EXPECT_EQ(polar.angle, FixATan2(Px(3), Px(4)));
  // The radius would be 2^31 times the square root of 2, so it is held at the largest Fixed.
  FixedPointToPolar({INT32_MIN, INT32_MIN}, &polar);
  EXPECT_EQ(polar.radius, INT32_MAX);

  FixedPoint p;
  FixedPolarToPoint({Px(2), 0}, &p);
  EXPECT_EQ(p, Pt(2, 0));
  // Angles are fixed-point radians: π/2 × 65536 is about 102943.7. The rounded angle is not quite
  // a quarter turn, hence the small tolerance on x.
  FixedPolarToPoint({Px(10), 102944}, &p);  // a quarter turn
  EXPECT_NEAR(p.x, 0, 4);
  EXPECT_EQ(p.y, Px(10));

  FixedPoint a{3, -3};
  // Halves round upward: (3 + 4 + 1) >> 1 is 4 and (−3 − 4 + 1) >> 1 is −3.
  AveragePoints(&a, {4, -4});
  EXPECT_EQ(a, (FixedPoint{4, -3}));  // (a + b + 1) >> 1
  // These sums leave the 32-bit range, so the average has to be formed in a wider type before
  // shifting.
  FixedPoint big{INT32_MAX, INT32_MIN};
  AveragePoints(&big, {INT32_MAX - 2, INT32_MIN});
  EXPECT_EQ(big, (FixedPoint{INT32_MAX - 1, INT32_MIN}));
}

}  // namespace
