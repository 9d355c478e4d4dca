// Stand-in for the family's level shading and over until they land.
#pragma once

#include "filters/perspective/sphere/SpherePixels.h"

namespace KRVSphereFilterNS::local {

// Moves the colours toward white by n and leaves alpha alone; n of 1 or less changes nothing.
inline void Brighten(Pix& p, int32_t n) {
  if (n <= 1) return;
  if constexpr (BuildTraits::kWhiteLevel == 255) {
    // With n = 128 a channel of 100 becomes 127 + (128 * 100 >> 8) = 177. From 256 up the result
    // is set to 255 directly, so 256 - n never goes negative.
    auto f = [n](Channel& c) { c = Channel(n >= 256 ? 255 : (n - 1) + (((256 - n) * int32_t(c)) >> 8)); };
    f(p.red); f(p.green); f(p.blue);
  } else if constexpr (BuildTraits::kIsInteger) {
    const int32_t N = n * 128;
    // n = 255 gives N = 32640, the last value below the limit; n = 256 gives 32768, and anything
    // larger goes straight to 32768. For channels up to 32768 the product fits in int32_t, as N is
    // at least 256.
    auto f = [N](Channel& c) { c = Channel((N == 32768 || N < 32641) ? (N - 1) + ((int32_t(c) * (32768 - N)) >> 15) : 32768); };
    f(p.red); f(p.green); f(p.blue);
  } else {
    const float k = float(n) / 255.0f;
    // Values already above 1.0 are kept. With n = 51, k is 0.2 and 0.5 becomes 0.6.
    auto f = [k](auto& c) { if (c <= 1.0f) c = k > 1.0f ? 1.0f : c * (1.0f - k) + k; };
    f(p.red); f(p.green); f(p.blue);
  }
}

inline void Darken(Pix& p, int32_t s) {
  if constexpr (BuildTraits::kWhiteLevel == 255) {
    if (s <= 1) return;
    // With s = 128 a channel of 200 becomes 200 * 128 >> 8 = 100.
    auto f = [s](Channel& c) { c = Channel(s > 255 ? 0 : (int32_t(c) * (256 - s)) >> 8); };
    f(p.red); f(p.green); f(p.blue);
  } else if constexpr (BuildTraits::kIsInteger) {
    if (s <= 1) return;
    const int32_t K = s * 128;
    auto f = [K](Channel& c) { c = Channel((K == 32768 || K < 32641) ? (int32_t(c) * (32768 - K)) >> 15 : 0); };
    f(p.red); f(p.green); f(p.blue);
  } else {
    const float k = float(s) / 255.0f;
    // Negative values are kept in both cases. Once k exceeds 1, the negated test also turns a NaN
    // into 0.
    auto f = [k](auto& c) { if (k > 1.0f) { if (!(c < 0.0f)) c = 0.0f; } else if (c > 0.0f) c *= 1.0f - k; };
    f(p.red); f(p.green); f(p.blue);
  }
}

inline Pix Over(const Pix& top, const Pix& bottom) {
  if (Clear(top)) return bottom;
  if (Opaque(top) || Clear(bottom)) return top;
  Pix out;
  if constexpr (BuildTraits::kIsInteger) {
    return top;
  } else {
    if (Opaque(bottom)) {
      // Over an opaque pixel the mix needs no division: top red 0.8 at alpha 0.25 over 0.4 gives
      // 0.5.
      out.alpha = 1.0f;
      out.red = bottom.red + top.alpha * (top.red - bottom.red);
      out.green = bottom.green + top.alpha * (top.green - bottom.green);
      out.blue = bottom.blue + top.alpha * (top.blue - bottom.blue);
      return out;
    }
    // Colours are not premultiplied, so the weighted sum is divided by the combined alpha. With
    // both alphas 0.5, m is 0.25 and a is 0.75; red 1 over red 0 gives about 0.67.
    const float m = (1.0f - top.alpha) * bottom.alpha, a = top.alpha + m;
    out.alpha = a;
    out.red = (m * bottom.red + top.alpha * top.red) / a;
    out.green = (m * bottom.green + top.alpha * top.green) / a;
    out.blue = (m * bottom.blue + top.alpha * top.blue) / a;
    return out;
  }
}

}  // namespace KRVSphereFilterNS::local
