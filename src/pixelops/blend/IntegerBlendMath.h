#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "image/PixelTraits.h"
#include "pixelops/blend/ColourModes.h"

// What the 8-bit and 16-bit builds compute alike: integers on the channel's full scale,
// every result clamped to 0..full, amounts and weights out of 2^kShift (256 or 32768).
// All arithmetic is in 64 bits: a 16-bit channel may hold up to 65535, and products of two
// such values or of a value and a reciprocal pass 2^31.
// Derived supplies Product (a rounded product of two channel values on the full scale) and
// DivideByAlpha (a premultiplied value divided back by its alpha).
template <typename P, int kShift, int64_t kHueBound, typename Derived>
struct IntegerBlendMath {
  using Channel = typename PixelTraits<P>::Channel;
  using Value = int64_t;
  using Amount = int;  // amounts and weights, 2^kShift = full
  static constexpr Value kFull = PixelTraits<P>::kWhiteLevel;
  static constexpr Value kMid = (kFull + 1) / 2;  // 128 or 16384
  static constexpr Amount kAmountFull = 1 << kShift;

  static Channel Store(Value v) { return Channel(std::clamp<Value>(v, 0, kFull)); }

  static Value DifferenceX2(Value b, Value t) { return std::min<Value>(std::abs(2 * b - 2 * t), kFull); }
  static Value DifferenceX4(Value b, Value t) { return std::min<Value>(std::abs(4 * (b - t)), kFull); }
  static Value Add(Value b, Value t) { return std::min<Value>(t + b, kFull); }
  static Value NonNegative(Value x) { return std::max<Value>(x, 0); }
  static Value FiftyFifty(Value b, Value t) { return (t + b) >> 1; }
  static Value BitAnd(Value b, Value t) { return t & b; }
  static Value BitOr(Value b, Value t) { return t | b; }
  static Value BitXor(Value b, Value t) { return t ^ b; }

  static Value LumaSum(const P& p) { return 77 * Value(p.red) + 150 * Value(p.green) + 29 * Value(p.blue); }
  static Value SumToLuma(Value sum) { return sum >> 8; }
  static Value MaskLuma(const P& p) { return LumaSum(p) >> 8; }

  // r x full + T.A >= full + 0.0001, in double: in single precision 32768.0001 would round
  // to 32768 and keep every pixel.
  static bool DissolveKeepsTop(float r, Channel topAlpha) {
    return double(r) * double(kFull) + double(topAlpha) >= double(kFull) + 0.0001;
  }

  using Colour = IntegerColourModes<P, kHueBound>;
  static void Hue(const P& b, P& t) { Colour::Hue(b, t); }
  static void Saturation(const P& b, P& t) { Colour::Saturation(b, t); }
  static void Color(const P& b, P& t) { Colour::Color(b, t); }
  static void Luminosity(const P& b, P& t) { Colour::Luminosity(b, t); }

  // from + ((a x (to - from)) >> kShift), an arithmetic shift; a = full gives to.
  static Channel Mix(Value from, Value to, Amount a) { return Store(from + ((Value(a) * (to - from)) >> kShift)); }
  static Channel ScaleAlpha(Channel alpha, Amount a) { return Store((Value(a) * Value(alpha)) >> kShift); }
  static Amount LimitWeight(Amount w) { return std::min(w, kAmountFull); }
  // (256 + k) B - k T, shifted right by 8, on all four channels.
  static void UnsharpWithFactor(const P& b, P& t, Value k) {
    auto one = [k](Value bv, Value tv) { return Store(((256 + k) * bv - k * tv) >> 8); };
    t.red = one(b.red, t.red);
    t.green = one(b.green, t.green);
    t.blue = one(b.blue, t.blue);
    t.alpha = one(b.alpha, t.alpha);
  }
  // Add Alpha: the sum of the two alphas; at full or more the top over the bottom, else
  // both colours weighted by their alphas over that sum.
  static void AddAlpha(const P& b, P& t) {
    const Value ta = t.alpha, ba = b.alpha, s = ta + ba;
    if (s == 0) {
      t = P::Transparent;
      return;
    }
    const bool opaque = s >= kFull;
    auto one = [&](Value tc, Value bc) {
      if (opaque) return Store(Derived::Product(tc, ta) + Derived::Product(bc, kFull - ta));
      return Store(Derived::DivideByAlpha(Derived::Product(tc, ta) + Derived::Product(bc, ba), s));
    };
    t.red = one(t.red, b.red);
    t.green = one(t.green, b.green);
    t.blue = one(t.blue, b.blue);
    t.alpha = Store(opaque ? kFull : s);
  }
  // Add Premultiplied: the top's colours count as premultiplied, the bottom's as straight.
  static void AddPremultiplied(const P& b, P& t) {
    const Value under = Derived::Product(b.alpha, std::max<Value>(kFull - Value(t.alpha), 0));
    const Value a = std::min<Value>(under + t.alpha, kFull);
    if (a == 0) {
      t = P::Transparent;
      return;
    }
    auto one = [&](Value tc, Value bc) { return Store(Derived::DivideByAlpha(Derived::Product(bc, under) + tc, a)); };
    t.red = one(t.red, b.red);
    t.green = one(t.green, b.green);
    t.blue = one(t.blue, b.blue);
    t.alpha = Store(a);
  }

  static Channel Ambient(Value x, int ambient) { return Store((Value(ambient) * x) >> 8); }
  static Channel AlphaLess(Channel a, Amount w) { return Store(Value(a) - w); }
  static Channel AlphaMore(Channel a, Amount w) { return Store(Value(a) + w); }
};
