/*
 * Steps a straight edge down in y and computes how much of a pixel column lies to its left within
 * a strip. Each x is interpolated from the line's end points, not from the previous x, so rounding
 * does not build up from row to row.
 */
#include <algorithm>

#include "draw/BaseEdge.h"
#include "draw/EdgeArithmetic.h"
#include "draw/EdgeColumnFrame.h"

LineEdge::LineEdge(FixedPoint upper, FixedPoint lower) : mStartX(upper.x), mStartY(upper.y) {
  mCurrentX = mNextX = upper.x;
  mCurrentY = upper.y;
  mEndX = lower.x;
  mEndY = lower.y;
}

void LineEdge::SetNextXAt(int64_t dy) {
  const int64_t y = int64_t(mCurrentY) + dy;
  // Stopping at the end point also keeps a zero-height line from dividing by 0.
  if (y >= mEndY) {
    mNextX = mEndX;
    return;
  }
  mNextX = static_cast<Fixed>(mStartX + EdgeArithmetic::MulDivRound(int64_t(mEndX) - mStartX, y - mStartY,
                                                                     int64_t(mEndY) - mStartY));
}

BaseEdge* LineEdge::AdvanceYBy(int64_t dy) {
  // When dy equals mCachedOffset, mNextX already holds this step's x. The offset is then cleared,
  // because the same dy from the new y means another height.
  if (dy != mCachedOffset) SetNextXAt(dy);
  mCachedOffset = 0;
  mCurrentX = mNextX;
  mCurrentY = static_cast<Fixed>(std::min<int64_t>(int64_t(mCurrentY) + dy, mEndY));
  return this;
}

Fixed LineEdge::GetPixelLeftArea(Fixed h, int32_t px) {
  EdgeColumnFrame f = EdgeColumnFrame::Of(*this, h, px);
  const Fixed tail = f.Tail(h, px, mEndX);
  if (px < f.lo) return f.g + tail;
  if (px > f.hi) return tail;
  // Within one column the part to the left is a trapezoid: mean width times height.
  if (f.x0 == f.x1 || (f.startsIn && f.endsIn)) {
    const Fixed mean = (f.a + f.b + 1) >> 1;
    return (f.g == 0x10000 ? mean : FixMul(mean, f.g)) + tail;
  }
  // Heights below the current y where the line crosses the column's sides.
  const int64_t dx = int64_t(mEndX) - mStartX, dyLine = int64_t(mEndY) - mStartY;
  const int64_t d = f.right ? int64_t(px) * 0x10000 - f.x0 : (int64_t(px) + 1) * 0x10000 - f.x0;
  // The line enters the column at height e and leaves at F. From (0, 0) to (2.0, 1.0) with h =
  // 1.0, column 0 has e = 0 and F = 0.5: 0.25 beside the line plus 0.5 below its exit gives 0.75.
  const int64_t e = f.startsIn ? 0 : std::min<int64_t>(f.g, EdgeArithmetic::MulDivRound(d, dyLine, dx));
  const int64_t exitD = f.right ? d + 0x10000 : d - 0x10000;
  const int64_t F = f.endsIn ? f.g : std::min<int64_t>(f.g, EdgeArithmetic::MulDivRound(exitD, dyLine, dx));
  const Fixed area = FixMul((f.a + f.b) >> 1, static_cast<Fixed>(F - e));
  Fixed result = area;
  if (!f.right && !f.startsIn) {
    result = area + static_cast<Fixed>(e);  // above the entry the column lies wholly left
  } else if (f.right && !f.endsIn) {
    result = area + static_cast<Fixed>(f.g - F);
  }
  return result + tail;
}
