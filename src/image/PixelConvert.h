#pragma once

#include <cmath>
#include <cstdint>
#include <type_traits>

#include "image/PixelTraits.h"

// Channel conversions between the three depths. 16-bit channels have full scale 32768.
namespace PixelConvert {

// 8 -> 16 as images are filled and duplicated across depths: 255 becomes exactly 32768.
constexpr uint16_t EightToSixteen(uint8_t v) {
  return v == 255 ? uint16_t(32768) : uint16_t((v * 257) >> 1);
}

// 16 -> 8 as images are filled and duplicated across depths; super-white saturates.
constexpr uint8_t SixteenToEight(uint16_t v) {
  return v >= 32768 ? uint8_t(255) : uint8_t(v >> 7);
}

// The 16-bit build's picture conversion 8 -> 16: (v x 65795) >> 9.
constexpr uint16_t EightToSixteenPicture(uint8_t v) { return uint16_t((uint32_t(v) * 65795u) >> 9); }

// The 16-bit build's conversion 16 -> 8: (v x 32767) >> 22. Values above full scale would
// wrap in the low 8 bits; they saturate at 255 instead.
constexpr uint8_t SixteenToEightPicture(uint16_t v) {
  int32_t r = (int32_t(v) * 32767) >> 22;
  return r > 255 ? uint8_t(255) : uint8_t(r);
}

// Float -> 16: trunc(32768 v + 0.5) in single precision, limited to 0 .. 32768 (NaN gives 0).
inline uint16_t FloatToSixteen(float v) {
  float r = 32768.0f * v + 0.5f;
  if (!(r >= 1.0f)) return 0;
  if (r >= 32768.0f) return 32768;
  return uint16_t(r);
}

// Float -> 16 as a float colour is written into a 16-bit image by Fill: trunc(v x 32768),
// limited to 0 .. 32768.
inline uint16_t FloatToSixteenTruncated(float v) {
  float r = v * 32768.0f;
  if (!(r >= 1.0f)) return 0;
  if (r >= 32768.0f) return 32768;
  return uint16_t(r);
}

inline float SixteenToFloat(uint16_t v) { return float(v) * 0.000030517578125f; }

// The single-precision value nearest 1/255.
inline constexpr float kOneOver255 = 0.003921568859368563f;
inline float EightToFloat(uint8_t v) { return float(v) * kOneOver255; }

// Float -> 8, rounded and limited to 0 .. 255 (NaN gives 0).
inline uint8_t FloatToEight(float v) {
  float r = v * 255.0f + 0.5f;
  if (!(r >= 1.0f)) return 0;
  if (r >= 255.0f) return 255;
  return uint8_t(r);
}

// One channel from pixel type From to pixel type To with the rules above.
template <typename To, typename From>
inline typename PixelTraits<To>::Channel Channel(typename PixelTraits<From>::Channel v) {
  if constexpr (std::is_same_v<To, From>) {
    return v;
  } else if constexpr (std::is_same_v<From, Pix32>) {
    if constexpr (std::is_same_v<To, Pix64>) return EightToSixteen(v);
    else return EightToFloat(v);
  } else if constexpr (std::is_same_v<From, Pix64>) {
    if constexpr (std::is_same_v<To, Pix32>) return SixteenToEight(v);
    else return SixteenToFloat(v);
  } else {
    if constexpr (std::is_same_v<To, Pix32>) return FloatToEight(v);
    else return FloatToSixteenTruncated(v);
  }
}

template <typename To, typename From>
inline To Pixel(const From& p) {
  To r;
  r.alpha = Channel<To, From>(p.alpha);
  r.red = Channel<To, From>(p.red);
  r.green = Channel<To, From>(p.green);
  r.blue = Channel<To, From>(p.blue);
  return r;
}

}  // namespace PixelConvert
