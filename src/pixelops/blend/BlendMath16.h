#pragma once

#include "pixelops/blend/BlendMath.h"
#include "pixelops/blend/IntegerBlendMath.h"

// 16-bit build: words with full scale 32768, products shifted right by 15, amounts and
// weights out of 32768.
template <>
struct BlendMath<Pix64> : IntegerBlendMath<Pix64, 15, 32768, BlendMath<Pix64>> {
  static Value Multiply(Value b, Value t) { return (b * t) >> 15; }
  static Value Screen(Value b, Value t) { return 32768 - (((32768 - b) * (32768 - t)) >> 15); }
  static Value ScaleMultiply(Value b, Value t) { return std::min<Value>((b * t) >> 13, 32768); }
  static Value ScaleScreen(Value b, Value t) {
    return 32768 - std::min<Value>(32768, ((32768 - t) * (32768 - b)) >> 14);
  }
  // Wraps: T - B, plus 32768 when negative.
  static Value Subtract(Value b, Value t) {
    const Value d = t - b;
    return d < 0 ? d + 32768 : d;
  }
  static Value Overlay(Value b, Value t) {
    return b < 16384 ? (b * t) >> 14 : 32768 - (32768 - t) * (32768 - b) / 16384;
  }
  static Value SoftLight(Value b, Value t) { return b + (((((32768 - b) * (t - 16384)) >> 15) * b) >> 14); }
  static Value HardLight(Value b, Value t) {
    if (t <= 16384) return b + (((t * b) >> 15) - b) * (16384 - t) / 16384;
    return b + (32768 - (((32768 - t) * (32768 - b)) >> 15) - b) * (t - 16384) / 16383;
  }
  static Value Product(Value x, Value y) { return (x * y) >> 15; }

  // n / alpha through the reciprocal 2^31 / alpha and a shift right by 16.
  static Value DivideByAlpha(Value n, Value alpha) { return (n * ((Value(1) << 31) / alpha)) >> 16; }
  static void KeepSoftDissolve(Pix64&) {}
  static void Unsharp(const Pix64& b, Pix64& t, Amount amount) {
    UnsharpWithFactor(b, t, (3 * Value(amount)) >> 7);
  }
};
