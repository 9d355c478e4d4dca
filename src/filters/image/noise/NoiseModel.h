// The noise renderer's model, the same in every build: which family a record renders, how
// many numbers a pixel draws, the ranges of the components, the hue-spread table and the
// wraps of values that leave their range.
#pragma once

#include <cmath>
#include <cstdint>

#include "filters/image/noise/KRVNoiseParams.h"

namespace krvnoise {

enum class Family { kCopy, kRGBA, kYIQ, kHLS };

// Per-channel mode always renders RGBA; a separator, and any value that is not one of the
// seventeen items, copies the source.
inline Family FamilyOf(int32_t mode, int32_t channels) {
  if (channels == kFirstSeparator || channels == kSecondSeparator) return Family::kCopy;
  if (mode != kChannelSetMode) return Family::kRGBA;
  if (channels >= kRGBA && channels <= kAlpha) return Family::kRGBA;
  if (channels >= kYIQ && channels <= kQuadrature) return Family::kYIQ;
  if (channels >= kHLS && channels <= kSaturation) return Family::kHLS;
  return Family::kCopy;
}

// Numbers drawn per pixel, whichever components get noise.
inline int DrawsPerPixel(Family family, bool independent) {
  switch (family) {
    case Family::kRGBA: return independent ? 4 : 1;
    case Family::kYIQ: return independent ? 3 : 1;
    case Family::kHLS: return independent ? 4 : 2;
    case Family::kCopy: return 0;
  }
  return 0;
}

// The width of each component's noise: red, green, blue, alpha; Y, I, Q; hue (degrees),
// lightness, saturation. A component without noise has 0.
struct Ranges {
  float c0 = 0.0f, c1 = 0.0f, c2 = 0.0f, c3 = 0.0f;
};

inline Ranges RangesOf(const KRVNoiseParams& p, Family family) {
  const float a = p.mRedAmount;
  const int32_t set = p.mChannels;
  Ranges r;
  switch (family) {
    case Family::kRGBA:
      if (p.mMode != kChannelSetMode) return {p.mRedAmount, p.mGreenAmount, p.mBlueAmount, p.mAlphaAmount};
      r.c0 = set == kRGBA || set == kRGB || set == kRed ? a : 0.0f;
      r.c1 = set == kRGBA || set == kRGB || set == kGreen ? a : 0.0f;
      r.c2 = set == kRGBA || set == kRGB || set == kBlue ? a : 0.0f;
      r.c3 = set == kRGBA || set == kAlpha ? a : 0.0f;
      return r;
    case Family::kYIQ:
      r.c0 = set == kYIQ || set == kLuminance ? a : 0.0f;
      r.c1 = set == kYIQ || set == kChroma || set == kInPhase ? 1.192f * a : 0.0f;
      r.c2 = set == kYIQ || set == kChroma || set == kQuadrature ? 1.046f * a : 0.0f;
      return r;
    case Family::kHLS:
      r.c0 = set == kHLS || set == kHue ? 360.0f * a : 0.0f;
      r.c1 = set == kHLS || set == kLightness ? a : 0.0f;
      r.c2 = set == kHLS || set == kSaturation ? a : 0.0f;
      return r;
    case Family::kCopy:
      return r;
  }
  return r;
}

// The offset of a number u in [0, 1) for a range: in [-range / 2, range / 2).
inline float Offset(float u, float range) { return u * range - range / 2.0f; }

// Whether the HLS family spreads the hue of pixels by their saturation.
inline bool SpreadsHue(int32_t channels) { return channels == kHLS || channels == kSaturation; }

inline constexpr int kHueSpreadEntries = 256;

// The hue spread in degrees by saturation index: 360 at 0, falling off faster for smaller
// amounts (amounts of 1 and more give one table); all 0 for an amount that is not above 0.
inline void HueSpreadTable(float amount, float table[kHueSpreadEntries]) {
  if (!(amount > 0.0f)) {
    for (int i = 0; i < kHueSpreadEntries; ++i) table[i] = 0.0f;
    return;
  }
  const float factor = amount < 0.00001f ? 100000.0f : 1.0f / std::fmin(1.0f, amount);
  const float k = factor * -23.0f * 0.003921569f;
  for (int i = 0; i < kHueSpreadEntries; ++i) table[i] = std::fmin(360.0f * std::exp(float(i) * k), 360.0f);
}

// The table index of a saturation: 255 s + 0.5 limited to 0 ... 255 before it is made whole
// (a huge or not-a-number saturation of an out-of-range pixel never indexes outside).
inline int HueSpreadIndex(float saturation) {
  const float x = 255.0f * saturation + 0.5f;
  if (!(x > 0.0f)) return 0;
  return x >= 255.0f ? 255 : int(x);
}

// A value above 1 or below 0 replaced by its fractional part (exactly 1 stays 1).
inline float Fraction(float x) { return x > 1.0f || x < 0.0f ? x - std::floor(x) : x; }

// A hue brought into [0, 360) by whole turns. Past ten turns the steps would not end (or not
// change the value) for huge amounts: those take the remainder instead; not a number stays.
inline float WrapHue(float h) {
  if (std::fabs(h) < 3600.0f) {
    // The usual single step either way is a pick rather than a branch on a random hue.
    h = h >= 360.0f ? h - 360.0f : h;
    while (h >= 360.0f) h -= 360.0f;
    h = h < 0.0f ? h + 360.0f : h;
    while (h < 0.0f) h += 360.0f;
    return h;
  }
  h = std::fmod(h, 360.0f);
  if (h < 0.0f) h += 360.0f;
  return h >= 360.0f ? 0.0f : h;
}

// The seed of tile streams for a record: seed + time + 10 in unsigned arithmetic.
inline uint32_t StreamSeed(const KRVNoiseParams& p) { return uint32_t(p.mSeed) + uint32_t(p.mTime) + 10u; }

}  // namespace krvnoise
