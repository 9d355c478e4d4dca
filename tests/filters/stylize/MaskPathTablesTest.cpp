// The points of long paths (star masks of 4096 curved vertices reaching 46000 pixels out,
// stroked as the host's masks are, closed and open, and filled) found through the tables of
// running lengths equal, bit for bit, those of the walk from each path's start over a table of
// phases and directions, on one path and on the paths joined end to end.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <optional>
#include <vector>

#include "draw/CFixedPathBuilder.h"
#include "draw/CPathGroup.h"
#include "draw/LPath.h"
#include "filters/stylize/gluegun/MaskPathWalk.h"

namespace {

using namespace maskpath;

constexpr Fixed Px(double v) { return Fixed(v * 65536.0); }

// A star of `vertices` points about (160, 90), its tips `outer` pixels out, every side a cubic.
std::unique_ptr<LPath> Star(int vertices, double outer, double inner, EPathFillType fill, double turn) {
  auto at = [&](int i) {
    const double a = turn + 2.0 * std::numbers::pi * double(i) / double(vertices);
    const double r = i % 2 == 0 ? outer : inner;
    return std::pair{160.0 + r * std::cos(a), 90.0 + r * std::sin(a)};
  };
  CFixedPathBuilder builder;
  const auto [x0, y0] = at(0);
  builder.MoveTo(Px(x0), Px(y0));
  for (int i = 1; i <= vertices; ++i) {
    const auto [xa, ya] = at(i - 1);
    const auto [xb, yb] = at(i % vertices);
    builder.CurrentContour()->Curve3To(Px(xa + (xb - xa) / 3.0 + 40.0), Px(ya + (yb - ya) / 3.0 - 25.0),
                                       Px(xa + 2.0 * (xb - xa) / 3.0 - 30.0), Px(ya + 2.0 * (yb - ya) / 3.0 + 20.0),
                                       Px(xb), Px(yb));
  }
  std::unique_ptr<LPath> path = builder.GetLPath();
  path->SetFillType(fill);
  return path;
}

std::unique_ptr<CPathGroup> Stars() {
  auto group = std::make_unique<CPathGroup>();
  group->AddPath(Star(4096, 46000.0, 300.0, kClosedFrameFill, 0.0), 0);
  group->AddPath(Star(1024, 8000.0, 50.0, kOpenFrameFill, 0.3), 0);
  group->AddPath(Star(512, 20000.0, 900.0, kEvenOddFill, 1.1), 0);
  return group;
}

// The point at a phase of one outline walked from its start (a path's own walk).
std::optional<Vector3> WalkedPoint(const PathOutline& outline, float phase) {
  if (outline.mSegments.empty()) return std::nullopt;
  if (outline.mOpen) phase *= 0.5f;
  if (phase >= 1.0f) {
    const PathInfo& last = outline.mSegments.back();
    const FixedPoint end = last.mPoints[last.mIsCurve ? 2 : 1];
    return Vector3{float(end.x / 65536.0), float(end.y / 65536.0), 0.0f};
  }
  const double target = double(phase) * outline.mLength;
  double sum = 0.0;
  for (const PathInfo& segment : outline.mSegments) {
    sum += segment.mLength;
    if (sum > target) return PointOnSegment(segment, sum, target);
  }
  return std::nullopt;
}

// The point at a phase of the joined paths, every sum run from the first path: the kept
// segments (an open path's cut at the middle of its outline) in one list.
struct Joined {
  std::vector<PathInfo> segments;
  std::vector<size_t> firsts;
};

Joined JoinedSegments(const PathSet& set) {
  Joined out;
  std::vector<PathInfo>& joined = out.segments;
  std::vector<size_t>& firsts = out.firsts;
  for (int32_t k = 0; k < set.Count(); ++k) {
    const PathOutline& outline = set.Outline(k);
    firsts.push_back(joined.size());
    float length = 0.0f;
    for (const PathInfo& s : outline.mSegments) length += float(s.mLength);
    size_t kept = outline.mSegments.size();
    if (outline.mOpen) {
      float sum = 0.0f;
      for (size_t j = 0; j < outline.mSegments.size(); ++j) {
        const float next = sum + float(outline.mSegments[j].mLength);
        if (next > length * 0.5f) {
          kept = j;
          break;
        }
        sum = next;
      }
    }
    joined.insert(joined.end(), outline.mSegments.begin(), outline.mSegments.begin() + std::ptrdiff_t(kept));
  }
  return out;
}

std::optional<Vector3> WalkedJoinedPoint(const PathSet& set, const Joined& walk, float phase, int32_t direction) {
  const std::vector<PathInfo>& joined = walk.segments;
  if (joined.empty()) return std::nullopt;
  const std::vector<float>& lengths = set.PathLengths();
  double target = double(phase) * set.TotalLength(), before = 0.0;
  size_t k = 0;
  for (; k < lengths.size(); ++k) {
    if (before + lengths[k] > target) break;
    before += lengths[k];
  }
  if (k == lengths.size()) {
    const FixedPoint end = joined.back().mPoints[joined.back().mIsCurve ? 2 : 1];
    return Vector3{float(end.x / 65536.0), float(end.y / 65536.0), 0.0f};
  }
  const float length = lengths[k], u = float(target - before);
  if (direction == kPathBackward) target = before + (length - u);
  if (direction == kPathForwardBackward) target = length / 2 > u ? before + 2.0 * u : before + 2.0 * (length - u);
  if (direction == kPathBackwardForward) target = length / 2 > u ? before + length - 2.0 * u : before + 2.0 * u - length;
  double sum = before;
  for (size_t j = walk.firsts[k]; j < joined.size(); ++j) {
    sum += joined[j].mLength;
    if (sum > target) return PointOnSegment(joined[j], sum, target);
  }
  return PointOnSegment(joined.back(), sum, target);
}

bool Same(const std::optional<Vector3>& a, const std::optional<Vector3>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || (std::memcmp(&a->x, &b->x, sizeof(float)) == 0 && std::memcmp(&a->y, &b->y, sizeof(float)) == 0 &&
                std::memcmp(&a->z, &b->z, sizeof(float)) == 0);
}

}  // namespace

TEST(MaskPathTables, PointsEqualTheWalkFromTheStart) {
  const auto group = Stars();
  const PathSet set(group.get());
  ASSERT_EQ(set.Count(), 3);
  const Joined joined = JoinedSegments(set);
  for (int32_t k = 0; k < set.Count(); ++k) {
    EXPECT_GE(set.Outline(k).mSegments.size(), 512u) << "path " << k;
    EXPECT_EQ(set.Outline(k).mEnds.size(), set.Outline(k).mSegments.size()) << "path " << k;
  }
  const float angles[] = {-725.0f, -360.0f, -90.0f, -0.001f, 0.0f, 0.0001f, 1.0f, 17.3f,  45.0f, 89.99f,
                          90.0f,   179.9f,  180.0f, 180.01f, 270.0f, 333.3f, 359.999f, 360.0f, 725.5f, 35999.0f};
  const int32_t directions[] = {kPathForward, kPathBackward, kPathForwardBackward, kPathBackwardForward};
  long compared = 0;
  for (int32_t direction : directions)
    for (float angle : angles) {
      const float single = FoldSinglePhase(angle / (RunsBothWays(direction) ? 180.0f : 360.0f), direction);
      for (int32_t k = 0; k < set.Count(); ++k)
        for (float phase : {single, FoldMaskPhase(angle * 0.01f, direction), 100.0f}) {
          EXPECT_TRUE(Same(set.PointOnPath(k, phase), WalkedPoint(set.Outline(k), phase)))
              << "path " << k << " direction " << direction << " angle " << angle << " phase " << phase;
          ++compared;
        }
      for (float phase : {FoldCombinedPhase(angle / 360.0f), 0.0f, 100.0f, 0.99999994f}) {
        EXPECT_TRUE(Same(set.PointOnJoinedPaths(phase, direction), WalkedJoinedPoint(set, joined, phase, direction)))
            << "joined, direction " << direction << " angle " << angle << " phase " << phase;
        ++compared;
      }
    }
  // Every fine step of one path, where neighbouring phases fall into neighbouring segments.
  for (int i = 0; i <= 4000; ++i) {
    const float phase = float(i) / 4000.0f;
    ASSERT_TRUE(Same(set.PointOnPath(0, phase), WalkedPoint(set.Outline(0), phase))) << "phase " << phase;
    ASSERT_TRUE(Same(set.PointOnJoinedPaths(phase, kPathForward), WalkedJoinedPoint(set, joined, phase, kPathForward)))
        << "joined phase " << phase;
  }
  EXPECT_GT(compared, 0);
}
