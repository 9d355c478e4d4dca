/*
 * Lets two edges that meet at a split height act as one until the next advance. Queries measure
 * from the wrapper's own top and go to the first edge above the split, the second below it, or
 * both. The wrapper owns both edges; AdvanceYBy dissolves it, freeing the first and handing the
 * second on to the caller. GridEdgeStart uses this to let an edge that begins inside a row start
 * at the row's top.
 */
#include <algorithm>

#include "draw/BaseEdge.h"

DoubleEdge::DoubleEdge(Fixed currentY, BaseEdge* first, Fixed split, BaseEdge* second)
    : mOwnY(currentY), mSplit(split), mFirst(first), mSecond(second) {
  mDirection = first->mDirection;
  mCurrentX = mNextX = first->mCurrentX;
  mCurrentY = first->mCurrentY;
  mEndX = second->mEndX;
  mEndY = second->mEndY;
}

DoubleEdge::~DoubleEdge() {
  // After AdvanceYBy both pointers are null, so nothing handed on is freed here.
  delete mFirst;
  delete mSecond;
}

void DoubleEdge::SetNextXAt(int64_t dy) {
  const int64_t y = int64_t(mOwnY) + dy;
  if (y < mSplit) {
    mNextX = mFirst->GetXAt(dy);
    return;
  }
  const int64_t d = y - mSplit;
  mNextX = d <= 0 ? mSecond->mCurrentX : mSecond->GetXAt(d);
}

BaseEdge* DoubleEdge::AdvanceYBy(int64_t dy) {
  const int64_t d = int64_t(mOwnY) + dy - mSplit;
  delete mFirst;
  mFirst = nullptr;
  BaseEdge* second = mSecond;
  mSecond = nullptr;
  // The first edge is given up even if the step ends at or above the split; the second then starts
  // unmoved.
  if (d <= 0) return second;
  BaseEdge* next = second->AdvanceYBy(d);
  // An advance may return a different edge, and the one it replaces is then freed by whoever
  // advanced it.
  if (next != second) delete second;
  return next;
}

void DoubleEdge::UpdateEdgeSpan(int64_t dy) {
  const int64_t above = int64_t(mSplit) - mOwnY;
  if (dy < above) {
    mFirst->UpdateEdgeSpan(dy);
    mSpanLeft = mFirst->mSpanLeft;
    mSpanRight = mFirst->mSpanRight;
    return;
  }
  mFirst->UpdateEdgeSpan(above);
  mSecond->UpdateEdgeSpan(dy - above);
  mSpanLeft = std::min(mFirst->mSpanLeft, mSecond->mSpanLeft);
  mSpanRight = std::max(mFirst->mSpanRight, mSecond->mSpanRight);
}

Fixed DoubleEdge::GetPixelLeftArea(Fixed h, int32_t px) {
  const Fixed above = static_cast<Fixed>(std::min<int64_t>(h, int64_t(mSplit) - mOwnY));
  Fixed area = above > 0 ? mFirst->GetPixelLeftArea(above, px) : 0;
  if (int64_t(mOwnY) + h > mSplit) area += mSecond->GetPixelLeftArea(h - above, px);
  return area;
}

BaseEdge* GridEdgeStart(BaseEdge* edge, Fixed rowTop) {
  if (FractionOf(edge->CurrentY()) == 0) return edge;
  auto* pad = new NullEdge({edge->CurrentX(), rowTop}, {edge->CurrentX(), edge->CurrentY()});
  // The wrapper takes its direction from its first edge, so the pad must carry that of the real
  // one.
  if (edge->Direction() < 0) pad->SetDirection(-1);
  auto* wrapper = new DoubleEdge(rowTop, pad, edge->CurrentY(), edge);
  // The span covers one row, or less if the edge ends sooner.
  wrapper->UpdateEdgeSpan(int64_t(edge->EndY()) > int64_t(rowTop) + 0x10000 ? 0x10000
                                                                            : int64_t(edge->EndY()) - rowTop);
  return wrapper;
}
