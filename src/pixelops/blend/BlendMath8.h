#pragma once

#include "pixelops/blend/BlendMath.h"
#include "pixelops/blend/IntegerBlendMath.h"
#include "pixelops/blend/PixelTables.h"
#include "pixelops/blend/RoundingHelpers.h"

// 8-bit build: bytes with full scale 255, amounts and weights out of 256.
template <>
struct BlendMath<Pix32> : IntegerBlendMath<Pix32, 8, 256, BlendMath<Pix32>> {
  static Value Multiply(Value b, Value t) { return t == 255 ? b : (b * t) >> 8; }
  static Value Screen(Value b, Value t) { return 255 - (255 - t) * (255 - b) / 255; }
  static Value ScaleMultiply(Value b, Value t) { return std::min<Value>((b * t) >> 6, 255); }
  static Value ScaleScreen(Value b, Value t) {
    return 255 - std::min<Value>(255, ((255 - t) * (255 - b) * 32897) >> 22);
  }
  // Wraps: (T - B) modulo 256.
  static Value Subtract(Value b, Value t) { return (t - b) & 0xFF; }
  static Value Overlay(Value b, Value t) {
    return b >= 128 ? 255 - (((255 - t) * (255 - b)) >> 7) : (b * t) >> 7;
  }
  static Value SoftLight(Value b, Value t) { return b + (((t - 128) * (255 - b) * b) >> 15); }
  // The divisions by 128 and 127 truncate toward zero.
  static Value HardLight(Value b, Value t) {
    if (t <= 128) {
      const Value m = b * t / 256;
      return b + (m - b) * (128 - t) / 128;
    }
    const Value s = 255 - (((255 - b) * (255 - t) * 32897) >> 23);
    return b + (s - b) * (t - 128) / 127;
  }
  static Value Product(Value x, Value y) { return BlendRounding::DivideBy255Rounded(int32_t(x * y)); }

  // n / alpha through the byte division table, n limited to alpha.
  static Value DivideByAlpha(Value n, Value alpha) {
    return DivByByteTable[size_t(std::clamp<Value>(n, 0, alpha)) * 256 + size_t(alpha)];
  }
  // A kept soft-dissolve pixel is premultiplied and divided back through the table.
  static void KeepSoftDissolve(Pix32& t) {
    const Value a = t.alpha;
    t.red = Store(DivideByAlpha(Product(t.red, a), a));
    t.green = Store(DivideByAlpha(Product(t.green, a), a));
    t.blue = Store(DivideByAlpha(Product(t.blue, a), a));
  }
  static void Unsharp(const Pix32& b, Pix32& t, Amount amount) { UnsharpWithFactor(b, t, 3 * Value(amount)); }
};
