// The integer builds' map view: the tint and the three composite cases on channel levels of
// the build's full scale S, each result rounded by + 0.5, truncated and held to 0 .. S.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "filters/edges/sparkleedges/SparkleColor.h"
#include "filters/edges/sparkleedges/SparkleEdgesParamIds.h"
#include "filters/edges/sparkleedges/SparklePixel.h"
#include "image/BuildPixel.h"

namespace SparkleEdgesFilterNS {

#if !defined(KRV_BUILD_FLOAT)

// The lightness test of the tint's colours: half of 255, and 16386 (not 16384) of 32768.
inline constexpr double kMapTintHalf = BuildTraits::kWhite == 255 ? 127.5 : 16386.0;

// Colours A and B (fractions of white at the build's width) mixed half and half with no
// jitter, each channel truncated to a level; alpha full.
inline Pix MapTintLevels(const PixFloat& colorA, const PixFloat& colorB, double randomness) {
  const double full = double(BuildTraits::kWhite);
  auto levels = [full](const PixFloat& c, double (&out)[3]) {
    out[0] = std::round(double(c.red) * full);
    out[1] = std::round(double(c.green) * full);
    out[2] = std::round(double(c.blue) * full);
  };
  double a[3], b[3], rgb[3];
  levels(colorA, a);
  levels(colorB, b);
  SparkleColorMix(a, b, randomness, full, kMapTintHalf).MixChannels(0.5, {}, rgb);
  auto level = [full](double v) {
    return PixelTraits<Pix>::Channel(v > 0.0 ? std::min(std::trunc(v), full) : 0.0);
  };
  Pix k;
  k.alpha = PixelTraits<Pix>::Channel(BuildTraits::kWhite);
  k.red = level(rgb[0]);
  k.green = level(rgb[1]);
  k.blue = level(rgb[2]);
  return k;
}

// The map view of source pixel s tinted k at sparkle strength p (any value; below 0.0001 or
// not a number counts as the least strength).
inline Pix ShowMapLevels(int32_t option, const Pix& s, const Pix& k, float p) {
  using Channel = PixelTraits<Pix>::Channel;
  constexpr float kS = kSparkleWhite;
  const bool least = !(p >= 0.0001f);
  const float sa = float(s.alpha);
  auto limit = [](float v) { return Channel(v > 0.0f ? std::min(std::trunc(v), kSparkleWhite) : 0.0f); };
  Pix out = Pix::Transparent;  // every channel 0
  if (option == kMatteBehind) {
    const float n = least ? 0.0001f : std::min(p, 1.0f);
    const float b = 1.0f - sa / kS;
    const float u = std::trunc(sa + n * b * kS + 0.5f);
    if (!(u > 0.0f)) return out;
    auto mix = [&](Channel sc, Channel kc) { return limit((float(sc) * sa + float(kc) * n * kS * b) / u + 0.5f); };
    out.alpha = limit(u);
    out.red = mix(s.red, k.red);
    out.green = mix(s.green, k.green);
    out.blue = mix(s.blue, k.blue);
    return out;
  }
  float q, r, a;
  if (option == kMatteOnTop || option == kKeySparkles) {  // the sparkle colour over the source
    q = least ? 0.0001f : std::min(p, 1.0f);
    r = least ? 0.9999f : 1.0f - q;
    a = kS * q;
  } else {  // the colour where the strength is low
    r = least ? 0.0001f : std::min(p, 1.0f);
    q = least ? 0.9999f : 1.0f - r;
    a = least && kS == 255.0f ? 254.9745f : kS * q;
  }
  const float u = std::trunc(a + sa * r + 0.5f);
  if (u < 1.0f) return out;
  auto mix = [&](Channel sc, Channel kc) { return limit((float(kc) * q * kS + float(sc) * sa * r) / u + 0.5f); };
  out.alpha = limit(u);
  out.red = mix(s.red, k.red);
  out.green = mix(s.green, k.green);
  out.blue = mix(s.blue, k.blue);
  return out;
}

#endif

}  // namespace SparkleEdgesFilterNS
