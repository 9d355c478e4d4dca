// The HLS arithmetic the colour filters share, in this build's levels: hue in degrees,
// lightness from 0 to white, saturation from 0 to 1. The filters agree on the way there and
// on the hue ramps back; each computes the upper ramp value m2 as its own results require.
#pragma once

#include <algorithm>
#include <cmath>

#include "image/BuildPixel.h"

namespace colorhls {

using Channel = BuildTraits::Channel;

#if defined(KRV_BUILD_FLOAT)
inline constexpr float kWhite = 1.0f;
inline constexpr float kHalf = 0.5f;
#elif defined(KRV_BUILD_8BIT)
inline constexpr float kWhite = 255.0f;
inline constexpr float kHalf = 127.5f;
#else
inline constexpr float kWhite = 32768.0f;
// The 16-bit build's half-lightness threshold of the conversions: two levels above half white.
inline constexpr float kHalf = 16386.0f;
#endif

struct HLS {
  float hue;  // degrees, -60 to 360
  float lightness;
  float saturation;
  bool grey;  // no hue: equal channels (in float also black and white by their sum)
};

// Red, green and blue in HLS. Greys have hue 0 and saturation 0. In the float build a colour
// whose lightness lies outside 0..1 has its hue turned half way round; its saturation can
// then leave 0..1 and is kept as it comes.
inline HLS FromRGB(Channel r, Channel g, Channel b) {
#if defined(KRV_BUILD_FLOAT)
  const float mx = std::max(b, std::max(r, g)), mn = std::min(b, std::min(r, g));
  const float sum = mx + mn;
  const float lightness = 0.5f * sum;
  if (sum == 0.0f || sum == 2.0f || mx == mn) return {0.0f, lightness, 0.0f, true};
  const float d = mx - mn;
  const float saturation = lightness <= 0.5f ? d / sum : float(double(d) / (2.0 - double(sum)));
  float hue;
  if (r == mx) {
    hue = (g - b) / d;
  } else if (g == mx) {
    hue = (b - r) / d + 2.0f;
  } else {
    hue = (r - g) / d + 4.0f;
  }
  hue *= 60.0f;
  if (lightness < 0.0f || lightness > 1.0f) {
    hue += 180.0f;
    if (hue > 360.0f) hue -= 360.0f;
  }
  return {hue, lightness, saturation, false};
#else
  const long ri = r, gi = g, bi = b;
  const long mx = std::max(bi, std::max(ri, gi)), mn = std::min(bi, std::min(ri, gi));
  const long sum = mx + mn;
  const float lightness = 0.5f * float(sum);
  if (mx == mn) return {0.0f, lightness, 0.0f, true};
  const float d = float(mx - mn);
  const float saturation = lightness <= kHalf ? d / float(sum) : d / (2.0f * kWhite - float(sum));
  float hue;
  if (ri == mx) {
    hue = float(gi - bi) / d;
  } else if (gi == mx) {
    hue = float(bi - ri) / d + 2.0f;
  } else {
    hue = float(ri - gi) / d + 4.0f;
  }
  return {hue * 60.0f, lightness, saturation, false};
#endif
}

// A hue turn from the controls brought into 0..360 (360 stays 360, 720 gives 360, -30 gives
// 330). Far-off values are reduced first so that the steps stay few; non-numbers give 0.
inline float WrapTurn(float degrees) {
  if (!std::isfinite(degrees)) return 0.0f;
  if (std::fabs(degrees) > 36000.0f) degrees = std::fmod(degrees, 360.0f);
  while (degrees > 360.0f) degrees -= 360.0f;
  while (degrees < 0.0f) degrees += 360.0f;
  return degrees;
}

// The upper ramp value of lightness l and saturation s in single precision. The integer
// builds all use it; the float filters that round through double compute their own.
inline float UpperRamp(float l, float s) {
  if (l < kHalf) return (1.0f + s) * l;
  return s * kWhite + l - s * l;
}

// One channel of the hue ramps between m1 and m2 at hue x in degrees. The hues of the
// conversions and the turns added to them stay within two turns of 0..360, so the
// steps that bring x into one turn are few.
inline float HueRamp(float m1, float m2, float x) {
  while (x < 0.0f) x += 360.0f;
  while (x >= 360.0f) x -= 360.0f;
  if (x < 60.0f) return m1 + (m2 - m1) * x / 60.0f;
  if (x < 180.0f) return m2;
  if (x < 240.0f) return m1 + (m2 - m1) * (240.0f - x) / 60.0f;
  return m1;
}

// The colour of hue h on the ramps from m1 to m2.
inline void ToRGB(float h, float m1, float m2, float& r, float& g, float& b) {
  r = HueRamp(m1, m2, h + 120.0f);
  g = HueRamp(m1, m2, h);
  b = HueRamp(m1, m2, h - 120.0f);
}

// A computed level as this build stores it: the float as it is; in the integer builds
// truncated toward zero and kept inside the channel type (never a wrap, never undefined).
inline Channel Store(float v) {
#if defined(KRV_BUILD_FLOAT)
  return v;
#else
  constexpr float kMax = sizeof(Channel) == 1 ? 255.0f : 65535.0f;
  if (!(v > 0.0f)) return 0;
  return Channel(long(std::min(v, kMax)));
#endif
}

}  // namespace colorhls
