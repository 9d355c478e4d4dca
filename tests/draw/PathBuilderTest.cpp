/*
 * Drives the path builder through moves, lines, curves and arcs, then packs the result and checks
 * its points and their on-curve or off-curve markings. MoveTo starts a contour, and the drawing
 * calls go to CurrentContour. Packing leaves the builder usable, so some tests pack, add more and
 * pack again. Between two neighbouring off-curve points an on-curve point is implied at their
 * midpoint, which is why the packed counts are smaller than the number of curve ends suggests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "draw/CFixedPathBuilder.h"
#include "draw/CubicQuadratics.h"
#include "draw/UFixedPath.h"
#include "PackedPaths.h"

namespace {

using namespace draw_test;

struct PackedPoint {
  FixedPoint point;
  bool offCurve;
};

// The packed points of contour `number` (1-based).
std::vector<PackedPoint> PackedPoints(const FixedPath* path, int number) {
  const FixedContour* contour = path->FirstContour();
  for (int i = 1; i < number; ++i) contour = contour->Next();
  std::vector<PackedPoint> out;
  for (int32_t i = 0; i < contour->pointCount; ++i) out.push_back({contour->Points()[i], contour->IsOffCurve(i)});
  return out;
}

// Copies the first contour's points out, because the packed path is released on return.
std::vector<PackedPoint> Pack(CFixedPathBuilder& builder) {
  FixedPathPtr path = builder.NewFixedPath();
  return PackedPoints(path.get(), 1);
}

TEST(PathBuilder, ALoneMoveToAndAnEmptyBuilder) {
  CFixedPathBuilder builder;
  // A null destination asks for the size alone. An empty builder answers 0, though NewFixedPath
  // still makes the four-byte path with no contours.
  EXPECT_EQ(builder.GetFixedPath(nullptr), 0u);
  FixedPathPtr empty = builder.NewFixedPath();
  EXPECT_EQ(empty->contourCount, 0);
  EXPECT_EQ(empty->ByteSize(), 4u);

  builder.MoveTo(Px(3), Px(4));
  // One count, one control word and two coordinates make 16 bytes; the path's contour count adds
  // 4.
  EXPECT_EQ(builder.CurrentContour()->GetFixedContour(nullptr), 16u);
  EXPECT_EQ(builder.GetFixedPath(nullptr), 20u);
  std::vector<int32_t> words(5, -1);
  EXPECT_EQ(builder.GetFixedPath(AsPath(words)), 20u);
  EXPECT_EQ(words[0], 1);
  EXPECT_EQ(words[1], 1);
  // A single point uses the top bit of its control word, so the other 31 bits are left unchecked.
  EXPECT_EQ(words[2] & int32_t(0x80000000), 0);
  EXPECT_EQ(words[3], Px(3));
  EXPECT_EQ(words[4], Px(4));
  builder.Reset();
  EXPECT_EQ(builder.CurrentContour(), nullptr);
  EXPECT_EQ(builder.GetFixedPath(nullptr), 0u);
}

TEST(PathBuilder, RepeatedPointsAreDroppedExceptByTheTwoPointCurve) {
  CFixedPathBuilder builder;
  builder.MoveTo(Px(1), Px(1), true);
  CFixedContourBuilder& c = *builder.CurrentContour();
  c.LineTo(Px(1), Px(1));
  // The one-point form is dropped like the line when it repeats the current point. The two-point
  // form below adds its control and its end even when both repeat it, taking the count from 1 to
  // 3.
  c.Curve2To(Px(1), Px(1));
  EXPECT_EQ(c.GetPointCount(), 1);
  c.Curve2To(Px(1), Px(1), Px(1), Px(1));
  EXPECT_EQ(c.GetPointCount(), 3);
  c.LineTo(Px(2), Px(1));
  const auto packed = Pack(builder);
  ASSERT_EQ(packed.size(), 4u);
  EXPECT_TRUE(packed[0].offCurve);
  EXPECT_TRUE(packed[1].offCurve);
  EXPECT_FALSE(packed[2].offCurve);
  EXPECT_FALSE(packed[3].offCurve);
}

TEST(PathBuilder, SkipNextLineSwallowsOneLine) {
  CFixedPathBuilder builder;
  builder.MoveTo(0, 0);
  CFixedContourBuilder& c = *builder.CurrentContour();
  c.SkipNextLine();
  c.LineTo(Px(5), 0);
  c.LineTo(Px(6), 0);
  // The line to 5 is swallowed and the line to 6 is added to the starting point.
  EXPECT_EQ(c.GetPointCount(), 2);
  c.SkipNextLine();
  c.Curve2To(Px(7), Px(1));  // a curve disarms it
  c.LineTo(Px(8), 0);
  // The curve and the line after it both count, 2 + 2 = 4, since the curve used up the pending
  // skip.
  EXPECT_EQ(c.GetPointCount(), 4);
}

TEST(PathBuilder, CubicsWithControlsOnTheChordAreLines) {
  CFixedPathBuilder builder;
  builder.MoveTo(0, 0);
  builder.CurrentContour()->Curve3To(Px(3), Px(3), Px(6), Px(6), Px(10), Px(10));
  EXPECT_EQ(Pack(builder).size(), 2u);
  // A cubic that starts and ends in one place is a repeated point, whatever its controls.
  builder.CurrentContour()->Curve3To(Px(50), 0, 0, Px(50), Px(10), Px(10));
  const auto packed = Pack(builder);
  // The repeated end is kept as an on-curve point, where a repeated LineTo would have been
  // dropped.
  ASSERT_EQ(packed.size(), 3u);
  EXPECT_EQ(packed[2].point, packed[1].point);
  EXPECT_FALSE(packed[2].offCurve);
}

// Evaluates one coordinate of the cubic from its four Bernstein weights, which sum to 1.
double CubicAt(double t, double a, double b, double c, double d) {
  const double u = 1 - t;
  return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d;
}

// Packs the cubic and checks that each of its quadratics follows the cubic's own piece.
void ExpectQuadraticsFollow(const TCubic& cubic, int32_t k, double tolerancePixels) {
  EXPECT_EQ(CountQuadratics(cubic), k);
  CFixedPathBuilder builder;
  builder.MoveTo(cubic.p0.x, cubic.p0.y);
  builder.CurrentContour()->Curve3To(cubic.p1.x, cubic.p1.y, cubic.p2.x, cubic.p2.y, cubic.p3.x, cubic.p3.y);
  // The k quadratics need k controls between the start and the end, with the joints implied. For k
  // = 3 that is five points: 4 × (10 coordinates + count + control word) = 48 bytes. One control
  // word is enough up to 32 points.
  EXPECT_EQ(builder.CurrentContour()->GetFixedContour(nullptr), std::size_t(4 * (2 * (k + 2) + 1 + 1)));
  FixedPathPtr path = builder.NewFixedPath();
  const auto packed = PackedPoints(path.get(), 1);
  ASSERT_EQ(packed.size(), std::size_t(k + 2));
  auto contour = UFixedPath(path.get(), nullptr, false).GetContour(1);
  contour->BeginTraversal(nullptr, false);
  for (int i = 0; i < k; ++i) {
    EXPECT_TRUE(packed[i + 1].offCurve);
    FixedSegment s;
    ASSERT_EQ(contour->GetNextSegment(&s), kQuadraticSegment);
    // Steps of 1/8 are exact in binary, so u reaches 1 and both ends of the piece are tested.
    for (double u = 0; u <= 1; u += 0.125) {
      // Quadratic i stands for the i-th of k equal parameter spans: with k = 3, the middle of
      // quadratic 1 is t = 1.5 / 3 = 0.5.
      const double t = (i + u) / k;
      const double qx = (1 - u) * (1 - u) * s.p0.x + 2 * u * (1 - u) * s.p1.x + u * u * s.p2.x;
      const double qy = (1 - u) * (1 - u) * s.p0.y + 2 * u * (1 - u) * s.p1.y + u * u * s.p2.y;
      const double cx = CubicAt(t, cubic.p0.x, cubic.p1.x, cubic.p2.x, cubic.p3.x);
      const double cy = CubicAt(t, cubic.p0.y, cubic.p1.y, cubic.p2.y, cubic.p3.y);
      EXPECT_LE(std::hypot(qx - cx, qy - cy) / 65536, tolerancePixels) << "quadratic " << i << " at " << u;
    }
  }
}

TEST(PathBuilder, CubicsBecomeQuadraticsWithinTheirTolerance) {
  ExpectQuadraticsFollow({Pt(0, 0), Pt(0, 100), Pt(100, 100), Pt(100, 0)}, 3, 7.5);
  // Long handles across an 8K frame: sums beyond the 32-bit Fixed range.
  ExpectQuadraticsFollow({Pt(0, 0), Pt(0, -5000), Pt(7680, -5000), Pt(7680, 0)}, 4, 442);
  // The ends of a handle differ by 60,000 pixels, while a Fixed ends below 32,768, so even a
  // single difference overflows 32 bits.
  ExpectQuadraticsFollow({Pt(-30000, 30000), Pt(30000, -30000), Pt(-30000, -30000), Pt(30000, 30000)}, 4, 7500);
  // These are raw units of 1/65536 pixel, not pixels. A count of 0 means that the cubic needs no
  // quadratic.
  EXPECT_EQ(CountQuadratics({{0, 0}, {1, 0}, {1, 0}, {1, 0}}), 0);  // L1 length under 2 units
}

TEST(PathBuilder, ReplacedPointsKeepTheirMarkingsAndPackingRecounts) {
  CFixedPathBuilder builder;
  builder.MoveTo(Px(1), Px(2), true);
  CFixedContourBuilder& c = *builder.CurrentContour();
  c.Curve2To(Px(3), Px(4), Px(5), Px(6));
  c.ReplaceFirst(Px(-1), Px(-2));
  c.ReplaceLast(Px(-5), Px(-6));
  FixedPoint last;
  // A negative index counts back from the last point, while positive ones start at 1: the call
  // below from 1 yields the first point and then the control.
  c.GetPoints(-1, 1, &last);
  EXPECT_EQ(last, Pt(-5, -6));
  FixedPoint firstTwo[2];
  c.GetPoints(1, 2, firstTwo);
  EXPECT_EQ(firstTwo[1], Pt(3, 4));
  auto packed = Pack(builder);
  ASSERT_EQ(packed.size(), 3u);
  EXPECT_EQ(packed[0].point, Pt(-1, -2));
  EXPECT_TRUE(packed[0].offCurve);
  EXPECT_EQ(packed[2].point, Pt(-5, -6));
  EXPECT_FALSE(packed[2].offCurve);

  c.Curve3To(0, Px(100), Px(100), Px(100), Px(100), 0);
  // The cubic starts at the replaced last point, so the expected count is taken from (−5, −6), not
  // (5, 6).
  const int32_t k = CountQuadratics({Pt(-5, -6), Pt(0, 100), Pt(100, 100), Pt(100, 0)});
  // The three earlier points, k controls and the end: packing must count the cubic's points anew.
  EXPECT_EQ(Pack(builder).size(), std::size_t(3 + k + 1));
  builder.MoveTo(0, 0);
  FixedPathPtr path = builder.NewFixedPath();
  EXPECT_EQ(path->contourCount, 2);
  EXPECT_EQ(path->ByteSize(), builder.GetFixedPath(nullptr));
}

// Four units cover expected values written to four decimals, which can be off by 0.00005 × 65536,
// about 3.3 units.
void ExpectNear(FixedPoint p, double x, double y) {
  EXPECT_NEAR(p.x, x * 65536, 4);
  EXPECT_NEAR(p.y, y * 65536, 4);
}

TEST(PathBuilder, ArcsAreQuadraticsAtFortyFiveDegrees) {
  CFixedPathBuilder builder;
  builder.MoveTo(Px(10), 0);
  builder.CurrentContour()->ArcTo(0, Px(10), {0, 0}, false);
  const auto packed = Pack(builder);
  // The quarter turn is two pieces of 45°: start, control, joint, control, end. Each control lies
  // where the end tangents meet, 10 × tan 22.5° = 4.1421 along the side. The joint is packed, not
  // implied.
  ASSERT_EQ(packed.size(), 5u);
  ExpectNear(packed[1].point, 10, 4.1421);
  EXPECT_TRUE(packed[1].offCurve);
  ExpectNear(packed[2].point, 7.0711, 7.0711);
  EXPECT_FALSE(packed[2].offCurve);
  ExpectNear(packed[3].point, 4.1421, 10);
  EXPECT_TRUE(packed[3].offCurve);
  // The end is compared exactly: it must be the point passed in, not one recomputed from the
  // angle.
  EXPECT_EQ(packed[4].point, Pt(0, 10));
}

std::vector<PackedPoint> ArcPoints(FixedPoint from, FixedPoint to, bool decreasing) {
  CFixedPathBuilder builder;
  builder.MoveTo(from.x, from.y);
  builder.CurrentContour()->ArcTo(to.x, to.y, {0, 0}, decreasing);
  return Pack(builder);
}

// The angle is in radians as a Fixed, so 45° is π / 4 × 65536, about 51471.9 units.
FixedPoint AtAngle(double radius, Fixed angle) {
  return {Fixed(std::lround(radius * 65536 * std::cos(angle / 65536.0))),
          Fixed(std::lround(radius * 65536 * std::sin(angle / 65536.0)))};
}

// Full steps of 45° come first, then a piece for what is left. An end at 51488 leaves about 16
// units, enough for a piece of its own, while 51473 leaves about one and is absorbed. A decreasing
// sweep from (10, 0) to (0, 10) covers 270° instead of 90°.
TEST(PathBuilder, ArcSweepsAndRests) {
  // A zero sweep: only the end.
  EXPECT_EQ(ArcPoints(Pt(10, 0), Pt(20, 0), false).size(), 2u);
  // From angle 0 to 51488 units: one control in the loop, a joint and one control for the rest.
  auto points = ArcPoints(Pt(100, 0), AtAngle(100, 51488), false);
  ASSERT_EQ(points.size(), 5u);
  EXPECT_TRUE(points[1].offCurve && !points[2].offCurve && points[3].offCurve);
  // 51473 units: one control, and a rest of one unit adds nothing.
  points = ArcPoints(Pt(100, 0), AtAngle(100, 51473), false);
  ASSERT_EQ(points.size(), 3u);
  EXPECT_TRUE(points[1].offCurve);
  // Decreasing from the same ends goes the long way round.
  EXPECT_GT(ArcPoints(Pt(10, 0), Pt(0, 10), true).size(), 5u);
}

TEST(PathBuilder, ArcsWiderThanTheFixedRange) {
  // A radius of 64,000 pixels: the arc's points lie in range, its radius does not.
  CFixedPathBuilder builder;
  // The start lies 64,000 pixels to the right of the centre, about twice what a Fixed can hold,
  // although both points fit.
  builder.MoveTo(Px(32000), Px(-32000));
  builder.CurrentContour()->ArcTo(Px(-32000), Px(32000), Pt(-32000, -32000), false);
  const auto packed = Pack(builder);
  ASSERT_EQ(packed.size(), 5u);
  const double half = 64000 * std::sqrt(0.5) - 32000;
  // Within the precision of Fixed angles at that radius.
  EXPECT_NEAR(packed[1].point.x / 65536.0, 32000, 1);
  // The first control keeps the start's x, because the tangent there is vertical, and rises by
  // 64000 × tan 22.5°, about 26510, to y ≈ −5490.
  EXPECT_NEAR(packed[1].point.y / 65536.0, 64000 * std::tan(M_PI / 8) - 32000, 1);
  EXPECT_NEAR(packed[2].point.x / 65536.0, half, 1);
  EXPECT_NEAR(packed[2].point.y / 65536.0, half, 1);
}

TEST(PathBuilder, ArcsBetweenRadiiSpiral) {
  CFixedPathBuilder builder;
  builder.MoveTo(Px(10), 0);
  builder.CurrentContour()->ArcTo(Px(-20), 0, {0, 0}, false);  // half a turn, radius 10 to 20
  FixedPathPtr path = builder.NewFixedPath();
  auto contour = UFixedPath(path.get(), nullptr, false).GetContour(1);
  contour->BeginTraversal(nullptr, false);
  // The segments start at every 45°, on packed or implied on-curve points, the radius growing
  // by 2.5 pixels from one to the next.
  std::vector<double> radii;
  // Records where each segment starts, so the end at radius 20 is not in the list and the expected
  // radii are 10, 12.5, 15 and 17.5.
  while (!contour->DoneTraversingQ()) {
    FixedSegment s;
    contour->GetNextSegment(&s);
    radii.push_back(std::hypot(double(s.p0.x), double(s.p0.y)) / 65536);
  }
  ASSERT_EQ(radii.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(radii[i], 10 + 2.5 * i, 0.05);
}

}  // namespace
