/*
 * Checks the vector, angle and matrix types against a separate double-precision reference,
 * hand-worked examples and random input. ReferenceRotation builds a rotation from its three axis
 * factors, and the tests compare m33f::angle with it, then turn matrices back into angles with
 * to_closest_euler and rebuild them. Other tests fix the rules a caller depends on: how tags
 * travel, how angles snap, what unknown orders and singular matrices give, and which parts of an
 * operand a product uses. The random tests use fixed seeds, so a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>

#include "gl/state/Angles.h"
#include "gl/state/MathPrint.h"
#include "gl/state/Matrices.h"

using namespace OGL_KRV6_AE;

namespace {

// The rotation of the three axis factors written out in double.
struct M3d {
  double m[3][3];
};
M3d Mul(const M3d& a, const M3d& b) {
  // The braces zero the matrix, which the sums below need as their start.
  M3d r{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) r.m[i][j] += a.m[i][k] * b.m[k][j];
  return r;
}
// Takes degrees and the RotationOrder as a number. Y carries its minus sign in the top row, so a
// positive y angle turns the opposite way to the usual right-handed matrix, unlike X and Z. Order
// 0 is the product X Y Z, and an order without its own case falls to Y X Z.
M3d ReferenceRotation(double x, double y, double z, int order) {
  const double d = M_PI / 180.0;
  const double cx = std::cos(x * d), sx = std::sin(x * d), cy = std::cos(y * d), sy = std::sin(y * d),
               cz = std::cos(z * d), sz = std::sin(z * d);
  const M3d X{{{1, 0, 0}, {0, cx, -sx}, {0, sx, cx}}};
  const M3d Y{{{cy, 0, -sy}, {0, 1, 0}, {sy, 0, cy}}};
  const M3d Z{{{cz, -sz, 0}, {sz, cz, 0}, {0, 0, 1}}};
  switch (order) {
    case 0: return Mul(Mul(X, Y), Z);
    case 1: return Mul(Mul(Z, X), Y);
    case 2: return Mul(Mul(Y, Z), X);
    case 3: return Mul(Mul(X, Z), Y);
    case 4: return Mul(Mul(Z, Y), X);
    default: return Mul(Mul(Y, X), Z);
  }
}

void ExpectTriple(const p3f& v, float x, float y, float z, float tolerance = 1e-3f) {
  EXPECT_NEAR(v.x, x, tolerance);
  EXPECT_NEAR(v.y, y, tolerance);
  EXPECT_NEAR(v.z, z, tolerance);
}

}  // namespace

TEST(GLMath, SizesAndTags) {
  // Larger than the 8 and 12 bytes of the floats alone, so an array of these points cannot be
  // handed on as packed floats.
  EXPECT_EQ(sizeof(p2f), 16u);
  EXPECT_EQ(sizeof(p3f), 24u);
  const p4f four(1, 2, 3, 4);
  p3f fromFour(four);
  // A point made or assigned from a p4f gets tag -1. Copies and closest_deg_octave carry the tag
  // along, whereas normalize answers a point with tag 0.
  EXPECT_EQ(fromFour.tag, -1);
  p3f assigned;
  assigned = four;
  EXPECT_EQ(assigned.tag, -1);
  p3f copy = assigned;
  EXPECT_EQ(copy.tag, -1);
  EXPECT_EQ(assigned.normalize().tag, 0);
  EXPECT_EQ(assigned.closest_deg_octave(p3f()).tag, -1);
  // Element access: an unknown index reaches x.
  EXPECT_EQ(fromFour[1], 2.0f);
  EXPECT_EQ(fromFour[2], 3.0f);
  EXPECT_EQ(fromFour[7], 1.0f);
  EXPECT_EQ(fromFour[-1], 1.0f);
  const p2f two(5, 6);
  EXPECT_EQ(two[1], 6.0f);
  EXPECT_EQ(two[2], 5.0f);
}

TEST(GLMath, ClampDegreesSnapsAndAnswersTheTurns) {
  // The answer counts the turns in degrees, so 450 becomes 90 and 360, and -90 becomes 270 and
  // -360. Where an angle snaps to a full turn it comes out as 0 without the answer counting that
  // turn: 359.99995 answers 0, and -360 answers -720. Adding the two parts therefore does not
  // always give the input back.
  const struct {
    float in, out;
    int turns;
  } cases[] = {{-360, 0, -720}, {-0.00001f, 0, -360}, {359.99995f, 0, 0}, {89.99995f, 90, 0},
               {450, 90, 360},  {-90, 270, -360},     {180.00005f, 180, 0}, {720, 0, 720}};
  for (const auto& c : cases) {
    float a = c.in;
    const int turns = clamp_deg(a);
    EXPECT_FLOAT_EQ(a, c.out) << c.in;
    EXPECT_EQ(turns, c.turns) << c.in;
  }
  float huge = 1e30f;
  EXPECT_EQ(clamp_deg(huge), 0);
  EXPECT_TRUE(huge >= 0.0f && huge < 360.0f);
  float far = -2.1e9f;  // the largest turns whose answer still fits an int
  EXPECT_LT(clamp_deg(far), -2000000000);
  EXPECT_TRUE(far >= 0.0f && far < 360.0f);
  // Below the smallest int, -2147483648, so the turns cannot be expressed and the answer is 0. The
  // angle is still brought into range, which means that 0 does not prove the angle was left alone.
  float beyond = -3e9f;
  EXPECT_EQ(clamp_deg(beyond), 0);
  EXPECT_TRUE(beyond >= 0.0f && beyond < 360.0f);
  float nan = NAN;
  EXPECT_EQ(clamp_deg(nan), 0);
}

TEST(GLMath, ClampRadians) {
  EXPECT_EQ(clamp_rad(-0.00001f), 0.0f);
  // 7 pi / 2 less one turn is 3 pi / 2. The exact comparison holds because results near a quarter
  // turn snap to its constant. Unlike clamp_deg, the result is returned and the argument stays as
  // it was.
  EXPECT_EQ(clamp_rad(7.0f * 3.14159265f / 2.0f), 4.712389f);
  EXPECT_EQ(clamp_rad(3.14159f), 3.1415927f);
  EXPECT_NEAR(clamp_rad(-1.0f), 6.2831855f - 1.0f, 1e-6);
  const float far = clamp_rad(-1e30f);  // ends, in range
  EXPECT_TRUE(far >= 0.0f && far < 6.2831855f);
}

TEST(GLMath, DistancesAndOctaves) {
  // Differences are taken the short way round: 350 counts as 10 away, so the sum is 100 + 100 +
  // 32400.
  EXPECT_FLOAT_EQ(p3f(0, 0, 0).euler_distance_sq(p3f(350, 10, 180)), 32600.0f);
  ExpectTriple(p3f(350, -170, 540).closest_deg_octave(p3f(0, 0, 0)), -10, -170, 180, 0);
  EXPECT_NEAR(p2f(1, 0).rad(p2f(0, 3)), M_PI / 2, 1e-6);
  // For almost parallel vectors rounding can push a cosine just above 1, where acos gives NaN. NaN
  // fails the >= comparison, so this also rules that out.
  EXPECT_EQ(p2f(1, 1).rad(p2f(1, 1 + 1e-7f)) >= 0.0f, true);
  const p3f n = p3f(3, 0, 4).normalize();
  ExpectTriple(n, 0.6f, 0, 0.8f, 1e-6f);
  // A zero vector has no direction and the result is not finite, so callers have to sort it out
  // beforehand.
  EXPECT_FALSE(std::isfinite(p3f(0, 0, 0).normalize().x));
}

TEST(GLMath, AngleMatchesTheReferenceForEveryOrder) {
  for (int order = 0; order < 6; ++order) {
    const m33f m = m33f::angle(p3f(30, 20, 10), RotationOrder(order));
    const M3d r = ReferenceRotation(30, 20, 10, order);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) EXPECT_NEAR(m[i][j], r.m[i][j], 1e-6) << order << i << j;
  }
  const m33f m = m33f::angle(p3f(30, 20, 10), XYZ);
  const double c20 = std::cos(20 * M_PI / 180), s20 = std::sin(20 * M_PI / 180);
  EXPECT_NEAR(m[0][0], c20 * std::cos(10 * M_PI / 180), 1e-6);
  EXPECT_NEAR(m[0][1], -c20 * std::sin(10 * M_PI / 180), 1e-6);
  EXPECT_NEAR(m[0][2], -s20, 1e-6);
  const m33f unknown = m33f::angle(p3f(30, 20, 10), RotationOrder(9));
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_EQ(unknown[i][j], i == j ? 1.0f : 0.0f);
}

TEST(GLMath, ClosestEulerOfTheExamples) {
  const m33f m = m33f::angle(p3f(30, 20, 10), XYZ);
  // Two triples build the same rotation: (30, 20, 10) and, with the outer angles turned by 180 and
  // the middle one mirrored, (210, 160, 190). Whole turns then move each angle towards the
  // reference: 210 becomes -150, and near -160 the middle 160 becomes -200.
  ExpectTriple(m.to_closest_euler(p3f(0, 0, 0), XYZ), 30, 20, 10);
  ExpectTriple(m.to_closest_euler(p3f(-150, 160, -170), XYZ), -150, 160, -170);
  ExpectTriple(m.to_closest_euler(p3f(-150, -160, -170), XYZ), -150, -200, -170);
  const m33f special = m33f::angle(p3f(180, 20, 10), ZXY);
  ExpectTriple(special.to_closest_euler(p3f(0, 0, 0), ZXY), 0, -160, -170);
}

TEST(GLMath, ClosestEulerRebuildsRandomRotations) {
  std::mt19937 random(1234);
  std::uniform_real_distribution<float> angle(-360.0f, 360.0f);
  // One 360 step reaches within 180 of any reference in [-180, 360).
  std::uniform_real_distribution<float> reference(-180.0f, 180.0f);
  for (int order = 0; order < 6; ++order) {
    for (int n = 0; n < 300; ++n) {
      // The order in which constructor arguments are evaluated is not fixed by the language, so
      // another compiler may hand the same random numbers to different axes.
      const p3f e(angle(random), angle(random), angle(random));
      const p3f ref(reference(random), reference(random), reference(random));
      const m33f m = m33f::angle(e, RotationOrder(order));
      const p3f got = m.to_closest_euler(ref, RotationOrder(order));
      // The matrices are compared instead of the angles, because got may be the other triple or
      // differ from e by whole turns.
      const M3d rebuilt = ReferenceRotation(got.x, got.y, got.z, order);
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) ASSERT_NEAR(rebuilt.m[i][j], m[i][j], 2e-4) << order << " " << n;
      ASSERT_LE(std::fabs(got.x - ref.x), 180.0f + 1e-3f);
      ASSERT_LE(std::fabs(got.y - ref.y), 180.0f + 1e-3f);
      ASSERT_LE(std::fabs(got.z - ref.z), 180.0f + 1e-3f);
      ASSERT_EQ(got.tag, 0);
    }
  }
}

TEST(GLMath, ClosestEulerOfDamagedInputIsFinite) {
  // Neither orthogonal nor free of NaN, and the loop also runs to order 6, one past the six known
  // orders.
  m33f junk(2, 0, 0, 0, NAN, 0, 0, 0, 5);
  for (int order = 0; order < 7; ++order) {
    const p3f got = junk.to_closest_euler(p3f(10, 20, 30), RotationOrder(order));
    EXPECT_TRUE(std::isfinite(got.x) && std::isfinite(got.y) && std::isfinite(got.z)) << order;
  }
}

TEST(GLMath, InversesKeepTheirRules) {
  const m33f permutation(0, 1, 0, 0, 0, 1, 1, 0, 0);
  const m33f inverse = permutation.inverse();
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_FLOAT_EQ(inverse[i][j], permutation[j][i]) << i << j;
  // Two equal rows make the determinant 0. The answer is then the matrix itself, tags included, so
  // a caller cannot tell from the call alone that nothing was inverted.
  m33f equalRows(1, 2, 3, 1, 2, 3, 4, 5, 6);
  equalRows[1].tag = 7;
  const m33f same = equalRows.inverse();
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_EQ(same[i][j], equalRows[i][j]);
  EXPECT_EQ(same[1].tag, 7);
  const m33f rotation = m33f::angle(p3f(10, 50, -70), YZX);
  const m33f product = rotation * rotation.inverse();
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(product[i][j], i == j ? 1 : 0, 1e-5);

  // A new m44f is the identity. With a 0 on the diagonal the inverse holds 1e9 instead of
  // infinity, and -1e-12 gives -1e9, so the limit keeps the sign.
  m44f diag;
  diag[0].x = 0;
  const m44f big = diag.inverse();
  EXPECT_FLOAT_EQ(big[0].x, 1e9f);
  EXPECT_FLOAT_EQ(big[1].y, 1);
  EXPECT_FLOAT_EQ(big[2].z, 1);
  EXPECT_FLOAT_EQ(big[3].w, 1);
  m44f negative;
  negative[0].x = -1e-12f;
  EXPECT_FLOAT_EQ(negative.inverse()[0].x, -1e9f);
}

TEST(GLMath, ProductsFollowTheirTables) {
  m44f left;
  left[0] = p4f(1, 2, 3, 4);
  left[1] = p4f(5, 6, 7, 8);
  left[2] = p4f(9, 10, 11, 12);
  left[3] = p4f(13, 14, 15, 16);
  m44f translation;
  translation[0].w = 5;
  translation[3] = p4f(7, 8, 9, 1);
  // Only the upper 3x3 part of the right operand counts. A full row-by-column product would make
  // the first row's x 1 + 4 x 7 = 29 and its w 5 + 4 = 9, but both stay 1 and 4.
  const m44f same = left * translation;
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(same[i].x, left[i].x);
    EXPECT_EQ(same[i].w, left[i].w);
  }
  const m33f swap(0, 1, 0, 1, 0, 0, 0, 0, 1);
  const m44f swapped = left * swap;  // rows 0 and 1 of the left operand exchanged
  EXPECT_EQ(swapped[0].y, 6.0f);
  EXPECT_EQ(swapped[1].w, 4.0f);
  EXPECT_EQ(swapped[3].z, 15.0f);
  const p3f v = p3f(1, 2, 3) * swap;
  ExpectTriple(v, 2, 1, 3, 0);
  float out[3];
  const float in[3] = {1, 1, 1};
  // The input counts as a point with w = 1 and the result is not divided: row 0 gives 1 + 2 + 3 +
  // 4 = 10, row 2 gives 42.
  left.transform3f(in, out);
  EXPECT_EQ(out[0], 10.0f);
  EXPECT_EQ(out[2], 42.0f);
  swap.transform3f(in, out);
  EXPECT_EQ(out[1], 1.0f);

  Matrix identity(true);
  ExpectTriple(identity * p3f(1, 2, 3), 1, 2, 3, 0);
  Matrix perspective(true);
  perspective.m[11] = 1;  // w = z
  perspective.m[15] = 0;
  // A p3f product divides by the resulting w, here z = 2, so (2, 4, 2) becomes (1, 2, 1). The p4f
  // product below keeps its w.
  ExpectTriple(perspective * p3f(2, 4, 2), 1, 2, 1, 1e-7f);
  const p4f w = identity * p4f(1, 2, 3, 4);
  EXPECT_EQ(w.w, 4.0f);
  EXPECT_EQ(ReverseRotationOrder(XYZ), ZYX);
  EXPECT_EQ(ReverseRotationOrder(ZXY), YXZ);
  EXPECT_EQ(ReverseRotationOrder(YZX), XZY);
  EXPECT_EQ(ReverseRotationOrder(RotationOrder(8)), RotationOrder(8));
}

TEST(GLMath, Printers) {
  std::ostringstream text;
  text << p2f(1, 2.5f) << p3f(1, 2, 3) << p4f(1, 2, 3, 4);
  EXPECT_EQ(text.str(), "(1,2.5)(1,2,3)(1,2,3,4)");
  std::ostringstream matrix;
  Matrix m(true);
  // Element 12 is the x translation in column-major storage, and it prints at the end of the first
  // row.
  m.m[12] = 7;
  matrix << m;
  EXPECT_EQ(matrix.str(), "\n    1,0,0,7\n    0,1,0,0\n    0,0,1,0\n    0,0,0,1");
}

TEST(GLMath, ClosestEulerRebuildsGimbalPositions) {
  std::mt19937 random(99);
  std::uniform_real_distribution<float> angle(-170.0f, 170.0f);
  for (int order = 0; order < 6; ++order) {
    for (const float middle : {0.0f, 180.0f}) {
      for (int n = 0; n < 50; ++n) {
        p3f e(angle(random), angle(random), angle(random));
        // The middle axis of the order.
        float& m = (order == 0 || order == 4) ? e.y : (order == 1 || order == 5) ? e.x : e.z;
        // m refers to a field of e, so this changes the angle before the matrix is built. At 0 and
        // 180 the sine of the middle angle vanishes. Only the rebuilt rotation is checked here,
        // not how near the angles are to the reference.
        m = middle;
        const m33f rotation = m33f::angle(e, RotationOrder(order));
        const p3f got = rotation.to_closest_euler(p3f(0, 0, 0), RotationOrder(order));
        const M3d rebuilt = ReferenceRotation(got.x, got.y, got.z, order);
        for (int i = 0; i < 3; ++i)
          for (int j = 0; j < 3; ++j)
            ASSERT_NEAR(rebuilt.m[i][j], rotation[i][j], 2e-4) << order << " " << middle << " " << n;
      }
    }
  }
}
