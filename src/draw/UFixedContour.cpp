/*
 * Turns one contour of on-curve and off-curve points into lines and quadratics, or cubics where
 * asked, mapping points as it reaches them. BeginTraversal sets the start point and the index of
 * the next point to use; GetNextSegment moves that index and the current point on, so a line or
 * quadratic starts where the last segment ended. DoneTraversingQ reads the same index and is to be
 * asked before each step.
 */
#include "draw/UFixedContour.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "draw/CubicQuadratics.h"
#include "draw/PolarPoints.h"
#include "draw/PortableWide.h"

namespace {

// A perspective point at or behind the eye goes 8192 pixels out on the side of its numerator.
Fixed PinnedBehindEye(const wide& numerator) {
  // Only the high word is tested, so a numerator from 0 to 2^32 − 1 gives 0, while every negative
  // one has a high word below 0.
  return numerator.hi > 0 ? 0x20000000 : numerator.hi == 0 ? 0 : Fixed(0xE0000000);
}

Fixed PinnedFar(int32_t v) {
  if (v >= -0x20000000 && v <= 0x20000000) return v;
  return v < -0x1FFFFFFF ? Fixed(0xE0000000) : 0x20000000;
}

int32_t WalkedCount(const FixedContour* contour, bool closed) {
  const int32_t n = contour->pointCount;
  if (n <= 0) return 0;
  // A closed contour that repeats its first point at the end walks it once. A lone point stays.
  const FixedPoint* p = contour->Points();
  if (closed && n >= 2 && !contour->IsOffCurve(0) && !contour->IsOffCurve(n - 1) && p[n - 1] == p[0]) return n - 1;
  return n;
}

FixedPoint Average(FixedPoint a, FixedPoint b) {
  AveragePoints(&a, b);
  return a;
}

}  // namespace

// The matrix is copied, so `map` must not be null but need not outlive the view; the points stay
// in the contour.
UFixedContour::UFixedContour(const FixedContour* contour, const MatrixRecord* map, bool closed, bool findCubics)
    : mContour(contour), mMap(*map), mMapType(GetMatrixType(map)), mClosed(closed), mFindCubics(findCubics),
      mPoints(contour->Points()), mPointCount(WalkedCount(contour, closed)) {}

bool UFixedContour::IsOnCurve(int32_t i) const {
  if (mPointCount <= 0) return true;
  // Wrapping lets the forward walk ask about index n, which is point 0, when it draws the closing
  // line.
  i %= mPointCount;
  if (i < 0) i += mPointCount;
  return !mContour->IsOffCurve(i);
}

FixedPoint UFixedContour::MappedPoint(int32_t i) const {
  assert(i >= 0 && i < mPointCount);
  FixedPoint p = mPoints[i];
  MapOnePoint(&p);
  return p;
}

void UFixedContour::GetPoints(int32_t start, int32_t count, FixedPoint* destination) const {
  if (count <= 0) return;
  // The bound is the stored count, not the walked one, so a repeated closing point can still be
  // copied.
  assert(start >= 1 && int64_t(start) - 1 + count <= mContour->pointCount);
  std::memcpy(destination, mPoints + (start - 1), sizeof(FixedPoint) * std::size_t(count));
  if (mMapType != kIdentityMatrixType) TransformFixedPoints(&mMap, destination, count);
}

void UFixedContour::MapOnePoint(FixedPoint* point) const {
  if (mMapType == kIdentityMatrixType) return;
  if (mMapType != kPerspectiveMatrixType) {
    TransformFixedPoints(&mMap, point, 1);
    return;
  }
  const auto& m = mMap.matrix;
  const int32_t x = point->x, y = point->y;
  wide W, X, Y, term;
  // The factor 0x10000 brings the matrix's constant terms to the scale of the products with Fixed
  // coordinates, so that they can be added.
  WideMultiply(m[2][2], 0x10000, &W);
  WideAdd(&W, WideMultiply(x, m[0][2], &term));
  WideAdd(&W, WideMultiply(y, m[1][2], &term));
  WideMultiply(x, m[0][0], &X);
  WideAdd(&X, WideMultiply(y, m[1][0], &term));
  WideAdd(&X, WideMultiply(m[2][0], 0x10000, &term));
  WideMultiply(x, m[0][1], &Y);
  WideAdd(&Y, WideMultiply(y, m[1][1], &term));
  WideAdd(&Y, WideMultiply(m[2][1], 0x10000, &term));

  if (WideToInt64(W) <= 0) {
    *point = {PinnedBehindEye(X), PinnedBehindEye(Y)};
    return;
  }
  // Bring W to at most 31 bits and X, Y to 2^30 times the same scale without leaving 63 bits,
  // so that one 64-by-32 division gives each coordinate in Fixed.
  const int32_t scaleW = PortableWideScale(&W);
  // `room` is the left shift X and Y will get, 30 − shift. With W's top bit at 40, shift is 10 and
  // room 20; X at 45 would reach 65, so shift becomes 13, which puts X at 62 and W at 27.
  int32_t shift = 0, room = 30;
  if (scaleW > 30) shift = scaleW - 30, room = 60 - scaleW;
  const int32_t scaleXY = std::max(PortableWideScale(&X), PortableWideScale(&Y));
  if (scaleXY + room > 62) shift = scaleXY - 32;
  WideShift(&W, shift);
  WideShift(&X, shift - 30);
  WideShift(&Y, shift - 30);
  const auto divisor = static_cast<int32_t>(W.lo);
  *point = {PinnedFar(WideDivide(&X, divisor, nullptr)), PinnedFar(WideDivide(&Y, divisor, nullptr))};
}

FixedPoint UFixedContour::BeginTraversal(FixedPoint* start, bool reverse) const {
  const int32_t n = mPointCount;
  mReverse = reverse;
  FixedPoint first{};
  if (n <= 0) {
    mIndex = 0;
  } else if (!reverse) {
    // mIndex is the next point to consume. It stays 0 when point 0 is a control, since that
    // control still needs its quadratic.
    mIndex = 0;
    first = MappedPoint(0);
    if (!IsOnCurve(0)) {
      // The walk starts at the on-curve point before the leading control.
      first = IsOnCurve(n - 1) ? MappedPoint(n - 1) : Average(first, MappedPoint(n - 1));
    } else {
      mIndex = 1;
    }
  } else {
    mIndex = n - 1;
    if (!IsOnCurve(n - 1)) {
      first = IsOnCurve(0) ? MappedPoint(0) : Average(MappedPoint(0), MappedPoint(n - 1));
    } else if (mClosed && IsOnCurve(0)) {
      first = MappedPoint(0);  // the closing segment is walked first
    } else {
      // On an open contour, or when point 0 is a control, the last point is itself the start and
      // is already used up.
      first = MappedPoint(n - 1);
      mIndex = n - 2;
    }
  }
  mStartPoint = mCurrentPoint = first;
  if (start != nullptr) *start = first;
  return first;
}

int32_t UFixedContour::GetNextSegment(FixedSegment* segment) const {
  if (mPointCount <= 0) {
    *segment = {mCurrentPoint, mCurrentPoint, {}, {}};
    return kLineSegment;
  }
  return mReverse ? NextSegmentBackwards(segment) : NextSegmentForwards(segment);
}

int32_t UFixedContour::NextSegmentForwards(FixedSegment* segment) const {
  const int32_t n = mPointCount;
  // Index n stands for point 0, the end of the closing line; the step then leaves mIndex at n + 1,
  // which ends the walk.
  const FixedPoint q = MappedPoint(mIndex < n ? mIndex : 0);
  if (IsOnCurve(mIndex)) {
    *segment = {mCurrentPoint, q, {}, {}};
    mCurrentPoint = q;
    ++mIndex;
    return kLineSegment;
  }
  if (mFindCubics) {
    // A cubic must start on-curve, so within a run already begun as quadratics this gives 0 and
    // the rest stay quadratics. With controls 1 and 2 between on-curve points 0 and 3, mIndex goes
    // from 1 to 4.
    if (const int32_t run = GetCubicSegment(mIndex - 1, segment); run > 0) {
      mIndex += run + 1;
      mCurrentPoint = segment->p3;
      return kCubicSegment;
    }
  }
  FixedPoint end;
  if (mIndex < n - 1) {
    end = MappedPoint(mIndex + 1);
    if (!IsOnCurve(mIndex + 1)) {
      end = Average(end, q);  // the implied on-curve point between two controls
    } else {
      // An on-curve end is consumed together with its control; after an implied end the next
      // control is left for the following call.
      ++mIndex;
    }
  } else {
    // The last control curves back to the start point, be it point 0 or the midpoint between the
    // last and first controls.
    end = mStartPoint;
  }
  *segment = {mCurrentPoint, q, end, {}};
  mCurrentPoint = end;
  ++mIndex;
  return kQuadraticSegment;
}

int32_t UFixedContour::NextSegmentBackwards(FixedSegment* segment) const {
  const int32_t n = mPointCount;
  const int32_t index = std::clamp(mIndex, 0, n - 1);
  const FixedPoint q = MappedPoint(index);
  if (IsOnCurve(index)) {
    *segment = {mCurrentPoint, q, {}, {}};
    mCurrentPoint = q;
    --mIndex;
    return kLineSegment;
  }
  // Control 0 takes the last point as its neighbour, which brings the walk back to its start.
  const int32_t before = index == 0 ? n - 1 : index - 1;
  FixedPoint end = MappedPoint(before);
  if (!IsOnCurve(before)) {
    end = Average(end, q);
  } else {
    --mIndex;
  }
  *segment = {mCurrentPoint, q, end, {}};
  mCurrentPoint = end;
  --mIndex;
  return kQuadraticSegment;
}

bool UFixedContour::DoneTraversingQ() const {
  const int32_t n = mPointCount;
  if (n <= 0) return true;
  if (mReverse) return mIndex < 0;
  if (mIndex < n) return false;
  // A closed square of four on-curve points has mIndex 4 after three lines: the closing line is
  // due, and drawing it makes mIndex 5.
  if (mIndex > n || !mClosed) return true;
  // On a closed contour the closing line is still to come unless a control at either end
  // already brought the walk back to its start.
  return !IsOnCurve(0) || !IsOnCurve(n - 1);
}

int32_t UFixedContour::GetCubicSegment(int32_t index, FixedSegment* segment) const {
  const int32_t n = mPointCount;
  if (index < 0 || index >= n || !IsOnCurve(index)) return 0;
  int32_t run = 0;
  while (index + 1 + run < n && !IsOnCurve(index + 1 + run)) ++run;
  // The run must end at an on-curve point inside the contour; one that would wrap round to point 0
  // is not tried.
  if (run == 0 || index + 1 + run >= n) return 0;

  TCubic cubic;
  // The cubic is recovered from the stored points and only its four control points are mapped, so
  // the matrix does not affect whether a cubic is found.
  if (!RecoverCubic(mPoints[index], mPoints + index + 1, run, mPoints[index + run + 1], &cubic)) return 0;
  FixedPoint points[4] = {cubic.p0, cubic.p1, cubic.p2, cubic.p3};
  if (mMapType != kIdentityMatrixType) TransformFixedPoints(&mMap, points, 4);
  *segment = {points[0], points[1], points[2], points[3]};
  return run;
}
