/*
 * Converts doubles to 10-byte extended values and back, checking exactness, byte layout and
 * saturation. The bytes are held least significant first, with the mantissa in 0 to 7 and the sign
 * and exponent in 8 and 9. The extended range is wider than a double's, so the way back also meets
 * values a double cannot hold.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/streams/Float80.h"

namespace {

TEST(Float80, RoundTripsEveryDoubleClass) {
  const double values[] = {0.0, -0.0, 1.0, -2.5, 44100.0, 48000.0, 1e-310, 1.7976931348623157e308,
                           std::numeric_limits<double>::denorm_min(),
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity()};
  for (double value : values) {
    const double back = Float80ToDouble(Float80FromDouble(value));
    EXPECT_EQ(back, value) << value;
    // -0.0 == 0.0 holds, so a lost sign would pass the comparison above.
    EXPECT_EQ(std::signbit(back), std::signbit(value)) << value;
  }
  EXPECT_TRUE(std::isnan(Float80ToDouble(Float80FromDouble(std::nan("")))));
}

TEST(Float80, MatchesTheExtendedLayout) {
  // 1.0: exponent 0x3FFF, mantissa with only the explicit integer bit.
  const Float80 one = Float80FromDouble(1.0);
  const uint8_t expected[10] = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(one.bytes[i], expected[i]) << i;
}

TEST(Float80, OutOfRangeExtendedValuesSaturate) {
  Float80 huge{};
  huge.bytes[7] = 0x80;
  huge.bytes[8] = 0xFE;
  huge.bytes[9] = 0x7F;  // largest finite exponent
  // Exponent 0x7FFE stands for 2^(32766 - 16383) = 2^16383, far beyond the double limit near
  // 2^1024.
  EXPECT_TRUE(std::isinf(Float80ToDouble(huge)));
  Float80 tiny{};
  tiny.bytes[0] = 1;  // denormal extended
  EXPECT_EQ(Float80ToDouble(tiny), 0.0);
}

}  // namespace
