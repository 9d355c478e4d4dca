#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <typeinfo>

#include "RasterFixtures.h"
#include "draw/BaseEdge.h"
#include "draw/CEdgeList.h"

namespace {

using namespace draw_test;

TEST(Edges, VerticalLineOverAFullRow) {
  LineEdge edge(Pt(3.25, 0), Pt(3.25, 4));
  EXPECT_EQ(edge.GetPixelLeftArea(0x10000, 2), 0x10000);
  EXPECT_EQ(edge.GetPixelLeftArea(0x10000, 3), 0x4000);
  EXPECT_EQ(edge.GetPixelLeftArea(0x10000, 4), 0);
}

TEST(Edges, SlantedLineSharesItsRowBetweenTwoColumns) {
  LineEdge edge(Pt(0, 0), Pt(2, 1));
  EXPECT_EQ(edge.GetPixelLeftArea(0x10000, 0), 0xC000);
  EXPECT_EQ(edge.GetPixelLeftArea(0x10000, 1), 0x4000);
}

TEST(Edges, LineEndingInsideTheStripContinuesStraightDown) {
  // From x = 0.5 at y = 0 to x = 1.5 at y = 0.5; below that the edge stands at x = 1.5.
  LineEdge edge(Pt(0.5, 0), Pt(1.5, 0.5));
  // Column 0: 0.1875 above y = 0.25, then the whole column, then the tail h − g.
  EXPECT_EQ(edge.GetPixelLeftArea(0x10000, 0), 0x3000 + 0x4000 + 0x8000);
  // Column 1: 0.0625 from the line, then FixMul(h − g, 0x8000) from the tail.
  EXPECT_EQ(edge.GetPixelLeftArea(0x10000, 1), 0x1000 + FixMul(0x8000, 0x8000));
  EXPECT_EQ(edge.GetPixelLeftArea(0x10000, 2), 0);
}

TEST(Edges, SpansCoverTheColumnsTouched) {
  LineEdge left(Pt(5.5, 0), Pt(2.0, 1));
  left.UpdateEdgeSpan(0x10000);
  EXPECT_EQ(left.SpanLeft(), 2);
  EXPECT_EQ(left.SpanRight(), 6);
  LineEdge right(Pt(2.0, 0), Pt(5.0, 1));
  right.UpdateEdgeSpan(0x10000);
  EXPECT_EQ(right.SpanLeft(), 2);
  EXPECT_EQ(right.SpanRight(), 5);
}

TEST(Edges, SegmentStartingInsideARowGetsAVerticalPartFromTheRowTop) {
  // Slope 1 from (3.5, 10.25): above 10.25 the column counts left of x = 3.5 (0.125), then
  // 0.375 beside the line and 0.25 below it in the row.
  BaseEdge* edge = GridEdgeStart(new LineEdge(Pt(3.5, 10.25), Pt(5.5, 12.25)), Px(10));
  std::unique_ptr<BaseEdge> owner(edge);
  EXPECT_EQ(typeid(*edge), typeid(DoubleEdge));
  EXPECT_NEAR(edge->GetPixelLeftArea(0x10000, 3), 0xC000, 2);
  EXPECT_EQ(edge->SpanLeft(), 3);
  EXPECT_EQ(edge->SpanRight(), 5);
}

TEST(Edges, CurveAreaSamplesOneMiddleHeight) {
  // Simpson's rule through the middle height: a curve turning sharply inside one pixel comes
  // out near 0.776 against an exact 0.833.
  CurveEdge sharp(Pt(0, 0), Pt(1, 0), Pt(1, 1));
  EXPECT_NEAR(sharp.GetPixelLeftArea(0x10000, 0) / 65536.0, 0.776, 0.002);
  // A gentle one is close to exact: x(y) = 0.2 + 0.5·y² on (0.2, 0), (0.2, 0.5), (0.7, 1).
  CurveEdge gentle(Pt(0.2, 0), Pt(0.2, 0.5), Pt(0.7, 1));
  EXPECT_NEAR(gentle.GetPixelLeftArea(0x10000, 0) / 65536.0, 0.2 + 0.5 / 3, 1.0 / 256);
}

TEST(EdgeList, HorizontalSegmentsOnRowBoundariesNeverBecomeEdges) {
  auto words = PolygonPath({Square(1, 1, 3, 3)});
  const CDisplayList list(AsPath(words), nullptr, kWindingFill);
  CEdgeList edges(&list);
  EXPECT_EQ(edges.UpdateEdges(1), 3);
  EXPECT_EQ(edges.Edges().size(), 2u);
  for (const BaseEdge* e : edges.Edges()) EXPECT_EQ(typeid(*e), typeid(LineEdge));
  EXPECT_EQ(edges.UpdateEdges(3), 0x7FFFFFFF >> 16);
  EXPECT_TRUE(edges.Edges().empty());
}

TEST(EdgeList, ConsecutiveSegmentsMeetingInsideARowAreChained) {
  // (0, 0) → (1, 10.5) → (3, 20) meet inside row 10, both going down.
  auto words = PolygonPath({{{0, 0}, {1, 10.5}, {3, 20}, {10, 20}}});
  const CDisplayList list(AsPath(words), nullptr, kWindingFill);
  CEdgeList edges(&list);
  EXPECT_EQ(edges.UpdateEdges(0), 10);
  EXPECT_EQ(edges.Edges().size(), 2u);
  EXPECT_EQ(edges.UpdateEdges(10), 20);
  ASSERT_EQ(edges.Edges().size(), 2u);
  EXPECT_EQ(typeid(*edges.Edges()[0]), typeid(DoubleEdge));
  edges.AdvanceEdges(11);  // the chain gives way to its second segment
  EXPECT_EQ(typeid(*edges.Edges()[0]), typeid(LineEdge));
  EXPECT_EQ(edges.Edges()[0]->CurrentY(), Px(11));
}

TEST(EdgeList, LongLinesCrossTheFixedRangeWithoutOverflow) {
  // 60,000 pixels down, 50,000 across: x at the top of row 0 is −30,000 + 25,000.
  auto words = PolygonPath({{{-30000, -30000}, {20000, 30000}, {-30000, 30000}}});
  const CDisplayList list(AsPath(words), nullptr, kWindingFill);
  CEdgeList edges(&list);
  edges.UpdateEdges(0);
  ASSERT_EQ(edges.Edges().size(), 2u);
  EXPECT_NEAR(edges.Edges()[1]->CurrentX(), Px(-5000), 1);
  EXPECT_NEAR(edges.Edges()[1]->GetXAt(0x10000), Px(-5000 + 50000.0 / 60000), 1);
}

TEST(EdgeList, SegmentsRightOfTheTargetNeverBecomeEdges) {
  // A thousand squares along rows 1 and 2; a target of columns up to 8 takes the first four.
  std::vector<Polygon> squares;
  for (int k = 0; k < 1000; ++k) squares.push_back(Square(2 * k + 0.25, 1.25, 2 * k + 1.25, 2.75));
  auto words = PolygonPath(squares);
  const CDisplayList list(AsPath(words), nullptr, kWindingFill);
  std::size_t reaching = 0;
  for (uint32_t code : list.Transitions()) {
    const uint32_t i = TransitionCode::Index(code);
    const Fixed upper = list.Points()[TransitionCode::UpperIndex(code)].y;
    const Fixed lower = list.Points()[TransitionCode::LowerIndex(code)].y;
    if (upper < Px(2) && lower > Px(1) && std::min(list.Points()[i].x, list.Points()[i + 1].x) < Px(8)) ++reaching;
  }
  CEdgeList edges(&list);
  edges.Reset(8);
  edges.UpdateEdges(1);
  EXPECT_EQ(edges.SegmentsActivated(), reaching);
  EXPECT_EQ(reaching, 4u * 3);  // the bottom sides lie in row 2
  EXPECT_TRUE(edges.SkippedRightCross(1));
  EXPECT_FALSE(edges.SkippedRightCross(3));
}

}  // namespace
