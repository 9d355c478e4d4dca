/*
 * Checks how packed contours are walked as lines, quadratics and recovered cubics. ContourFixture
 * packs test points into words and builds views over them; Walk drives a view through
 * BeginTraversal, GetNextSegment and DoneTraversingQ and collects the segments for comparison. The
 * tests vary direction, closing, the map and the cubic flag. Later ones call the views' point and
 * cubic lookups directly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "draw/CubicQuadratics.h"
#include "draw/UFixedContour.h"
#include "draw/UFixedPath.h"
#include "PackedPaths.h"

namespace {

using namespace draw_test;

// Holds just the points its kind uses: two for a line, three for a quadratic, four for a cubic.
// Unused fields of a FixedSegment therefore never enter a comparison.
struct Walked {
  int32_t kind;
  std::vector<FixedPoint> points;
  bool operator==(const Walked&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Walked& w) {
  os << "kind " << w.kind << ":";
  // Dividing by 65536 turns 16.16 fixed-point coordinates into pixels for failure messages.
  for (FixedPoint p : w.points) os << " (" << p.x / 65536.0 << ", " << p.y / 65536.0 << ")";
  return os;
}

Walked Line(FixedPoint a, FixedPoint b) { return {kLineSegment, {a, b}}; }
Walked Quad(FixedPoint a, FixedPoint c, FixedPoint b) { return {kQuadraticSegment, {a, c, b}}; }

// The view keeps its position between calls although it is const, so one view serves one walk at a
// time. start, when given, receives the point where the walk begins.
std::vector<Walked> Walk(const UFixedContour& view, bool reverse, FixedPoint* start = nullptr) {
  view.BeginTraversal(start, reverse);
  std::vector<Walked> out;
  // A segment is fetched before the end is tested, so even a contour of one point yields one
  // segment. The limit of 100 turns a walk that never ends into a failed comparison.
  do {
    FixedSegment s;
    const int32_t kind = view.GetNextSegment(&s);
    if (kind == kLineSegment) out.push_back({kind, {s.p0, s.p1}});
    else if (kind == kQuadraticSegment) out.push_back({kind, {s.p0, s.p1, s.p2}});
    else out.push_back({kind, {s.p0, s.p1, s.p2, s.p3}});
  } while (!view.DoneTraversingQ() && out.size() < 100);
  return out;
}

// Views are built from pointers to words and map, so the fixture has to outlive them. A test that
// wants another map changes it before calling View.
struct ContourFixture {
  std::vector<int32_t> words;
  MatrixRecord map;
  ContourFixture(std::vector<TestPoint> points) : words(PackPath({points})) { SetIdentityMatrix(&map); }
  UFixedContour View(bool closed, bool findCubics = false) const {
    return UFixedContour(AsPath(words)->FirstContour(), &map, closed, findCubics);
  }
};

TEST(ContourTraversal, AClosedContourWalksItsRepeatedFirstPointOnce) {
  const ContourFixture f({On(0, 0), On(10, 0), On(10, 10), On(0, 10), On(0, 0)});
  const UFixedContour closed = f.View(true);
  // The fifth point equals the first and is dropped when closed. The closing line from (0, 10) to
  // (0, 0) is then supplied by the walk, so open and closed give the same four lines.
  EXPECT_EQ(closed.GetPointCount(), 4);
  const std::vector<Walked> expected{Line(Pt(0, 0), Pt(10, 0)), Line(Pt(10, 0), Pt(10, 10)),
                                     Line(Pt(10, 10), Pt(0, 10)), Line(Pt(0, 10), Pt(0, 0))};
  EXPECT_EQ(Walk(closed, false), expected);
  const std::vector<Walked> backwards{Line(Pt(0, 0), Pt(0, 10)), Line(Pt(0, 10), Pt(10, 10)),
                                      Line(Pt(10, 10), Pt(10, 0)), Line(Pt(10, 0), Pt(0, 0))};
  EXPECT_EQ(Walk(closed, true), backwards);

  // Open, the repeated point is a point like any other, and there is no closing line.
  const UFixedContour open = f.View(false);
  EXPECT_EQ(open.GetPointCount(), 5);
  EXPECT_EQ(Walk(open, false), expected);
}

TEST(ContourTraversal, ALonePointStaysInAClosedContour) {
  // Dropping the repeated point from the second list must still leave one point, which is walked
  // as a line of zero length.
  for (const auto& points : {std::vector{On(3, 4)}, std::vector{On(3, 4), On(3, 4)}}) {
    const ContourFixture f(points);
    const UFixedContour view = f.View(true);
    EXPECT_EQ(view.GetPointCount(), 1);
    EXPECT_EQ(Walk(view, false), std::vector{Line(Pt(3, 4), Pt(3, 4))});
    EXPECT_EQ(Walk(view, true), std::vector{Line(Pt(3, 4), Pt(3, 4))});
  }
}

TEST(ContourTraversal, TwoControlsImplyAnOnCurvePointBetweenThem) {
  const ContourFixture f({On(0, 0), Off(10, 0), Off(20, 10), On(20, 20)});
  // The implied point is the midpoint of the controls: (10 + 20) / 2 = 15 and (0 + 10) / 2 = 5. It
  // ends one quadratic and starts the next in both directions.
  const FixedPoint mid = Pt(15, 5);
  const std::vector<Walked> forwards{Quad(Pt(0, 0), Pt(10, 0), mid), Quad(mid, Pt(20, 10), Pt(20, 20))};
  const std::vector<Walked> backwards{Quad(Pt(20, 20), Pt(20, 10), mid), Quad(mid, Pt(10, 0), Pt(0, 0))};
  EXPECT_EQ(Walk(f.View(false), false), forwards);
  EXPECT_EQ(Walk(f.View(false), true), backwards);
}

TEST(ContourTraversal, AClosedContourStartingOffCurveStartsAndEndsBeforeIt) {
  {
    const ContourFixture f({Off(10, 0), On(20, 10), On(0, 10)});
    FixedPoint start;
    const auto walk = Walk(f.View(true), false, &start);
    // The last point is on the curve, so it becomes the start.
    EXPECT_EQ(start, Pt(0, 10));
    EXPECT_EQ(walk, (std::vector{Quad(Pt(0, 10), Pt(10, 0), Pt(20, 10)), Line(Pt(20, 10), Pt(0, 10))}));
  }
  {
    const ContourFixture f({Off(10, 0), On(20, 10), Off(0, 20)});
    FixedPoint start;
    const auto walk = Walk(f.View(true), false, &start);
    // First and last points are both controls, so the start is their midpoint: (10 + 0) / 2 = 5
    // and (0 + 20) / 2 = 10.
    EXPECT_EQ(start, Pt(5, 10));
    EXPECT_EQ(walk, (std::vector{Quad(Pt(5, 10), Pt(10, 0), Pt(20, 10)), Quad(Pt(20, 10), Pt(0, 20), Pt(5, 10))}));
    // Backwards from the same implied point.
    EXPECT_EQ(Walk(f.View(true), true, &start),
              (std::vector{Quad(Pt(5, 10), Pt(0, 20), Pt(20, 10)), Quad(Pt(20, 10), Pt(10, 0), Pt(5, 10))}));
    EXPECT_EQ(start, Pt(5, 10));
  }
}

TEST(ContourTraversal, ViewsMapPointsAsTheyAreVisited) {
  ContourFixture f({On(1, 2), Off(3, 2), On(3, 4)});
  // The map must be set before the view is made. It moves (1, 2) to (101, -48).
  TranslateMatrix(&f.map, Px(100), Px(-50));
  const UFixedContour view = f.View(false);
  EXPECT_EQ(Walk(view, false), std::vector{Quad(Pt(101, -48), Pt(103, -48), Pt(103, -46))});
  FixedPoint points[2];
  // GetPoints takes a first index counted from 1 and a count, so this reads the second and third
  // points, controls included.
  view.GetPoints(2, 2, points);
  EXPECT_EQ(points[0], Pt(103, -48));
  EXPECT_EQ(points[1], Pt(103, -46));
  EXPECT_EQ(f.words[3], Px(1));  // the packed path is untouched
}

TEST(ContourTraversal, PathViewsHandOutContoursWithTheirMapAndFlag) {
  const auto words = PackPath({{On(0, 0), On(1, 0)}, {}, {On(5, 5), On(6, 5), On(5, 5)}});
  MatrixRecord scale;
  SetIdentityMatrix(&scale);
  ScaleMatrix(&scale, Px(2), Px(2), 0, 0);
  const UFixedPath path(AsPath(words), &scale, true);
  EXPECT_EQ(path.GetContourCount(), 3);
  // Contours are numbered from 1, so with three of them 0 and 4 are out of range and give null.
  EXPECT_EQ(path.GetContour(0), nullptr);
  EXPECT_EQ(path.GetContour(4), nullptr);
  const auto third = path.GetContour(3);
  ASSERT_NE(third, nullptr);
  EXPECT_TRUE(third->IsClosed());
  // The closed flag passed to the path reaches its contours: the third point repeats the first and
  // is not counted.
  EXPECT_EQ(third->GetPointCount(), 2);
  EXPECT_EQ(third->BeginTraversal(nullptr, false), Pt(10, 10));
  // The second contour has no points, so it is done before any traversal begins.
  EXPECT_TRUE(path.GetContour(2)->DoneTraversingQ());

  auto mapped = words;
  // MapPoints rewrites the packed points themselves, so it works on a copy. Viewing that copy
  // without a map must give the same point, (5, 5) doubled to (10, 10), as viewing the original
  // through the map.
  UFixedPath::MapPoints(AsPath(mapped), &scale);
  EXPECT_EQ(UFixedPath(AsPath(mapped), nullptr, true).GetContour(3)->BeginTraversal(nullptr, false), Pt(10, 10));
}

TEST(ContourTraversal, CubicsAreRecoveredFromTheirQuadratics) {
  // The cubic is turned into three quadratic controls and packed between its end points, with one
  // more corner after it. The closed walk must then give one cubic and two lines, shifted right by
  // 1.
  const TCubic cubic{Pt(0, 0), Pt(0, 100), Pt(100, 100), Pt(100, 0)};
  FixedPoint controls[3];
  CubicQuadraticControls(cubic, 3, controls);
  std::vector<TestPoint> points{On(0, 0)};
  for (FixedPoint c : controls) points.push_back({c.x, c.y, true});
  points.push_back(On(100, 0));
  points.push_back(On(50, -20));
  ContourFixture f(points);
  TranslateMatrix(&f.map, Px(1), 0);

  const auto walk = Walk(f.View(true, true), false);
  ASSERT_EQ(walk.size(), 3u);
  EXPECT_EQ(walk[0].kind, kCubicSegment);
  EXPECT_EQ(walk[0].points[0], Pt(1, 0));
  // The recovered controls come from rounded quadratics, so they are compared within a hundredth
  // of a pixel, while the end points must match exactly.
  EXPECT_NEAR(walk[0].points[1].y, Px(100), Px(0.01));
  EXPECT_NEAR(walk[0].points[2].x, Px(101), Px(0.01));
  EXPECT_EQ(walk[0].points[3], Pt(101, 0));
  EXPECT_EQ(walk[1], Line(Pt(101, 0), Pt(51, -20)));
  EXPECT_EQ(walk[2], Line(Pt(51, -20), Pt(1, 0)));

  // Without the flag the same contour is walked as its quadratics.
  EXPECT_EQ(Walk(f.View(true, false), false).size(), 5u);
}

TEST(ContourTraversal, ASingleControlBecomesTheEquivalentCubic) {
  const ContourFixture f({On(0, 0), Off(30, 60), On(90, 0)});
  FixedSegment s;
  const UFixedContour view = f.View(false, true);
  // The index counts from 0 here, and the result is 0 when no cubic can be formed. Each cubic
  // control lies two thirds of the way from an end to the quadratic's control: (20, 40) from (0,
  // 0), and (50, 40) from (90, 0).
  EXPECT_EQ(view.GetCubicSegment(0, &s), 1);
  EXPECT_EQ(s.p1, (FixedPoint{Px(60) / 3, Px(120) / 3}));
  EXPECT_EQ(s.p2, (FixedPoint{Px(150) / 3, Px(120) / 3}));
  EXPECT_EQ(view.GetCubicSegment(1, &s), 0);  // not on-curve
  EXPECT_EQ(view.GetCubicSegment(2, &s), 0);  // no controls follow

  const ContourFixture trailing({On(0, 0), Off(30, 60), Off(60, 0)});
  EXPECT_EQ(trailing.View(false, true).GetCubicSegment(0, &s), 0);  // the run reaches the end
}

TEST(ContourTraversal, QuadraticsThatNoCubicFitsStayQuadratics) {
  // Controls zigzag far from any cubic through the ends.
  const ContourFixture f({On(0, 0), Off(10, 50), Off(20, -50), Off(30, 50), Off(40, -50), On(50, 0)});
  FixedSegment s;
  EXPECT_EQ(f.View(false, true).GetCubicSegment(0, &s), 0);
}

TEST(ContourTraversal, EmptyContoursAreDoneAtOnce) {
  // These words describe one contour with no points.
  const std::vector<int32_t> words{1, 0};
  MatrixRecord identity;
  SetIdentityMatrix(&identity);
  const UFixedContour view(AsPath(words)->FirstContour(), &identity, true, false);
  EXPECT_EQ(view.BeginTraversal(nullptr, false), (FixedPoint{0, 0}));
  EXPECT_TRUE(view.DoneTraversingQ());
  FixedSegment s;
  // Asking for a segment past the end still answers with a line, so callers have to test
  // DoneTraversingQ first when a contour may be empty.
  EXPECT_EQ(view.GetNextSegment(&s), kLineSegment);
}

}  // namespace
