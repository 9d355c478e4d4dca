#pragma once

#include <bit>
#include <cstdint>

#include "platform/pixels/PixelTypes.h"

// One parameter's value as a 32-bit word: the bits of a float (sliders, angles, point
// coordinates, lengths), an integer (popup item, checkbox, layer, identifier) or a packed
// 8-bit colour whose bytes are alpha, red, green, blue in memory order, i.e. the
// little-endian word alpha | red << 8 | green << 16 | blue << 24.
class ParameterValue {
 public:
  constexpr ParameterValue() = default;

  static constexpr ParameterValue FromBits(uint32_t bits) { return ParameterValue(bits); }
  static constexpr ParameterValue FromFloat(float value) {
    return ParameterValue(std::bit_cast<uint32_t>(value));
  }
  static constexpr ParameterValue FromInt(int32_t value) {
    return ParameterValue(static_cast<uint32_t>(value));
  }
  static constexpr ParameterValue FromColour(uint8_t alpha, uint8_t red, uint8_t green,
                                             uint8_t blue) {
    return ParameterValue(uint32_t(alpha) | uint32_t(red) << 8 | uint32_t(green) << 16 |
                          uint32_t(blue) << 24);
  }
  static constexpr ParameterValue FromColour(Pix32 colour) {
    return FromColour(colour.alpha, colour.red, colour.green, colour.blue);
  }

  constexpr uint32_t Bits() const { return mBits; }
  constexpr float Float() const { return std::bit_cast<float>(mBits); }
  constexpr int32_t Int() const { return static_cast<int32_t>(mBits); }
  constexpr Pix32 Colour() const {
    return Pix32{uint8_t(mBits), uint8_t(mBits >> 8), uint8_t(mBits >> 16), uint8_t(mBits >> 24)};
  }

  friend constexpr bool operator==(ParameterValue, ParameterValue) = default;

 private:
  explicit constexpr ParameterValue(uint32_t bits) : mBits(bits) {}
  uint32_t mBits = 0;
};

static_assert(sizeof(ParameterValue) == 4);
