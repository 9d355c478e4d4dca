// Straight-alpha compositing of one pixel over another and shading toward white or black, as
// the drawing functions use them, in the three pixel depths. These are not the three-argument
// CompositePixels of pixelops/composite: that one mixes by an opacity and ignores the top's
// alpha; these read the top's alpha.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "platform/pixels/PixelTypes.h"

namespace FXDraw {

// Whether top over any bottom is the top itself.
inline bool ReplacesBottom(const PixFloatBase& top) { return top.alpha == 1.0f; }

// The bottom becomes top over bottom.
inline void CompositePixels(PixFloatBase& bottom, const PixFloatBase& top) {
  const float a = top.alpha, b = bottom.alpha;
  if (a == 0.0f) return;
  if (ReplacesBottom(top) || b == 0.0f) {
    bottom = top;
    return;
  }
  if (b == 1.0f) {
    bottom.red = bottom.red + (top.red - bottom.red) * a;
    bottom.green = bottom.green + (top.green - bottom.green) * a;
    bottom.blue = bottom.blue + (top.blue - bottom.blue) * a;
    return;
  }
  const float r = (1.0f - a) * b, sum = a + r, inv = 1.0f / sum;
  bottom.red = (r * bottom.red + a * top.red) * inv;
  bottom.green = (r * bottom.green + a * top.green) * inv;
  bottom.blue = (r * bottom.blue + a * top.blue) * inv;
  bottom.alpha = sum;
}

inline void CompositePixelsPrecise(PixFloatBase& bottom, const PixFloatBase& top) { CompositePixels(bottom, top); }

namespace detail {

template <typename B>
inline constexpr int64_t kFullAlpha = sizeof(B{}.alpha) == 1 ? 255 : 32768;

// The integer forms share their shortcuts; they differ in how the bottom's remaining weight r
// is rounded and, in the 8-bit build, in dividing through a 16-bit reciprocal. Alphas past
// full scale count as full, so no weight goes negative.
template <typename B, bool kPrecise>
inline void CompositeInteger(B& bottom, const B& top) {
  using C = decltype(B{}.alpha);
  constexpr bool k8Bit = sizeof(C) == 1;
  constexpr int64_t kFull = kFullAlpha<B>;
  constexpr int kShift = k8Bit ? 8 : 15;
  const int64_t a = top.alpha, b = bottom.alpha;
  if (a == 0) return;
  if (a >= kFull || b == 0) {
    bottom = top;
    return;
  }
  if (b >= kFull) {
    for (auto c : {&B::red, &B::green, &B::blue}) {
      const int64_t cb = bottom.*c;
      bottom.*c = C(cb + ((a * (int64_t(top.*c) - cb)) >> kShift));
    }
    return;
  }
  int64_t r;
  if constexpr (k8Bit && kPrecise) {
    r = (255 - a) * b + 128;
    r = (r + (r >> 8)) >> 8;
  } else {
    r = ((kFull - a) * b) >> kShift;
  }
  const uint64_t sum = uint64_t(a + r);
  if constexpr (k8Bit) {
    const uint64_t k = 65536u / sum;
    for (auto c : {&B::red, &B::green, &B::blue})
      bottom.*c = C((k * uint64_t(r * bottom.*c + a * top.*c)) >> 16);
  } else {
    for (auto c : {&B::red, &B::green, &B::blue}) bottom.*c = C(uint64_t(r * bottom.*c + a * top.*c) / sum);
  }
  bottom.alpha = C(sum);
}

}  // namespace detail

inline bool ReplacesBottom(const Pix32Base& top) { return int64_t(top.alpha) >= detail::kFullAlpha<Pix32Base>; }
inline bool ReplacesBottom(const Pix64Base& top) { return int64_t(top.alpha) >= detail::kFullAlpha<Pix64Base>; }

inline void CompositePixels(Pix32Base& bottom, const Pix32Base& top) {
  detail::CompositeInteger<Pix32Base, false>(bottom, top);
}
inline void CompositePixelsPrecise(Pix32Base& bottom, const Pix32Base& top) {
  detail::CompositeInteger<Pix32Base, true>(bottom, top);
}
inline void CompositePixels(Pix64Base& bottom, const Pix64Base& top) {
  detail::CompositeInteger<Pix64Base, false>(bottom, top);
}
inline void CompositePixelsPrecise(Pix64Base& bottom, const Pix64Base& top) {
  detail::CompositeInteger<Pix64Base, true>(bottom, top);
}

// Shading by an amount out of 255: lightening moves the colour channels toward white,
// darkening toward black; alpha is kept. Float channels outside 0..1 are kept where the
// shading would pull them back.
inline PixFloat FX_Lighten(PixFloat colour, int amount) {
  if (amount <= 1) return colour;
  const float f = float(amount) / 255.0f;
  for (float* c : {&colour.red, &colour.green, &colour.blue}) {
    if (*c > 1.0f) continue;
    *c = f > 1.0f ? 1.0f : *c * (1.0f - f) + f;
  }
  return colour;
}

inline PixFloat FX_Darken(PixFloat colour, int amount) {
  const float f = float(amount) / 255.0f;
  for (float* c : {&colour.red, &colour.green, &colour.blue}) {
    if (f > 1.0f) {
      if (*c >= 0.0f) *c = 0.0f;
    } else if (*c > 0.0f) {
      *c = *c * (1.0f - f);
    }
  }
  return colour;
}

inline Pix32 FX_Lighten(Pix32 colour, int amount) {
  if (amount <= 1) return colour;
  for (uint8_t* c : {&colour.red, &colour.green, &colour.blue})
    *c = amount > 255 ? 255 : uint8_t(amount - 1 + ((int(*c) * (256 - amount)) >> 8));
  return colour;
}

inline Pix32 FX_Darken(Pix32 colour, int amount) {
  if (amount <= 1) return colour;
  for (uint8_t* c : {&colour.red, &colour.green, &colour.blue})
    *c = amount > 255 ? 0 : uint8_t((int(*c) * (256 - amount)) >> 8);
  return colour;
}

inline Pix64 FX_Lighten(Pix64 colour, int amount) {
  if (amount <= 1) return colour;
  const int64_t k = 128 * int64_t(amount);
  for (uint16_t* c : {&colour.red, &colour.green, &colour.blue})
    *c = amount > 256 ? 32768 : uint16_t(k - 1 + (((32768 - k) * *c) >> 15));
  return colour;
}

inline Pix64 FX_Darken(Pix64 colour, int amount) {
  if (amount <= 1) return colour;
  const int64_t k = 128 * int64_t(amount);
  for (uint16_t* c : {&colour.red, &colour.green, &colour.blue})
    *c = amount > 256 ? 0 : uint16_t((*c * (32768 - k)) >> 15);
  return colour;
}

}  // namespace FXDraw
