// Points along the outlines of a group of paths: each path's outline (a stroked path becomes
// the outline of its stroke), its walked segments and lengths, the point at a phase on one
// path, and the point at a phase on all paths joined end to end. Outlines are built once, when
// the set is made, with tables of their running lengths: a point costs a binary search over
// them, not a walk from the start. The paths are not kept.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "draw/FixedTypes.h"
#include "draw/MatrixRecord.h"
#include "platform/math/Geometry.h"

class CPathGroup;
class LPath;

// The zero-based item of the "Path Direction" popup.
enum MaskPathDirection : int32_t {
  kPathForward = 0,
  kPathBackward = 1,
  kPathForwardBackward = 2,
  kPathBackwardForward = 3,
};

// One walked segment of an outline: a line (p0, p1) or a quadratic (p0, control p1, p2).
struct PathInfo {
  double mLength = 0.0;
  FixedPoint mPoints[3]{};
  bool mIsCurve = false;
};

namespace maskpath {

// True for the two directions that run a path forth and back.
inline bool RunsBothWays(int32_t direction) {
  return direction == kPathForwardBackward || direction == kPathBackwardForward;
}

// The phase in [0, 1) of the single phase p (the position angle over 360, or over 180 for the
// two back-and-forth directions) along one path. A phase that is not finite counts as 0.
float FoldSinglePhase(float p, int32_t direction);
// The same for one mask's own phase (its expansion times 0.01 or 0.02): no raise for Backward.
float FoldMaskPhase(float p, int32_t direction);
// The phase of the joined paths: the fraction alone (the direction acts along the path hit).
float FoldCombinedPhase(float p);

// The outline's walk of one path: the full segment list and its length.
struct PathOutline {
  bool mOpen = false;  // an open stroke: its outline runs along the path and back
  std::vector<PathInfo> mSegments;
  double mLength = 0.0;
  // The running sum of the lengths at each segment's end, summed in order from 0 as a walk
  // from the start sums them (a PathSet fills it), so a point is found by a binary search.
  std::vector<double> mEnds;
};

class PathSet {
 public:
  // Builds the outline of every path of the group that has one, in group order.
  explicit PathSet(const CPathGroup* group);

  // Paths with an outline.
  int32_t Count() const { return static_cast<int32_t>(mOutlines.size()); }
  const PathOutline& Outline(int32_t k) const { return mOutlines[static_cast<size_t>(k)]; }
  // Each path's length, an open path cut at the middle of its outline, in path order.
  const std::vector<float>& PathLengths() const { return mPathLengths; }
  double TotalLength() const { return mTotal; }

  // The point at phase p of path k's outline (an open path's phase halved, so that the first
  // half, the path itself, spans 0 to 1); none for a path of no length below phase 1.
  std::optional<Vector3> PointOnPath(int32_t k, float phase) const;
  // The point at phase (0 to 1) of the paths joined end to end, the direction applied along the
  // path the phase falls on; none without segments.
  std::optional<Vector3> PointOnJoinedPaths(float phase, int32_t direction) const;

  // The outline a path is walked along: the path itself for the filled types, the outline of
  // its stroke for the framed types (after cutting it into dashes when it carries a dash),
  // nothing for other types. The segments come from the first contour, forwards.
  static std::optional<PathOutline> WalkOutline(const LPath& path, const MatrixRecord& groupMap);

 private:
  std::vector<PathOutline> mOutlines;
  // The joined walk: the segments of every path, an open path's cut at its middle.
  std::vector<PathInfo> mJoined;
  std::vector<int32_t> mFirstSegments;
  std::vector<float> mPathLengths;
  double mTotal = 0.0;
  // The running sum of the path lengths before each path (one more entry than paths), and for
  // the kept segments of each path the running sum at their ends, started from that path's
  // sum: the sums the walk along the joined paths forms, so that both searches can halve.
  std::vector<double> mBefore;
  std::vector<double> mJoinedEnds;
  std::vector<int32_t> mKeptSegments;
};

// The point on a segment at the distance `target` within a walk whose running sum reaches
// `sum` at the segment's end.
Vector3 PointOnSegment(const PathInfo& segment, double sum, double target);

}  // namespace maskpath
