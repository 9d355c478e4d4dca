// 64-bit arithmetic on `wide` values that the path code uses without the platform.
#pragma once

#include <cstdint>

#include "aesdk/mac_types.h"

// The exact product a × b, written to and returned as `destination`.
wide* PortableWideMultiply(int32_t a, int32_t b, wide* destination);

// dividend / divisor as a 32-bit quotient. `remainder` null: rounded to nearest (half away
// from zero); the value −1 as a pointer (kWideDivideRoundedOverflowNegative): rounded, and
// every overflow answers 0x80000000; any other pointer: truncated, with the remainder (sign
// of the dividend) stored there. A quotient of 2^31 or more in magnitude, and a zero divisor,
// answer 0x7FFFFFFF, or 0x80000000 when negative, and set a requested remainder to 0x80000000.
int32_t PortableWideDivide(const wide* dividend, int32_t divisor, int32_t* remainder);

// The index (0 to 63) of the highest set bit of |value|; −1 for 0.
int32_t PortableWideScale(const wide* value);
