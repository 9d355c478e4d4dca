#include "filters/stylize/gluegun/MaskPathWalk.h"

#include <algorithm>
#include <cmath>

#include "compat/FixMath.h"
#include "draw/CPathGroup.h"
#include "draw/CurveMath.h"
#include "draw/LPath.h"
#include "draw/MatrixRecord.h"
#include "draw/UFixedPath.h"
#include "draw/UPenStyle.h"
#include "platform/math/Saturate.h"

namespace maskpath {

namespace {

// The fraction of a turn in [0, 1): just below a whole turn x − ⌊x⌋ rounds up to 1 in single
// precision (−1e-10 gives 1 − 1e-10), which stands for the largest fraction below it.
float Frac(float x) {
  const float f = x - std::floor(x);
  return f < 1.0f ? f : std::nextafter(1.0f, 0.0f);
}

// Backward and the two back-and-forth directions move a phase that sits on a whole turn just
// past it, so that 0 and 1 run backwards from just before the end.
float Raised(float p) { return Frac(p) < 0.00001f ? p + 0.00002f : p; }

// Whether ⌊p⌋ is odd, taken in floating point: ⌊p⌋ may lie far beyond any integer type.
// Negative odd values give a remainder of −1, which counts as even here and odd for
// Backward_Forward's test of evenness.
double FloorRemainder(float p) { return std::fmod(std::floor(static_cast<double>(p)), 2.0); }

float Fold(float p, int32_t direction, bool raise) {
  if (!std::isfinite(p)) p = 0.0f;
  switch (direction) {
    case kPathBackward:
      return Frac(-(raise ? Raised(p) : p));
    case kPathForwardBackward:
      if (raise) p = Raised(p);
      return FloorRemainder(p) == 1.0 ? Frac(-p) : Frac(p);
    case kPathBackwardForward:
      if (raise) p = Raised(p);
      return FloorRemainder(p) == 0.0 ? Frac(-p) : Frac(p);
    default:
      return Frac(p);
  }
}

// 2^30 × the fraction of the segment reached, rounded by adding a half and truncating; a
// segment of no length stands at its start.
Fract SegmentParameter(double length, double sum, double target) {
  if (!(length > 0.0)) return 0;
  return TruncateToInt32((length - (sum - target)) / length * 1073741824.0 + 0.5);
}

Fixed LinePoint(Fixed start, Fixed end, Fract t) {
  return PinToInt32(int64_t(start) + FracMul(PinToInt32(int64_t(end) - start), t));
}

void AppendContourSegments(const UFixedContour& contour, PathOutline& outline) {
  if (contour.GetPointCount() < 2) return;
  contour.BeginTraversal(nullptr, false);
  // A contour of n points gives at most n + 1 segments; the bound guards the walk.
  for (int32_t guard = contour.GetPointCount() + 1; guard > 0 && !contour.DoneTraversingQ(); --guard) {
    FixedSegment segment{};
    PathInfo info;
    if (contour.GetNextSegment(&segment) == kQuadraticSegment) {
      info.mIsCurve = true;
      info.mPoints[0] = segment.p0;
      info.mPoints[1] = segment.p1;
      info.mPoints[2] = segment.p2;
      info.mLength = CurveMath::GetCurveLength(FixedCurve{segment.p0, segment.p1, segment.p2});
    } else {
      info.mPoints[0] = segment.p0;
      info.mPoints[1] = segment.p1;
      info.mLength = CurveMath::GetLineLength(FixedLine{segment.p0, segment.p1});
    }
    outline.mLength += info.mLength;
    outline.mSegments.push_back(info);
  }
}

// The running sums of the segments' lengths from `start`, in order.
void AppendEnds(const PathInfo* first, const PathInfo* last, double start, std::vector<double>& ends) {
  double sum = start;
  for (const PathInfo* segment = first; segment != last; ++segment) {
    sum += segment->mLength;
    ends.push_back(sum);
  }
}

// The first entry of ends[first, last) above `target`, or `last`.
size_t FirstAbove(const std::vector<double>& ends, size_t first, size_t last, double target) {
  const auto begin = ends.begin();
  return size_t(std::upper_bound(begin + std::ptrdiff_t(first), begin + std::ptrdiff_t(last), target) - begin);
}

FixedPoint EndPoint(const PathInfo& segment) { return segment.mPoints[segment.mIsCurve ? 2 : 1]; }

Vector3 ToPosition(FixedPoint point) {
  return Vector3{static_cast<float>(point.x / 65536.0), static_cast<float>(point.y / 65536.0), 0.0f};
}

}  // namespace

float FoldSinglePhase(float p, int32_t direction) { return Fold(p, direction, true); }
float FoldMaskPhase(float p, int32_t direction) { return Fold(p, direction, false); }
float FoldCombinedPhase(float p) { return std::isfinite(p) ? Frac(p) : 0.0f; }

Vector3 PointOnSegment(const PathInfo& segment, double sum, double target) {
  const Fract t = SegmentParameter(segment.mLength, sum, target);
  const FixedPoint* p = segment.mPoints;
  FixedPoint point{};
  if (segment.mIsCurve) {
    point.x = CurveMath::EvaluateCurve(t, p[0].x, p[1].x, p[2].x);
    point.y = CurveMath::EvaluateCurve(t, p[0].y, p[1].y, p[2].y);
  } else {
    point.x = LinePoint(p[0].x, p[1].x, t);
    point.y = LinePoint(p[0].y, p[1].y, t);
  }
  return ToPosition(point);
}

std::optional<PathOutline> PathSet::WalkOutline(const LPath& path, const MatrixRecord& groupMap) {
  const EPathFillType fill = path.GetFillType();
  const FixedPath* shape = path.GetFixedPath();
  FixedPathPtr dashed;
  FixedPathPtr stroked;
  if (fill == kOpenFrameFill || fill == kClosedFrameFill) {
    const bool closed = fill == kClosedFrameFill;
    const FixedPath* undashed = nullptr;
    if (path.GetDash() != nullptr) {
      dashed = UPenStyle::BuildDashedPath(shape, closed, path.GetDash());
      undashed = shape;
      shape = dashed.get();
    }
    stroked = UPenStyle::BuildFillPath(shape, undashed, path.GetPenWidth(), path.GetPen(), closed);
    shape = stroked.get();
  } else if (fill != kWindingFill && fill != kEvenOddFill) {
    return std::nullopt;
  }
  if (shape == nullptr) return std::nullopt;

  MatrixRecord map = path.GetMap();
  ConcatMatrix(&groupMap, &map);
  PathOutline outline;
  outline.mOpen = fill == kOpenFrameFill;
  // A stroke's outline is a closed area; a path used unchanged is walked as it stands.
  const UFixedPath view(shape, &map, stroked != nullptr);
  if (view.GetContourCount() > 0) {
    if (const std::unique_ptr<UFixedContour> first = view.GetContour(1)) AppendContourSegments(*first, outline);
  }
  return outline;
}

PathSet::PathSet(const CPathGroup* group) {
  if (group == nullptr) return;
  for (int32_t i = 0; i < group->GetPathCount(); ++i) {
    const LPath* path = group->GetPath(i);
    if (path == nullptr) continue;
    std::optional<PathOutline> outline = WalkOutline(*path, group->GetMap());
    if (!outline) continue;

    mFirstSegments.push_back(static_cast<int32_t>(mJoined.size()));
    size_t kept = outline->mSegments.size();
    float length = 0.0f;
    for (const PathInfo& segment : outline->mSegments) length += static_cast<float>(segment.mLength);
    if (outline->mOpen) {
      // The outline runs along the path and back: keep the segments up to its middle.
      const float half = length * 0.5f;
      float sum = 0.0f;
      for (size_t j = 0; j < outline->mSegments.size(); ++j) {
        const float next = sum + static_cast<float>(outline->mSegments[j].mLength);
        if (next > half) {
          kept = j;
          break;
        }
        sum = next;
      }
      if (kept < outline->mSegments.size()) length = sum;
    }
    if (mBefore.empty()) mBefore.push_back(0.0);
    const PathInfo* segments = outline->mSegments.data();
    AppendEnds(segments, segments + kept, mBefore.back(), mJoinedEnds);
    mBefore.push_back(mBefore.back() + double(length));
    mKeptSegments.push_back(static_cast<int32_t>(kept));
    mJoined.insert(mJoined.end(), outline->mSegments.begin(), outline->mSegments.begin() + std::ptrdiff_t(kept));
    mPathLengths.push_back(length);
    mTotal += length;
    outline->mEnds.reserve(outline->mSegments.size());
    AppendEnds(segments, segments + outline->mSegments.size(), 0.0, outline->mEnds);
    mOutlines.push_back(std::move(*outline));
  }
}

std::optional<Vector3> PathSet::PointOnPath(int32_t k, float phase) const {
  if (k < 0 || k >= Count()) return std::nullopt;
  const PathOutline& outline = Outline(k);
  if (outline.mSegments.empty()) return std::nullopt;
  if (outline.mOpen) phase *= 0.5f;
  if (phase >= 1.0f) return ToPosition(EndPoint(outline.mSegments.back()));
  const double target = static_cast<double>(phase) * outline.mLength;
  // The first segment whose running sum passes the target.
  const size_t j = FirstAbove(outline.mEnds, 0, outline.mEnds.size(), target);
  if (j == outline.mEnds.size()) return std::nullopt;
  return PointOnSegment(outline.mSegments[j], outline.mEnds[j], target);
}

std::optional<Vector3> PathSet::PointOnJoinedPaths(float phase, int32_t direction) const {
  if (mJoined.empty()) return std::nullopt;
  double target = static_cast<double>(phase) * mTotal;
  // The first path whose running sum of lengths passes the target.
  const int32_t paths = static_cast<int32_t>(mPathLengths.size());
  const int32_t k = static_cast<int32_t>(FirstAbove(mBefore, 1, mBefore.size(), target)) - 1;
  if (k == paths) return ToPosition(EndPoint(mJoined.back()));
  const double before = mBefore[size_t(k)];

  const float length = mPathLengths[size_t(k)];
  const float u = static_cast<float>(target - before);
  switch (direction) {
    case kPathBackward:
      target = before + (length - u);
      break;
    case kPathForwardBackward:
      target = length / 2 > u ? before + 2.0 * u : before + 2.0 * (length - u);
      break;
    case kPathBackwardForward:
      target = length / 2 > u ? before + length - 2.0 * u : before + 2.0 * u - length;
      break;
    default:
      break;
  }
  const size_t first = static_cast<size_t>(mFirstSegments[size_t(k)]);
  if (first >= mJoined.size()) return std::nullopt;
  // The segments of path k carry their sums; past them (a target the rounding of the path
  // lengths puts beyond the path's own segments) the walk goes on into the next paths.
  const size_t end = first + static_cast<size_t>(mKeptSegments[size_t(k)]);
  const size_t hit = FirstAbove(mJoinedEnds, first, end, target);
  if (hit < end) return PointOnSegment(mJoined[hit], mJoinedEnds[hit], target);
  double sum = end > first ? mJoinedEnds[end - 1] : before;
  for (size_t j = end; j < mJoined.size(); ++j) {
    sum += mJoined[j].mLength;
    if (sum > target) return PointOnSegment(mJoined[j], sum, target);
  }
  return PointOnSegment(mJoined.back(), sum, target);
}

}  // namespace maskpath
