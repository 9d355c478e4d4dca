/*
 * Turns the sorted transitions into live edges, one pixel row at a time. UpdateEdges drops the
 * edges that have ended, moves the others to the new row's top, activates the transitions that
 * begin in the row, and sorts the edges by the columns they span; AdvanceEdges only moves and
 * sorts. Transitions are consumed in order of their upper ends, so rows must be visited from the
 * top down, with a Reset before starting over. The list owns the edges in mActive, and a
 * DoubleEdge there owns its two parts.
 */
#include "draw/CEdgeList.h"

#include <algorithm>
#include <memory>

#include "draw/PathTooComplex.h"

// Edges are built with the upper end first, so an upward segment swaps its ends and keeps its
// original sense as direction -1.
BaseEdge* CDisplayList::CreateEdge(uint32_t code) const {
  const uint32_t i = TransitionCode::Index(code);
  BaseEdge* edge;
  if (code & TransitionCode::kCurveBit) {
    const bool up = (code & TransitionCode::kUpwardBit) != 0;
    edge = new CurveEdge(mPoints[up ? i + 2 : i], mPoints[i + 1], mPoints[up ? i : i + 2]);
  } else {
    const FixedPoint upper = mPoints[TransitionCode::UpperIndex(code)];
    const FixedPoint lower = mPoints[TransitionCode::LowerIndex(code)];
    if (upper.y == lower.y) {
      edge = new NullEdge(upper, {lower.x, upper.y});
    } else {
      edge = new LineEdge(upper, lower);
    }
  }
  if (code & TransitionCode::kUpwardBit) edge->SetDirection(-1);
  return edge;
}

// Keeps raw pointers into the display list's arrays, so that list must outlive this object.
CEdgeList::CEdgeList(const CDisplayList* list)
    : mTransitionCount(static_cast<int32_t>(list->Transitions().size())),
      mTransitions(list->Transitions().empty() ? nullptr : list->Transitions().data()),
      mPoints(list->Points().empty() ? nullptr : list->Points().data()),
      mList(list) {}

CEdgeList::~CEdgeList() { Reset(); }

void CEdgeList::Reset(int32_t rightLimit) {
  for (BaseEdge* e : mActive) delete e;
  mActive.clear();
  mOpenEnds.clear();
  mOpenEndsIndexed = false;
  // INT32_MAX means no limit. Other limits are pixels turned into 16.16, in 64 bits because large
  // ones would not fit a Fixed.
  mRightLimit = rightLimit == INT32_MAX ? INT64_MAX : int64_t(rightLimit) * 0x10000;
  mSkippedBottom = INT64_MIN;
  mSegmentsActivated = 0;
  mNextTransition = 0;
}

bool CEdgeList::RightOfTarget(uint32_t code) const {
  // A curve lies within its control triangle.
  const uint32_t i = TransitionCode::Index(code);
  const uint32_t points = (code & TransitionCode::kCurveBit) ? 3 : 2;
  for (uint32_t k = 0; k < points; ++k) {
    // One point left of the limit keeps the segment; a point exactly on the limit counts as right
    // of it.
    if (mPoints[i + k].x < mRightLimit) return false;
  }
  return true;
}

// Only an edge that ends above the row's bottom can be continued within the row. The slot is a
// position in mActive, which holds only until the edges are sorted or compacted, so UpdateEdges
// empties the index before each row's activation.
void CEdgeList::AddOpenEnd(std::size_t slot, int32_t joins, Fixed rowTop) {
  const BaseEdge* e = mActive[slot];
  if (int64_t(e->EndY()) < int64_t(rowTop) + 0x10000) mOpenEnds.emplace(EndKey(e->EndX(), e->EndY()), OpenEnd{slot, joins});
}

void CEdgeList::IndexOpenEnds(Fixed rowTop) {
  for (std::size_t k = 0; k < mActive.size(); ++k) AddOpenEnd(k, 0, rowTop);
  mOpenEndsIndexed = true;
}

void CEdgeList::InsertEdge(Fixed rowTop, Fixed upperY, Fixed lowerY, uint32_t code) {
  std::unique_ptr<BaseEdge> e(mList->CreateEdge(code));
  ++mSegmentsActivated;
  const int64_t top = rowTop, bottom = top + 0x10000;
  const int64_t rowHeight = lowerY < bottom ? lowerY - top : 0x10000;
  if (upperY > rowTop) {
    // Covers just the part inside the row: with the row top at 0, a segment from 0x4000 to 0x20000
    // gives 0x10000 - 0x4000 = 0xC000.
    e->UpdateEdgeSpan(std::min<int64_t>(lowerY, bottom) - upperY);
  } else {
    if (upperY < rowTop) e->AdvanceYBy(top - upperY);  // lines, curves and null edges stay themselves
    e->UpdateEdgeSpan(rowHeight);
  }
  if (upperY > rowTop && !mActive.empty()) {
    // A segment that continues one of the row in the same direction joins it, so that the
    // join point adds no vertical piece. Of several such edges the first in the row's order
    // (the earlier activated) is taken.
    if (!mOpenEndsIndexed) IndexOpenEnds(rowTop);
    const int32_t column = PixelOf(e->CurrentX());
    const auto [first, last] = mOpenEnds.equal_range(EndKey(e->CurrentX(), upperY));
    auto found = last;
    for (auto it = first; it != last; ++it) {
      const BaseEdge* k = mActive[it->second.slot];
      if (k->SpanLeft() <= column && column <= k->SpanRight() && k->Direction() == e->Direction() &&
          (found == last || it->second.slot < found->second.slot)) {
        found = it;
      }
    }
    if (found != last) {
      const OpenEnd end = found->second;
      // Each join wraps the edge so far in another DoubleEdge, so this limit also bounds how deep
      // they nest.
      if (end.joins >= kMostJoinsPerRow) throw PathTooComplex("path has too many segments joined in one pixel row");
      mOpenEnds.erase(found);
      BaseEdge*& k = mActive[end.slot];
      // Ownership moves only after the new edge exists: if the allocation throws, e still owns the
      // new part and mActive the old one.
      BaseEdge* joined = new DoubleEdge(rowTop, k, upperY, e.get());
      e.release();
      k = joined;
      k->UpdateEdgeSpan(rowHeight);
      // The joined edge now ends where its new part ends, so a further segment of the same row can
      // join it there.
      AddOpenEnd(end.slot, end.joins + 1, rowTop);
      return;
    }
  }
  // Placed by span when the row's activation ends.
  if (mActive.size() == mActive.capacity()) mActive.reserve(2 * mActive.size() + 8);  // no throw past here
  mActive.push_back(GridEdgeStart(e.release(), rowTop));
  if (mOpenEndsIndexed) AddOpenEnd(mActive.size() - 1, 0, rowTop);
}

void CEdgeList::Advance(std::size_t k, int64_t rowTop) {
  BaseEdge* old = mActive[k];
  BaseEdge* next = old->AdvanceYBy(rowTop - old->CurrentY());
  if (next != old) {
    delete old;
    mActive[k] = next;
  }
  next->UpdateEdgeSpan(0x10000);
}

bool CEdgeList::SpanBefore(const BaseEdge* a, const BaseEdge* b) {
  return a->SpanLeft() < b->SpanLeft() || (a->SpanLeft() == b->SpanLeft() && a->SpanRight() < b->SpanRight());
}

// Stable: insertion on the nearly sorted order of one row after another, a merge sort (the
// same order) where a row's new edges come in any order.
void CEdgeList::SortBySpan() {
  if (mActive.size() > 64) {
    if (!std::is_sorted(mActive.begin(), mActive.end(), SpanBefore)) {
      std::stable_sort(mActive.begin(), mActive.end(), SpanBefore);
    }
    return;
  }
  for (std::size_t i = 1; i < mActive.size(); ++i) {
    BaseEdge* e = mActive[i];
    std::size_t j = i;
    for (; j > 0 && SpanBefore(e, mActive[j - 1]); --j) mActive[j] = mActive[j - 1];
    mActive[j] = e;
  }
}

int32_t CEdgeList::UpdateEdges(int32_t row) {
  const int64_t y = int64_t(row) * 0x10000;
  std::size_t kept = 0;
  for (std::size_t k = 0; k < mActive.size(); ++k) {
    // An edge ending exactly on the row top has no height in this row and goes as well. Those kept
    // close up over the deleted ones in unchanged order.
    if (y >= mActive[k]->EndY()) {
      delete mActive[k];
      continue;
    }
    mActive[kept] = mActive[k];
    Advance(kept, y);
    ++kept;
  }
  mActive.resize(kept);
  if (mOpenEndsIndexed) {
    mOpenEnds.clear();
    mOpenEndsIndexed = false;
  }
  for (; mNextTransition < mTransitionCount; ++mNextTransition) {
    const uint32_t code = mTransitions[mNextTransition];
    const Fixed upper = UpperY(code);
    if (upper >= y + 0x10000) break;
    const Fixed lower = LowerY(code);
    // Passes over segments that lie wholly above a first row further down the path, and horizontal
    // ones lying exactly on the row top.
    if (lower <= y) continue;
    if (RightOfTarget(code)) {
      mSkippedBottom = std::max<int64_t>(mSkippedBottom, lower);
      continue;
    }
    InsertEdge(static_cast<Fixed>(y), upper, lower, code);
  }
  SortBySpan();
  // Answers the next row that needs UpdateEdges: where the next transition begins or the first row
  // free of the earliest-ending edge, whichever comes first. An end at 0x28000 gives 0x37FFF, row
  // 3, and an end at 0x30000 gives 0x3FFFF, also row 3. The answer lies below the current row, as
  // later transitions begin under it and active edges end past its top.
  const int64_t c = mNextTransition < mTransitionCount ? UpperY(mTransitions[mNextTransition]) : INT32_MAX;
  if (mActive.empty()) return PixelOf(c);
  int64_t m = INT64_MAX;
  for (const BaseEdge* e : mActive) m = std::min<int64_t>(m, e->EndY());
  return PixelOf(std::min(c, m + 0xFFFF));
}

// Fit only for rows before the one UpdateEdges answered, since it neither removes ended edges nor
// activates new ones.
void CEdgeList::AdvanceEdges(int32_t row) {
  const int64_t y = int64_t(row) * 0x10000;
  for (std::size_t k = 0; k < mActive.size(); ++k) Advance(k, y);
  SortBySpan();
}
