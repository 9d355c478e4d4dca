#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "pixelops/blend/BlendMath.h"
#include "pixelops/blend/PixelApplyMode.h"

// Per-channel modes of the integer builds over a row taken as one flat array of channels:
// eight bytes (two 8-bit pixels, one 16-bit pixel) at a time widened into one vector
// register, the arithmetic in the narrowest lanes that hold it (16-bit lanes for bytes,
// 32-bit for words), the alpha lanes merged back by a constant mask. Written with vector types, so the
// loop is branch-free SIMD at any optimisation level. Each gives exactly what the depth's
// BlendMath gives per pixel.
//
// The float build keeps its four-lane pixel form (BlendModePixel's FloatLanes): one pixel
// is one vector there already.
namespace ChannelRowKernels {

template <typename P, int M>
inline constexpr bool kHasRowKernel = !std::is_same_v<P, PixFloat> && (M == kApplyMultiply || M == kApplyOverlay);

using U8x8 = uint8_t __attribute__((vector_size(8)));
using U16x4 = uint16_t __attribute__((vector_size(8)));
using U16x8 = uint16_t __attribute__((vector_size(16)));
using I32x4 = int32_t __attribute__((vector_size(16)));
using U32x4 = uint32_t __attribute__((vector_size(16)));

// 8-bit: products of two bytes fit 16 bits, and every result lies within 0..255. V is one
// unsigned lane (uint32_t) or eight 16-bit lanes.
struct Byte {
  using C = uint8_t;
  using Stored = U8x8;
  using Wide = U16x8;
  template <typename V>
  static V Multiply(V b, V t) { return t == 255 ? b : (b * t) >> 8; }
  template <typename V>
  static V Overlay(V b, V t) { return b >= 128 ? 255 - (((255 - t) * (255 - b)) >> 7) : (b * t) >> 7; }
  static constexpr Stored kAlphaLanes = {0xFF, 0, 0, 0, 0xFF, 0, 0, 0};
};

// 16-bit: a channel may hold up to 65535. Multiply's product needs all 32 unsigned bits;
// Overlay's products stay within +-2^30 and its division truncates toward zero. Results
// are limited to 0..32768 like every 16-bit result. V is one int32_t or four 32-bit lanes.
struct Word {
  using C = uint16_t;
  using Stored = U16x4;
  using Wide = I32x4;
  template <typename V>
  static V Multiply(V b, V t) {
    using U = std::conditional_t<std::is_same_v<V, int32_t>, uint32_t, U32x4>;
    const U p = (U(b) * U(t)) >> 15;
    return V(p < 32768 ? p : 32768);
  }
  template <typename V>
  static V Overlay(V b, V t) {
    const V screen = (32768 - t) * (32768 - b);
    const V quotient = (screen + ((screen >> 31) & 16383)) >> 14;  // screen / 16384, toward zero
    const V v = b < 16384 ? (b * t) >> 14 : 32768 - quotient;
    return v < 0 ? 0 : (v > 32768 ? 32768 : v);
  }
  static constexpr Stored kAlphaLanes = {0xFFFF, 0, 0, 0};
};

template <typename P>
using DepthOf = std::conditional_t<std::is_same_v<P, Pix32>, Byte, Word>;

template <typename D, int M, typename V>
inline V Channel(V b, V t) {
  if constexpr (M == kApplyMultiply) return D::Multiply(b, t);
  else return D::Overlay(b, t);
}

// top = mode(bottom, top) on R, G and B of count pixels; top's alpha stays. bottom may be
// top.
template <typename P, int M>
void Apply(const P* bottom, P* top, int count) {
  using D = DepthOf<P>;
  using C = typename D::C;
  using Stored = typename D::Stored;
  using Wide = typename D::Wide;
  using Lane = std::conditional_t<std::is_same_v<D, Byte>, uint32_t, int32_t>;
  static_assert(sizeof(P) == 4 * sizeof(C), "four channels per pixel, alpha first");
  constexpr int kPixelsPerVector = int(sizeof(Stored) / sizeof(P));
  int i = 0;
  for (; i + kPixelsPerVector <= count; i += kPixelsPerVector) {
    Stored b, t;
    std::memcpy(&b, bottom + i, sizeof b);
    std::memcpy(&t, top + i, sizeof t);
    const Wide v = Channel<D, M>(__builtin_convertvector(b, Wide), __builtin_convertvector(t, Wide));
    const Stored r = (__builtin_convertvector(v, Stored) & ~D::kAlphaLanes) | (t & D::kAlphaLanes);
    std::memcpy(top + i, &r, sizeof r);
  }
  for (; i < count; ++i) {
    const P& b = bottom[i];
    P& t = top[i];
    for (auto c : {&P::red, &P::green, &P::blue}) t.*c = C(Channel<D, M>(Lane(b.*c), Lane(t.*c)));
  }
}

}  // namespace ChannelRowKernels
