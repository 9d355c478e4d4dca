// Single points through a perspective map, in 64-bit integer arithmetic.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "draw/UFixedContour.h"
#include "PackedPaths.h"

namespace {

using namespace draw_test;

// The one-point contour only serves to construct a view that carries the matrix; the point mapped
// is the argument. The words stay in a local because the view refers to a contour inside them.
FixedPoint MapThrough(const MatrixRecord& m, FixedPoint p) {
  const auto words = PackPath({{On(0, 0)}});
  const UFixedContour view(AsPath(words)->FirstContour(), &m, false, false);
  view.MapOnePoint(&p);
  return p;
}

// Only the third column changes, so w = px·x + py·y + 1 and the numerators stay x and y.
MatrixRecord Perspective(Fract px, Fract py) {
  MatrixRecord m;
  SetIdentityMatrix(&m);
  m.matrix[0][2] = px;
  m.matrix[1][2] = py;
  return m;
}

TEST(PerspectiveMap, PointsAtOrBehindTheEyePinByTheirNumeratorsHighWord) {
  const MatrixRecord m = Perspective(-kFractOne, 0);  // w = 1 − x
  // Here w = −1, yet x pins to +8192 pixels and y to −8192: the sign comes from the numerator, not
  // from the quotient.
  const FixedPoint far = MapThrough(m, Pt(2, -1));
  EXPECT_EQ(far.x, 0x20000000);
  EXPECT_EQ(far.y, Fixed(0xE0000000));
  EXPECT_EQ(MapThrough(m, Pt(1, 0)), (FixedPoint{0x20000000, 0}));  // w = 0 exactly
  // A numerator under 2^32 has a high word of 0.
  EXPECT_EQ(MapThrough(m, FixedPoint{Px(3), 1}), (FixedPoint{0x20000000, 0}));
}

TEST(PerspectiveMap, PointsInFrontFollowTheRealDivisionPinnedAt8192Pixels) {
  std::mt19937_64 rng(9);
  std::uniform_int_distribution<Fract> slope(-(1 << 20), 1 << 20);
  std::uniform_int_distribution<Fixed> linear(Px(-3), Px(3)), shift(Px(-500), Px(500)), coordinate(Px(-900), Px(900));
  int pinned = 0;
  for (int trial = 0; trial < 3000; ++trial) {
    MatrixRecord m = Perspective(slope(rng), slope(rng));
    m.matrix[0][0] = linear(rng), m.matrix[0][1] = linear(rng), m.matrix[1][0] = linear(rng), m.matrix[1][1] = linear(rng);
    m.matrix[2][0] = shift(rng), m.matrix[2][1] = shift(rng);
    // The constant part of w lies between 1/64 and 1, while the slopes can take away more than
    // that, so some trials land behind the eye.
    m.matrix[2][2] = std::uniform_int_distribution<Fract>(1 << 24, kFractOne)(rng);
    const FixedPoint p{coordinate(rng), coordinate(rng)};
    // The third column has 30 fraction bits, the other two have 16.
    auto e = [&](int r, int c) { return m.matrix[r][c] / (c == 2 ? 1073741824.0 : 65536.0); };
    const double x = p.x / 65536.0, y = p.y / 65536.0;
    const double w = e(0, 2) * x + e(1, 2) * y + e(2, 2);
    // Such points do not follow the division; the test above covers them.
    if (w <= 1e-9) continue;
    auto expected = [&](double numerator) {
      const double v = numerator / w * 65536.0;
      if (v > 0x20000000) return double(0x20000000);
      if (v < -0x20000000) return -double(0x20000000);
      return v;
    };
    const double ex = expected(e(0, 0) * x + e(1, 0) * y + e(2, 0));
    const double ey = expected(e(0, 1) * x + e(1, 1) * y + e(2, 1));
    if (std::abs(ex) == 0x20000000 || std::abs(ey) == 0x20000000) ++pinned;
    const FixedPoint q = MapThrough(m, p);
    // Two units of rounding are allowed, plus a relative part that reaches about 2 more units at
    // the pin.
    EXPECT_NEAR(q.x, ex, 2 + std::abs(ex) * 4e-9);
    EXPECT_NEAR(q.y, ey, 2 + std::abs(ey) * 4e-9);
  }
  // Guards against a choice of ranges in which the clamp is hardly ever reached.
  EXPECT_GT(pinned, 10);
}

TEST(PerspectiveMap, OnlyPerspectiveMapsTakeTheIntegerDivision) {
  MatrixRecord m;
  SetIdentityMatrix(&m);
  m.matrix[2][0] = Px(5);
  EXPECT_EQ(MapThrough(m, Pt(1, 1)), Pt(6, 1));
  // A homogeneous scale alone makes the map perspective: single points are divided by it,
  // while the affine transform of whole point lists ignores it.
  m.matrix[2][2] = 0x20000000;
  // 0x20000000 is 0.5 with 30 fraction bits: (1 + 5) / 0.5 = 12 and 1 / 0.5 = 2.
  EXPECT_EQ(MapThrough(m, Pt(1, 1)), Pt(12, 2));
  FixedPoint p = Pt(1, 1);
  TransformFixedPoints(&m, &p, 1);
  EXPECT_EQ(p, Pt(6, 1));
}

}  // namespace
