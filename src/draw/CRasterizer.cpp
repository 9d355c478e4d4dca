/*
 * Turns a display list's edges into coverage runs, row by row. SetTarget clips the bounds to the
 * target and finds the first row with edges; GetNextRun is then called until it returns 0. It
 * draws runs from ProcessFill, whose position, edge index, winding and state persist between
 * calls, so one row can span many calls. At a row's end the edges are advanced, or updated when
 * their set changes.
 */
#include "draw/CRasterizer.h"

#include "draw/DrawStop.h"

#include <algorithm>

namespace {

// Entering and leaving are stretches where a single edge switches the fill on or off; overlapping
// is one where several edges may share a pixel.
enum : int32_t { kScanning = 0, kEntering = 1, kLeaving = 2, kOverlapping = 3 };

// The first pixel and the end (exclusive) of a bounds interval; a maximum on a pixel boundary
// does not reach into that pixel.
void PixelRange(Fixed low, Fixed high, int32_t* first, int32_t* end) {
  *first = PixelOf(low);
  *end = FractionOf(high) == 0 && PixelOf(high) != *first ? PixelOf(high) : PixelOf(high) + 1;
}

}  // namespace

CRasterizer::CRasterizer(const CDisplayList* list, int32_t fillType)
    : mBounds(list->Bounds()), mWindingMask(-1), mFillMode(fillType == kEvenOddFill ? 2 : 1), mEdgeList(list) {}

void CRasterizer::SetTarget(const Rect& rect, int32_t field) {
  int32_t firstRow, endRow, firstColumn, endColumn;
  PixelRange(mBounds.top, mBounds.bottom, &firstRow, &endRow);
  PixelRange(mBounds.left, mBounds.right, &firstColumn, &endColumn);
  // Bounds of no width or height are tested here because PixelRange would still give them one
  // pixel.
  bool empty = mBounds.left >= mBounds.right || mBounds.top >= mBounds.bottom || rect.left >= rect.right ||
               rect.top >= rect.bottom || firstRow >= rect.bottom || firstColumn >= rect.right ||
               rect.top >= endRow || rect.left >= endColumn;
  if (!empty) {
    mLeftLimit = std::max<int32_t>(firstColumn, rect.left);
    mRightLimit = std::min<int32_t>(endColumn, rect.right);
    mTopLimit = std::max<int32_t>(firstRow, rect.top);
    mBottomLimit = std::min<int32_t>(endRow, rect.bottom);
    mRowStep = 1;
    if (field == kRenderFieldOne || field == kRenderFieldTwo) {
      mRowStep = 2;
      // Field 1 takes the even rows, field 2 the odd ones, in the rectangle's coordinates.
      if (((field - 1) ^ mTopLimit) & 1) ++mTopLimit;
      // The shift to the field's first row can pass the end: rows 5 to 6 (exclusive) hold no even
      // row, so field 1 starts at 6 and is empty.
      empty = mTopLimit >= mBottomLimit;
    }
  }
  if (empty) {
    mLeftLimit = rect.left;
    // Limits that end before they begin skip the column loop in GetNextRun, and the row step of 0
    // makes repeated calls return 0 at the same row.
    mRightLimit = rect.left - 1;
    mTopLimit = rect.top;
    mBottomLimit = rect.top - 1;
    mNextEventRow = rect.top - 1;
    mRowStep = 0;
  }
  mCurrentX = mLeftLimit;
  mCurrentRow = mTopLimit;
  if (mTopLimit < mBottomLimit) {
    mEdgeList.Reset(mRightLimit);
    mEdgeList.Reserve(8);
    // A mask of −1 keeps the whole winding and 1 keeps its parity, so a winding of 2 is inside for
    // non-zero and outside for even-odd.
    mWindingMask = mFillMode == 1 ? -1 : 1;
    mFillState = kScanning;
    if (!FindActiveRow()) mCurrentX = mRightLimit;
  }
}

bool CRasterizer::FindActiveRow() {
  for (;;) {
    mNextEventRow = std::min(mEdgeList.UpdateEdges(mCurrentRow), mBottomLimit);
    if (drawstop::Step(int64_t(mEdgeList.Edges().size()) + 1)) return false;
    if (!mEdgeList.Edges().empty()) return true;
    // With a step of 2 the row must keep its parity: from row 4 with the next event at 7, the
    // search goes on at 8.
    mCurrentRow = mRowStep == 1 ? mNextEventRow : mNextEventRow + ((mNextEventRow ^ mCurrentRow) & 1);
    if (mCurrentRow >= mBottomLimit) return false;
  }
}

int32_t CRasterizer::GetNextRun(BlitRun* run) {
  for (;;) {
    // Each run and each row's edges count towards the next question whether to stop; once
    // stopped, the rows end here.
    if (drawstop::Step()) {
      mCurrentRow = mBottomLimit;
      mCurrentX = mRightLimit;
      run->y = mCurrentRow;
      return 0;
    }
    while (mCurrentX < mRightLimit) {
      if (mEdgeList.Edges().empty()) return 0;
      const int32_t n = ProcessFill(run);
      // Stretches without coverage are dropped here; the position has already moved past them.
      if (n > 0 && run->coverage != 0) {
        run->y = mCurrentRow;
        return n;
      }
    }
    drawstop::Step(int64_t(mEdgeList.Edges().size()));
    mCurrentRow += mRowStep;
    if (mCurrentRow >= mBottomLimit) {
      run->y = mCurrentRow;
      return 0;
    }
    // Before the event row the set of edges is unchanged and moving them is enough; from that row
    // on, AdvanceEdges may not be used.
    if (mCurrentRow < mNextEventRow) {
      mEdgeList.AdvanceEdges(mCurrentRow);
    } else if (!FindActiveRow()) {
      mCurrentX = mRightLimit;
      run->y = mCurrentRow;
      return 0;
    }
    mCurrentX = mLeftLimit;
  }
}

int32_t CRasterizer::ProcessFill(BlitRun* run) {
  const std::vector<BaseEdge*>& edges = mEdgeList.Edges();
  if (mFillState == kScanning) {
    // In this state the position is at the left limit just when a row begins, so the winding is
    // counted afresh from the first edge.
    if (mCurrentX <= mLeftLimit) {
      mEdgeIndex = 0;
      mWindingTotal = 0;
      mInside = false;
    }
    while (mCurrentX < mRightLimit && mFillState == kScanning) {
      const BaseEdge* e = edges[mEdgeIndex];
      const int32_t l = e->SpanLeft(), r = e->SpanRight();
      if (mCurrentX < l) {
        // No edge touches the pixels up to the span, so they are one full run or a gap.
        const int32_t end = std::min(l, mRightLimit);
        if (mInside) {
          *run = {mCurrentX, mCurrentRow, 0x10000};
          const int32_t n = end - mCurrentX;
          mCurrentX = end;
          return n;
        }
        mCurrentX = end;
      } else if (mCurrentX >= r) {
        // The edge is wholly left of the position, so its direction now counts for what follows.
        mWindingTotal += e->Direction();
        mInside = Inside(mWindingTotal);
        if (++mEdgeIndex == edges.size()) {
          // Segments left out right of the target close the fill only beyond it.
          const int32_t n = mInside && mEdgeList.SkippedRightCross(mCurrentRow) ? mRightLimit - mCurrentX : 0;
          if (n > 0) *run = {mCurrentX, mCurrentRow, 0x10000};
          mCurrentX = mRightLimit;
          return n;
        }
      } else {
        const int32_t l2 = mEdgeIndex + 1 < edges.size() ? edges[mEdgeIndex + 1]->SpanLeft() : mRightLimit;
        const bool after = Inside(mWindingTotal + e->Direction());
        if (mCurrentX >= l2) {
          // Stretches are cut at the right limit, so the state is back to scanning when the row
          // ends.
          mPendingCount = std::min(r, mRightLimit) - mCurrentX;
          mFillState = kOverlapping;
        } else {
          // Stops where the next span begins: for spans 3 to 9 and from 6 on, pixels 3 to 5 have
          // one edge and 6 to 8 are overlapping.
          const int32_t end = std::min({r, l2, mRightLimit});
          if (after != mInside) {
            mFillState = mInside ? kLeaving : kEntering;
            mPendingCount = end - mCurrentX;
          } else if (after) {
            *run = {mCurrentX, mCurrentRow, 0x10000};
            // The fill holds on both sides of the edge, as when a non-zero winding goes from 1 to
            // 2, so its pixels are full.
            const int32_t n = end - mCurrentX;
            mCurrentX = end;
            return n;
          } else {
            mCurrentX = end;
          }
        }
      }
    }
    if (mFillState == kScanning) return 0;
  }
  // One pixel at a time across the stretch; pixels of no coverage are passed over here.
  BaseEdge* e = edges[mEdgeIndex];
  for (;;) {
    Fixed coverage;
    if (mFillState == kEntering) {
      // The fill lies right of an entering edge: a left area of 0x4000 leaves a coverage of
      // 0xC000.
      coverage = 0x10000 - e->GetPixelLeftArea(0x10000, mCurrentX);
    } else if (mFillState == kLeaving) {
      coverage = e->GetPixelLeftArea(0x10000, mCurrentX);
    } else {
      coverage = HasIntersection() ? ProcessIntersection() : ProcessOnePixel();
    }
    *run = {mCurrentX, mCurrentRow, coverage};
    ++mCurrentX;
    if (--mPendingCount == 0) {
      mFillState = kScanning;
      return 1;
    }
    if (coverage != 0) return 1;
  }
}

std::size_t CRasterizer::MeetingEdgeCount() const {
  const std::vector<BaseEdge*>& edges = mEdgeList.Edges();
  // The current edge is counted untested; the scan may stop at the first span beyond the pixel
  // because edges are ordered by span left.
  std::size_t n = 1;
  while (mEdgeIndex + n < edges.size() && edges[mEdgeIndex + n]->SpanLeft() <= mCurrentX) ++n;
  return n;
}

Fixed CRasterizer::ProcessOnePixel() {
  const std::vector<BaseEdge*>& edges = mEdgeList.Edges();
  int32_t w = mWindingTotal;
  bool inside = Inside(w);
  Fixed sum = 0, max = 0;
  const std::size_t end = mEdgeIndex + MeetingEdgeCount();
  for (std::size_t k = mEdgeIndex; k < end; ++k) {
    const Fixed a = edges[k]->GetPixelLeftArea(0x10000, mCurrentX);
    Fixed d = 0;
    // The running maximum counts shared area once. For left areas 0x4000 and 0xC000 with windings
    // 0, 1, 0, the second step adds 0x8000, which is the coverage.
    if (a > max) {
      d = a - max;
      max = a;
    }
    if (inside) sum += d;
    w += edges[k]->Direction();
    inside = Inside(w);
  }
  if (inside) sum += 0x10000 - max;
  return std::min(sum, 0x10000);
}

bool CRasterizer::HasIntersection() {
  const std::vector<BaseEdge*>& edges = mEdgeList.Edges();
  const std::size_t end = mEdgeIndex + MeetingEdgeCount();
  for (std::size_t k = mEdgeIndex; k + 1 < end; ++k) {
    // Neighbours out of order at the row's top or bottom make a single left-to-right pass over the
    // whole pixel unreliable.
    if (edges[k]->CurrentX() > edges[k + 1]->CurrentX() ||
        edges[k]->GetXAt(0x10000) > edges[k + 1]->GetXAt(0x10000)) {
      return true;
    }
  }
  return false;
}

Fixed CRasterizer::ProcessIntersection() {
  const std::vector<BaseEdge*>& edges = mEdgeList.Edges();
  const std::size_t n = edges[mEdgeIndex]->SpanLeft() <= mCurrentX ? MeetingEdgeCount() : 0;
  mCrossing.resize(n);
  for (std::size_t j = 0; j < n; ++j) {
    BaseEdge* e = edges[mEdgeIndex + j];
    mCrossing[j] = {e, e->CurrentX(), 0};
  }
  const auto byX = [](const Crossing& a, const Crossing& b) { return a.x < b.x; };
  Fixed coverage = 0;
  constexpr Fixed kStrip = 0x2000;
  // Eight strips of 0x2000 make up the pixel's height, and the order of the edges is settled anew
  // for each.
  for (Fixed hs = kStrip; hs <= 0x10000; hs += kStrip) {
    // Order the edges by their x at the top of the sub-strip; equal x keep their order.
    if (n > 32) {
      std::stable_sort(mCrossing.begin(), mCrossing.end(), byX);
    } else {
      for (std::size_t i = 1; i < n; ++i) {
        for (std::size_t j = i; j > 0 && byX(mCrossing[j], mCrossing[j - 1]); --j) std::swap(mCrossing[j], mCrossing[j - 1]);
      }
    }
    int32_t w = mWindingTotal;
    Fixed sum = 0, max = 0;
    for (Crossing& c : mCrossing) {
      const Fixed a = c.edge->GetPixelLeftArea(hs, mCurrentX);
      // The left area runs from the top of the row down to hs, so the strip's share is the
      // difference: 0x3000 after 0x1800 leaves 0x1800.
      const Fixed d = a - c.area;
      c.area = a;
      Fixed increase = 0;
      if (d > max) {
        increase = d - max;
        max = d;
      }
      if (Inside(w)) sum += increase;
      w += c.edge->Direction();
    }
    // What lies right of the last edge is the rest of the strip's own area, 0x2000, not of the
    // whole pixel.
    if (Inside(w)) sum += kStrip - max;
    if (sum > 0) coverage += sum;
    if (hs != 0x10000) {
      // The bottom of this strip is the top of the next, where the edges are sorted again.
      for (Crossing& c : mCrossing) c.x = c.edge->GetXAt(hs);
    }
  }
  return coverage;
}
