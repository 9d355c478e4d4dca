#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/math/CubicRoots.h"

namespace {

std::vector<double> Roots(double c0, double c1, double c2, double c3, double low, double high) {
  const double coefficients[4] = {c0, c1, c2, c3};
  double roots[3] = {-99, -99, -99};
  const int count = PolyMath::FindCubicRootsBisection(coefficients, roots, low, high);
  EXPECT_GE(count, 0);
  EXPECT_LE(count, 3);
  return std::vector<double>(roots, roots + count);
}

struct RootCase {
  const char* name;
  double c[4];
  double low, high;
  std::vector<double> expected;
  // 0 for an exact match. The bisection stops on |f| ≤ 1e-5, so a root is only as close as
  // 1e-5 over the slope there.
  double tolerance;
};

TEST(CubicRootsTest, TableOfPolynomials) {
  const double r2 = std::sqrt(2.0);
  const RootCase cases[] = {
      {"t^3 - t on -2..2", {0, -1, 0, 1}, -2, 2, {-1, 0, 1}, 0},
      {"t^2 - 2 on 0..2", {-2, 0, 1, 0}, 0, 2, {r2}, 1e-12},
      {"t^2 - 2 on -2..2, larger first", {-2, 0, 1, 0}, -2, 2, {r2, -r2}, 1e-12},
      {"2t - 1 on 0..1", {-1, 2, 0, 0}, 0, 1, {0.5}, 0},
      {"2t - 1 on 0.6..1", {-1, 2, 0, 0}, 0.6, 1, {}, 0},
      // (t − r)(t² + 1) with r = 1 + 3e-6: monotonic, its root snaps to the whole number.
      {"root at 1 + 3e-6 snaps to 1", {-(1 + 3e-6), 1, -(1 + 3e-6), 1}, 0, 2, {1}, 0},
      {"monotonic, positive at both ends", {5, 1, 0, 1}, 0, 2, {}, 0},
      {"monotonic cubic t^3 - 8 on 0..3", {-8, 0, 0, 1}, 0, 3, {2}, 0},
      {"two roots left of the interval", {0, -1, 0, 1}, 0.5, 2, {1}, 0},
      {"double root t^2 on -1..1", {0, 0, 1, 0}, -1, 1, {0}, 0},
      {"no real root t^2 + 1", {1, 0, 1, 0}, -5, 5, {}, 0},
      {"the zero polynomial reports 0", {0, 0, 0, 0}, -1, 1, {0}, 0},
      {"a non-zero constant has no root", {3, 0, 0, 0}, -1, 1, {}, 0},
      {"(t-0.25)(t-0.5)(t-0.75)", {-0.09375, 0.6875, -1.5, 1}, 0, 1, {0.25, 0.5, 0.75}, 1e-5 / 0.0625},
  };
  for (const RootCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<double> roots = Roots(c.c[0], c.c[1], c.c[2], c.c[3], c.low, c.high);
    ASSERT_EQ(roots.size(), c.expected.size());
    for (std::size_t i = 0; i < roots.size(); ++i) {
      if (c.tolerance == 0) {
        EXPECT_EQ(roots[i], c.expected[i]) << "root " << i;
      } else {
        EXPECT_NEAR(roots[i], c.expected[i], c.tolerance) << "root " << i;
      }
    }
  }
}

// Every root returned really is a root (|f| within the tolerance) and lies in the interval,
// against a brute-force count of sign changes on a fine grid.
TEST(CubicRootsTest, AgreesWithSignChangesOfRandomCubics) {
  unsigned seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<double>((seed >> 16) & 0x7FFF) / 32767.0 * 2.0 - 1.0;
  };
  for (int trial = 0; trial < 300; ++trial) {
    const double c[4] = {next() * 0.2, next(), next() * 2, 1.0 + next() * 0.5};
    const std::vector<double> roots = Roots(c[0], c[1], c[2], c[3], -1, 1);
    int signChanges = 0;
    double previous = PolyMath::Evaluate(c, -1.0);
    for (int k = 1; k <= 20000; ++k) {
      const double value = PolyMath::Evaluate(c, -1.0 + k * 1e-4);
      if ((previous < 0) != (value < 0)) ++signChanges;
      previous = value;
    }
    EXPECT_EQ(static_cast<int>(roots.size()), signChanges) << "trial " << trial;
    for (std::size_t i = 0; i < roots.size(); ++i) {
      EXPECT_LE(std::fabs(PolyMath::Evaluate(c, roots[i])), 1e-5 + 1e-9);
      EXPECT_GE(roots[i], -1.0);
      EXPECT_LE(roots[i], 1.0);
      if (i > 0) {
        EXPECT_LT(roots[i - 1], roots[i]);
      }
    }
  }
}

// Coefficients so large that no double gets |f| within 1e-5: the bisection must still end
// (when its midpoint stops changing) and report the crossing.
TEST(CubicRootsTest, EndsWhenTheToleranceCannotBeReached) {
  const std::vector<double> roots = Roots(-1e30 * 0.3, 1e30, 0, 0.0 + 1e20, 0, 1);
  ASSERT_EQ(roots.size(), 1u);
  EXPECT_NEAR(roots[0], 0.3, 1e-9);
}

TEST(CubicRootsTest, DegenerateIntervals) {
  // A single point that is a root is reported; an interval with high < low has no roots.
  EXPECT_EQ(Roots(-8, 0, 0, 1, 2, 2), std::vector<double>{2});
  EXPECT_TRUE(Roots(-8, 0, 0, 1, 3, 1).empty());
  EXPECT_TRUE(Roots(-1, 2, 0, 0, 1, 0).empty());
}

TEST(CubicRootsTest, NotANumberEndsWithoutRoots) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(Roots(nan, 1, 0, 1, -1, 1).empty());
  EXPECT_TRUE(Roots(0, -1, 0, 1, nan, 1).size() <= 3u);
  EXPECT_TRUE(Roots(0, -1, 0, 1, -std::numeric_limits<double>::infinity(),
                    std::numeric_limits<double>::infinity()).size() <= 3u);
}

}  // namespace
