#include "draw/CEdgeList.h"

#include <algorithm>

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

CEdgeList::CEdgeList(const CDisplayList* list)
    : mTransitionCount(static_cast<int32_t>(list->Transitions().size())),
      mTransitions(list->Transitions().empty() ? nullptr : list->Transitions().data()),
      mPoints(list->Points().empty() ? nullptr : list->Points().data()),
      mList(list) {}

CEdgeList::~CEdgeList() { Reset(); }

void CEdgeList::Reset() {
  for (BaseEdge* e : mActive) delete e;
  mActive.clear();
  mSorted = true;
  mNextTransition = 0;
}

void CEdgeList::InsertEdge(Fixed rowTop, Fixed upperY, Fixed lowerY, uint32_t code) {
  BaseEdge* e = mList->CreateEdge(code);
  const int64_t top = rowTop, bottom = top + 0x10000;
  const int64_t rowHeight = lowerY < bottom ? lowerY - top : 0x10000;
  if (upperY > rowTop) {
    e->UpdateEdgeSpan(std::min<int64_t>(lowerY, bottom) - upperY);
  } else {
    if (upperY < rowTop) e->AdvanceYBy(top - upperY);  // lines, curves and null edges stay themselves
    e->UpdateEdgeSpan(rowHeight);
  }
  if (mActive.empty()) {
    mActive.push_back(GridEdgeStart(e, rowTop));
    return;
  }
  if (upperY > rowTop) {
    // A segment that continues one of the row in the same direction joins it, so that the
    // join point adds no vertical piece.
    const int32_t column = PixelOf(e->CurrentX());
    for (BaseEdge*& k : mActive) {
      if (k->SpanLeft() <= column && column <= k->SpanRight() && k->EndX() == e->CurrentX() && k->EndY() == upperY &&
          k->Direction() == e->Direction()) {
        k = new DoubleEdge(rowTop, k, upperY, e);
        k->UpdateEdgeSpan(rowHeight);
        mSorted = false;
        return;
      }
    }
  }
  // Before the first edge whose span sorts after e's; found by halving while the array is in
  // span order, which a row with many edges starting in it needs.
  const auto place = mSorted ? std::upper_bound(mActive.begin(), mActive.end(), e, SpanBefore)
                             : std::find_if(mActive.begin(), mActive.end(),
                                            [&](const BaseEdge* k) { return SpanBefore(e, k); });
  mActive.insert(place, GridEdgeStart(e, rowTop));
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

// Stable, and cheap on the nearly sorted order of one row after another.
void CEdgeList::SortBySpan() {
  for (std::size_t i = 1; i < mActive.size(); ++i) {
    BaseEdge* e = mActive[i];
    std::size_t j = i;
    for (; j > 0 && SpanBefore(e, mActive[j - 1]); --j) mActive[j] = mActive[j - 1];
    mActive[j] = e;
  }
  mSorted = true;
}

int32_t CEdgeList::UpdateEdges(int32_t row) {
  const int64_t y = int64_t(row) * 0x10000;
  std::size_t kept = 0;
  for (std::size_t k = 0; k < mActive.size(); ++k) {
    if (y >= mActive[k]->EndY()) {
      delete mActive[k];
      continue;
    }
    mActive[kept] = mActive[k];
    Advance(kept, y);
    ++kept;
  }
  mActive.resize(kept);
  mSorted = std::is_sorted(mActive.begin(), mActive.end(), SpanBefore);
  for (; mNextTransition < mTransitionCount; ++mNextTransition) {
    const uint32_t code = mTransitions[mNextTransition];
    const Fixed upper = UpperY(code);
    if (upper >= y + 0x10000) break;
    const Fixed lower = LowerY(code);
    if (lower > y) InsertEdge(static_cast<Fixed>(y), upper, lower, code);
  }
  SortBySpan();
  const int64_t c = mNextTransition < mTransitionCount ? UpperY(mTransitions[mNextTransition]) : INT32_MAX;
  if (mActive.empty()) return PixelOf(c);
  int64_t m = INT64_MAX;
  for (const BaseEdge* e : mActive) m = std::min<int64_t>(m, e->EndY());
  return PixelOf(std::min(c, m + 0xFFFF));
}

void CEdgeList::AdvanceEdges(int32_t row) {
  const int64_t y = int64_t(row) * 0x10000;
  for (std::size_t k = 0; k < mActive.size(); ++k) Advance(k, y);
  SortBySpan();
}
