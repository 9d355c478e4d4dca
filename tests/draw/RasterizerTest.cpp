/*
 * Checks how outlines become runs of pixel coverage, where 0x10000 is a fully covered pixel, and
 * how two run sources combine. Polygons are packed into words, read into a CDisplayList and walked
 * by a CRasterizer, whose runs are collected as rows or spread into a row-major grid of cells. A
 * run source is started by SetTarget and then read with GetNextRun until that returns 0. The
 * run-merging and cell-filling tests replace the rasterizer with a scripted list of runs, so no
 * geometry enters their expected values. Target rectangles are written top, left, bottom, right,
 * while squares give x before y.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "RasterFixtures.h"
#include "draw/CClippingBlitter.h"
#include "draw/PathTooComplex.h"

namespace {

using namespace draw_test;

// Prefill for the cells. It equals none of the coverages expected here, so a cell no run reached
// can be told from one written with coverage 0.
constexpr Fixed kUntouched = 0x7777;

TEST(Rasterizer, HalfPixelSquareCoversCornersSidesAndCentre) {
  auto words = PolygonPath({Square(0.5, 0.5, 2.5, 2.5)});
  const CDisplayList list(AsPath(words), nullptr, kWindingFill);
  // The target reaches one pixel beyond the origin on the top and left, so the grid is 6 by 6 and
  // pixel (-1, -1) is cell 0.
  const auto cells = RasterizeCells(list, Rect{-1, -1, 5, 5}, kWindingFill, 0, kUntouched);
  for (int y = -1; y < 5; ++y) {
    for (int x = -1; x < 5; ++x) {
      const Fixed got = cells[std::size_t((y + 1) * 6 + x + 1)];
      if (x < 0 || x > 2 || y < 0 || y > 2) {
        EXPECT_EQ(got, kUntouched) << x << "," << y;
        continue;
      }
      // Pixels 0 and 2 are half covered along each axis and pixel 1 fully, so each outer axis
      // halves the coverage: corner 0x4000, side 0x8000, centre 0x10000.
      const int sides = (x == 1 ? 0 : 1) + (y == 1 ? 0 : 1);
      EXPECT_EQ(got, 0x10000 >> sides) << x << "," << y;
    }
  }
}

TEST(Rasterizer, WholePixelSquareTouchesOnlyItsPixels) {
  auto words = PolygonPath({Square(1, 1, 3, 3)});
  const CDisplayList list(AsPath(words), nullptr, kWindingFill);
  // The right and bottom edges lie exactly on 3. Pixel 3 must stay at the prefill, so not even a
  // run of coverage 0 may be written there.
  const auto cells = RasterizeCells(list, Rect{0, 0, 4, 4}, kWindingFill, 0, kUntouched);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      const bool in = x >= 1 && x <= 2 && y >= 1 && y <= 2;
      EXPECT_EQ(cells[std::size_t(y * 4 + x)], in ? 0x10000 : kUntouched) << x << "," << y;
    }
  }
}

TEST(Rasterizer, OverlapOfOneOrientationFollowsTheFillRule) {
  auto words = PolygonPath({Square(0, 0, 4, 4), Square(2, 2, 6, 6)});
  const CDisplayList list(AsPath(words), nullptr, kWindingFill);
  const auto nonZero = RasterizeCells(list, Rect{0, 0, 6, 6}, kWindingFill);
  // Both squares wind the same way, so the shared cells 2 to 3 on each axis have winding number 2:
  // filled under non-zero, empty under even-odd. One list serves both rules, as the rule is passed
  // again when rasterising.
  const auto evenOdd = RasterizeCells(list, Rect{0, 0, 6, 6}, kEvenOddFill);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) {
      const bool a = x < 4 && y < 4, b = x >= 2 && y >= 2;
      const std::size_t i = std::size_t(y * 6 + x);
      EXPECT_EQ(nonZero[i], a || b ? 0x10000 : 0) << x << "," << y;
      EXPECT_EQ(evenOdd[i], a != b ? 0x10000 : 0) << x << "," << y;
    }
  }
  // Fill types other than 0 and 1 fill by the non-zero rule.
  EXPECT_EQ(RasterizeCells(list, Rect{0, 0, 6, 6}, 7), nonZero);
}

// Restarts the blitter on a target and lists the rows it gives runs for. Since each call begins
// with SetTarget, one blitter can be passed in repeatedly with different targets and fields.
std::vector<int32_t> RunRows(BaseBlitter& blitter, Rect rect, int32_t field) {
  blitter.SetTarget(rect, field);
  std::vector<int32_t> rows;
  BaseBlitter::BlitRun run{};
  while (blitter.GetNextRun(&run) > 0) {
    // Only neighbouring repeats are dropped, so a blitter that came back to an earlier row would
    // list it twice and fail the comparison.
    if (rows.empty() || rows.back() != run.y) rows.push_back(run.y);
  }
  EXPECT_EQ(blitter.GetNextRun(&run), 0);  // stays ended
  return rows;
}

TEST(Rasterizer, FieldsTakeEvenAndOddRowsOfTheTargetsCoordinates) {
  auto words = PolygonPath({Square(0, 0, 8, 9)});
  const CDisplayList list(AsPath(words), nullptr, kWindingFill);
  CRasterizer r(&list, kWindingFill);
  // Field 1 takes even rows and field 2 odd ones, counted from row 0 and not from the top of the
  // target: starting at row 3, field 1 begins at 4. The other values tried, 0 and 5, take every
  // row.
  EXPECT_EQ(RunRows(r, Rect{3, 0, 9, 8}, 1), (std::vector<int32_t>{4, 6, 8}));
  EXPECT_EQ(RunRows(r, Rect{3, 0, 9, 8}, 2), (std::vector<int32_t>{3, 5, 7}));
  EXPECT_EQ(RunRows(r, Rect{3, 0, 9, 8}, 0), (std::vector<int32_t>{3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(RunRows(r, Rect{3, 0, 9, 8}, 5), (std::vector<int32_t>{3, 4, 5, 6, 7, 8}));
  EXPECT_TRUE(RunRows(r, Rect{5, 0, 6, 8}, 1).empty());
  EXPECT_EQ(RunRows(r, Rect{5, 0, 6, 8}, 2), (std::vector<int32_t>{5}));
}

TEST(Rasterizer, EmptyListsAndTargetsOutsideTheBoundsGiveNoRuns) {
  auto none = PackPath({});
  const CDisplayList empty(AsPath(none), nullptr, kWindingFill);
  CRasterizer r(&empty, kWindingFill);
  EXPECT_TRUE(RunRows(r, Rect{0, 0, 10, 10}, 0).empty());

  auto words = PolygonPath({Square(0, 0, 4, 4)});
  const CDisplayList list(AsPath(words), nullptr, kWindingFill);
  CRasterizer s(&list, kWindingFill);
  // Bounds are half open: the square ends at 4, so a target starting at row 4 or column 4 only
  // touches it. The third target has equal top and bottom and thus no rows.
  EXPECT_TRUE(RunRows(s, Rect{4, 0, 8, 4}, 0).empty());
  EXPECT_TRUE(RunRows(s, Rect{0, 4, 4, 8}, 0).empty());
  EXPECT_TRUE(RunRows(s, Rect{2, 2, 2, 3}, 0).empty());
}

TEST(Rasterizer, SkipsRowsWithoutEdges) {
  auto words = PolygonPath({Square(1, 1, 3, 2), Square(1, 50, 3, 51.5)});
  const CDisplayList list(AsPath(words), nullptr, kWindingFill);
  CRasterizer r(&list, kWindingFill);
  // Rows 2 to 49 lie between the squares and give no runs. Row 51 is only half covered but still
  // counts.
  EXPECT_EQ(RunRows(r, Rect{0, 0, 60, 4}, 0), (std::vector<int32_t>{1, 50, 51}));
}

// Shapes reaching far beyond the target on both sides: what is left out right of it, or only
// passed on its left, changes none of its cells, against the exact areas of the rectangles.
TEST(Rasterizer, SegmentsBeyondTheTargetKeepItsExactCoverage) {
  struct Box {
    double x0, y0, x1, y1;
  };
  std::vector<Box> squares;
  // Squares one pixel wide with gaps of one pixel, from x = -1999.75 to 1999.25. They never
  // overlap, so their areas can simply be added and both fill rules must agree.
  for (int k = -1000; k < 1000; ++k) squares.push_back({2 * k + 0.25, 1.25, 2 * k + 1.25, 2.75});
  const std::vector<Box> wide = {{0.5, 0.5, 5000.25, 3.5}};
  const std::vector<Box> tall = {{-3000.5, -2000.75, 4.5, 2000.25}};
  const Rect rect{0, 0, 5, 12};
  for (const std::vector<Box>* boxes : std::initializer_list<const std::vector<Box>*>{&squares, &wide, &tall}) {
    std::vector<Polygon> polygons;
    for (const Box& b : *boxes) polygons.push_back(Square(b.x0, b.y0, b.x1, b.y1));
    auto words = PolygonPath(polygons);
    const CDisplayList list(AsPath(words), nullptr, kWindingFill);
    for (int32_t fillType : {kWindingFill, kEvenOddFill}) {
      const std::vector<Fixed> cells = RasterizeCells(list, rect, fillType);
      for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
          double area = 0;
          for (const Box& b : *boxes) {
            // Overlap of the cell with the box, each side clamped at 0 so that two negative
            // extents cannot multiply into a positive area. Cell (0, 1) and the square from (0.25,
            // 1.25) give 0.75 * 0.75 = 0.5625, or 36864.
            area += std::max(0.0, std::min<double>(x + 1, b.x1) - std::max<double>(x, b.x0)) *
                    std::max(0.0, std::min<double>(y + 1, b.y1) - std::max<double>(y, b.y0));
          }
          EXPECT_NEAR(cells[std::size_t(y * 12 + x)], area * 65536, 2)
              << boxes->size() << " boxes, fill " << fillType << ", cell " << x << "," << y;
        }
      }
    }
  }
}

// A rectangle whose top side is split into `pieces` collinear segments, all starting inside
// row 0 and chained into one edge there.
TEST(Rasterizer, SegmentsChainedInOneRowUpToTheCap) {
  for (int pieces : {3000, CEdgeList::kMostJoinsPerRow + 10}) {
    Polygon outline;
    for (int k = 0; k <= pieces; ++k) outline.push_back({k / 8.0, 0.5});
    outline.push_back({pieces / 8.0, 1.5});
    outline.push_back({0, 1.5});
    auto words = PolygonPath({outline});
    const CDisplayList list(AsPath(words), nullptr, kWindingFill);
    const Rect rect{0, 0, 2, 520};  // wider than every piece: none is left out
    if (pieces > CEdgeList::kMostJoinsPerRow) {
      // Only the rasterising sits inside the try block, so the cap has to be reported there and
      // not while the list is built.
      try {
        RasterizeCells(list, rect);
        ADD_FAILURE() << pieces << " pieces rasterised";
      } catch (const PathTooComplex& e) {
        EXPECT_STREQ(e.what(), "path has too many segments joined in one pixel row");
      }
      continue;
    }
    std::vector<Fixed> want(2 * 520, 0);
    // The outline runs from y = 0.5 to 1.5 and so half covers two rows. With eight pieces to a
    // pixel, 3000 pieces fill the first 375 cells of each.
    for (int y = 0; y < 2; ++y) std::fill_n(want.begin() + y * 520, pieces / 8, 0x8000);
    EXPECT_EQ(RasterizeCells(list, rect), want);
  }
}

// A blitter handing out a fixed list of runs (x, y, coverage, length).
class ListBlitter final : public BaseBlitter {
 public:
  struct Item {
    int32_t x, y;
    Fixed coverage;
    int32_t length;
  };
  explicit ListBlitter(std::vector<Item> items) : mItems(std::move(items)) {}
  // Only rewinds. The target is ignored, so the items come out unclipped and must be listed in the
  // order a real blitter would give them, by row and then by x.
  void SetTarget(const Rect&, int32_t) override { mNext = 0; }
  // The length is the return value, so an item of length 0 would look like the end of the list.
  int32_t GetNextRun(BlitRun* run) override {
    if (mNext >= mItems.size()) return 0;
    const Item& i = mItems[mNext++];
    *run = {i.x, i.y, i.coverage};
    return i.length;
  }
  FixedRect GetBounds() const override { return {0, 0, Px(100), Px(100)}; }

 private:
  std::vector<Item> mItems;
  std::size_t mNext = 0;
};

std::vector<ListBlitter::Item> Drain(BaseBlitter& b) {
  b.SetTarget(Rect{0, 0, 100, 100}, 0);
  std::vector<ListBlitter::Item> out;
  BaseBlitter::BlitRun run{};
  for (int32_t n; (n = b.GetNextRun(&run)) > 0;) out.push_back({run.x, run.y, run.coverage, n});
  return out;
}

// Lets whole vectors of items be compared. It has to live in the namespace of Item, where
// argument-dependent lookup finds it from inside the standard library.
bool operator==(const ListBlitter::Item& a, const ListBlitter::Item& b) {
  return a.x == b.x && a.y == b.y && a.coverage == b.coverage && a.length == b.length;
}

std::unique_ptr<BaseBlitter> Runs(std::vector<ListBlitter::Item> items) {
  return std::make_unique<ListBlitter>(std::move(items));
}

TEST(ClippingBlitter, MergesRunsByIntersectionAndSubtraction) {
  struct Case {
    const char* name;
    std::vector<ListBlitter::Item> a, b;
    bool subtract;
    std::vector<ListBlitter::Item> expected;
  };
  // Items read x, y, coverage, length; a is the subject and b the clip. Intersection keeps the
  // smaller coverage. Subtraction keeps the smaller of the subject and 0x10000 minus the clip:
  // 0x10000 against 0xC000 leaves 0x4000, while 0x2000 stays whole because it is below that
  // remainder. A clip of 0x10010 would leave a negative rest, and the cell is dropped. Runs are
  // split where the clip starts or ends.
  const std::vector<Case> cases{
      {"disjoint clip intersects to nothing", {{0, 0, 0x10000, 4}, {0, 2, 0x8000, 3}}, {{5, 0, 0x10000, 3}, {0, 1, 0x10000, 9}},
       false, {}},
      {"intersection keeps the smaller coverage",
       {{0, 0, 0x10000, 6}},
       {{2, 0, 0x6000, 2}},
       false,
       {{2, 0, 0x6000, 2}}},
      {"full clip removes",
       {{0, 0, 0x10000, 6}},
       {{2, 0, 0x10000, 2}},
       true,
       {{0, 0, 0x10000, 2}, {4, 0, 0x10000, 2}}},
      {"clip over full coverage removes too", {{0, 0, 0x10000, 2}}, {{0, 0, 0x10010, 1}}, true, {{1, 0, 0x10000, 1}}},
      {"partial clip leaves the rest",
       {{0, 0, 0x10000, 3}, {0, 1, 0x2000, 1}},
       {{1, 0, 0xC000, 1}, {0, 1, 0xC000, 1}},
       true,
       {{0, 0, 0x10000, 1}, {1, 0, 0x4000, 1}, {2, 0, 0x10000, 1}, {0, 1, 0x2000, 1}}},
      {"exhausted clip passes the subject",
       {{0, 0, 0x10000, 2}, {3, 4, 0x9000, 5}, {1, 6, 0x100, 1}},
       {{0, 0, 0x10000, 1}},
       true,
       {{1, 0, 0x10000, 1}, {3, 4, 0x9000, 5}, {1, 6, 0x100, 1}}},
      {"clip behind the subject is cut to it",
       {{3, 2, 0x10000, 4}},
       {{0, 1, 0x10000, 9}, {1, 2, 0x8000, 4}},
       false,
       {{3, 2, 0x8000, 2}}},
  };
  for (const Case& c : cases) {
    CClippingBlitter clip(Runs(c.a), Runs(c.b), c.subtract);
    EXPECT_EQ(Drain(clip), c.expected) << c.name;
  }
}

TEST(ClippingBlitter, BoundsAreTheSubjectsOrTheOverlap) {
  auto a = PolygonPath({Square(0, 0, 4, 4)});
  auto b = PolygonPath({Square(2, 1, 6, 3)});
  const CDisplayList la(AsPath(a), nullptr, kWindingFill), lb(AsPath(b), nullptr, kWindingFill);
  CClippingBlitter sub(std::make_unique<CRasterizer>(&la, 0), std::make_unique<CRasterizer>(&lb, 0), true);
  // Subtraction reports the subject's bounds unchanged, even though the clip takes a piece out.
  EXPECT_EQ(sub.GetBounds(), la.Bounds());
  CClippingBlitter both(std::make_unique<CRasterizer>(&la, 0), std::make_unique<CRasterizer>(&lb, 0), false);
  // FixedRect is ordered left, top, right, bottom, unlike Rect: the overlap spans x 2 to 4 and y 1
  // to 3.
  EXPECT_EQ(both.GetBounds(), (FixedRect{Px(2), Px(1), Px(4), Px(3)}));
  const auto cells = MaskCells(sub, Rect{0, 0, 4, 4});
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(cells[std::size_t(y * 4 + x)], x >= 2 && y >= 1 && y < 3 ? 0 : 0x10000) << x << "," << y;
    }
  }
}

TEST(BlitterMask, AdjoiningRunsLandInConsecutiveCells) {
  ListBlitter runs({{1, 2, 0x1000, 2}, {3, 2, 0x2000, 1}, {0, 4, 0x3000, 1}});
  // The target starts at row 1 and is five wide, so a run at (x, y) starts in cell (y - 1) * 5 +
  // x. The run at (3, 2) lands in cell 8, right after the two cells of the run before it.
  const auto cells = MaskCells(runs, Rect{1, 0, 5, 5}, 0, kUntouched);
  const std::vector<Fixed> expected{kUntouched, kUntouched, kUntouched, kUntouched, kUntouched,  // row 1
                                    kUntouched, 0x1000,     0x1000,     0x2000,     kUntouched,  // row 2
                                    kUntouched, kUntouched, kUntouched, kUntouched, kUntouched,  // row 3
                                    0x3000,     kUntouched, kUntouched, kUntouched, kUntouched};
  EXPECT_EQ(cells, expected);
}

}  // namespace
