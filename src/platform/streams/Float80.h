#pragma once

#include <cstdint>

// The 80-bit IEEE extended value (AIFF sample rates), kept as its ten bytes in this
// processor's order: bytes 0-7 the mantissa with its explicit integer bit, least significant
// first, bytes 8-9 the sign and the 15-bit exponent. Converted by explicit code, never by
// reinterpreting `long double`, so the layout does not depend on the compiler.
struct Float80 {
  uint8_t bytes[10];
};

Float80 Float80FromDouble(double value);
double Float80ToDouble(const Float80& value);
