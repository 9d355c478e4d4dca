// Path objects: masks against exact areas, the display-list cache and copy on write.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <thread>
#include <vector>

#include "LiveAllocations.h"
#include "RasterFixtures.h"
#include "draw/CFixedPathBuilder.h"
#include "draw/CPathGroup.h"
#include "draw/LPath.h"

namespace {

using namespace draw_test;

// A path object over a fresh block holding `words`.
std::unique_ptr<LPath> PathOf(const std::vector<int32_t>& words) {
  TPathBlock* block = UPathBlock::NewBlock(uint32_t(words.size() * 4));
  std::memcpy(block->Path(), words.data(), words.size() * 4);
  auto path = std::make_unique<LPath>(block);
  // The path holds its own reference by now, so the creator's is given back. The path ends up as
  // sole holder with a count of 1, which the copy-on-write test below starts from.
  UPathBlock::DisposeBlock(block);
  return path;
}

std::unique_ptr<LPath> SquarePath(double x0, double y0, double x1, double y1) {
  return PathOf(PolygonPath({Square(x0, y0, x1, y1)}));
}

std::vector<Fixed> MaskOf(const LPath& path, Rect rect, Fixed fill = 0) {
  const int32_t w = rect.right - rect.left, h = rect.bottom - rect.top;
  // Cells are stored row by row with no padding, so a row takes w * 4 bytes. A fill other than 0
  // lets a test tell cells that were never written from cells masked as empty.
  std::vector<Fixed> cells(std::size_t(w) * std::size_t(h), fill);
  path.Mask(TBlitDevice{cells.data(), uint32_t(w) * 4u, rect, 0}, kRenderAllRows);
  return cells;
}

// Exact coverage of pixel (x, y) by the axis-aligned rectangle, in 16.16.
Fixed RectArea(int x, int y, double x0, double y0, double x1, double y1) {
  // Overlap of the pixel with the rectangle on each axis, held at 0 when they don't meet. For
  // pixel (1, 1) and a square from 1.5 to 7.25 both overlaps are 0.5, giving 0.25 or 0x4000; the
  // 0.5 added at the end rounds to the nearest step.
  const double w = std::max(0.0, std::min<double>(x + 1, x1) - std::max<double>(x, x0));
  const double h = std::max(0.0, std::min<double>(y + 1, y1) - std::max<double>(y, y0));
  return Fixed(w * h * 65536.0 + 0.5);
}

// Coverage of a rectangle band: the outer rectangle less the inner one (both exact).
std::vector<Fixed> BandCells(Rect rect, double o0, double o1, double i0, double i1) {
  // Runs row by row like MaskOf, so the two vectors compare index by index. An inner range of 0, 0
  // is taken as no hole and gives the solid square.
  std::vector<Fixed> cells;
  for (int y = rect.top; y < rect.bottom; ++y) {
    for (int x = rect.left; x < rect.right; ++x) {
      cells.push_back(RectArea(x, y, o0, o0, o1, o1) - (i1 > i0 ? RectArea(x, y, i0, i0, i1, i1) : 0));
    }
  }
  return cells;
}

// 14 by 14 cells beginning at -2, so pixel (x, y) sits at (y + 2) * 14 + (x + 2). The margin of
// pixels around the squares shows anything drawn outside them.
constexpr Rect kDevice{-2, -2, 12, 12};

void ExpectCellsNear(const std::vector<Fixed>& got, const std::vector<Fixed>& want, Fixed tolerance) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    // The message turns the index back into x and y using the 14 columns and the -2 origin of
    // kDevice.
    EXPECT_NEAR(got[i], want[i], tolerance) << "cell " << i % 14 - 2 << "," << i / 14 - 2;
  }
}

TEST(LPathMask, FilledSquareCoversExactAreas) {
  // Sides on whole pixels, on halves and quarters, and on eighths. All are exact in 16.16, so the
  // tolerance of 2 covers only rounding in the area sums. A single square has winding number 1
  // inside, so both fill rules must agree.
  for (auto [x0, x1] : {std::pair{2.0, 8.0}, std::pair{1.5, 7.25}, std::pair{0.125, 9.875}}) {
    for (EPathFillType type : {kWindingFill, kEvenOddFill}) {
      const auto path = SquarePath(x0, x0, x1, x1);
      path->SetFillType(type);
      ExpectCellsNear(MaskOf(*path, kDevice), BandCells(kDevice, x0, x1, 0, 0), 2);
    }
  }
}

TEST(LPathMask, NewPathStrokesClosedFrameOnePixelWideWithBevelJoins) {
  // No pen is set, so this pins the defaults of a new path. In corner pixel (1, 1) the stroke
  // reaches half a pixel each way, which is 0.25 with a square corner; the bevel cuts that quarter
  // along its diagonal and leaves 0.125.
  const auto path = SquarePath(2, 2, 8, 8);
  path->SetFillType(kClosedFrameFill);
  const auto cells = MaskOf(*path, kDevice);
  // Half a pixel each side of the edges, away from the corners.
  EXPECT_EQ(cells[(1 + 2) * 14 + (5 + 2)], 0x8000);
  EXPECT_EQ(cells[(2 + 2) * 14 + (5 + 2)], 0x8000);
  EXPECT_EQ(cells[(4 + 2) * 14 + (5 + 2)], 0);
  // Bevelled corner: the outer corner pixel loses the triangle beyond the bevel.
  EXPECT_EQ(cells[(1 + 2) * 14 + (1 + 2)], Fixed(0.125 * 65536));
}

TEST(LPathMask, MiterStrokesAndOneSidedPensMatchBands) {
  struct Case {
    int32_t kind;
    Fixed width;
    double o0, o1, i0, i1;
  };
  const Case cases[] = {
      {UPenStyle::kCenterPen, 0x20000, 1, 9, 3, 7},  // straddles the edges
      {UPenStyle::kOutsidePen, 0x10000, 1, 9, 2, 8},  // all outside
      {UPenStyle::kInsidePen, 0x10000, 2, 8, 3, 7},   // all inside
  };
  for (const Case& c : cases) {
    const auto path = SquarePath(2, 2, 8, 8);
    path->SetFillType(kClosedFrameFill);
    path->SetPenWidth(c.width);
    // Miter joins keep the outer corners square, so the stroke is exactly one rectangle less
    // another. Centred with width 2 it reaches one pixel to each side of the 2 to 8 square, giving
    // 1 to 9 outside and 3 to 7 inside.
    path->SetPen({c.kind, UPenStyle::kButtCap, UPenStyle::kMiterJoin, 0x40000});
    ExpectCellsNear(MaskOf(*path, kDevice), BandCells(kDevice, c.o0, c.o1, c.i0, c.i1), 2);
  }
}

TEST(LPathMask, FillTypesZeroAndOneIgnoreThePen) {
  const auto path = SquarePath(2, 2, 8, 8);
  // If this pen of width 3 were used, it would reach out to -1 and 11, still inside kDevice and so
  // visible. The expected cells are the bare square, with no tolerance because its sides lie on
  // whole pixels.
  path->SetPen({UPenStyle::kOutsidePen, UPenStyle::kRoundCap, UPenStyle::kMiterJoin, 0x40000});
  path->SetPenWidth(0x30000);
  ExpectCellsNear(MaskOf(*path, kDevice), BandCells(kDevice, 2, 8, 0, 0), 0);
}

TEST(LPathMask, FrameTypesWithPenWidthZeroFillThePathByWinding) {
  const auto words = PolygonPath({Square(2, 2, 8, 8)});
  for (EPathFillType type : {kOpenFrameFill, kClosedFrameFill}) {
    const auto path = PathOf(words);
    path->SetFillType(type);
    path->SetPenWidth(0);
    const auto cells = MaskOf(*path, kDevice);
    // The cached list keeps the frame type although the mask is filled by winding. The rule is
    // therefore chosen when masking, and a caller can't read it from the list.
    EXPECT_EQ(path->CachedDisplayList()->FillType(), type);
    // The path's own list, open for type 2, filled by the non-zero rule.
    const CDisplayList own(AsPath(words), nullptr, type);
    EXPECT_EQ(cells, RasterizeCells(own, kDevice, kWindingFill));
    // Only the closed type is held against the full square. The open one has no closing side in
    // its list, so it is compared just with the list built above.
    if (type == kClosedFrameFill) ExpectCellsNear(cells, BandCells(kDevice, 2, 8, 0, 0), 2);
  }
}

TEST(LPathMask, DashThatCutsNothingStrokesAsWithoutDash) {
  const auto plain = SquarePath(2, 2, 8, 8);
  plain->SetFillType(kClosedFrameFill);
  const std::vector<Fixed> want = MaskOf(*plain, kDevice);
  const double lengths[] = {2.0, 1.0};
  // Two records without a usable length: one made from an empty span with count 0, and one made
  // with two lengths whose count is then set to -1. Both must give the undashed mask cell for
  // cell, including the join at the start corner, which a cut path would lose.
  for (DashRecord* dash : {DashRecord::New(0, std::span<const double>(lengths, 0)),
                           DashRecord::New(0, std::span<const double>(lengths, 2))}) {
    dash->count = dash->count == 0 ? 0 : -1;  // no length to cut with
    const auto path = SquarePath(2, 2, 8, 8);
    path->SetFillType(kClosedFrameFill);
    path->SetDash(dash);
    EXPECT_EQ(MaskOf(*path, kDevice), want);
  }
}

TEST(LPathMask, DashedClosedFrameStrokesOpenPieces) {
  // One dash almost the whole perimeter: an open piece, so the start corner at (2, 2) has a
  // butt end instead of a join and its outer corner pixel stays empty.
  const double lengths[] = {23.0, 1.0};
  const auto path = SquarePath(2, 2, 8, 8);
  path->SetFillType(kClosedFrameFill);
  // The perimeter is 4 * 6 = 24, so 23 on and 1 off use it up exactly. The piece starts at (2, 2)
  // and ends one pixel short of it.
  path->SetDash(DashRecord::New(0, lengths));
  const auto cells = MaskOf(*path, kDevice);
  EXPECT_EQ(cells[(1 + 2) * 14 + (1 + 2)], 0);
  EXPECT_EQ(cells[(1 + 2) * 14 + (8 + 2)], Fixed(0.125 * 65536));  // a joined corner
}

TEST(LPathMask, OutsetWinsOverDash) {
  const double lengths[] = {1.0, 1.0};
  const auto path = SquarePath(2, 2, 8, 8);
  path->SetOutset(0x10000);
  path->SetDash(DashRecord::New(0, lengths));
  FixedRect bounds;
  path->GetBounds(bounds);
  // The square from 2 to 8 grows by one pixel to each side, to 1 and 9. With the 1 on, 1 off dash
  // applied, some of the cells checked next would be empty.
  EXPECT_EQ(bounds, (FixedRect{0x10000, 0x10000, 0x90000, 0x90000}));
  // Straight sides moved out by one pixel, whole (no dash gaps).
  const auto cells = MaskOf(*path, kDevice);
  for (int x = 3; x < 7; ++x) EXPECT_EQ(cells[(1 + 2) * 14 + (x + 2)], 0x10000) << x;
}

TEST(LPathMask, ExtremeOutsetAndWidthBuildWithoutOverflow) {
  {
    const auto path = SquarePath(2, 2, 8, 8);
    // INT32_MIN has no positive counterpart in 32 bits, so negating it or adding it to a
    // coordinate must be done in a wider type. Running out of memory is an accepted outcome here,
    // and the cells themselves aren't compared.
    path->SetOutset(INT32_MIN);
    try {
      MaskOf(*path, kDevice);
    } catch (const std::bad_alloc&) {
    }
  }
  {
    const auto path = SquarePath(2, 2, 8, 8);
    path->SetFillType(kOpenFrameFill);
    // Almost 32,768 pixels wide, so adding it to the path's coordinates leaves the Fixed range. As
    // above, the build may finish or throw bad_alloc.
    path->SetPenWidth(0x7FFFFFFF);
    path->SetPen({UPenStyle::kOutsidePen, UPenStyle::kButtCap, UPenStyle::kMiterJoin, 0x40000});
    try {
      MaskOf(*path, kDevice);
    } catch (const std::bad_alloc&) {
    }
  }
}

// Masks of `rect` for every field, each cell in the coverage range.
std::vector<std::vector<Fixed>> FieldMasks(const LPath& path, Rect rect) {
  // Masks come back in the order all rows, field one, field two. Cells start at 0, so rows that a
  // field doesn't draw remain 0 and can be compared between calls.
  std::vector<std::vector<Fixed>> masks;
  const int32_t w = rect.right - rect.left, h = rect.bottom - rect.top;
  for (ERenderField field : {kRenderAllRows, kRenderFieldOne, kRenderFieldTwo}) {
    std::vector<Fixed> cells(std::size_t(w) * std::size_t(h), 0);
    path.Mask(TBlitDevice{cells.data(), uint32_t(w) * 4u, rect, 0}, field);
    for (Fixed c : cells) EXPECT_TRUE(c >= 0 && c <= 0x10000) << c;
    masks.push_back(std::move(cells));
  }
  return masks;
}

TEST(LPathMask, DashedLineFarBeyondTheDeviceOnBothSidesCoversItsDashes) {
  // 30,000 one-pixel dashes along row 0, a quarter pixel up: only 8 reach the device, and the
  // many starting inside one row on its left join without a scan of the row.
  const auto path = PathOf(PolygonPath({{{-30000, 0.25}, {30000, 0.25}}}));
  // The open type strokes the line once, without a closing line back over the dashes.
  path->SetFillType(kOpenFrameFill);
  path->SetPen({UPenStyle::kCenterPen, UPenStyle::kButtCap, UPenStyle::kMiterJoin, 0x40000});
  const double lengths[] = {1.0, 1.0};
  path->SetDash(DashRecord::New(0, lengths));
  const Rect device{-1, 0, 2, 16};
  const std::vector<Fixed> cells = MaskOf(*path, device);
  for (int y = -1; y < 2; ++y) {
    for (int x = 0; x < 16; ++x) {
      // The dashes start at -30000 and repeat by 2, so they cover the even columns. The stroke is
      // one pixel high around y = 0.25 and spans -0.25 to 0.75: row -1 gets 0.25, row 0 gets 0.75
      // and row 1 nothing.
      const Fixed want = x % 2 == 0 ? RectArea(x, y, x, -0.25, x + 1, 0.75) : 0;
      // The cuts of a 60,000-pixel line fall within 1/2,000 pixel of their places.
      EXPECT_NEAR(cells[std::size_t((y + 1) * 16 + x)], want, 32) << x << "," << y;
    }
  }
}

TEST(LPathMask, HostMaskOfNearInfiniteDashesMasksAsTiles) {
  // A closed mask from the host as its reader builds it: one vertex and two tangents
  // saturated at the Fixed range, stroked inside with a dash of two near-zero lengths and 3.
  constexpr Fixed kFar = INT32_MAX;
  CFixedPathBuilder builder;
  builder.MoveTo(0, 0);
  // The end point itself is at the limit of the range, so differences between points of this
  // contour can't be taken in 32 bits once the other side is negative or a width is added.
  builder.CurrentContour()->Curve3To(kFar, 0, Px(40), 0, kFar, 0);
  builder.CurrentContour()->Curve3To(Px(40), 0, 0, Px(30), Px(40), Px(30));
  builder.CurrentContour()->Curve3To(Px(40), Px(30), 0, Px(30), 0, Px(30));
  builder.CurrentContour()->Curve3To(0, Px(30), 0, kFar, 0, 0);
  const std::unique_ptr<LPath> path = builder.GetLPath();
  path->SetFillType(kClosedFrameFill);
  path->SetPen({UPenStyle::kInsidePen, UPenStyle::kButtCap, UPenStyle::kMiterJoin, -1});
  path->SetPenWidth(0x10000);
  // 1e-9 is far below the Fixed step of 1/65536, so both ends of such a dash can fall on the same
  // point.
  const double lengths[] = {1e-9, 1e-9, 3.0};
  path->SetDash(DashRecord::New(0.5, lengths));
  const Rect device{-1, -1, 63, 63};
  // FieldMasks also checks that the cells lie between 0 and 0x10000. The -1 that the tiled cells
  // start with is outside that range, so a cell no tile wrote would fail the comparison.
  const auto whole = FieldMasks(*path, device);
  // The same cells from four tiles, each leaving out other segments right of it.
  std::vector<std::vector<Fixed>> tiled(3, std::vector<Fixed>(64 * 64, -1));
  for (int16_t top : {-1, 31}) {
    for (int16_t left : {-1, 31}) {
      const auto tile = FieldMasks(*path, Rect{top, left, int16_t(top + 32), int16_t(left + 32)});
      for (std::size_t f = 0; f < 3; ++f) {
        for (int y = 0; y < 32; ++y) {
          // Moves a tile cell to its place in the 64 by 64 grid, whose origin is (-1, -1). For the
          // tile at top 31, left -1, its first cell goes to row 32, column 0.
          for (int x = 0; x < 32; ++x) tiled[f][std::size_t((top + 1 + y) * 64 + left + 1 + x)] = tile[f][std::size_t(y * 32 + x)];
        }
      }
    }
  }
  // Compared without tolerance: what a tile leaves out to its right must not change a cell inside
  // it, or seams would appear between tiles.
  EXPECT_EQ(tiled, whole);
  // Two masks that are both empty would pass the comparison above, so some coverage is required as
  // well.
  EXPECT_TRUE(std::any_of(whole[0].begin(), whole[0].end(), [](Fixed c) { return c > 0; }));
}

TEST(LPathCache, SameFillTypeKeepsTheList) {
  const auto path = SquarePath(2, 2, 8, 8);
  path->CheckDisplayList();
  // The path already has this type, so the cached list must survive the call. Setting a different
  // type drops the list at once, but the new one is built only when next asked for.
  path->SetFillType(kWindingFill);
  path->CheckDisplayList();
  EXPECT_EQ(path->DisplayListBuilds(), 1u);
  path->SetFillType(kEvenOddFill);
  EXPECT_EQ(path->CachedDisplayList(), nullptr);
  path->CheckDisplayList();
  EXPECT_EQ(path->DisplayListBuilds(), 2u);
}

TEST(LPathCache, TranslationMovesTheListAndIdenticalMapDoesNothing) {
  const auto path = SquarePath(2, 2, 8, 8);
  MatrixRecord map;
  SetIdentityMatrix(&map);
  ScaleMatrix(&map, 0x20000, 0x20000, 0, 0);
  path->SetMap(map);
  FixedRect bounds;
  path->GetBounds(bounds);
  EXPECT_EQ(bounds, (FixedRect{0x40000, 0x40000, 0x100000, 0x100000}));
  path->GetBounds(bounds);
  EXPECT_EQ(path->DisplayListBuilds(), 1u);

  // Only the translation changes, by -3 and +1.5 pixels. The list at 4 to 16 can be shifted to 1
  // to 13 and 5.5 to 17.5, and the build count stays at 1. The mask below shows that the points
  // moved along with the bounds.
  TranslateMatrix(&map, -0x30000, 0x18000);
  path->SetMap(map);
  path->GetBounds(bounds);
  EXPECT_EQ(path->DisplayListBuilds(), 1u);
  EXPECT_EQ(bounds, (FixedRect{0x10000, 0x58000, 0xD0000, 0x118000}));
  ExpectCellsNear(MaskOf(*path, Rect{0, 0, 20, 20}), [] {
    std::vector<Fixed> want;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) want.push_back(RectArea(x, y, 1, 5.5, 13, 17.5));
    return want;
  }(), 2);
}

TEST(LPathCache, PerspectiveMapRebuildsOnTranslation) {
  MatrixRecord map;
  SetIdentityMatrix(&map);
  map.matrix[0][2] = 0x01000000;  // w grows with x
  const auto path = SquarePath(2, 2, 8, 8);
  path->SetMap(map);
  FixedRect before;
  path->GetBounds(before);
  // Here w differs from point to point, so no single offset carries the old list over to the new
  // map and it has to be built again. A fresh path given the final map supplies the expected
  // bounds.
  map.matrix[2][0] += 0x30000;
  path->SetMap(map);
  FixedRect after;
  path->GetBounds(after);
  EXPECT_EQ(path->DisplayListBuilds(), 2u);

  const auto fresh = SquarePath(2, 2, 8, 8);
  fresh->SetMap(map);
  FixedRect want;
  fresh->GetBounds(want);
  EXPECT_EQ(after, want);
  EXPECT_NE(after.left - before.left, 0x30000);  // the translation is divided by w
}

TEST(LPathCache, AttributeChangesRebuild) {
  const auto path = SquarePath(2, 2, 8, 8);
  path->SetFillType(kClosedFrameFill);
  path->CheckDisplayList();
  // A check after each setter makes each change count by itself: one build at the start, then one
  // each for width, pen and outset, four in all.
  path->SetPenWidth(0x20000);
  path->CheckDisplayList();
  path->SetPen({UPenStyle::kCenterPen, UPenStyle::kButtCap, UPenStyle::kMiterJoin, 0x40000});
  path->CheckDisplayList();
  path->SetOutset(0x8000);
  path->CheckDisplayList();
  EXPECT_EQ(path->DisplayListBuilds(), 4u);
}

TEST(LPathCopyOnWrite, MapPointsLeavesOtherHolderUnchanged) {
  const auto words = PolygonPath({Square(2, 2, 8, 8)});
  // Stands before the paths, so their blocks are allocated and freed within its lifetime.
  const LiveAllocations allocations;
  auto first = PathOf(words);
  auto second = std::make_unique<LPath>(const_cast<TPathBlock*>(first->GetBlock()));
  EXPECT_EQ(first->GetBlock()->referenceCount, 2);

  MatrixRecord move;
  SetIdentityMatrix(&move);
  TranslateMatrix(&move, 0x10000, 0);
  // The block has two holders, so mapping must work on a copy. The second path moves to a new
  // block, the count of the old one falls to 1, and its bytes still equal the original words.
  // Mapping in place would move the first path too.
  second->MapPoints(move);
  EXPECT_NE(first->GetBlock(), second->GetBlock());
  EXPECT_EQ(first->GetBlock()->referenceCount, 1);
  EXPECT_EQ(0, std::memcmp(first->GetFixedPath(), words.data(), words.size() * 4));
  FixedRect bounds;
  EXPECT_EQ(second->GetBounds(bounds), (FixedRect{0x30000, 0x20000, 0x90000, 0x80000}));

  // A sole holder maps in place.
  const TPathBlock* own = second->GetBlock();
  second->MapPoints(move);
  EXPECT_EQ(second->GetBlock(), own);
  // Addresses are saved while the paths exist. After the resets they serve only as keys for IsLive
  // and must not be read through.
  const TPathBlock* firstBlock = first->GetBlock();
  EXPECT_TRUE(allocations.IsLive(firstBlock));
  EXPECT_TRUE(allocations.IsLive(own));
  first.reset();
  second.reset();
  EXPECT_FALSE(allocations.IsLive(firstBlock));
  EXPECT_FALSE(allocations.IsLive(own));
}

TEST(LPathBuilder, GetLPathIsSoleHolderOfTheBuiltPath) {
  CFixedPathBuilder builder;
  builder.MoveTo(0x20000, 0x20000);
  builder.CurrentContour()->LineTo(0x80000, 0x20000);
  builder.CurrentContour()->LineTo(0x80000, 0x80000);
  builder.CurrentContour()->LineTo(0x20000, 0x80000);
  const auto path = builder.GetLPath();
  EXPECT_EQ(path->GetBlock()->referenceCount, 1);
  // Packs the same builder a second time, so taking a path out must leave its contours in place.
  // Equal length and bytes show that both ways out give the same packed form.
  const FixedPathPtr packed = builder.NewFixedPath();
  ASSERT_EQ(path->GetBlock()->byteLength, packed->ByteSize());
  EXPECT_EQ(0, std::memcmp(path->GetFixedPath(), packed.get(), packed->ByteSize()));
  ExpectCellsNear(MaskOf(*path, kDevice), BandCells(kDevice, 2, 8, 0, 0), 2);
}

TEST(LPathBuilder, EmptyBuilderGivesPathThatMasksNothing) {
  CFixedPathBuilder builder;
  const auto path = builder.GetLPath();
  EXPECT_EQ(path->GetFixedPath()->contourCount, 0);
  // The block holds just the contour count. Such a path must leave the device untouched, neither
  // clearing nor writing cells, which the 0x1234 fill makes visible for a fill type and a stroke
  // type.
  EXPECT_EQ(path->GetBlock()->byteLength, 4u);
  for (EPathFillType type : {kWindingFill, kClosedFrameFill}) {
    path->SetFillType(type);
    const auto cells = MaskOf(*path, kDevice, 0x1234);
    EXPECT_TRUE(std::all_of(cells.begin(), cells.end(), [](Fixed c) { return c == 0x1234; }));
  }
}

}  // namespace

namespace {

using namespace draw_test;

// Paths deleted so far by the groups under test.
int gAttachmentsFreed = 0;
struct CountedAttachment final : LPathAttachment {
  // Runs when the path that owns the attachment is destroyed, so the counter shows leaked paths as
  // a total that is too low and double deletion as one too high.
  ~CountedAttachment() override { ++gAttachmentsFreed; }
};

TEST(PathGroup, GrowsBy32AndFreesEveryPathOnce) {
  const LiveAllocations allocations;
  std::vector<const TPathBlock*> blocks;
  // The counter is global, so it is reset before the group exists.
  gAttachmentsFreed = 0;
  {
    CPathGroup group;
    EXPECT_EQ(group.GetCapacity(), 0);
    EXPECT_FALSE(group.mBoundsDirty);
    for (int i = 0; i < 70; ++i) {
      CFixedPathBuilder builder;
      builder.MoveTo(i << 16, 0);
      builder.CurrentContour()->LineTo((i + 1) << 16, 0x10000);
      auto path = builder.GetLPath();
      path->mUserObject = std::make_unique<CountedAttachment>();
      path->mUserBuffer = std::make_unique<uint8_t[]>(8);
      // Put back before each add, so each AddPath call has a mask to discard. A mask kept after an
      // add would lack the new path.
      group.mCachedMask = std::make_unique<uint8_t[]>(4);
      group.AddPath(std::move(path), 0);
      EXPECT_EQ(group.mCachedMask, nullptr);
      // Capacity rises in steps of 32 as a full group gets one more path: the 32nd path (i = 31)
      // still fits in 32, the 33rd raises it to 64, and the 70th gives 96.
      EXPECT_EQ(group.GetCapacity(), (i / 32 + 1) * 32) << i;
    }
    EXPECT_TRUE(group.mBoundsDirty);
    EXPECT_EQ(group.GetPathCount(), 70);
    // Path i starts at x = i, so this shows that growing kept the paths and their order.
    EXPECT_EQ(group.GetPath(69)->GetFixedPath()->FirstContour()->Points()[0].x, 69 << 16);
    for (int i = 0; i < 70; ++i) blocks.push_back(group.GetPath(i)->GetBlock());
    for (const TPathBlock* block : blocks) EXPECT_TRUE(allocations.IsLive(block));
  }
  EXPECT_EQ(gAttachmentsFreed, 70);
  for (const TPathBlock* block : blocks) EXPECT_FALSE(allocations.IsLive(block));
}

// A rectangle read from a host mask: vertices with their tangents on them.
std::unique_ptr<LPath> HostRectangle() {
  CFixedPathBuilder builder;
  const Fixed xs[] = {0, 100 << 16, 100 << 16, 0, 0};
  const Fixed ys[] = {0, 0, 50 << 16, 50 << 16, 0};
  builder.MoveTo(xs[0], ys[0]);
  for (int i = 1; i < 5; ++i) {
    // Both controls sit on the ends of the side, so each curve is a straight line. The last of the
    // four returns to the start, which gives five points with the first one repeated.
    builder.CurrentContour()->Curve3To(xs[i - 1], ys[i - 1], xs[i], ys[i], xs[i], ys[i]);
  }
  return builder.GetLPath();
}

TEST(PathGroup, ClosedMaskMasksAsBandThenAsArea) {
  const Rect device{-2, -2, 52, 102};
  const int w = 104;
  auto path = HostRectangle();
  const FixedContour* contour = path->GetFixedPath()->FirstContour();
  ASSERT_EQ(contour->pointCount, 5);  // straight curves pack as their on-curve points
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(contour->IsOffCurve(i)) << i;
  path->SetFillType(kClosedFrameFill);
  auto cells = MaskOf(*path, device);
  // Captures cells by reference, so it reads the second mask after the reassignment below.
  auto at = [&](int x, int y) { return cells[std::size_t(y + 2) * w + std::size_t(x + 2)]; };
  // The default one-pixel pen is centred on the top edge at y = 0 and gives half coverage to rows
  // -1 and 0. Columns near the corners and the upright sides are left out.
  for (int x = 2; x < 98; ++x) {
    EXPECT_EQ(at(x, -1), 0x8000) << x;
    EXPECT_EQ(at(x, 0), 0x8000) << x;
    EXPECT_EQ(at(x, 25), 0) << x;
  }
  // The same path goes from stroke to area, so the stroke's cached list must not be used for the
  // second mask.
  path->SetFillType(kEvenOddFill);
  cells = MaskOf(*path, device);
  for (int y = -2; y < 52; ++y) {
    for (int x = -2; x < 102; ++x) {
      EXPECT_EQ(at(x, y), x >= 0 && x < 100 && y >= 0 && y < 50 ? 0x10000 : 0) << x << "," << y;
    }
  }
}

}  // namespace

namespace {

using namespace draw_test;

// Each worker masks its share of rows into one-row devices, as a line renderer does.
TEST(LPathThreads, RowsMaskedOnManyThreadsMatchOneThread) {
  const auto words = PolygonPath({{{3.25, 1.5}, {60.5, 9.75}, {30.125, 62.0}}, Square(10, 20, 40, 50)});
  for (int32_t kind : {UPenStyle::kCenterPen, UPenStyle::kOutsidePen}) {
    const auto path = PathOf(words);
    path->SetFillType(kClosedFrameFill);
    path->SetPenWidth(0x28000);
    path->SetPen({kind, UPenStyle::kRoundCap, UPenStyle::kRoundJoin, 0x40000});
    constexpr int kSize = 64;
    auto maskRow = [&](std::vector<Fixed>& cells, int y) {
      // The device is a single row: the pointer goes to row y of the shared buffer and the
      // rectangle starts at y. A call therefore writes only its own row.
      path->Mask(TBlitDevice{cells.data() + std::size_t(y) * kSize, kSize * 4u,
                             Rect{int16_t(y), 0, int16_t(y + 1), kSize}, 0},
                 kRenderAllRows);
    };
    FixedRect bounds;
    // Builds the list before the threads start, so they find it ready. The build count of 1 at the
    // end shows that no thread made another.
    path->GetBounds(bounds);
    std::vector<Fixed> serial(kSize * kSize, 0);
    for (int y = 0; y < kSize; ++y) maskRow(serial, y);

    std::vector<Fixed> parallel(kSize * kSize, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 16; ++t) {
      threads.emplace_back([&, t] {
        // Thread t takes rows t, t + 16, t + 32 and t + 48. No two threads share a row, so the
        // cells need no lock and only the path itself is used in common.
        for (int y = t; y < kSize; y += 16) maskRow(parallel, y);
      });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(parallel, serial);
    EXPECT_EQ(path->DisplayListBuilds(), 1u);
    // Requires some fully covered cells, since two empty masks would also be equal. The pen is 2.5
    // pixels wide, enough to cover whole pixels.
    EXPECT_TRUE(std::any_of(serial.begin(), serial.end(), [](Fixed c) { return c == 0x10000; }));
  }
}

}  // namespace
