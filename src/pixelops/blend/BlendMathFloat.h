#pragma once

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "pixelops/blend/BlendMath.h"
#include "pixelops/blend/ColourModes.h"
#include "pixelops/blend/RoundingHelpers.h"

using FloatLanes = float __attribute__((vector_size(16)));
using BitLanes = uint32_t __attribute__((vector_size(16)));

// Float build: full scale 1.0. A value's excess, X - clamp(X, 0, 1), is carried through the
// contrast modes so that super-white and negative input survive a blend.
template <>
struct BlendMath<PixFloat> {
  using Channel = float;
  using Value = float;
  using Amount = float;  // amounts and weights, 1.0 = full
  static constexpr Value kFull = 1.0f;
  static constexpr Value kMid = 0.5f;
  static constexpr Amount kAmountFull = 1.0f;
  static constexpr uint32_t kOneBits = 0x3F800000u;  // 1.0f

  static Channel Store(Value v) { return v; }

  // The per-channel modes are written once for one float and for FloatLanes, the four
  // channels of a pixel at once (alpha is restored by the caller): comparisons become lane
  // masks and ?: a per-lane select.
  template <typename V>
  static V Splat(float v) {
    if constexpr (std::is_same_v<V, float>) return v;
    else return V{} + v;
  }
  template <typename V>
  static V Min(V a, V b) { return b < a ? b : a; }
  template <typename V>
  static V Max(V a, V b) { return a < b ? b : a; }
  template <typename V>
  static V Abs(V x) { return x < 0.0f ? -x : x; }
  // x < 0 ? 0 : (x > 1 ? 1 : x), NaN and -0 passing through: y = (1 < x ? 1 : x), then
  // (0 > y ? 0 : y). On lanes that is minps(1, x) and maxps(0, y) exactly (each gives its
  // second operand when one is NaN), which the compiler does not find by itself.
  template <typename V>
  static V Clamped(V x) {
#if defined(__SSE__)
    if constexpr (std::is_same_v<V, FloatLanes>)
      return FloatLanes(_mm_max_ps(_mm_setzero_ps(), _mm_min_ps(_mm_set1_ps(1.0f), __m128(x))));
#endif
    const V one = Splat<V>(1.0f), zero = Splat<V>(0.0f);
    const V y = one < x ? one : x;
    return zero > y ? zero : y;
  }
  // Both values within +0..1 (not -0, not NaN): their bits as unsigned numbers are at most
  // those of 1.0f, tested on the larger of the two.
  static bool BothInUnit(float b, float t) {
    uint32_t bb, tb;
    std::memcpy(&bb, &b, sizeof bb);
    std::memcpy(&tb, &t, sizeof tb);
    return std::max(bb, tb) <= kOneBits;
  }
  static auto BothInUnit(FloatLanes b, FloatLanes t) {
    const BitLanes bb = BitLanes(b), tb = BitLanes(t);
    const BitLanes larger = bb > tb ? bb : tb;
    return larger <= kOneBits;
  }
  template <typename V>
  static V Excess(V x) { return x - Clamped(x); }

  // t b when both lie within 0..1, else the smaller. Where one of them is exactly 0 or 1
  // (and the other within 0..1) the product is the smaller exactly, so the test may include
  // the ends and becomes one unsigned comparison of the bits.
  template <typename V>
  static V Multiply(V b, V t) {
    return BothInUnit(b, t) ? t * b : Min(t, b);
  }
  template <typename V>
  static V Screen(V b, V t) {
    const auto inside = (t > 0.0f) & (t < 1.0f) & (b > 0.0f) & (b < 1.0f);
    return inside ? 1.0f - (1.0f - t) * (1.0f - b) : Max(t, b);
  }
  template <typename V>
  static V ScaleMultiply(V b, V t) { return 4.0f * Multiply(b, t); }
  template <typename V>
  static V ScaleScreen(V b, V t) {
    return 1.0f - 2.0f * (1.0f - Clamped(t)) * (1.0f - Clamped(b)) + Excess(t) + Excess(b);
  }
  template <typename V>
  static V DifferenceX2(V b, V t) { return Abs(2.0f * (b - t)); }
  template <typename V>
  static V DifferenceX4(V b, V t) { return Abs(4.0f * (b - t)); }
  template <typename V>
  static V Add(V b, V t) { return t + b; }
  // T - B folded back at the bounds min(B, 0) and max(B, 1).
  template <typename V>
  static V Subtract(V b, V t) {
    const V d = t - b, lo = Min(b, Splat<V>(0.0f)), hi = Max(b, Splat<V>(1.0f));
    return d < lo ? 2.0f * lo - d : (d > hi ? 2.0f * hi - d : d);
  }
  template <typename V>
  static V Overlay(V b, V t) {
    const V bc = Clamped(b), tc = Clamped(t);
    const V v = bc < 0.5f ? 2.0f * bc * tc : 1.0f - 2.0f * (1.0f - bc) * (1.0f - tc);
    return v + Excess(t) + Excess(b);
  }
  template <typename V>
  static V SoftLight(V b, V t) {
    const V bc = Clamped(b);
    return bc + 2.0f * (t - 0.5f) * bc * (1.0f - bc) + Excess(b);
  }
  template <typename V>
  static V HardLight(V b, V t) {
    const V bc = Clamped(b), eb = Excess(b);
    const V screen = 1.0f - (1.0f - bc) * (1.0f - t);
    const V upper = bc + (screen - bc) * (2.0f * t - 1.0f) + eb;
    const V lower = bc + (bc * t - bc) * (1.0f - 2.0f * t) + eb;
    const auto outside = (t < 0.0f) | (t > 1.0f);
    return outside ? t + eb : (t > 0.5f ? upper : lower);
  }
  template <typename V>
  static V NonNegative(V x) { return x; }  // differences stay signed
  template <typename V>
  static V FiftyFifty(V b, V t) { return (t + b) * 0.5f; }
  static Value BitAnd(Value b, Value t) {
    return float(BlendRounding::QuantiseTo15Bits(t) & BlendRounding::QuantiseTo15Bits(b)) / 32768.0f;
  }
  static Value BitOr(Value b, Value t) {
    return float(BlendRounding::QuantiseTo15Bits(t) | BlendRounding::QuantiseTo15Bits(b)) / 32768.0f;
  }
  static Value BitXor(Value b, Value t) {
    return float(BlendRounding::QuantiseTo15Bits(t) ^ BlendRounding::QuantiseTo15Bits(b)) / 32768.0f;
  }

  // Luminance weights: the whole-pixel choices weigh by 77/150/29, the masks by Y.
  static Value LumaSum(const PixFloat& p) { return 77.0f * p.red + 150.0f * p.green + 29.0f * p.blue; }
  static Value SumToLuma(Value sum) { return sum / 256.0f; }
  static Value MaskLuma(const PixFloat& p) { return 0.3f * p.red + 0.59f * p.green + 0.11f * p.blue; }
  static Value Product(Value x, Value y) { return x * y; }

  // The sum r + T.A is formed in single precision and compared in double.
  static bool DissolveKeepsTop(float r, Channel topAlpha) { return double(r + topAlpha) >= 1.0001; }
  static void KeepSoftDissolve(PixFloat&) {}

  static void AddAlpha(const PixFloat& b, PixFloat& t) {
    const float s = t.alpha + b.alpha;
    if (s >= 1.0f) {
      const float keep = 1.0f - t.alpha;
      t.red = t.red * t.alpha + b.red * keep;
      t.green = t.green * t.alpha + b.green * keep;
      t.blue = t.blue * t.alpha + b.blue * keep;
      t.alpha = 1.0f;
    } else if (s < FLT_MIN) {
      t = PixFloat::Transparent;
    } else {
      t.red = (t.red * t.alpha + b.red * b.alpha) / s;
      t.green = (t.green * t.alpha + b.green * b.alpha) / s;
      t.blue = (t.blue * t.alpha + b.blue * b.alpha) / s;
      t.alpha = s;
    }
  }
  // The top's colours count as premultiplied, the bottom's as straight.
  static void AddPremultiplied(const PixFloat& b, PixFloat& t) {
    const float under = b.alpha * (1.0f - t.alpha);
    const float a = under + t.alpha;
    if (!(a >= FLT_MIN)) {
      t = PixFloat::Transparent;
      return;
    }
    t.red = (b.red * under + t.red) / a;
    t.green = (b.green * under + t.green) / a;
    t.blue = (b.blue * under + t.blue) / a;
    t.alpha = a;
  }

  static void Hue(const PixFloat& b, PixFloat& t) { FloatColourModes::Hue(b, t); }
  static void Saturation(const PixFloat& b, PixFloat& t) { FloatColourModes::Saturation(b, t); }
  static void Color(const PixFloat& b, PixFloat& t) { FloatColourModes::Color(b, t); }
  static void Luminosity(const PixFloat& b, PixFloat& t) { FloatColourModes::Luminosity(b, t); }

  // from + (to - from) x amount.
  static Channel Mix(Value from, Value to, Amount a) { return from + (to - from) * a; }
  static Channel ScaleAlpha(Channel alpha, Amount a) { return alpha * a; }
  static Amount LimitWeight(Amount w) { return std::min(w, 1.0f); }
  // (1 + k) B - k T with k = 3 x amount on all four channels; alpha limited to 0..1.
  static void Unsharp(const PixFloat& b, PixFloat& t, Amount amount) {
    const float k = 3.0f * amount, kb = 1.0f + k;
    t.red = kb * b.red - k * t.red;
    t.green = kb * b.green - k * t.green;
    t.blue = kb * b.blue - k * t.blue;
    t.alpha = std::clamp(kb * b.alpha - k * t.alpha, 0.0f, 1.0f);
  }
  static Channel Ambient(Value x, int ambient) { return x * (float(ambient) / 256.0f); }
  static Channel AlphaLess(Channel a, Amount w) { return std::max(a - w, 0.0f); }
  static Channel AlphaMore(Channel a, Amount w) { return std::min(a + w, 1.0f); }
};
