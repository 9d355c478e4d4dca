#pragma once

#include <cstdint>

// The three pixel types of the suite. Every image stores its channels alpha first with
// straight (unpremultiplied) colour; row 0 is the top row.
//
// The ...Base records are the arithmetic forms that per-pixel blends and mixers take by
// reference; the pixel types add the named colours and convert to their base implicitly.

struct PixFloatBase {
  float alpha, red, green, blue;
};

struct Pix32Base {
  uint8_t alpha, red, green, blue;
};

struct Pix64Base {
  uint16_t alpha, red, green, blue;
};

struct PixFloat : PixFloatBase {
  static const PixFloat Transparent;
  static const PixFloat Black;
  static const PixFloat White;
};

struct Pix32 : Pix32Base {
  static const Pix32 Transparent;
  static const Pix32 Black;
  static const Pix32 White;
};

struct Pix64 : Pix64Base {
  static const Pix64 Transparent;
  static const Pix64 Black;
  static const Pix64 White;
};

inline constexpr PixFloat PixFloat::Transparent{{0.0f, 0.0f, 0.0f, 0.0f}};
inline constexpr PixFloat PixFloat::Black{{1.0f, 0.0f, 0.0f, 0.0f}};
inline constexpr PixFloat PixFloat::White{{1.0f, 1.0f, 1.0f, 1.0f}};
inline constexpr Pix32 Pix32::Transparent{{0, 0, 0, 0}};
inline constexpr Pix32 Pix32::Black{{255, 0, 0, 0}};
inline constexpr Pix32 Pix32::White{{255, 255, 255, 255}};
inline constexpr Pix64 Pix64::Transparent{{0, 0, 0, 0}};
inline constexpr Pix64 Pix64::Black{{32768, 0, 0, 0}};
inline constexpr Pix64 Pix64::White{{32768, 32768, 32768, 32768}};

static_assert(sizeof(PixFloat) == 16 && sizeof(Pix32) == 4 && sizeof(Pix64) == 8);
static_assert(sizeof(PixFloatBase) == 16 && sizeof(Pix32Base) == 4 && sizeof(Pix64Base) == 8);
