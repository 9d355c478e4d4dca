/*
 * Walks a quadratic edge downwards and measures how much of a pixel lies beside it. SetNextXAt
 * turns a height into a parameter and then into x, and AdvanceYBy makes that prepared position the
 * current one. GetPixelLeftArea works on the strip between the two, so the next position must be
 * set before it is called.
 */
#include <algorithm>
#include <cstdlib>

#include "draw/BaseEdge.h"
#include "draw/CurveMath.h"
#include "draw/EdgeArithmetic.h"
#include "draw/EdgeColumnFrame.h"

CurveEdge::CurveEdge(FixedPoint upper, FixedPoint control, FixedPoint lower)
    : mX0(upper.x), mY0(upper.y), mX1(control.x), mY1(control.y) {
  mCurrentX = mNextX = upper.x;
  mCurrentY = upper.y;
  mEndX = lower.x;
  mEndY = lower.y;
}

void CurveEdge::SetNextXAt(int64_t dy) {
  const int64_t y = int64_t(mCurrentY) + dy;
  if (y >= mEndY) {
    mNextX = mEndX;
    mNextT = kFractOne;
    return;
  }
  // With y taken off all three heights, the root is where the curve reaches y. The search starts
  // from the original points, not from the last position, so rounding does not build up from row
  // to row.
  mNextT = EdgeArithmetic::FindRoot(mY0 - y, mY1 - y, mEndY - y);
  mNextX = CurveMath::EvaluateCurve(mNextT, mX0, mX1, mEndX);
}

BaseEdge* CurveEdge::AdvanceYBy(int64_t dy) {
  if (dy != mCachedOffset) SetNextXAt(dy);
  // The start has moved, so the prepared position must not be reused for a later step of the same
  // size.
  mCachedOffset = 0;
  mCurrentX = mNextX;
  mCurrentT = mNextT;
  mCurrentY = static_cast<Fixed>(std::min<int64_t>(int64_t(mCurrentY) + dy, mEndY));
  return this;
}

Fixed CurveEdge::GetPixelLeftArea(Fixed h, int32_t px) {
  EdgeColumnFrame f = EdgeColumnFrame::Of(*this, h, px);
  const Fixed tail = f.Tail(h, px, mEndX);
  if (px < f.lo) return f.g + tail;
  if (px > f.hi) return tail;

  const int64_t bottom = int64_t(mCurrentY) + f.g;
  const Fixed topFraction = FractionOf(mCurrentY);
  // The row fraction at which the curve crosses the column side at x.
  auto crossing = [&](int64_t x) -> Fixed {
    const Fract t = std::clamp(EdgeArithmetic::FindRoot(mX0 - x, mX1 - x, mEndX - x), std::min(mCurrentT, mNextT),
                               std::max(mCurrentT, mNextT));
    const int64_t y = std::clamp<int64_t>(CurveMath::EvaluateCurve(t, mY0, mY1, mEndY), mCurrentY, bottom);
    const Fixed fraction = FractionOf(y);
    // A crossing on the lower row line has fraction 0 but means a full row. From 2.25 down to 3.0
    // the height must come out as 1 − 0.25, not 0 − 0.25.
    return fraction == 0 && y != mCurrentY ? 0x10000 : fraction;
  };
  const int64_t leftSide = int64_t(px) * 0x10000, rightSide = leftSide + 0x10000;
  Fixed e, F;
  if (f.startsIn) {
    e = topFraction;
  } else {
    e = crossing(f.right ? leftSide : rightSide);
  }
  if (f.endsIn) {
    F = FractionOf(bottom) == 0 ? 0x10000 : FractionOf(bottom);
  } else {
    F = crossing(f.right ? rightSide : leftSide);
  }

  // The mean position over the strip, by Simpson's rule through the middle height.
  Fixed mean = (f.a + f.b + 1) >> 1;
  if (std::abs(f.a - f.b) > 10) {
    const int64_t ym = f.startsIn && f.endsIn ? int64_t(mCurrentY) + ((f.g + 1) >> 1)
                                              : int64_t(mCurrentY) - topFraction + ((e + F + 1) >> 1);
    const Fract t = EdgeArithmetic::FindRoot(mY0 - ym, mY1 - ym, mEndY - ym);
    const Fixed xm = FractionOf(CurveMath::EvaluateCurve(t, mX0, mX1, mEndX));
    // Simpson's (a + 4m + b) / 6, split up so that the sum stays small: 0, 0.6 and 0.9 give 0.15 +
    // 0.4 = 0.55. The middle is known only as a fraction of some column, so one outside the ends
    // is dropped and their plain mean is kept.
    if (xm >= std::min(f.a, f.b) && xm <= std::max(f.a, f.b)) mean = (f.a + f.b) / 6 + 2 * (xm / 3);
  }
  if (f.x0 == f.x1 || (f.startsIn && f.endsIn)) return (f.g == 0x10000 ? mean : FixMul(mean, f.g)) + tail;

  const Fixed area = FixMul(mean, F - e);
  Fixed result = area;
  if (!f.right && !f.startsIn) {
    // Before a leftward curve enters through the right side, the rows above lie wholly to its left
    // and count in full.
    result = area + (e - topFraction);
  } else if (f.right) {  // entered through the left side or leaves through the right
    // Rows below the exit of a rightward curve count in full: leaving at 0.25 of a full row adds
    // 0.75.
    result = area + (f.g - (F - topFraction));
  }
  return result + tail;
}
