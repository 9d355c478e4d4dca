// The curve mathematics against double-precision references, on random curves spanning
// up to ±30,000 pixels: differences of their coordinates leave the 32-bit range.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "draw/CurveMath.h"
#include "PackedPaths.h"

namespace {

using draw_test::Px;

// 2^30, the value of 1.0 in the Fract format, used to turn parameters into doubles.
constexpr double kOne = 1073741824.0;

Fixed RandomCoordinate(std::mt19937_64& rng) {
  return std::uniform_int_distribution<Fixed>(Px(-30000), Px(30000))(rng);
}

FixedPoint RandomPoint(std::mt19937_64& rng) { return {RandomCoordinate(rng), RandomCoordinate(rng)}; }

// The reference value in plain double arithmetic, in the same raw units as a, b and c, so
// tolerances are in units of 1/65536 pixel.
double Bezier(double t, double a, double b, double c) {
  return (1 - t) * (1 - t) * a + 2 * t * (1 - t) * b + t * t * c;
}

TEST(CurveMathReference, EvaluationAndSplitsStayWithinTwoUnits) {
  std::mt19937_64 rng(1);
  std::uniform_int_distribution<Fract> anyT(0, kFractOne);
  int farApart = 0;
  for (int trial = 0; trial < 5000; ++trial) {
    const Fixed a = RandomCoordinate(rng), b = RandomCoordinate(rng), c = RandomCoordinate(rng);
    // Differences above 32768 of a possible 60000 pixels occur in about a fifth of the trials,
    // roughly 1030 of 5000. The count checked at the end shows that the wide case was really
    // exercised.
    if (std::abs(int64_t(b) - a) > INT32_MAX) ++farApart;
    // A random parameter almost never hits exactly 1, so every fiftieth trial forces it.
    const Fract T = trial % 50 == 0 ? kFractOne : anyT(rng);
    const double t = T / kOne;
    EXPECT_NEAR(CurveMath::EvaluateCurve(T, a, b, c), Bezier(t, a, b, c), 2) << a << " " << b << " " << c << " at " << T;

    FixedCurve first, second;
    // The y coordinates are the same three numbers in rotated order. The doubles below check x
    // alone; the outer end points are checked in both coordinates.
    CurveMath::SplitCurve(&first, &second, {a, c}, {b, a}, {c, b}, T);
    // Repeated interpolation: q0 and q1 lie at t on the two legs and become the new controls, and
    // m lies at t between them on the curve.
    const double q0 = a + (double(b) - a) * t, q1 = b + (double(c) - b) * t, m = q0 + (q1 - q0) * t;
    EXPECT_NEAR(first.p1.x, q0, 2);
    EXPECT_NEAR(second.p1.x, q1, 2);
    EXPECT_NEAR(first.p2.x, m, 2);
    // The halves must meet exactly, not just within the tolerance, or a split outline would have
    // gaps.
    EXPECT_EQ(first.p2, second.p0);
    EXPECT_EQ(first.p0, (FixedPoint{a, c}));
    EXPECT_EQ(second.p2, (FixedPoint{c, b}));
  }
  EXPECT_GT(farApart, 1000);
}

TEST(CurveMathReference, SplitsIntoManyPiecesFollowTheCurve) {
  std::mt19937_64 rng(2);
  for (int trial = 0; trial < 500; ++trial) {
    const FixedCurve curve{RandomPoint(rng), RandomPoint(rng), RandomPoint(rng)};
    // The parameters are 0.15625, 0.5 and 0.765625, in rising order; three cuts give four pieces.
    Fract t[3] = {0x0A000000, 0x20000000, 0x31000000};
    FixedCurve pieces[4];
    CurveMath::SplitCurve(curve, 3, t, pieces);
    // Each piece evaluated at its middle lies on the curve at the middle of its span.
    const double spans[5] = {0, t[0] / kOne, t[1] / kOne, t[2] / kOne, 1};
    for (int i = 0; i < 4; ++i) {
      // Splitting maps each piece's 0 to 1 evenly onto its span, so the first piece at one half is
      // the whole curve at 0.078125.
      const double tm = (spans[i] + spans[i + 1]) / 2;
      FixedPoint mid;
      CurveMath::GetCurveAt(pieces[i], 0x20000000, &mid);
      EXPECT_NEAR(mid.x, Bezier(tm, curve.p0.x, curve.p1.x, curve.p2.x), 4);
      EXPECT_NEAR(mid.y, Bezier(tm, curve.p0.y, curve.p1.y, curve.p2.y), 4);
    }
  }
}

// Arc length by composite Simpson over |B′| in pixels: smooth when the curve turns < 90°.
double ArcLength(const FixedCurve& c) {
  // The derivative is 2(p1 − p0) + 2(p0 − 2p1 + p2)t; its length is the speed along the curve.
  auto speed = [&](double t) {
    const double dx = 2 * (double(c.p1.x) - c.p0.x) + 2 * (double(c.p0.x) - 2.0 * c.p1.x + c.p2.x) * t;
    const double dy = 2 * (double(c.p1.y) - c.p0.y) + 2 * (double(c.p0.y) - 2.0 * c.p1.y + c.p2.y) * t;
    return std::hypot(dx, dy) / 65536.0;
  };
  // Simpson's rule needs an even number of intervals: the ends weigh 1, odd points 4 and inner
  // even points 2, and the sum is divided by 3n.
  const int n = 4096;
  double sum = speed(0) + speed(1);
  for (int i = 1; i < n; ++i) sum += (i % 2 ? 4 : 2) * speed(double(i) / n);
  return sum / (3.0 * n);
}

// A random curve that turns by less than 90°.
FixedCurve RandomGentleCurve(std::mt19937_64& rng) {
  for (;;) {
    const FixedCurve c{RandomPoint(rng), RandomPoint(rng), RandomPoint(rng)};
    const double ax = double(c.p1.x) - c.p0.x, ay = double(c.p1.y) - c.p0.y;
    const double bx = double(c.p2.x) - c.p1.x, by = double(c.p2.y) - c.p1.y;
    // A positive dot product of the two legs means less than 90° between them; other triples are
    // drawn again. The products can exceed 64-bit integers, so the legs are doubles.
    if (ax * bx + ay * by > 0) return c;
  }
}

TEST(CurveMathReference, LengthsOfGentleCurvesWithinATenthOfAPercent) {
  std::mt19937_64 rng(3);
  for (int trial = 0; trial < 2000; ++trial) {
    const FixedCurve c = RandomGentleCurve(rng);
    const double exact = ArcLength(c);
    EXPECT_NEAR(CurveMath::GetCurveLength(c), exact, exact * 0.001);
  }
}

TEST(CurveMathReference, ParametersAtDistancesLandAtThoseArcLengths) {
  std::mt19937_64 rng(4);
  for (int trial = 0; trial < 300; ++trial) {
    const FixedCurve c = RandomGentleCurve(rng);
    const double length = CurveMath::GetCurveLength(c);
    Fract t[3];
    // With no distances given, the three parameters divide the length evenly, at one, two and
    // three quarters.
    CurveMath::GetParameterAt(c, 3, nullptr, t);
    for (int i = 0; i < 3; ++i) {
      // The arc length up to t[i], by the same Simpson rule on the piece.
      FixedCurve first, second;
      CurveMath::SplitCurve(&first, &second, c.p0, c.p1, c.p2, t[i]);
      EXPECT_NEAR(ArcLength(first), length * (i + 1) / 4, length * 0.002);
    }
  }
}

TEST(CurveMathReference, RootsOfMonotoneQuadraticsWithEndValuesUpToTwoToThe31) {
  std::mt19937_64 rng(5);
  auto magnitude = [&](int64_t limit) {
    // Log-uniform magnitudes, so small and full-range values both occur.
    const double bits = std::uniform_real_distribution<double>(0, std::log2(double(limit)))(rng);
    return std::max<int64_t>(1, std::min<int64_t>(limit, int64_t(std::exp2(bits))));
  };
  int worst = 0;
  for (int trial = 0; trial < 20000; ++trial) {
    // a is negative and c positive, both at least 1 in size, so the ends have strictly opposite
    // signs. Every 97th trial uses the full range, and odd trials swap the ends to cover falling
    // curves too.
    Fixed a = Fixed(-magnitude(int64_t(1) << 31));
    Fixed c = Fixed(magnitude(INT32_MAX));
    if (trial % 97 == 0) a = INT32_MIN, c = INT32_MAX;
    if (trial % 2) std::swap(a, c);
    // Keeping b between the ends makes the quadratic monotone, so there is exactly one root to
    // find.
    const Fixed b = std::uniform_int_distribution<Fixed>(std::min(a, c), std::max(a, c))(rng);
    const Fract r = CurveMath::FindOneQRoot(a, b, c);
    ASSERT_GE(r, 0);
    ASSERT_LE(r, kFractOne);
    // The test checks how close the curve is to zero at the returned parameter rather than the
    // parameter itself, because on a steep curve one Fract step already changes the value by
    // several units.
    const double value = Bezier(r / kOne, a, b, c);
    EXPECT_LE(std::abs(value), 8) << a << " " << b << " " << c << " gives " << r;
    worst = std::max(worst, int(std::abs(value)));
  }
  RecordProperty("worst", worst);
}

}  // namespace
