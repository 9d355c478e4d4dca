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

// The named colours of every pixel type, on the 8-bit scale (alpha, red, green, blue).
// The 16-bit value of v is floor(v x 32768 / 255); the float value is v times the float
// nearest 1/255.
#define KRV_NAMED_COLOURS(X)                                                                    \
  X(Transparent, 0, 0, 0, 0) X(TransparentWhite, 0, 255, 255, 255) X(Black, 255, 0, 0, 0)      \
  X(White, 255, 255, 255, 255) X(Red, 255, 255, 0, 0) X(Green, 255, 0, 255, 0)                 \
  X(Blue, 255, 0, 0, 255) X(Cyan, 255, 0, 255, 255) X(Magenta, 255, 255, 0, 255)               \
  X(Yellow, 255, 255, 255, 0) X(Controls, 255, 189, 189, 189) X(DarkShade, 255, 33, 33, 33)    \
  X(Shade, 255, 66, 66, 66) X(LightShade, 255, 82, 82, 82) X(DarkBack, 255, 115, 115, 115)     \
  X(LightBack, 255, 165, 165, 165) X(_1, 255, 214, 49, 66) X(_2, 255, 255, 98, 0)              \
  X(Light, 255, 189, 189, 189) X(VeryLight, 255, 222, 222, 222) X(Back, 255, 57, 115, 148)     \
  X(VeryDark, 255, 7, 7, 7) X(Select, 255, 132, 222, 255) X(Unselect, 255, 115, 156, 181)      \
  X(SelectLight, 255, 255, 255, 255) X(SelectShade, 255, 16, 49, 66)                           \
  X(UnselectLight, 255, 181, 206, 222) X(UnselectShade, 255, 33, 82, 107)                      \
  X(Header, 255, 82, 132, 165) X(HeaderLight, 255, 41, 99, 132) X(HeaderShade, 255, 16, 33, 41)

#define KRV_NAMED_COLOUR_MEMBER(name, a, r, g, b) static const Self name;

struct PixFloat : PixFloatBase {
  using Self = PixFloat;
  KRV_NAMED_COLOURS(KRV_NAMED_COLOUR_MEMBER)
};

struct Pix32 : Pix32Base {
  using Self = Pix32;
  KRV_NAMED_COLOURS(KRV_NAMED_COLOUR_MEMBER)
};

struct Pix64 : Pix64Base {
  using Self = Pix64;
  KRV_NAMED_COLOURS(KRV_NAMED_COLOUR_MEMBER)
};

namespace NamedColourScale {
constexpr uint16_t Sixteen(int v) { return uint16_t(v * 32768 / 255); }
constexpr float Float(int v) { return float(v) * 0.003921568859368563f; }
}  // namespace NamedColourScale

#define KRV_DEFINE_NAMED_COLOUR(name, a, r, g, b)                                                   \
  inline constexpr Pix32 Pix32::name{{a, r, g, b}};                                               \
  inline constexpr Pix64 Pix64::name{{NamedColourScale::Sixteen(a), NamedColourScale::Sixteen(r), \
                                      NamedColourScale::Sixteen(g), NamedColourScale::Sixteen(b)}};  \
  inline constexpr PixFloat PixFloat::name{{NamedColourScale::Float(a), NamedColourScale::Float(r), \
                                            NamedColourScale::Float(g), NamedColourScale::Float(b)}};
KRV_NAMED_COLOURS(KRV_DEFINE_NAMED_COLOUR)

#undef KRV_DEFINE_NAMED_COLOUR
#undef KRV_NAMED_COLOUR_MEMBER
#undef KRV_NAMED_COLOURS

static_assert(sizeof(PixFloat) == 16 && sizeof(Pix32) == 4 && sizeof(Pix64) == 8);
static_assert(sizeof(PixFloatBase) == 16 && sizeof(Pix32Base) == 4 && sizeof(Pix64Base) == 8);
