/*
 * Checks fixed-point and 64-bit wide arithmetic against worked-out results, mostly at the corners
 * where rounding, pinning or wrapping sets in. The 32-bit products, quotients and angles run
 * through one table, whose rows share a signature thanks to small wrappers. Fixed values carry 16
 * fraction bits and Fract values 30, so 1.0 is 0x10000 in one and 0x40000000 in the other. The
 * wide tests go through int64_t by way of W and WideToInt64.
 */
#include "compat/FixMath.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

constexpr int32_t kMax = INT32_MAX;
constexpr int32_t kMin = INT32_MIN;

struct BinaryCase {
  const char* what;
  int32_t (*op)(int32_t, int32_t);
  int32_t a, b, expected;
};

int32_t Mul(int32_t a, int32_t b) { return FixMul(a, b); }
int32_t FMul(int32_t a, int32_t b) { return FracMul(a, b); }
int32_t Div(int32_t a, int32_t b) { return FixDiv(a, b); }
int32_t FDiv(int32_t a, int32_t b) { return FracDiv(a, b); }
// Takes x first, the reverse of the C library's atan2(y, x).
int32_t ATan2(int32_t x, int32_t y) { return FixATan2(x, y); }

// Operands and results are raw integers. FixMul divides the exact product by 2^16: 0x18000 ×
// 0x18000 is 0x240000000, giving 0x24000, or 2.25. FracMul divides by 2^30, so a Fract factor
// keeps the other operand's format. FixDiv scales the dividend by 2^16: 1 / 0x20000 becomes 65536
// / 131072, exactly one half, and rounds to 1. FracDiv scales by 2^30, so 2 / 1 is one past the
// maximum and pins, while −2 / 1 just fits.
const BinaryCase kBinaryCases[] = {
    // Exact products.
    {"1.0 × 1.0", Mul, 0x10000, 0x10000, 0x10000},
    {"1.5 × 1.5", Mul, 0x18000, 0x18000, 0x24000},
    {"−1.0 × 0.5", Mul, -0x10000, 0x8000, -0x8000},
    {"Fract 1.0 × Fixed", Mul, 0x40000000, 3, 0xC000},
    // Products beyond 32 bits pin by the sign of the exact product.
    {"max × 2", Mul, kMax, 0x20000, kMax},
    {"min × 2", Mul, kMin, 0x20000, kMin},
    {"min × −2", Mul, kMin, -0x20000, kMax},
    {"min × min", Mul, kMin, kMin, kMax},
    {"max × min", Mul, kMax, kMin, kMin},

    {"Fract 1.0 × x", FMul, 0x40000000, 123456789, 123456789},
    {"Fract 0.5 × Fixed 1.0", FMul, 0x20000000, 0x10000, 0x8000},
    {"Fract −1.0 × max", FMul, -0x40000000, kMax, -kMax},
    {"Fract −2.0 × −2.0", FMul, kMin, kMin, kMax},
    {"Fract −2.0 × max", FMul, kMin, kMax, kMin},
    {"Fract 1.5 × 1.5", FMul, 0x60000000, 0x60000000, kMax},

    // Quotients; half-way ones round away from zero.
    {"1 / 2", Div, 1, 2, 0x8000},
    {"3.0 / 2.0", Div, 0x30000, 0x20000, 0x18000},
    {"half-way, positive", Div, 1, 0x20000, 1},
    {"half-way, negative dividend", Div, -1, 0x20000, -1},
    {"half-way, negative divisor", Div, 1, -0x20000, -1},
    {"half-way, both negative", Div, -1, -0x20000, 1},
    {"below half", Div, 1, 0x20001, 0},
    // A zero divisor pins by the sign of the dividend, overflow by the sign of the quotient.
    {"5 / 0", Div, 5, 0, kMax},
    {"−5 / 0", Div, -5, 0, kMin},
    {"0 / 0", Div, 0, 0, kMax},
    {"2^30 / 1", Div, 0x40000000, 1, kMax},
    {"−2^30 / 1", Div, -0x40000000, 1, kMin},
    {"2^30 / −1", Div, 0x40000000, -1, kMin},
    {"−2^30 / −1", Div, -0x40000000, -1, kMax},
    {"min / min", Div, kMin, kMin, 0x10000},

    {"1 / 2 as Fract", FDiv, 1, 2, 0x20000000},
    {"x / x", FDiv, 65536, 65536, 0x40000000},
    {"1 / 3", FDiv, 1, 3, 357913941},
    {"2 / 3", FDiv, 2, 3, 715827883},
    {"half-way, negative quotient", FDiv, 1, kMin, -1},
    {"half-way, positive quotient", FDiv, -1, kMin, 1},
    {"1 / 0", FDiv, 1, 0, kMax},
    {"−1 / 0", FDiv, -1, 0, kMin},
    {"2 / 1 is 2^31", FDiv, 2, 1, kMax},
    {"−2 / 1 is −2^31 and fits", FDiv, -2, 1, kMin},
    {"3 / −1", FDiv, 3, -1, kMin},

    // atan2(y, x) in Fixed radians, arguments (x, y).
    {"atan2 of (0, 0)", ATan2, 0, 0, 0},
    {"atan2 along +x", ATan2, 5, 0, 0},
    {"atan2 along +y", ATan2, 0, 5, 102944},
    {"atan2 along −x", ATan2, -5, 0, 205887},
    {"atan2 along −y", ATan2, 0, -5, -102944},
    {"atan2 of the diagonal", ATan2, 7, 7, 51472},
};

TEST(FixMath, ProductsQuotientsAndAnglesPinTheirCorners) {
  for (const BinaryCase& c : kBinaryCases) {
    EXPECT_EQ(c.op(c.a, c.b), c.expected) << c.what;
  }
}

TEST(FixMath, CosineAndSineOfFixedRadians) {
  EXPECT_EQ(FracCos(0), 0x40000000);
  EXPECT_EQ(FracSin(0), 0);
  // Exact although the angle is slightly off: near its peak the sine falls short of 1 by only
  // about 1e-11, less than a Fract can show.
  EXPECT_EQ(FracSin(102944), 0x40000000);
  EXPECT_NEAR(FracCos(102944), -4783, 1);  // 102944 is π/2 rounded up by 0.3 units
  EXPECT_EQ(FracCos(205887), -0x40000000);
  EXPECT_NEAR(FracSin(-51472), -759251816, 1);
}

wide W(int64_t v) { return Int64ToWide(v); }

TEST(FixMath, WideWordsConvertBothWays) {
  for (int64_t v : {int64_t(0), int64_t(-1), int64_t(1) << 32, INT64_MIN, INT64_MAX, int64_t(-0x123456789)}) {
    EXPECT_EQ(WideToInt64(W(v)), v);
  }
  EXPECT_EQ(W(-1).lo, 0xFFFFFFFFu);
  EXPECT_EQ(W(-1).hi, -1);
  EXPECT_EQ(W(int64_t(5) << 32).hi, 5);
}

TEST(FixMath, WideProductsSumsAndShifts) {
  wide w;
  EXPECT_EQ(WideToInt64(*WideMultiply(kMin, kMin, &w)), int64_t(1) << 62);
  EXPECT_EQ(WideToInt64(*WideMultiply(kMax, kMin, &w)), -(int64_t(1) << 62) + (int64_t(1) << 31));
  EXPECT_EQ(WideToInt64(*WideMultiply(-1, 1, &w)), -1);

  wide a = W(0xFFFFFFFF), one = W(1);
  EXPECT_EQ(WideToInt64(*WideAdd(&a, &one)), int64_t(1) << 32);  // carry into the high word
  // WideAdd has stored its sum in a, so this starts from 2^32 and borrows from the high word.
  EXPECT_EQ(WideToInt64(*WideSubtract(&a, &one)), 0xFFFFFFFF);
  wide top = W(INT64_MAX);
  EXPECT_EQ(WideToInt64(*WideAdd(&top, &one)), INT64_MIN);  // wraps

  // Positive counts shift right and round toward minus infinity, so −3 by 1 gives −2; negative
  // counts shift left. A count of 64 has a defined result here, unlike with C++'s own operators:
  // sign fill to the right, zero to the left.
  struct { int64_t value; int32_t shift; int64_t expected; } shifts[] = {
      {5, 1, 2}, {-3, 1, -2}, {-1, 40, -1}, {-1, 64, -1}, {7, 64, 0},
      {-1, -4, -16}, {3, -32, int64_t(3) << 32}, {1, -64, 0}, {int64_t(1) << 62, 62, 1},
  };
  for (const auto& s : shifts) {
    wide v = W(s.value);
    EXPECT_EQ(WideToInt64(*WideShift(&v, s.shift)), s.expected) << s.value << " shifted by " << s.shift;
  }
}

TEST(FixMath, WideDivisionRoundsOrTruncatesAndSaturates) {
  int32_t rest = 0;
  const wide seven = W(7), minusSeven = W(-7);
  // The third argument selects the mode. Null or the special constant rounds to nearest, so 3.5
  // becomes 4; a real pointer truncates to 3 and receives the remainder.
  EXPECT_EQ(WideDivide(&seven, 2, nullptr), 4);
  EXPECT_EQ(WideDivide(&seven, 2, kWideDivideRoundedOverflowNegative), 4);
  EXPECT_EQ(WideDivide(&seven, 2, &rest), 3);
  EXPECT_EQ(rest, 1);
  EXPECT_EQ(WideDivide(&minusSeven, 2, nullptr), -4);
  EXPECT_EQ(WideDivide(&minusSeven, 2, &rest), -3);
  EXPECT_EQ(rest, -1);
  EXPECT_EQ(WideDivide(&seven, -2, &rest), -3);
  EXPECT_EQ(rest, 1);  // the remainder has the dividend's sign

  const wide big = W(int64_t(1) << 40);
  EXPECT_EQ(WideDivide(&big, 1, nullptr), kMax);
  EXPECT_EQ(WideDivide(&big, -1, nullptr), kMin);
  EXPECT_EQ(WideDivide(&big, 1, kWideDivideRoundedOverflowNegative), kMin);
  EXPECT_EQ(WideDivide(&big, 1, &rest), kMax);
  // Marks the overflow: a true remainder is smaller in size than the divisor, so it can never
  // reach kMin.
  EXPECT_EQ(rest, kMin);
  EXPECT_EQ(WideDivide(&seven, 0, nullptr), kMax);
  EXPECT_EQ(WideDivide(&minusSeven, 0, nullptr), kMin);
}

TEST(FixMath, WideSquareRootIsTheFloorOfTheUnsignedValue) {
  // Several values sit beside perfect squares, where a detour through double fails:
  // 999999999999999999 would round to 10^18 and give 10^9.
  struct { uint64_t value; uint32_t root; } cases[] = {
      {0, 0}, {1, 1}, {15, 3}, {16, 4}, {17, 4},
      {uint64_t(1) << 62, 1u << 31},
      {0xFFFFFFFE00000001ull, 0xFFFFFFFFu},  // (2^32 − 1)²
      {0xFFFFFFFE00000000ull, 0xFFFFFFFEu},
      {0xFFFFFFFFFFFFFFFFull, 0xFFFFFFFFu},
      {999999999999999999ull, 999999999u},
  };
  for (const auto& c : cases) {
    // The cast keeps the bits, so values from 2^63 up look negative but must still be read as
    // unsigned.
    const wide w = Int64ToWide(static_cast<int64_t>(c.value));
    EXPECT_EQ(WideSquareRoot(&w), c.root) << c.value;
  }
}

}  // namespace
