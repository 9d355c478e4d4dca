// One ramp pixel between a near and a far stop colour at the eased weight t (1 gives the near
// colour), by style, in the build's depth: float in the float build; in the integer builds the
// weight as a fixed-point fraction, the RGBA styles interpolated premultiplied.
#pragma once

#include <algorithm>
#include <cstdint>

#include "filters/edges/veruzoriz/PowerRampIds.h"
#include "image/BuildPixel.h"
#include "pixelops/blend/PixelTables.h"

namespace PowerRampFilterNS {

#if defined(KRV_BUILD_FLOAT)

inline Pix RampPixel(int32_t style, const Pix& near, const Pix& far, float t) {
  Pix out;
  if (style == kStyleRGBA || style == kStyleRGBAWithApplyModes) {
    const float a = far.alpha + (near.alpha - far.alpha) * t;
    if (a == 0.0f) return Pix{};
    const float fa = far.alpha, na = near.alpha;
    out.alpha = a;
    out.red = (far.red * fa + (near.red * na - far.red * fa) * t) / a;
    out.green = (far.green * fa + (near.green * na - far.green * fa) * t) / a;
    out.blue = (far.blue * fa + (near.blue * na - far.blue * fa) * t) / a;
    return out;
  }
  if (style == kStyleA) {
    out.alpha = far.alpha + (near.alpha - far.alpha) * t;
    out.red = out.green = out.blue = 0.0f;
    return out;
  }
  out.alpha = 1.0f;
  out.red = far.red + (near.red - far.red) * t;
  out.green = far.green + (near.green - far.green) * t;
  out.blue = far.blue + (near.blue - far.blue) * t;
  return out;
}

#else

#if defined(KRV_BUILD_8BIT)
inline constexpr int kWeightBits = 8;
#else
inline constexpr int kWeightBits = 15;
#endif
inline constexpr float kWeightOne = float(1 << kWeightBits);

// far + (near - far) x w in fixed point.
inline int32_t Mixed(int32_t near, int32_t far, int32_t w) { return far + (((near - far) * w) >> kWeightBits); }

// A colour channel premultiplied by its alpha.
inline int32_t Premultiplied(int32_t c, int32_t a) {
#if defined(KRV_BUILD_8BIT)
  const int32_t x = c * a + 128;
  return (x + (x >> 8)) >> 8;
#else
  return (c * a) >> 15;
#endif
}

// The interpolated premultiplied channel turned back into straight colour over alpha a.
inline PixelTraits<Pix>::Channel Unpremultiplied(int32_t nearP, int32_t farP, int32_t w, int32_t a) {
#if defined(KRV_BUILD_8BIT)
  const int32_t v = std::min(Mixed(nearP, farP, w), a);  // the table holds n <= d
  return DivByByteTable[size_t(v) * 256 + size_t(a)];
#else
  const int64_t v = (int64_t(nearP - farP) * w + (int64_t(farP) << 15)) / a;
  return uint16_t(std::clamp<int64_t>(v, 0, BuildTraits::kWhite));
#endif
}

inline Pix RampPixel(int32_t style, const Pix& near, const Pix& far, float t) {
  using Channel = PixelTraits<Pix>::Channel;
  const auto w = int32_t(t * kWeightOne + 0.5f);
  Pix out;
  if (style == kStyleRGBA || style == kStyleRGBAWithApplyModes) {
    const int32_t a = Mixed(near.alpha, far.alpha, w);
    if (a == 0) return Pix{};
    out.alpha = Channel(a);
    out.red = Unpremultiplied(Premultiplied(near.red, near.alpha), Premultiplied(far.red, far.alpha), w, a);
    out.green = Unpremultiplied(Premultiplied(near.green, near.alpha), Premultiplied(far.green, far.alpha), w, a);
    out.blue = Unpremultiplied(Premultiplied(near.blue, near.alpha), Premultiplied(far.blue, far.alpha), w, a);
    return out;
  }
  if (style == kStyleA) {
    out.alpha = Channel(Mixed(near.alpha, far.alpha, w));
    out.red = out.green = out.blue = 0;
    return out;
  }
  out.alpha = BuildTraits::kWhite;
  out.red = Channel(Mixed(near.red, far.red, w));
  out.green = Channel(Mixed(near.green, far.green, w));
  out.blue = Channel(Mixed(near.blue, far.blue, w));
  return out;
}

#endif

// A stop's colour as drawn before the first stop and from the last one on.
inline Pix EndPixel(int32_t style, const Pix& stop) {
  if (style != kStyleA) return stop;
  Pix out{};
  out.alpha = stop.alpha;
  return out;
}

// Alpha times alpha in the build's depth.
inline PixelTraits<Pix>::Channel AlphaProduct(PixelTraits<Pix>::Channel a, PixelTraits<Pix>::Channel b) {
#if defined(KRV_BUILD_FLOAT)
  return a * b;
#elif defined(KRV_BUILD_8BIT)
  const int32_t x = int32_t(a) * int32_t(b) + 128;
  return uint8_t((x + (x >> 8)) >> 8);
#else
  return uint16_t((uint32_t(a) * uint32_t(b)) >> 15);
#endif
}

}  // namespace PowerRampFilterNS
