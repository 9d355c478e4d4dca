// Points along paths the test builds (filled paths, so the outline is the path itself and every
// point has a value by hand): the direction rules at whole and partial turns, curve lengths
// against the closed form, the joined paths of two squares, and phases that are not finite.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "draw/CFixedPathBuilder.h"
#include "draw/CPathGroup.h"
#include "draw/CurveMath.h"
#include "draw/LPath.h"
#include "filters/stylize/gluegun/MaskPathWalk.h"

namespace {

using namespace maskpath;

constexpr Fixed Px(double v) { return Fixed(v * 65536.0); }

std::unique_ptr<LPath> Polyline(const std::vector<std::pair<double, double>>& points) {
  CFixedPathBuilder builder;
  builder.MoveTo(Px(points[0].first), Px(points[0].second));
  for (size_t i = 1; i < points.size(); ++i) builder.CurrentContour()->LineTo(Px(points[i].first), Px(points[i].second));
  std::unique_ptr<LPath> path = builder.GetLPath();
  path->SetFillType(kEvenOddFill);
  return path;
}

// A closed square walked as a polyline back to its first corner.
std::unique_ptr<LPath> Square(double x, double y, double side) {
  return Polyline({{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}, {x, y}});
}

std::unique_ptr<CPathGroup> Group(std::vector<std::unique_ptr<LPath>> paths) {
  auto group = std::make_unique<CPathGroup>();
  for (auto& path : paths) group->AddPath(std::move(path), 0);
  return group;
}

std::unique_ptr<CPathGroup> OneSquare() {
  std::vector<std::unique_ptr<LPath>> paths;
  paths.push_back(Square(0, 0, 100));
  return Group(std::move(paths));
}

// The single phase of an angle, as the provider takes it for one path.
float PhaseOf(float degrees, int32_t direction) {
  return FoldSinglePhase(degrees / (RunsBothWays(direction) ? 180.0f : 360.0f), direction);
}

struct SquareCase {
  int32_t direction;
  float degrees;
  float x, y;
};

TEST(MaskPathWalk, SquareFollowsEachDirection) {
  const SquareCase cases[] = {
      {kPathForward, 0, 0, 0},
      {kPathForward, 90, 100, 0},
      {kPathForward, 180, 100, 100},
      {kPathForward, 270, 0, 100},
      {kPathForward, 360, 0, 0},
      // Phase 0.99998: just before the end of the closing side.
      {kPathBackward, 0, 0, 0.008f},
      {kPathBackward, 360, 0, 0.008f},
      {kPathBackward, 90, 0, 100},
      {kPathForwardBackward, 45, 100, 0},
      {kPathForwardBackward, 225, 0, 100},
      // A negative phase runs forwards: −0.25 folds to 0.75.
      {kPathForwardBackward, -45, 0, 100},
      {kPathBackwardForward, 45, 0, 100},
      {kPathBackwardForward, 225, 100, 0},
      {kPathBackwardForward, -45, 0, 100},
  };
  const auto group = OneSquare();
  const PathSet paths(group.get());
  ASSERT_EQ(paths.Count(), 1);
  EXPECT_FLOAT_EQ(paths.PathLengths()[0], 400.0f);
  for (const SquareCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "direction " << c.direction << " at " << c.degrees);
    const auto point = paths.PointOnPath(0, PhaseOf(c.degrees, c.direction));
    ASSERT_TRUE(point.has_value());
    EXPECT_NEAR(point->x, c.x, 0.002);
    EXPECT_NEAR(point->y, c.y, 0.002);
    EXPECT_EQ(point->z, 0.0f);
  }
}

TEST(MaskPathWalk, QuadraticLengthAndMidpointMatchTheCurve) {
  CFixedPathBuilder builder;
  builder.MoveTo(Px(0), Px(0));
  builder.CurrentContour()->Curve2To(Px(50), Px(100), Px(100), Px(0));
  std::unique_ptr<LPath> curve = builder.GetLPath();
  curve->SetFillType(kEvenOddFill);
  std::vector<std::unique_ptr<LPath>> list;
  list.push_back(std::move(curve));
  const auto group = Group(std::move(list));
  const PathSet paths(group.get());
  ASSERT_EQ(paths.Count(), 1);

  // Arc length of B(t) = (100 t, 200 t (1 − t)): ∫ √(100² + (200 − 400 t)²) dt over [0, 1].
  const auto primitive = [](double u) { return 0.5 * (u * std::sqrt(1 + u * u) + std::asinh(u)); };
  const double exact = 2.0 * 100.0 / 4.0 * primitive(2.0);
  EXPECT_NEAR(exact, 147.894, 0.001);
  EXPECT_NEAR(paths.PathLengths()[0], exact, exact * 0.001);

  const auto mid = paths.PointOnPath(0, 0.5f);
  ASSERT_TRUE(mid.has_value());
  const Fract half = 1 << 29;
  EXPECT_NEAR(mid->x, CurveMath::EvaluateCurve(half, Px(0), Px(50), Px(100)) / 65536.0, 0.01);
  EXPECT_NEAR(mid->y, CurveMath::EvaluateCurve(half, Px(0), Px(100), Px(0)) / 65536.0, 0.01);
}

struct JoinedCase {
  int32_t direction;
  float x, y;
};

TEST(MaskPathWalk, JoinedSquaresPlaceTheHalfwayPointOnTheSecond) {
  // Perimeters 100 and 300: half of 400 lies 100 pixels into the second square.
  std::vector<std::unique_ptr<LPath>> list;
  list.push_back(Square(0, 0, 25));
  list.push_back(Square(200, 0, 75));
  const auto group = Group(std::move(list));
  const PathSet paths(group.get());
  EXPECT_DOUBLE_EQ(paths.TotalLength(), 400.0);
  const JoinedCase cases[] = {
      {kPathForward, 275, 25},           // 100 into the second
      {kPathBackward, 225, 75},          // 200 into it
      {kPathForwardBackward, 225, 75},   // 200
      {kPathBackwardForward, 275, 25},   // 100
  };
  for (const JoinedCase& c : cases) {
    SCOPED_TRACE(c.direction);
    const auto point = paths.PointOnJoinedPaths(FoldCombinedPhase(180.0f / 360.0f), c.direction);
    ASSERT_TRUE(point.has_value());
    EXPECT_NEAR(point->x, c.x, 0.002);
    EXPECT_NEAR(point->y, c.y, 0.002);
  }
  // Past the end: the last point of the last path.
  const auto end = paths.PointOnJoinedPaths(100.0f, kPathForward);
  ASSERT_TRUE(end.has_value());
  EXPECT_NEAR(end->x, 200, 0.002);
  EXPECT_NEAR(end->y, 0, 0.002);
}

TEST(MaskPathWalk, PhasesThatAreNotFiniteFoldToZero) {
  const float inf = std::numeric_limits<float>::infinity();
  const float values[] = {std::numeric_limits<float>::quiet_NaN(), inf, -inf, 1e30f, -1e30f};
  for (int32_t direction = kPathForward; direction <= kPathBackwardForward; ++direction) {
    for (float p : values) {
      SCOPED_TRACE(testing::Message() << direction << " " << p);
      const float single = FoldSinglePhase(p, direction);
      const float own = FoldMaskPhase(p, direction);
      EXPECT_TRUE(single >= 0.0f && single < 1.0f);
      EXPECT_TRUE(own >= 0.0f && own < 1.0f);
      // Forward lands on the start for each of them.
      if (direction == kPathForward) EXPECT_EQ(single, 0.0f);
    }
  }
  EXPECT_EQ(FoldCombinedPhase(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

TEST(MaskPathWalk, PhasesJustBelowAWholeTurnStayBelowOne) {
  for (float p : {-1e-10f, -1e-30f, 2.0f - 1e-9f, -3.0f - 1e-9f}) {
    for (int32_t direction = kPathForward; direction <= kPathBackwardForward; ++direction) {
      SCOPED_TRACE(testing::Message() << direction << " " << p);
      for (float folded : {FoldSinglePhase(p, direction), FoldMaskPhase(p, direction), FoldCombinedPhase(p)}) {
        EXPECT_TRUE(folded >= 0.0f && folded < 1.0f) << folded;
      }
    }
  }
}

TEST(MaskPathWalk, PathsWithoutLengthGiveNoPoint) {
  std::vector<std::unique_ptr<LPath>> list;
  list.push_back(Polyline({{10, 10}}));            // one point: no segment
  list.push_back(Polyline({{10, 10}, {10, 10}}));  // a segment of no length
  const auto group = Group(std::move(list));
  const PathSet paths(group.get());
  ASSERT_EQ(paths.Count(), 2);
  for (int32_t k = 0; k < 2; ++k) EXPECT_FALSE(paths.PointOnPath(k, 0.5f).has_value());
  EXPECT_FALSE(paths.PointOnPath(2, 0.0f).has_value());
  EXPECT_EQ(paths.TotalLength(), 0.0);
  EXPECT_FALSE(PathSet(nullptr).PointOnJoinedPaths(0.5f, kPathForward).has_value());
}

}  // namespace
