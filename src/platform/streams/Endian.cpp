/*
 * Reverses bytes between the processor's order and big-endian records. Integers and floats use
 * byte-swap builtins, while the wider and structured types are reversed member by member.
 */
#include "platform/streams/Endian.h"

#include <bit>

// On a big-endian processor these unconditional reversals would produce little-endian records.
static_assert(std::endian::native == std::endian::little,
              "the converters assume a little-endian processor");

// For example, 0x1234 becomes 0x3412.
int16_t BigEndian::Convert(int16_t value) const {
  return static_cast<int16_t>(__builtin_bswap16(static_cast<uint16_t>(value)));
}

uint16_t BigEndian::Convert(uint16_t value) const { return __builtin_bswap16(value); }

int32_t BigEndian::Convert(int32_t value) const {
  return static_cast<int32_t>(__builtin_bswap32(static_cast<uint32_t>(value)));
}

uint32_t BigEndian::Convert(uint32_t value) const { return __builtin_bswap32(value); }

float BigEndian::Convert(float value) const {
  // The bit pattern is reversed, not the number converted.
  return std::bit_cast<float>(__builtin_bswap32(std::bit_cast<uint32_t>(value)));
}

// Sign and exponent move from the end to the front, ahead of the mantissa.
Float80 BigEndian::Convert(const Float80& value) const {
  Float80 result;
  for (int i = 0; i < 10; ++i) result.bytes[i] = value.bytes[9 - i];
  return result;
}

Pix32 BigEndian::Convert(const Pix32& value) const {
  return Pix32{value.blue, value.green, value.red, value.alpha};
}
