// How rain drops and snow flakes land on a pixel, in each pixel type: the straight-alpha
// "over" blend (the particle in front of the layer), the "under" blend (behind it) and the
// alpha-only accumulation of a matte. The weight U is the particle's coverage times its
// opacity: a float from 0 to 1, or an integer from 0 to the type's full scale (255, 32768).
// The integer blends divide by the full scale with a shift (8 or 15 bits); the 8-bit build
// divides by the new alpha through 65536 ÷ alpha and a 16-bit shift.
#pragma once

#include <cstdint>

#include "platform/math/Saturate.h"
#include "platform/pixels/PixelTypes.h"

namespace weatherblend {

// The weight of a coverage `k` (0 to 1) times an opacity on the integer scale.
inline int32_t IntegerWeight(float k, float opacity) { return TruncateToInt32(double(k * opacity + 0.5f)); }

// The opacity of a key frame's 0-to-1 value on an integer scale, rounded and kept in range.
inline int32_t IntegerOpacity(float opacity, int32_t full) {
  const int32_t a = TruncateToInt32(double(opacity * float(full) + 0.5f));
  return a < 0 ? 0 : (a > full ? full : a);
}

inline void Over(PixFloat& p, float u, const PixFloat& c) {
  if (u == 0.0f) return;
  if (u == 1.0f || p.alpha == 0.0f) {
    p = PixFloat{{u, c.red, c.green, c.blue}};
  } else if (p.alpha == 1.0f) {
    p.red = p.red + (c.red - p.red) * u;
    p.green = p.green + (c.green - p.green) * u;
    p.blue = p.blue + (c.blue - p.blue) * u;
  } else {
    const float a = (1.0f - u) * p.alpha;
    const float alpha = u + a;
    p.red = (a * p.red + u * c.red) / alpha;
    p.green = (a * p.green + u * c.green) / alpha;
    p.blue = (a * p.blue + u * c.blue) / alpha;
    p.alpha = alpha;
  }
}

inline void Under(PixFloat& p, float u, const PixFloat& c) {
  if (p.alpha == 0.0f) {
    p = PixFloat{{u, c.red, c.green, c.blue}};
  } else if (p.alpha == 1.0f || u == 0.0f) {
    return;
  } else if (u == 1.0f) {
    const float a0 = p.alpha;
    p.red = c.red + (p.red - c.red) * a0;
    p.green = c.green + (p.green - c.green) * a0;
    p.blue = c.blue + (p.blue - c.blue) * a0;
    p.alpha = 1.0f;
  } else {
    const float a0 = p.alpha;
    const float b = (1.0f - a0) * u;
    const float alpha = a0 + b;
    p.red = (b * c.red + a0 * p.red) / alpha;
    p.green = (b * c.green + a0 * p.green) / alpha;
    p.blue = (b * c.blue + a0 * p.blue) / alpha;
    p.alpha = alpha;
  }
}

inline void AlphaOnly(PixFloat& p, float k) { p.alpha = 1.0f - (1.0f - k) * (1.0f - p.alpha); }

namespace detail {

// The integer pixel types: full scale, the shift that divides by it, and the division by a
// new alpha.
template <class P>
struct IntegerScale;
template <>
struct IntegerScale<Pix32> {
  using Channel = uint8_t;
  static constexpr int32_t kFull = 255;
  static constexpr int kShift = 8;
  static int32_t Divide(int64_t sum, int32_t alpha) { return int32_t((sum * (65536 / alpha)) >> 16); }
};
template <>
struct IntegerScale<Pix64> {
  using Channel = uint16_t;
  static constexpr int32_t kFull = 32768;
  static constexpr int kShift = 15;
  static int32_t Divide(int64_t sum, int32_t alpha) { return int32_t(sum / alpha); }
};

template <class P>
void SetAll(P& p, int32_t alpha, const P& c) {
  using Ch = typename IntegerScale<P>::Channel;
  p.alpha = Ch(alpha);
  p.red = c.red;
  p.green = c.green;
  p.blue = c.blue;
}

template <class P>
void OverInteger(P& p, int32_t u, const P& c) {
  using S = IntegerScale<P>;
  using Ch = typename S::Channel;
  if (u <= 0) return;
  if (u > S::kFull) u = S::kFull;
  const int32_t a0 = p.alpha;
  if (u == S::kFull || a0 == 0) {
    SetAll(p, u, c);
  } else if (a0 == S::kFull) {
    auto mix = [&](Ch c0, Ch cc) { return Ch(int32_t(c0) + ((int32_t(cc) - int32_t(c0)) * u >> S::kShift)); };
    p.red = mix(p.red, c.red);
    p.green = mix(p.green, c.green);
    p.blue = mix(p.blue, c.blue);
  } else {
    const int32_t a = ((S::kFull - u) * a0) >> S::kShift;
    const int32_t alpha = u + a;
    auto mix = [&](Ch c0, Ch cc) { return Ch(S::Divide(int64_t(a) * c0 + int64_t(u) * cc, alpha)); };
    p.red = mix(p.red, c.red);
    p.green = mix(p.green, c.green);
    p.blue = mix(p.blue, c.blue);
    p.alpha = Ch(alpha);
  }
}

template <class P>
void UnderInteger(P& p, int32_t u, const P& c) {
  using S = IntegerScale<P>;
  using Ch = typename S::Channel;
  if (u < 0) u = 0;
  if (u > S::kFull) u = S::kFull;
  const int32_t a0 = p.alpha;
  if (a0 == 0) {
    SetAll(p, u, c);
  } else if (a0 >= S::kFull || u == 0) {
    return;
  } else if (u == S::kFull) {
    auto mix = [&](Ch c0, Ch cc) { return Ch(int32_t(cc) + ((int32_t(c0) - int32_t(cc)) * a0 >> S::kShift)); };
    p.red = mix(p.red, c.red);
    p.green = mix(p.green, c.green);
    p.blue = mix(p.blue, c.blue);
    p.alpha = Ch(S::kFull);
  } else {
    const int32_t b = ((S::kFull - a0) * u) >> S::kShift;
    const int32_t alpha = a0 + b;
    auto mix = [&](Ch c0, Ch cc) { return Ch(S::Divide(int64_t(b) * cc + int64_t(a0) * c0, alpha)); };
    p.red = mix(p.red, c.red);
    p.green = mix(p.green, c.green);
    p.blue = mix(p.blue, c.blue);
    p.alpha = Ch(alpha);
  }
}

}  // namespace detail

inline void Over(Pix32& p, int32_t u, const Pix32& c) { detail::OverInteger(p, u, c); }
inline void Over(Pix64& p, int32_t u, const Pix64& c) { detail::OverInteger(p, u, c); }
inline void Under(Pix32& p, int32_t u, const Pix32& c) { detail::UnderInteger(p, u, c); }
inline void Under(Pix64& p, int32_t u, const Pix64& c) { detail::UnderInteger(p, u, c); }

// The matte's alpha after a coverage k, rounded onto the integer scale first.
inline void AlphaOnly(Pix32& p, float k) {
  const int64_t K = IntegerOpacity(k, 255);
  p.alpha = uint8_t(255 - (((255 - int64_t(p.alpha)) * (255 - K) * 32897) >> 23));
}
inline void AlphaOnly(Pix64& p, float k) {
  const int64_t K = IntegerOpacity(k, 32768);
  const int64_t a0 = p.alpha > 32768 ? 32768 : p.alpha;
  p.alpha = uint16_t(32768 - (32768 - K) * (32768 - a0) / 32768);
}

// The weight a blend takes in each pixel type: the float build's k × opacity, the integer
// builds' rounded integer.
inline float Weight(float k, float opacity, const PixFloat*) { return k * opacity; }
inline int32_t Weight(float k, float opacity, const Pix32*) { return IntegerWeight(k, opacity); }
inline int32_t Weight(float k, float opacity, const Pix64*) { return IntegerWeight(k, opacity); }

}  // namespace weatherblend
