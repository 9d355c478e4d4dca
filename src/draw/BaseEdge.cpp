#include "draw/BaseEdge.h"

#include <algorithm>

void BaseEdge::UpdateEdgeSpan(int64_t dy) {
  const Fixed next = GetXAt(dy);
  const Fixed lo = std::min(mCurrentX, next), hi = std::max(mCurrentX, next);
  mSpanLeft = PixelOf(lo);
  // An edge that only reaches a column's left side does not touch that column.
  const bool touchesOnlyLeftSide = FractionOf(hi) == 0 && PixelOf(hi) != PixelOf(lo);
  mSpanRight = PixelOf(hi) + (touchesOnlyLeftSide ? 0 : 1);
}
