/*
 * Converts between double and the ten-byte extended format using integer and scaling operations.
 * Pack lays out the bytes for Float80FromDouble, and Float80ToDouble reads the same layout back.
 */
#include "platform/streams/Float80.h"

#include <cmath>
#include <limits>

namespace {

constexpr int kExponentBias = 16383;
constexpr uint16_t kExponentAllOnes = 0x7FFF;

Float80 Pack(bool negative, uint16_t exponent, uint64_t mantissa) {
  Float80 result{};
  for (int i = 0; i < 8; ++i) result.bytes[i] = static_cast<uint8_t>(mantissa >> (8 * i));
  const uint16_t signAndExponent = static_cast<uint16_t>((negative ? 0x8000 : 0) | (exponent & kExponentAllOnes));
  result.bytes[8] = static_cast<uint8_t>(signAndExponent);
  result.bytes[9] = static_cast<uint8_t>(signAndExponent >> 8);
  return result;
}

}  // namespace

Float80 Float80FromDouble(double value) {
  const bool negative = std::signbit(value);
  if (std::isnan(value)) return Pack(negative, kExponentAllOnes, 0xC000000000000000ull);
  if (std::isinf(value)) return Pack(negative, kExponentAllOnes, 0x8000000000000000ull);
  // Zero has no leading bit to normalise, so it is packed apart; signbit keeps -0.0 negative.
  if (value == 0.0) return Pack(negative, 0, 0);
  int exponent = 0;
  const double fraction = std::frexp(std::fabs(value), &exponent);  // [0.5, 1)
  // 53 significant bits scaled to 64: exact, and below 2^64 since fraction < 1.
  const uint64_t mantissa = static_cast<uint64_t>(std::ldexp(fraction, 64));
  // frexp yields [0.5, 1) but the format counts from [1, 2), hence the minus one. For 44100 it
  // gives exponent 16, stored as 16398, with mantissa 0xAC44000000000000.
  return Pack(negative, static_cast<uint16_t>(exponent - 1 + kExponentBias), mantissa);
}

double Float80ToDouble(const Float80& value) {
  uint64_t mantissa = 0;
  for (int i = 7; i >= 0; --i) mantissa = (mantissa << 8) | value.bytes[i];
  const uint16_t signAndExponent = static_cast<uint16_t>(value.bytes[8] | (value.bytes[9] << 8));
  const bool negative = (signAndExponent & 0x8000) != 0;
  const int exponent = signAndExponent & kExponentAllOnes;
  double magnitude;
  if (exponent == kExponentAllOnes) {
    // The shift drops the explicit integer bit; any fraction bit left means NaN.
    magnitude = (mantissa << 1) == 0 ? std::numeric_limits<double>::infinity()
                                     : std::numeric_limits<double>::quiet_NaN();
  } else {
    // Denormal extended values (exponent 0) use the smallest exponent, like normal ones.
    const int unbiased = (exponent == 0 ? 1 : exponent) - kExponentBias;
    // The mantissa is an integer with 63 fraction bits. For 44100 the scale is 15 - 63 = -48,
    // which brings 0xAC44 back down.
    magnitude = std::ldexp(static_cast<double>(mantissa), unbiased - 63);
  }
  return negative ? -magnitude : magnitude;
}
