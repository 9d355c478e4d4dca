#include <algorithm>

#include "draw/BaseEdge.h"

NullEdge::NullEdge(FixedPoint start, FixedPoint end) : mStartX(start.x), mStartY(start.y) {
  mCurrentX = start.x;
  mCurrentY = start.y;
  mNextX = end.x;
  mEndX = end.x;
  mEndY = end.y;
}

BaseEdge* NullEdge::AdvanceYBy(int64_t dy) {
  mCachedOffset = 0;
  mCurrentY = static_cast<Fixed>(int64_t(mCurrentY) + dy);
  return this;
}

Fixed NullEdge::GetPixelLeftArea(Fixed h, int32_t px) {
  const int32_t column = PixelOf(mEndX);
  if (px > column) return 0;
  // A horizontal edge acts as a vertical one at its right end, from its height to the row's
  // bottom.
  const Fixed height = mStartY == mEndY ? std::min(h, 0x10000 - FractionOf(mStartY)) : h;
  return px < column ? height : FixMul(FractionOf(mEndX), height);
}
