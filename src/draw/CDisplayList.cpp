/*
 * Flattens a mapped path into one point array and a sorted list of segment codes that CEdgeList
 * walks from the top down. The constructor appends each contour's start point, and every segment
 * then adds just its further points, so consecutive segments share their common point. Curves are
 * checked and cut into pieces first, and those that fail the check are stored as lines. The codes
 * are sorted once, after all contours are in.
 */
#include "draw/CDisplayList.h"

#include <algorithm>
#include <new>

#include "draw/CurveMath.h"
#include "draw/DrawStop.h"
#include "draw/PathTooComplex.h"
#include "draw/UFixedContour.h"
#include "draw/UFixedPath.h"

namespace {

bool LinearPartIsZero(const MatrixRecord& m) {
  return m.matrix[0][0] == 0 && m.matrix[0][1] == 0 && m.matrix[1][0] == 0 && m.matrix[1][1] == 0;
}

// dx/dy of the chord in Fixed, the differences in 64 bits so segments of any length compare.
Fixed ChordSlope(FixedPoint upper, FixedPoint lower) {
  if (lower.y == upper.y) return INT32_MAX;
  // The result is 16.16 as well: a chord 2 pixels across and 4 down gives 0x20000 * 65536 /
  // 0x40000 = 0x8000, or 0.5.
  return FixMathDetail::RoundedQuotient((int64_t(lower.x) - upper.x) * 65536, int64_t(lower.y) - upper.y);
}

}  // namespace

int32_t CompareTransitions(const FixedPoint* points, uint32_t a, uint32_t b) {
  const FixedPoint ua = points[TransitionCode::UpperIndex(a)];
  const FixedPoint ub = points[TransitionCode::UpperIndex(b)];
  if (ua.y != ub.y) return ua.y < ub.y ? 1 : -1;
  if (ua.x != ub.x) return ua.x < ub.x ? 1 : -1;
  const FixedPoint la = points[TransitionCode::LowerIndex(a)];
  const FixedPoint lb = points[TransitionCode::LowerIndex(b)];
  if (la == lb) return 0;
  const Fixed sa = ChordSlope(ua, la), sb = ChordSlope(ub, lb);
  return sa < sb ? 1 : sa == sb ? 0 : -1;
}

CDisplayList::CDisplayList(const FixedPath* path, const MatrixRecord* map, EPathFillType fillType)
    : mFillType(fillType) {
  // Such a map sends the whole path to one point, so the list stays empty and its bounds stay
  // inverted.
  if (map && LinearPartIsZero(*map)) return;
  const UFixedPath view(path, map, fillType != kOpenFrameFill);
  const int32_t contours = view.GetContourCount();
  // If drawstop ends the loops early, the segments gathered so far are still sorted below, so the
  // list is consistent but incomplete.
  for (int32_t number = 1; number <= contours && !drawstop::Stopped(); ++number) {
    const std::unique_ptr<UFixedContour> contour = view.GetContour(number);
    if (!contour) continue;
    const int32_t count = contour->GetPointCount();
    if (count <= 0) continue;
    FixedPoint start{};
    contour->BeginTraversal(&start, false);
    AppendPoint(start);
    ExtendBounds(start);
    // A lone point counts towards the points and the bounds but yields no transition.
    if (count == 1) continue;
    while (!contour->DoneTraversingQ() && !drawstop::Step()) {
      FixedSegment s;
      const int32_t kind = contour->GetNextSegment(&s);
      if (kind == kLineSegment) {
        AddTransition(FixedLine{s.p0, s.p1});
        continue;
      }
      FixedCurve curve{s.p0, s.p1, s.p2};
      // On false, p0 and p1 of the curve as CheckCurve leaves it are the ends of the line that
      // replaces it.
      if (!CurveMath::CheckCurve(&curve)) {
        AddTransition(FixedLine{curve.p0, curve.p1});
        continue;
      }
      // A quadratic turns at most once in x and once in y, so cutting it there gives at most three
      // pieces.
      FixedCurve pieces[3];
      const int32_t n = CurveMath::RemoveInflections(curve, pieces);
      for (int32_t i = 0; i < n; ++i) AddTransition(pieces[i]);
    }
  }
  // A stable sort gives the order of inserting each code after the codes it does not sort
  // before, without the quadratic cost of inserting one at a time.
  const FixedPoint* points = mPoints.data();
  std::stable_sort(mTransitions.begin(), mTransitions.end(),
                   [points](uint32_t a, uint32_t b) { return CompareTransitions(points, a, b) > 0; });
}

void CDisplayList::AppendPoint(FixedPoint point) {
  // A code has 24 bits for the index; a larger one would spill into the offset bits above it.
  if (mPoints.size() >= std::size_t(TransitionCode::kMaxPoints)) {
    throw PathTooComplex("path has more points than a display list indexes (2^24)");
  }
  mPoints.push_back(point);
}

void CDisplayList::ExtendBounds(FixedPoint p) {
  mBounds.left = std::min(mBounds.left, p.x);
  mBounds.top = std::min(mBounds.top, p.y);
  mBounds.right = std::max(mBounds.right, p.x);
  mBounds.bottom = std::max(mBounds.bottom, p.y);
}

void CDisplayList::AddTransition(const FixedLine& line) {
  const FixedPoint p0 = line.start, p1 = line.end;
  // Nothing needs appending, as the last stored point already equals p1.
  if (p0 == p1) return;
  // The segment begins at the last stored point, so its start must have been appended just before.
  // With 5 points stored, i is 4, and an upward line gets the code 0x24000004: lower end at index
  // 4, upper end at index 5.
  const auto i = static_cast<uint32_t>(mPoints.size() - 1);
  // A horizontal line counts as down when it runs to the right, so its upper end is its left end,
  // the order NullEdge requires.
  const bool down = p0.y < p1.y || (p0.y == p1.y && p0.x < p1.x);
  AppendPoint(p1);
  mTransitions.push_back(i | (down ? TransitionCode::kLineDown : TransitionCode::kLineUp));
  ExtendBounds(p1);
}

void CDisplayList::AddTransition(const FixedCurve& piece) {
  FixedCurve curve = piece;
  if (!CurveMath::CheckCurve(&curve)) {
    AddTransition(FixedLine{curve.p0, curve.p1});
    return;
  }
  const auto i = static_cast<uint32_t>(mPoints.size() - 1);
  const bool down = curve.p0.y < curve.p2.y || (curve.p0.y == curve.p2.y && curve.p0.x < curve.p2.x);
  AppendPoint(curve.p1);
  AppendPoint(curve.p2);
  mTransitions.push_back(i | (down ? TransitionCode::kCurveDown : TransitionCode::kCurveUp));
  ExtendBounds(curve.p2);
}

// Moving every point by the same amount keeps the order of the transitions, so no new sort is
// needed. An empty list is left alone because its bounds hold the extreme values, which an offset
// could overflow.
void CDisplayList::Translate(Fixed dx, Fixed dy) {
  if (mPoints.empty()) return;
  for (FixedPoint& p : mPoints) p = {p.x + dx, p.y + dy};
  mBounds = {mBounds.left + dx, mBounds.top + dy, mBounds.right + dx, mBounds.bottom + dy};
}

void CDisplayList::InitializeDistanceCache(TDistanceCache* cache) const {
  if (!mPoints.empty()) {
    *cache = {mPoints.front(), {0, 0, 0, 0, 0}};
  } else {
    *cache = {{0, 0}, {INT32_MAX, INT32_MAX, INT32_MAX, 0, 0}};
  }
}
