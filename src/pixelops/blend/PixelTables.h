#pragma once

#include <array>
#include <cstdint>

// Process-wide constants the pixel code reads everywhere: all constant expressions, so they
// exist before any static initialiser or worker thread can read them.

// DivByByteTable[n * 256 + d]: a colour n premultiplied by alpha d divided back by d.
// Entry (n, d) is 0 for d = 0, 255 n in its low 8 bits for d = 1, and the integer part of
// 255 n / d (low 8 bits) for d >= 2. Callers keep n <= d.
namespace PixelTablesDetail {
constexpr std::array<uint8_t, 65536> MakeDivByByteTable() {
  std::array<uint8_t, 65536> t{};
  for (int n = 0; n < 256; ++n) {
    const int scaled = 255 * n;
    t[size_t(n) * 256 + 1] = uint8_t(scaled & 0xFF);
    for (int d = 2; d < 256; ++d) t[size_t(n) * 256 + size_t(d)] = uint8_t((scaled / d) & 0xFF);
  }
  return t;
}
}  // namespace PixelTablesDetail

inline constexpr std::array<uint8_t, 65536> DivByByteTable = PixelTablesDetail::MakeDivByByteTable();

// A point in the pixel code's float plane, horizontal first.
struct PixelPoint {
  float h, v;
};
inline constexpr PixelPoint kZerozero{0.0f, 0.0f};
// Marks a position not yet set.
inline constexpr PixelPoint kUninitializedPoint{-12345.6f, -12345.6f};
inline constexpr float kEdgeLightFactor = 0.015625f;  // 1/64

// Channel masks of the 16-bit colour type: every bit of a channel word set.
struct Color_16;
template <typename Color>
struct PixAlpha;
template <>
struct PixAlpha<Color_16> {
  static constexpr uint16_t red = 0xFFFF;
  static constexpr uint16_t green = 0xFFFF;
  static constexpr uint16_t blue = 0xFFFF;
};
