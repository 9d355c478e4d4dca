#pragma once

#include <cstdint>

// Float-to-integer conversions of the blend code. Every one maps NaN to 0 first, and
// limits before converting, so no input (NaN, infinities, huge values) reaches an
// undefined conversion.
namespace BlendRounding {

// NaN becomes 0; everything else is returned unchanged.
inline float NanToZero(float x) { return x == x ? x : 0.0f; }

// int(x + 0.5): adds a half and truncates toward zero, within +-2^30.
inline int32_t AddHalfAndTruncate(float x) {
  float v = NanToZero(x) + 0.5f;
  if (v > 1073741824.0f) v = 1073741824.0f;
  if (v < -1073741824.0f) v = -1073741824.0f;
  return int32_t(v);
}

// The nearest integer (halves away from zero), within +-2^30.
inline int32_t RoundToNearest(float x) {
  float v = NanToZero(x);
  if (v > 1073741824.0f) v = 1073741824.0f;
  if (v < -1073741824.0f) v = -1073741824.0f;
  return int32_t(v < 0.0f ? v - 0.5f : v + 0.5f);
}

// The 15-bit quantiser of the bit-operation modes: 0 below 0 (and for NaN), 32768 above 1,
// otherwise the integer part of 32768 x + 0.5.
inline int32_t QuantiseTo15Bits(float x) {
  if (!(x >= 0.0f)) return 0;
  if (x > 1.0f) return 32768;
  return int32_t(32768.0f * x + 0.5f);
}

// Rounded division of a product of two bytes by 255: (x + 128 + ((x + 128) >> 8)) >> 8.
constexpr int32_t DivideBy255Rounded(int32_t x) {
  const int32_t y = x + 128;
  return (y + (y >> 8)) >> 8;
}

}  // namespace BlendRounding
