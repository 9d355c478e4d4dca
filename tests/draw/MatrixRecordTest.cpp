/*
 * Checks the matrix functions against results worked out separately in 64-bit integers, in double
 * precision or by hand. Points are row vectors: a point maps to x times row 0 plus y times row 1
 * plus row 2, so translation sits in row 2. Columns 0 and 1 are 16.16 numbers, while column 2 has
 * 30 fraction bits. Tests start from the identity or from random affine matrices, then compare
 * elements or mapped points. Comparisons are exact to the bit, except for rotations whose sines
 * and cosines leave a small error.
 */
#include "draw/MatrixRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "PackedPaths.h"

namespace {

using draw_test::Pt;
using draw_test::Px;

MatrixRecord Identity() {
  MatrixRecord m;
  SetIdentityMatrix(&m);
  return m;
}

// Elements not listed keep their identity values, so a case names just what makes it special.
// Values are raw: Px gives the 16.16 form for columns 0 and 1, and column 2 needs its 30-bit
// fraction.
MatrixRecord With(std::initializer_list<std::tuple<int, int, int32_t>> elements) {
  MatrixRecord m = Identity();
  for (auto [r, c, v] : elements) m.matrix[r][c] = v;
  return m;
}

bool operator==(const MatrixRecord& a, const MatrixRecord& b) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      if (a.matrix[r][c] != b.matrix[r][c]) return false;
  return true;
}

// The point is taken by value, so the caller's copy survives the transform in place.
FixedPoint Map(const MatrixRecord& m, FixedPoint p) {
  TransformFixedPoints(&m, &p, 1);
  return p;
}

// The type is decided from the most general feature down. Anything in column 2 that differs from
// 0, 0, 1.0 gives 6 even by one unit, then shear gives 4 or 5, and a plain diagonal 0 to 3. Within
// the lower groups, translation adds 1.
TEST(MatrixRecord, TypesInTheirOrder) {
  struct Case {
    const char* what;
    MatrixRecord m;
    int16_t type;
  };
  const Case cases[] = {
      {"identity", Identity(), 0},
      {"translation only", With({{2, 0, Px(3)}}), 1},
      {"scale only", With({{0, 0, Px(2)}, {1, 1, Px(2)}}), 2},
      {"translation and a diagonal of 2.0", With({{0, 0, Px(2)}, {1, 1, Px(2)}, {2, 1, Px(-1)}}), 3},
      {"one diagonal element off 1.0", With({{1, 1, Px(2)}, {2, 0, 1}}), 3},
      {"shear, no translation", With({{0, 1, Px(0.5)}}), 4},
      {"shear and translation", With({{1, 0, Px(0.5)}, {2, 0, Px(4)}}), 5},
      {"(2,2) one unit above 1.0", With({{2, 2, 0x40000001}}), 6},
      {"(2,2) above 1.0 with everything else", With({{2, 2, 0x40000001}, {0, 1, 5}, {2, 0, 7}, {0, 0, 9}}), 6},
      {"perspective in x", With({{0, 2, 1}}), 6},
      {"perspective in y", With({{1, 2, -1}}), 6},
  };
  for (const Case& c : cases) EXPECT_EQ(GetMatrixType(&c.m), c.type) << c.what;
}

// Independent 16.16 product: round half up, exact in 64 bits (no saturation needed below).
int32_t RefFixMul(int32_t a, int32_t b) { return static_cast<int32_t>((int64_t(a) * b + 0x8000) >> 16); }
// Keeps the low 32 bits, so a sum of 0x7FFFFFFF + 1 becomes INT32_MIN, as two's complement
// addition would give.
int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }

// The ranges keep products within 16.16: a translation reaches at most 2000 × 4 + 2000 × 4 + 2000
// = 18000, below 32768.
MatrixRecord RandomAffine(std::mt19937& rng) {
  std::uniform_int_distribution<int32_t> linear(-Px(4), Px(4)), shift(-Px(2000), Px(2000));
  return MatrixRecord{{{linear(rng), linear(rng), 0}, {linear(rng), linear(rng), 0}, {shift(rng), shift(rng), kFractOne}}};
}

TEST(MatrixRecord, AffineProductsAreTheExactFixMulSums) {
  std::mt19937 rng(7);
  for (int trial = 0; trial < 200; ++trial) {
    const MatrixRecord a = RandomAffine(rng), b = RandomAffine(rng);
    MatrixRecord r;
    MapMatrix(&r, &a, &b);
    const auto& p = a.matrix;
    const auto& q = b.matrix;
    // Every product is rounded by itself before the sum. Rounding once after a 64-bit sum could
    // differ by a unit and would fail here. Row 2 also takes b's translation whole, because a's
    // (2,2) is 1.0.
    for (int c = 0; c < 2; ++c) {
      EXPECT_EQ(r.matrix[0][c], Wrap(int64_t(RefFixMul(p[0][0], q[0][c])) + RefFixMul(p[0][1], q[1][c])));
      EXPECT_EQ(r.matrix[1][c], Wrap(int64_t(RefFixMul(p[1][0], q[0][c])) + RefFixMul(p[1][1], q[1][c])));
      EXPECT_EQ(r.matrix[2][c], Wrap(int64_t(RefFixMul(p[2][0], q[0][c])) + RefFixMul(p[2][1], q[1][c]) + q[2][c]));
    }
    EXPECT_EQ(r.matrix[0][2], 0);
    EXPECT_EQ(r.matrix[1][2], 0);
    EXPECT_EQ(r.matrix[2][2], 0x40000000);
  }
}

TEST(MatrixRecord, AffineSumsWrapAround) {
  MatrixRecord m = With({{2, 0, 0x7FFFFFFF}});
  // The offset is one raw unit, not a pixel: the smallest step that carries the largest
  // translation over the top.
  TranslateMatrix(&m, 1, 0);
  EXPECT_EQ(m.matrix[2][0], INT32_MIN);
  FixedPoint p{1, 0};
  EXPECT_EQ(Map(m, p).x, INT32_MIN + 1);
}

// Column 2 is divided by 2^30 and the other columns by 2^16, so both formats can be multiplied as
// plain numbers.
double Real(const MatrixRecord& m, int r, int c) { return m.matrix[r][c] / (c == 2 ? 1073741824.0 : 65536.0); }

TEST(MatrixRecord, PerspectiveProductsHalveUntilTheHomogeneousScaleFits) {
  // (2,2) of the product: 0.75 × 1.0 + 1.5 × 1.5 = 3.0, halved once to 1.5.
  const MatrixRecord a = With({{2, 0, Px(0.75)}, {2, 2, 0x60000000}});
  const MatrixRecord b = With({{0, 2, kFractOne}, {2, 2, 0x60000000}, {2, 1, Px(3)}});
  MatrixRecord r;
  MapMatrix(&r, &a, &b);
  EXPECT_EQ(r.matrix[2][2], 0x60000000);
  for (int row = 0; row < 3; ++row)
    for (int c = 0; c < 3; ++c) {
      double sum = 0;
      for (int k = 0; k < 3; ++k) sum += Real(a, row, k) * Real(b, k, c);
      // The one halving applies to all nine elements, which leaves the mapping unchanged because
      // numerator and divisor shrink alike. The largest translation shows it: 1.5 × 3.0 = 4.5 is
      // stored as 2.25.
      const double scaled = sum / 2 * (c == 2 ? 1073741824.0 : 65536.0);
      EXPECT_EQ(r.matrix[row][c], static_cast<int32_t>(scaled + 0.5)) << row << "," << c;
    }
}

TEST(MatrixRecord, ConversionsAddHalfAndTruncateTowardZero) {
  // (2,0) of the product is −3 units × 0.39999 = −1.19998 units: it becomes 0, not −1;
  // +1.19998 becomes 1.
  const MatrixRecord b = With({{0, 0, 0x6666}});
  for (int sign : {-1, 1}) {
    // The single unit at (0,2) forces the general product. The affine rounding would give (−78642
    // + 0x8000) >> 16 = −1 for the negative case, so the expected 0 tells the two paths apart.
    const MatrixRecord a = With({{0, 2, 1}, {2, 0, 3 * sign}});
    MatrixRecord r;
    MapMatrix(&r, &a, &b);
    EXPECT_EQ(r.matrix[2][0], sign < 0 ? 0 : 1);
  }
}

TEST(MatrixRecord, ProductsMayOverwriteEitherOperand) {
  std::mt19937 rng(11);
  for (int trial = 0; trial < 50; ++trial) {
    MatrixRecord a = RandomAffine(rng), b = RandomAffine(rng);
    if (trial % 2) a.matrix[1][2] = 12345, b.matrix[2][2] = 0x30000000;  // the general form
    MatrixRecord separate;
    MapMatrix(&separate, &a, &b);
    // A product written straight into an operand must not read elements it has already replaced;
    // the separate result shows what an undisturbed run gives.
    MatrixRecord intoA = a, intoB = b;
    EXPECT_EQ(MapMatrix(&intoA, &intoA, &b), &intoA);
    MapMatrix(&intoB, &a, &intoB);
    EXPECT_TRUE(intoA == separate);
    EXPECT_TRUE(intoB == separate);

    const MatrixRecord aBefore = a;
    MatrixRecord concatenated = b;
    // The second operand receives the result and stands on the left: it becomes b × a, while a
    // must come out unchanged.
    ConcatMatrix(&a, &concatenated);
    MatrixRecord ba;
    MapMatrix(&ba, &b, &a);
    EXPECT_TRUE(a == aBefore);
    EXPECT_TRUE(concatenated == ba);
  }
}

TEST(MatrixRecord, TransformAffineIgnoresTheHomogeneousScale) {
  FixedPoint points[2] = {Pt(3, 4), Pt(-5, 6)};
  // With (2,2) at 0.5 a division would double the results. Instead (3, 4) becomes 3 × 2 + 10 = 16
  // and 4, undivided, since the rest of column 2 is zero. Counts of 0 and −1 leave the points
  // alone.
  const MatrixRecord m = With({{2, 2, 0x20000000}, {2, 0, Px(10)}, {0, 0, Px(2)}});
  EXPECT_EQ(TransformFixedPoints(&m, points, 0), 0);
  EXPECT_EQ(points[0], Pt(3, 4));
  EXPECT_EQ(TransformFixedPoints(&m, points, -1), 0);
  EXPECT_EQ(points[1], Pt(-5, 6));
  EXPECT_EQ(TransformFixedPoints(&m, points, 2), 0);
  EXPECT_EQ(points[0], Pt(16, 4));
  EXPECT_EQ(points[1], Pt(0, 6));
}

TEST(MatrixRecord, TransformPerspectiveDividesInDoublePrecision) {
  // Column 2 holds 1/1024 and −1/2048, so w stays positive for the three points. For (10, 20) the
  // two terms cancel, w is 1.0 and the result is (17, 22.5).
  const MatrixRecord m = With({{0, 2, 0x00100000}, {1, 2, -0x00080000}, {0, 1, Px(0.25)}, {2, 0, Px(7)}});
  for (FixedPoint p : {Pt(10, 20), Pt(-300.5, 77.25), Pt(0, 0)}) {
    const double x = p.x / 65536.0, y = p.y / 65536.0;
    const double w = Real(m, 0, 2) * x + Real(m, 1, 2) * y + Real(m, 2, 2);
    const double nx = Real(m, 0, 0) * x + Real(m, 1, 0) * y + Real(m, 2, 0);
    const double ny = Real(m, 0, 1) * x + Real(m, 1, 1) * y + Real(m, 2, 1);
    const FixedPoint q = Map(m, p);
    EXPECT_EQ(q.x, static_cast<int32_t>(nx / w * 65536 + 0.5));
    EXPECT_EQ(q.y, static_cast<int32_t>(ny / w * 65536 + 0.5));
  }
}

TEST(MatrixRecord, TransformPerspectivePinsAZeroDivisorAndSaturates) {
  // w = 1 − x: zero at x = 1.0.
  const MatrixRecord m = With({{0, 2, -kFractOne}});
  // At w = 0 the size of the numerator no longer counts, just its sign: 1 and 5 both give
  // 0x20000000, −5 gives the negative and 0 stays 0.
  EXPECT_EQ(Map(m, Pt(1, 5)), (FixedPoint{0x20000000, 0x20000000}));
  EXPECT_EQ(Map(m, Pt(1, -5)), (FixedPoint{0x20000000, Fixed(0xE0000000)}));
  EXPECT_EQ(Map(m, Pt(1, 0)), (FixedPoint{0x20000000, 0}));
  // Just short of the eye the quotient leaves the 32-bit range.
  EXPECT_EQ(Map(m, FixedPoint{0xFFFF, Px(-30000)}), (FixedPoint{INT32_MAX, INT32_MIN}));
}

TEST(MatrixRecord, RotateByZeroAppendsTheIdentity) {
  std::mt19937 rng(3);
  MatrixRecord m = RandomAffine(rng);
  const MatrixRecord before = m;
  RotateMatrix(&m, 0, Px(12), Px(-4));
  EXPECT_TRUE(m == before);
}

TEST(MatrixRecord, ScaleAboutACentreKeepsTheCentre) {
  MatrixRecord m = Identity();
  // A scale about a centre is c + 2 × (p − c), so the translation must come out as −10 for 11 to
  // land on 12.
  ScaleMatrix(&m, Px(2), Px(2), Px(10), Px(10));
  EXPECT_EQ(Map(m, Pt(10, 10)), Pt(10, 10));
  EXPECT_EQ(Map(m, Pt(11, 10)), Pt(12, 10));
}

TEST(MatrixRecord, RotateAQuarterTurnAboutTheOrigin) {
  MatrixRecord m = Identity();
  RotateMatrix(&m, Px(90), 0, 0);
  EXPECT_EQ(m.matrix[0][0], 0);
  EXPECT_EQ(m.matrix[1][1], 0);
  EXPECT_EQ(m.matrix[1][0], 0x10000);
  EXPECT_EQ(m.matrix[0][1], -0x10000);
  // A positive angle takes +x to −y, which is anticlockwise where y grows downwards.
  EXPECT_EQ(Map(m, Pt(1, 0)), Pt(0, -1));
}

TEST(MatrixRecord, RotateHalfATurnAboutACentre) {
  // 1 − cos is 2.0 here, beyond the Fract range.
  MatrixRecord m = Identity();
  // The translation is (1 − cos) × centre = 2.0 × 10 = 20, hence 20 − 11 = 9. A Fract stops just
  // short of 2.0, so that factor needs a wider form.
  RotateMatrix(&m, Px(180), Px(10), Px(10));
  for (auto [from, to] : {std::pair{Pt(11, 10), Pt(9, 10)}, std::pair{Pt(10, 13), Pt(10, 7)}}) {
    const FixedPoint q = Map(m, from);
    EXPECT_NEAR(q.x, to.x, 16);
    EXPECT_NEAR(q.y, to.y, 16);
  }
}

TEST(MatrixRecord, RotateFollowsTheTurnFormula) {
  for (double degrees : {30.0, -45.0, 123.5, 270.0}) {
    MatrixRecord m = Identity();
    const double cx = 5, cy = -7;
    RotateMatrix(&m, Px(degrees), Px(cx), Px(cy));
    const double theta = degrees * M_PI / 180;
    for (auto [x, y] : {std::pair{20.0, 3.0}, std::pair{-8.0, 40.0}}) {
      const FixedPoint q = Map(m, Pt(x, y));
      // Same direction as the quarter turn above: at 90° about the origin these give (0, −1) for
      // (1, 0). The allowance of 0.002 pixel is about 131 units.
      const double ex = cx + (x - cx) * std::cos(theta) + (y - cy) * std::sin(theta);
      const double ey = cy - (x - cx) * std::sin(theta) + (y - cy) * std::cos(theta);
      EXPECT_NEAR(q.x / 65536.0, ex, 0.002) << degrees;
      EXPECT_NEAR(q.y / 65536.0, ey, 0.002) << degrees;
    }
  }
}

}  // namespace
