/*
 * Packs small hand-made paths, builds a display list from each and compares its points, transition
 * codes, bounds and distance-cache seeds with values worked out by hand. A transition code carries
 * the index of a segment's first point in its low bits and the segment's kind and direction in its
 * high bits, so expected codes depend on how many points the list has stored before that segment.
 * A closed contour stores its start again at the end, which moves the indices of the contour after
 * it up by one. CompareTransitions is also called directly on bare point arrays, where the codes
 * are written by hand.
 */
#include <gtest/gtest.h>

#include "PackedPaths.h"
#include "draw/CDisplayList.h"

namespace {

using namespace draw_test;

// Inverted on purpose: the first minimum or maximum taken with a real point replaces each side,
// and left > right marks a list with no points.
constexpr FixedRect kEmptyBounds{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};

TEST(DisplayList, ZeroLinearMatrixGivesAnEmptyListAndANullMatrixIsTheIdentity) {
  auto words = PackPath({{On(1, 2), On(5, 2), On(5, 7)}});
  MatrixRecord zero{};
  // With a zero linear part each point would land on (10, 0). The list must stay empty instead of
  // holding that one point three times.
  zero.matrix[2][0] = Px(10);
  zero.matrix[2][2] = kFractOne;
  const CDisplayList empty(AsPath(words), &zero, kWindingFill);
  EXPECT_TRUE(empty.Points().empty());
  EXPECT_TRUE(empty.Transitions().empty());
  EXPECT_EQ(empty.Bounds(), kEmptyBounds);

  const CDisplayList plain(AsPath(words), nullptr, kWindingFill);
  const std::vector<FixedPoint> expected{Pt(1, 2), Pt(5, 2), Pt(5, 7), Pt(1, 2)};
  EXPECT_EQ(plain.Points(), expected);
  EXPECT_EQ(plain.Bounds(), (FixedRect{Px(1), Px(2), Px(5), Px(7)}));
  EXPECT_EQ(plain.FillType(), kWindingFill);
}

TEST(DisplayList, DegenerateSegmentsAddNothingAndLinelikeCurvesBecomeLines) {
  // A repeated point, then a curve whose control sits on its start.
  auto words = PackPath({{On(0, 0), On(0, 0), On(4, 4), Off(4, 4), On(8, 0)}});
  const CDisplayList list(AsPath(words), nullptr, kWindingFill);
  const std::vector<FixedPoint> expected{Pt(0, 0), Pt(4, 4), Pt(8, 0), Pt(0, 0)};
  EXPECT_EQ(list.Points(), expected);
  // The closing line from (8, 0) to (0, 0) is horizontal and still gets a transition, so the count
  // is three.
  ASSERT_EQ(list.Transitions().size(), 3u);
  for (uint32_t code : list.Transitions()) EXPECT_EQ(code & TransitionCode::kCurveBit, 0u) << std::hex << code;
}

TEST(DisplayList, CodesLinesAndCurvesByDirectionAndSortsEqualKeysInInsertionOrder) {
  // Contour 1: a curve going down, the closing line going up, both from (0, 0) with chord
  // slope 1. Contour 2: a line going down and a curve going up, both from (10, 0), slope 1.
  auto words = PackPath({{On(0, 0), Off(2, 0), On(2, 2)}, {On(10, 0), On(12, 2), Off(12, 0)}});
  const CDisplayList list(AsPath(words), nullptr, kWindingFill);
  // Contour 1 fills points 0 to 3 with its repeated start, so contour 2 begins at 4. In these four
  // codes 0x10000000 is set for the curves and 0x20000000 for the upward segments.
  const std::vector<uint32_t> expected{0 | 0x12000000u, 2 | 0x24000000u, 4 | 0x01000000u, 5 | 0x38000000u};
  EXPECT_EQ(list.Transitions(), expected);
  EXPECT_EQ(list.Bounds(), (FixedRect{Px(0), Px(0), Px(12), Px(2)}));  // controls left out
}

TEST(DisplayList, SameUpperEndSortsByChordSlopeWithHorizontalLast) {
  const std::vector<FixedPoint> points{Pt(5, 0), Pt(9, 0), Pt(5, 0), Pt(7, 4), Pt(5, 0), Pt(1, 4), Pt(5, 0), Pt(5, 3)};
  // Each code names a pair of points from the array. In x per y the slopes are -1 for left, 0 for
  // down and 0.5 for right; a result of 1 puts the first argument ahead, so smaller slopes come
  // first.
  const uint32_t horizontal = 0 | 0x01000000u, right = 2 | 0x01000000u, left = 4 | 0x01000000u, down = 6 | 0x01000000u;
  EXPECT_EQ(CompareTransitions(points.data(), left, down), 1);
  EXPECT_EQ(CompareTransitions(points.data(), down, right), 1);
  EXPECT_EQ(CompareTransitions(points.data(), right, horizontal), 1);
  EXPECT_EQ(CompareTransitions(points.data(), horizontal, left), -1);
  EXPECT_EQ(CompareTransitions(points.data(), right, right), 0);

  auto words = PackPath({{On(5, 0), On(9, 0), On(7, 4), On(5, 0), On(1, 4), On(5, 3)}});
  const CDisplayList list(AsPath(words), nullptr, kWindingFill);
  // Upper end (5, 0): the line to (1, 4), the closing line from (5, 3), the line to (7, 4)
  // (upward in path order), the horizontal one.
  std::vector<FixedPoint> uppers, lowers;
  for (uint32_t code : list.Transitions()) {
    uppers.push_back(list.Points()[TransitionCode::UpperIndex(code)]);
    lowers.push_back(list.Points()[TransitionCode::LowerIndex(code)]);
  }
  // The last two have other upper ends: (9, 0) follows (5, 0) in the same height, and (5, 3) lies
  // lower.
  const std::vector<FixedPoint> expectedLowers{Pt(1, 4), Pt(5, 3), Pt(7, 4), Pt(9, 0), Pt(7, 4), Pt(1, 4)};
  EXPECT_EQ(lowers, expectedLowers);
}

TEST(DisplayList, DifferencesOfFarApartPointsDoNotOverflow) {
  // Chords spanning more than 32,768 pixels: slopes -2 and 0.5 from one upper end.
  const std::vector<FixedPoint> points{Pt(20000, -10000), Pt(-20000, 10000), Pt(20000, -10000), Pt(30000, 10000)};
  // The first chord goes -40000 pixels across. Wrapped to 32 bits that would read +25536, a slope
  // of about 1.28 instead of -2, and the order against 0.5 would turn round.
  EXPECT_EQ(CompareTransitions(points.data(), 0 | 0x01000000u, 2 | 0x01000000u), 1);
  EXPECT_EQ(CompareTransitions(points.data(), 2 | 0x01000000u, 0 | 0x01000000u), -1);
}

TEST(DisplayList, OnePointContourExtendsTheBoundsOnly) {
  auto words = PackPath({{On(-3, 9)}});
  const CDisplayList list(AsPath(words), nullptr, kWindingFill);
  EXPECT_EQ(list.Points().size(), 1u);
  EXPECT_TRUE(list.Transitions().empty());
  EXPECT_EQ(list.Bounds(), (FixedRect{Px(-3), Px(9), Px(-3), Px(9)}));
}

TEST(DisplayList, TranslateMovesPointsAndBoundsButLeavesAnEmptyListAlone) {
  auto words = PackPath({{On(1, 1), On(3, 1), On(3, 4)}});
  CDisplayList list(AsPath(words), nullptr, kWindingFill);
  list.Translate(Px(2), Px(-1));
  EXPECT_EQ(list.Points().front(), Pt(3, 0));
  EXPECT_EQ(list.Bounds(), (FixedRect{Px(3), Px(0), Px(5), Px(3)}));

  auto none = PackPath({});
  CDisplayList empty(AsPath(none), nullptr, kWindingFill);
  // Shifting the INT32_MAX sides would overflow, and the bounds would no longer read as empty.
  empty.Translate(Px(2), Px(2));
  EXPECT_EQ(empty.Bounds(), kEmptyBounds);
}

TEST(DisplayList, DistanceCacheSeeds) {
  auto none = PackPath({});
  // Filled with other values first, so a field that is left unwritten shows up. The second call
  // reuses the cache and must likewise replace the INT32_MAX entries.
  TDistanceCache cache{{5, 5}, {1, 1, 1, 1, 1}};
  CDisplayList(AsPath(none), nullptr, kWindingFill).InitializeDistanceCache(&cache);
  EXPECT_EQ(cache.point, (FixedPoint{0, 0}));
  const int32_t emptyValues[5] = {INT32_MAX, INT32_MAX, INT32_MAX, 0, 0};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(cache.values[i], emptyValues[i]);

  auto words = PackPath({{On(7, 8), On(9, 8), On(9, 9)}});
  CDisplayList(AsPath(words), nullptr, kWindingFill).InitializeDistanceCache(&cache);
  EXPECT_EQ(cache.point, Pt(7, 8));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(cache.values[i], 0);
}

}  // namespace
