/*
 * Reduces one pixel to a single map weight. Of picks the formula by channel number, and its
 * by-alpha cases compute the plain value first and then pass it through ByAlpha. The functions
 * keep no state and work on fractions of full, so integer samples have to be divided by their
 * white before they get here.
 */
#pragma once

#include <algorithm>
#include <cstdint>

// Which value of a pixel a channel map holds.
enum ProcessMapChannel : int32_t {
  kMapChannelRed = 0,
  kMapChannelGreen = 1,
  kMapChannelBlue = 2,
  kMapChannelAlpha = 3,
  kMapChannelLuminance = 4,
  kMapChannelSaturation = 5,
  kMapChannelHue = 6,
  kMapChannelAverage = 7,
  kMapChannelRedByAlpha = 8,
  kMapChannelGreenByAlpha = 9,
  kMapChannelBlueByAlpha = 10,
  kMapChannelLuminanceByAlpha = 11,
  kMapChannelInverseLuminanceByAlpha = 12,
  kMapChannelAverageByAlpha = 13,
  kMapChannelInverseAlpha = 14,
};

namespace ChannelValue {

// Alpha 0 gives a plain 0 even for an infinite or NaN v, where the product would be NaN.
inline float ByAlpha(float v, float a) {
  if (a == 1.0f) return v;
  if (a == 0.0f) return 0.0f;
  return v * a;
}

// The weights sum to 256, so a grey keeps its own value.
inline float Luminance(float r, float g, float b) { return (77.0f * r + 150.0f * g + 29.0f * b) / 256.0f; }
inline float Average(float r, float g, float b) { return (r + g + b) * 0.333333f; }

// HLS saturation.
inline float Saturation(float r, float g, float b) {
  const float hi = std::max({r, g, b}), lo = std::min({r, g, b});
  // Greys leave here, which also keeps black from dividing 0 by 0 below.
  if (hi == lo) return 0.0f;
  const float sum = hi + lo;
  // For hi 0.6 and lo 0.2 the sum is 0.8, so the result is 0.4 / 0.8 = 0.5.
  return sum / 2.0f <= 0.5f ? (hi - lo) / sum : (hi - lo) / (2.0f - sum);
}

// Hue as a fraction of a turn.
inline float Hue(float r, float g, float b) {
  const float hi = std::max({r, g, b}), lo = std::min({r, g, b});
  if (hi == lo) return 0.0f;
  const float d = hi - lo;
  // On a tie for the maximum red wins over green and green over blue. For (1, 0, 0.5) h is -0.5,
  // then -0.083 after the division, and wraps to about 0.917.
  float h = r == hi ? (g - b) / d : g == hi ? (b - r) / d + 2.0f : (r - g) / d + 4.0f;
  h /= 6.0f;
  return h < 0.0f ? h + 1.0f : h;
}

// The map value of a pixel with channels as fractions of full (a, r, g, b).
inline float Of(int32_t channel, float a, float r, float g, float b) {
  switch (channel) {
    case kMapChannelRed: return r;
    case kMapChannelGreen: return g;
    case kMapChannelBlue: return b;
    case kMapChannelAlpha: return a;
    case kMapChannelLuminance: return Luminance(r, g, b);
    case kMapChannelSaturation: return Saturation(r, g, b);
    case kMapChannelHue: return Hue(r, g, b);
    case kMapChannelAverage: return Average(r, g, b);
    case kMapChannelRedByAlpha: return ByAlpha(r, a);
    case kMapChannelGreenByAlpha: return ByAlpha(g, a);
    case kMapChannelBlueByAlpha: return ByAlpha(b, a);
    case kMapChannelLuminanceByAlpha: return ByAlpha(Luminance(r, g, b), a);
    case kMapChannelInverseLuminanceByAlpha: return 1.0f - ByAlpha(Luminance(r, g, b), a);
    case kMapChannelAverageByAlpha: return ByAlpha(Average(r, g, b), a);
    // Takes the inverse alpha channel and also every number outside the enum.
    default: return 1.0f - a;
  }
}

}  // namespace ChannelValue
