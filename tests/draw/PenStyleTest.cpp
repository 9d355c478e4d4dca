/*
 * Checks the outlines that UPenStyle builds for strokes, outsets and dashes. Paths are packed into
 * words, handed to Stroke, OutsetPath or Dashes, and the result is judged in one of two ways.
 * Shape tests flatten the outline into polygons and sample the covered area, which allows for
 * curves and overlaps and leaves the order of the points open. Exact tests copy a contour's points
 * or count contours. Near the limits of the fixed range, many cases only ask that the call comes
 * back with a path.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "draw/CFixedPathBuilder.h"
#include "draw/UFixedPath.h"
#include "draw/UPenStyle.h"
#include "PackedPaths.h"

namespace {

using namespace draw_test;

using Polygon = std::vector<std::pair<double, double>>;

// The outline's contours as closed polygons in pixels, quadratics cut into 32 chords.
std::vector<Polygon> Flatten(const FixedPath* path) {
  std::vector<Polygon> polygons;
  const UFixedPath view(path, nullptr, true);
  // Contours are numbered from 1, so the count itself is a valid index.
  for (int32_t i = 1; i <= view.GetContourCount(); ++i) {
    const auto contour = view.GetContour(i);
    // The loop below reads a segment before it asks whether the traversal is done, so an empty
    // contour must be left out first.
    if (contour->GetPointCount() == 0) continue;
    Polygon polygon;
    contour->BeginTraversal(nullptr, false);
    do {
      FixedSegment s;
      if (contour->GetNextSegment(&s) == kLineSegment) {
        // Only the end of a segment is stored: its start is the end of the one before, and
        // CoveredArea joins the last point to the first. A line ends at p1, a quadratic at p2 with
        // p1 as its control point.
        polygon.push_back({s.p1.x / 65536.0, s.p1.y / 65536.0});
      } else {
        for (int k = 1; k <= 32; ++k) {
          const double t = k / 32.0, u = 1 - t;
          polygon.push_back({(u * u * s.p0.x + 2 * u * t * s.p1.x + t * t * s.p2.x) / 65536,
                             (u * u * s.p0.y + 2 * u * t * s.p1.y + t * t * s.p2.y) / 65536});
        }
      }
    } while (!contour->DoneTraversingQ());
    polygons.push_back(polygon);
  }
  return polygons;
}

// The area covered by the non-zero winding rule, sampled every 1/32 pixel.
double CoveredArea(const FixedPath* path) {
  const auto polygons = Flatten(path);
  // These bounds start inside out, so a path without polygons runs no sample loop and has area 0.
  double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
  for (const auto& p : polygons)
    for (auto [x, y] : p) left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
  const double step = 1.0 / 32;
  int64_t covered = 0;
  // Samples sit half a step off the grid, so edges on whole pixels never hit one. A 10 by 2
  // rectangle gets 320 × 64 = 20,480 hits, and divided by 1,024 that is exactly 20.
  for (double y = std::floor(top) + step / 2; y < bottom; y += step) {
    for (double x = std::floor(left) + step / 2; x < right; x += step) {
      int winding = 0;
      for (const auto& p : polygons) {
        for (std::size_t i = 0; i < p.size(); ++i) {
          const auto [x0, y0] = p[i];
          const auto [x1, y1] = p[(i + 1) % p.size()];
          // The half-open test counts a vertex on the sample row once and drops horizontal edges,
          // which also keeps y1 − y0 from being zero in the division.
          if ((y0 <= y) != (y1 <= y) && x < x0 + (y - y0) / (y1 - y0) * (x1 - x0)) winding += y1 > y0 ? 1 : -1;
        }
      }
      covered += winding != 0;
    }
  }
  return covered * step * step;
}

// Nothing in the packed words marks the contour as open; the closed argument given to Stroke
// settles that.
std::vector<int32_t> Open(std::vector<TestPoint> points) { return PackPath({points}); }

UPenStyle::Type Pen(int32_t kind, int32_t cap, int32_t join, double limit = 4) {
  return {kind, cap, join, Px(limit)};
}

FixedPathPtr Stroke(const std::vector<int32_t>& path, double width, UPenStyle::Type pen, bool closed) {
  return UPenStyle::BuildFillPath(AsPath(path), nullptr, Px(width), pen, closed);
}

// Contours count from 1, and number must not exceed contourCount because the walk does not check.
// The points are copied out, so callers may pass a path that dies at the end of the expression.
std::vector<FixedPoint> ContourPoints(const FixedPath* path, int number) {
  const FixedContour* c = path->FirstContour();
  for (int i = 1; i < number; ++i) c = c->Next();
  return {c->Points(), c->Points() + c->pointCount};
}

const std::vector<TestPoint> kSquare{On(0, 0), On(10, 0), On(10, 10), On(0, 10)};

TEST(PenStyle, ACentreStrokeOfALineIsItsRectangle) {
  const auto line = Open({On(0, 0), On(10, 0)});
  const auto outline = Stroke(line, 2, Pen(0, UPenStyle::kButtCap, UPenStyle::kBevelJoin), false);
  ASSERT_EQ(outline->contourCount, 1);
  // Half the width, 1 pixel, lies on either side of the line. Square caps then add 1 × 2 at both
  // ends, giving 24, and round caps add two half discs of radius 1, giving 20 + π.
  EXPECT_EQ(ContourPoints(outline.get(), 1), (std::vector{Pt(0, 1), Pt(10, 1), Pt(10, -1), Pt(0, -1)}));
  EXPECT_NEAR(CoveredArea(outline.get()), 20, 0.1);
  EXPECT_NEAR(CoveredArea(Stroke(line, 2, Pen(0, UPenStyle::kSquareCap, UPenStyle::kBevelJoin), false).get()), 24, 0.12);
  EXPECT_NEAR(CoveredArea(Stroke(line, 2, Pen(0, UPenStyle::kRoundCap, UPenStyle::kBevelJoin), false).get()), 20 + M_PI,
              0.12);
}

TEST(PenStyle, AClosedSquareStrokesAsABandWithItsJoins) {
  const auto square = PackPath({kSquare});
  struct Case {
    int32_t join;
    double area;
  };
  // The band lies between a 12-pixel and an 8-pixel square: 144 − 64 = 80 with mitered corners.
  // Bevels cut a triangle of 0.5 from each of the four corners, leaving 78; round joins lose 4 − π
  // in total, leaving 79.14.
  for (const Case c : {Case{UPenStyle::kMiterJoin, 80}, Case{UPenStyle::kBevelJoin, 78}, Case{UPenStyle::kRoundJoin, 79.14}}) {
    const auto band = Stroke(square, 2, Pen(0, UPenStyle::kButtCap, c.join), true);
    EXPECT_EQ(band->contourCount, 2);
    EXPECT_NEAR(CoveredArea(band.get()), c.area, c.area * 0.005) << "join " << c.join;
  }
}

TEST(PenStyle, MitersUpToTheLimit) {
  // A 90° turn: tan 45° = 1 < 4, the tip at (11, −1).
  const auto corner = Open({On(0, 0), On(10, 0), On(10, -10)});
  const auto mitered = Stroke(corner, 2, Pen(0, UPenStyle::kButtCap, UPenStyle::kMiterJoin), false);
  const auto points = ContourPoints(mitered.get(), 1);
  // On the outside of the turn the offset edges y = 1 and x = 11 meet at (11, 1).
  EXPECT_NE(std::find(points.begin(), points.end(), Pt(11, 1)), points.end());
  // A 170° turn exceeds the limit: the same outline as a bevel.
  const auto spike = Open({On(0, 0), On(10, 0), On(10 - 10 * std::cos(10 * M_PI / 180), -10 * std::sin(10 * M_PI / 180))});
  // Half of 170° is 85°, whose tangent is about 11.4, well over the default limit of 4. Comparing
  // whole point lists shows that the miter is dropped, not shortened.
  EXPECT_EQ(ContourPoints(Stroke(spike, 2, Pen(0, 0, UPenStyle::kMiterJoin), false).get(), 1),
            ContourPoints(Stroke(spike, 2, Pen(0, 0, UPenStyle::kBevelJoin), false).get(), 1));
}

TEST(PenStyle, OpenContoursWhoseEndsNearlyMeetStrokeAsClosed) {
  for (int gap : {14, 15}) {
    // The gap is given as a raw coordinate, not through On. At 14 the ends count as meeting and
    // the stroke becomes a band of two contours, although closed is false; at 15 it stays a single
    // capped outline.
    auto near = Open({On(0, 0), On(10, 0), On(10, 10), On(0, 10), {gap, 0}});
    const auto outline = Stroke(near, 2, Pen(0, UPenStyle::kSquareCap, UPenStyle::kBevelJoin), false);
    EXPECT_EQ(outline->contourCount, gap == 14 ? 2 : 1) << gap;
  }
}

TEST(PenStyle, ALonePointIsADotOfTheCap) {
  const auto dot = PackPath({{On(5, 5)}});
  // With a width of 4 the round dot has radius 2 and area 4π, and the square dot is 4 × 4. A butt
  // cap adds no length, so nothing is covered.
  EXPECT_NEAR(CoveredArea(Stroke(dot, 4, Pen(0, UPenStyle::kRoundCap, 0), false).get()), 4 * M_PI, 0.1);
  EXPECT_NEAR(CoveredArea(Stroke(dot, 4, Pen(0, UPenStyle::kSquareCap, 0), false).get()), 16, 0.1);
  EXPECT_EQ(CoveredArea(Stroke(dot, 4, Pen(0, UPenStyle::kButtCap, 0), false).get()), 0);
}

TEST(PenStyle, OutsetsGrowAndShrinkAClockwiseSquare) {
  const auto square = PackPath({kSquare});
  const auto grown = UPenStyle::OutsetPath(AsPath(square), Px(1), Pen(UPenStyle::kOutsidePen, 0, UPenStyle::kRoundJoin));
  // The 10-pixel square gains a strip of 10 × 1 along its four sides and a quarter disc at its
  // corners: 100 + 40 + π.
  EXPECT_NEAR(CoveredArea(grown.get()), 140 + M_PI, 0.7);
  const auto shrunk = UPenStyle::OutsetPath(AsPath(square), Px(1), Pen(UPenStyle::kInsidePen, 0, UPenStyle::kRoundJoin));
  // The inner square is 8 × 8 = 64. The overshooting offsets add a triangle of 0.5 at each of the
  // four corners, which the non-zero rule counts as covered, hence 66.
  EXPECT_NEAR(CoveredArea(shrunk.get()), 66, 0.33);  // the inner offsets cross at the corners
}

TEST(PenStyle, TheNibSweepsItsVector) {
  const UPenStyle::Type nib = Pen(UPenStyle::kNibPen, 0, 0, 0);
  // This nib reaches from the path to 2 pixels right of it, so a vertical line of 10 pixels sweeps
  // 2 × 10. A horizontal line moves along the nib and sweeps no area, which gives no contour at
  // all.
  const auto swept = Stroke(Open({On(0, 0), On(0, 10)}), 2, nib, false);
  EXPECT_NEAR(CoveredArea(swept.get()), 20, 0.1);
  for (FixedPoint p : ContourPoints(swept.get(), 1)) {
    EXPECT_TRUE(p.x == 0 || p.x == Px(2));
    EXPECT_TRUE(p.y == 0 || p.y == Px(10));
  }
  EXPECT_EQ(Stroke(Open({On(0, 0), On(10, 0)}), 2, nib, false)->contourCount, 0);  // along the nib
}

std::vector<std::vector<FixedPoint>> Dashes(const std::vector<int32_t>& path, double phase, std::vector<double> lengths) {
  // The deleter frees the record on every way out, including when BuildDashedPath throws.
  const std::unique_ptr<DashRecord, void (*)(DashRecord*)> dash(DashRecord::New(phase, lengths), DashRecord::Delete);
  const FixedPathPtr dashed = UPenStyle::BuildDashedPath(AsPath(path), false, dash.get());
  std::vector<std::vector<FixedPoint>> out;
  for (int i = 1; i <= dashed->contourCount; ++i) out.push_back(ContourPoints(dashed.get(), i));
  return out;
}

TEST(PenStyle, DashesCutLinesAtTheirLengths) {
  EXPECT_EQ(Dashes(Open({On(0, 0), On(30, 0)}), 0, {10, 5}),
            (std::vector<std::vector<FixedPoint>>{{Pt(0, 0), Pt(10, 0)}, {Pt(15, 0), Pt(25, 0)}}));
  // The first dash ends exactly at the corner; the next starts on the following segment.
  EXPECT_EQ(Dashes(Open({On(0, 0), On(10, 0), On(10, 10)}), 0, {10, 5}),
            (std::vector<std::vector<FixedPoint>>{{Pt(0, 0), Pt(10, 0)}, {Pt(10, 5), Pt(10, 10)}}));
  // Phase 12 lies 2 pixels into the gap of 5, so 3 pixels of gap remain and the first dash runs
  // from 3 to 13.
  EXPECT_EQ(Dashes(Open({On(0, 0), On(30, 0)}), 12, {10, 5}),
            (std::vector<std::vector<FixedPoint>>{{Pt(3, 0), Pt(13, 0)}, {Pt(18, 0), Pt(28, 0)}}));
}

// None of 0, −1 and NaN adds a usable length, so the pattern is ignored and the path returns
// whole, with its start repeated at the end because closed is true. For the huge phase, 10^12
// leaves 10 over a period of 15: the line opens with the full gap, then holds dashes at 5–15 and
// 20–30.
TEST(PenStyle, ADashWithoutLengthGivesThePathBack) {
  const auto square = PackPath({kSquare});
  DashRecord* dash = DashRecord::New(0, std::vector<double>{0, -1, std::numeric_limits<double>::quiet_NaN()});
  const FixedPathPtr whole = UPenStyle::BuildDashedPath(AsPath(square), true, dash);
  DashRecord::Delete(dash);
  ASSERT_EQ(whole->contourCount, 1);
  EXPECT_EQ(ContourPoints(whole.get(), 1), (std::vector{Pt(0, 0), Pt(10, 0), Pt(10, 10), Pt(0, 10), Pt(0, 0)}));

  // A huge phase is reduced by the pattern's period, not stepped through (which would take
  // 10^11 steps); a phase that is not a number counts as 0.
  EXPECT_EQ(Dashes(Open({On(0, 0), On(30, 0)}), 1e12, {10, 5}).size(), 2u);
  EXPECT_EQ(Dashes(Open({On(0, 0), On(30, 0)}), std::numeric_limits<double>::quiet_NaN(), {10, 5}),
            Dashes(Open({On(0, 0), On(30, 0)}), 0, {10, 5}));
}

TEST(PenStyle, TinyDashesRunOutOfBoundsAsOutOfMemory) {
  // 10^13 elements would fit on the line: the walk gives up after 2^18 of them.
  EXPECT_THROW(Dashes(Open({On(0, 0), On(10, 0)}), 0, {1e-12, 1e-12}), std::bad_alloc);
}

TEST(PenStyle, ADegenerateLastContourStillStrokesTheOthers) {
  const auto path = PackPath({{On(0, 0), On(10, 0)}, {On(4, 4), On(4, 4)}});
  const auto outline = Stroke(path, 2, Pen(0, 0, UPenStyle::kBevelJoin), false);
  // Two equal points make no outline here, and being last they must not discard what the first
  // contour produced.
  EXPECT_EQ(outline->contourCount, 1);
  EXPECT_NEAR(CoveredArea(outline.get()), 20, 0.1);
}

TEST(PenStyle, OutlinesAtTheEdgeOfTheFixedRangeArePinned) {
  const auto line = Open({On(32760, 0), On(32767, 0)});
  const auto outline = Stroke(line, 4, Pen(0, UPenStyle::kSquareCap, UPenStyle::kBevelJoin), false);
  const auto points = ContourPoints(outline.get(), 1);
  // The square cap would end at 32,769, past the largest Fixed value, so x is pinned to INT32_MAX
  // while y keeps its ±2. The start cap at 32,758 is in range and must stay exact. Counting
  // corners leaves their order open.
  int endCorners = 0, startCorners = 0;
  for (FixedPoint p : points) {
    if (p.x == INT32_MAX && (p.y == Px(2) || p.y == Px(-2))) ++endCorners;
    if (p.x == Px(32758) && (p.y == Px(2) || p.y == Px(-2))) ++startCorners;
  }
  EXPECT_EQ(endCorners, 2);
  EXPECT_EQ(startCorners, 2);
}

TEST(PenStyle, EveryPenStrokesPathsNearTheEdgeOfTheRange) {
  const auto path = PackPath({{On(-32767, -32767), Off(32767, -32767), On(32767, 32767), On(-32767, 32767)},
                              {On(32767, 0), On(-32767, 0)}, {On(-32767, 32767)}});
  for (int kind = 0; kind <= 3; ++kind)
    for (int cap = 0; cap <= 2; ++cap)
      for (int join = 0; join <= 2; ++join)
        for (double width : {1.0, 32767.0})
          for (bool closed : {false, true}) {
            // No shape is expected from these 144 combinations, only that the stroke returns a
            // path. Kind 3 gets 0.7 in place of the miter limit of 4.
            const auto outline = Stroke(path, width, Pen(kind, cap, join, kind == 3 ? 0.7 : 4), closed);
            EXPECT_GE(outline->contourCount, 0);
          }
  const auto outset = UPenStyle::OutsetPath(AsPath(path), Px(32767), Pen(1, 1, 1));
  EXPECT_GE(outset->contourCount, 0);
  // The straight line of 65,534 pixels alone gives 44 dashes at 1,500 pixels a period, and the
  // first contour is longer still.
  EXPECT_GT(Dashes(path, 0, {1000, 500}).size(), 100u);
}

}  // namespace
