#pragma once

#include "platform/pixels/PixelTypes.h"

// What differs between the three depths, as compile-time constants, so arithmetic that
// differs by depth can be written once as a template over the traits and tested side by side.
template <typename P>
struct PixelTraits;

template <>
struct PixelTraits<PixFloat> {
  using Channel = float;
  using Base = PixFloatBase;
  static constexpr float kWhite = 1.0f;
  static constexpr long kWhiteLevel = 1;
  static constexpr long kBitsPerPixel = 128;
  static constexpr bool kIsInteger = false;
};

template <>
struct PixelTraits<Pix32> {
  using Channel = uint8_t;
  using Base = Pix32Base;
  static constexpr uint8_t kWhite = 255;
  static constexpr long kWhiteLevel = 255;
  static constexpr long kBitsPerPixel = 32;
  static constexpr bool kIsInteger = true;
  static constexpr int kAlphaShift = 8;  // alpha-scaled blends shift by this
};

template <>
struct PixelTraits<Pix64> {
  using Channel = uint16_t;
  using Base = Pix64Base;
  static constexpr uint16_t kWhite = 32768;  // 0x8000, not 65535
  static constexpr long kWhiteLevel = 32768;
  static constexpr long kBitsPerPixel = 64;
  static constexpr bool kIsInteger = true;
  static constexpr int kAlphaShift = 15;
};

// The pixel type whose images have the given bits per pixel (0 for none).
template <typename P>
inline constexpr bool IsPixelDepth(long bitsPerPixel) {
  return PixelTraits<P>::kBitsPerPixel == bitsPerPixel;
}
