// The noise renderer's formulas written out for its tests, pixel by pixel over the whole image:
// one generator per tile of 32 rows seeded with (seed + time + 10, tile), the numbers of a
// pixel drawn in the family's order, each offset u r - r/2 formed in single precision from the
// record's amounts, the saturation and the HLS back-conversion's m2 in double, and the integer
// builds' level rules (offsets to whole levels halves up, wraps modulo the levels, YIQ and HLS
// results truncated).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "filters/image/noise/KRVNoiseParams.h"
#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "platform/math/random/KRVRandomAdvanced.h"

namespace noisetest {

inline constexpr bool kInteger = BuildTraits::kIsInteger;
inline constexpr float kScale = float(kBuildWhiteLevel);

// Keeps the low 23 bits, which a float holds exactly, so u runs from 0 to just under 1; 0x400000
// gives 0.5.
inline float U(uint32_t v) { return float(v & 0x7FFFFF) / 8388608.0f; }
// Centred on zero, from -r/2 to just under r/2: u = 0.75 with r = 0.4 gives 0.1.
inline float Off(float u, float r) { return u * r - r / 2.0f; }

inline float ClampF(float v, float hi) { return std::min(std::max(v, 0.0f), hi); }
inline float Frac(float v) { return (v > 1.0f || v < 0.0f) ? v - std::floor(v) : v; }

// An integer level from a result in levels: truncated toward zero, limited to the levels.
inline BuildTraits::Channel Whole(float v) {
  if constexpr (kInteger) {
    // The negated test also sends a result that is not a number to 0.
    if (!(v > 0.0f)) return 0;
    // Limited while still a double, so infinity becomes the white level before the conversion to
    // an integer.
    return BuildTraits::Channel(std::min<double>(std::trunc(double(v)), double(kBuildWhiteLevel)));
  } else {
    return v;
  }
}

inline BuildTraits::Channel RGBAChannel(BuildTraits::Channel c, float u, float range, bool clip) {
  if constexpr (kInteger) {
    const float levels = range * kScale;
    const double step = std::floor(double(Off(u, levels) + 0.5f));
    // The step is limited before the cast because converting a double too large for the integer
    // type is undefined.
    const long long add = step > 1e9 ? 1000000000LL : step < -1e9 ? -1000000000LL : (long long)step;
    long long sum = (long long)c + add;
    if (clip) return BuildTraits::Channel(std::clamp<long long>(sum, 0, kBuildWhiteLevel));
    // White itself is a valid level here, but the modulo below would turn it into 0.
    if (kBuildWhiteLevel == 32768 && sum == 32768) return 32768;
    const long long m = kBuildWhiteLevel == 255 ? 256 : 32768;
    // The remainder keeps the sign of the sum, hence the second one: -3 modulo 256 gives -3, then
    // 253.
    return BuildTraits::Channel(((sum % m) + m) % m);
  } else {
    float v = c + Off(u, range);
    if (clip) return std::min(std::max(v, 0.0f), 1.0f);
    // One step of 1, not a full modulo: 2.5 becomes 1.5 and -1.5 becomes -0.5.
    if (v > 1.0f) v = v - 1.0f;
    if (v < 0.0f) v = v + 1.0f;
    return v;
  }
}

// Callers pass a hue in 0 ... 360 shifted by at most 120 degrees, so one turn brings it back. The
// result rises from m1 to m2 up to 60, holds to 180 and falls back by 240.
inline float HueToChannel(float m1, float m2, float h) {
  if (h < 0.0f) h += 360.0f;
  if (h >= 360.0f) h -= 360.0f;
  if (h < 60.0f) return m1 + (m2 - m1) * h / 60.0f;
  if (h < 180.0f) return m2;
  if (h < 240.0f) return m1 + (m2 - m1) * (240.0f - h) / 60.0f;
  return m1;
}

inline std::vector<Pix> ReferenceNoise(const PixWorld& source, const KRVNoiseParams& p) {
  using namespace krvnoise;
  const int w = int(source.GetWidth()), h = int(source.GetHeight());
  std::vector<Pix> out;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out.push_back(source.Line(y).pixels[x]);
  const int set = p.mChannels;
  if (set == 4 || set == 10) return out;
  enum { kRGBAFamily, kYIQFamily, kHLSFamily, kNoFamily } family = kNoFamily;
  // Per-channel mode is tested first, so apart from the two separators it overrides whatever set
  // is stored, even one outside the list.
  if (p.mMode == kPerChannelMode || (set >= 11 && set <= 16)) {
    family = kRGBAFamily;
  } else if (set >= 5 && set <= 9) {
    family = kYIQFamily;
  } else if (set >= 0 && set <= 3) {
    family = kHLSFamily;
  }
  if (family == kNoFamily) return out;
  const bool ind = p.mIndependentNoise, clip = p.mClipChannels;
  // Drawn for every pixel even where a range is 0; another count would shift all later pixels of
  // the tile. HLS needs a second shared number because the hue spread never uses the one that
  // moves hue, lightness and saturation.
  const int draws = family == kRGBAFamily ? (ind ? 4 : 1) : family == kYIQFamily ? (ind ? 3 : 1) : (ind ? 4 : 2);
  const float a = p.mRedAmount;

  float spread[256];
  for (int i = 0; i < 256; ++i) {
    if (a > 0.0f) {
      // Amounts above 1 share the table of 1; smaller ones make it fall faster. Entry 51 is about
      // 3.6 degrees at amount 1 and 0.036 at 0.5.
      const float factor = a < 0.00001f ? 100000.0f : 1.0f / std::min(1.0f, a);
      spread[i] = std::min(360.0f * std::exp(float(i) * (factor * -23.0f * 0.003921569f)), 360.0f);
    } else {
      spread[i] = 0.0f;
    }
  }

  KRVRandomAdvanced random;
  // The unsigned sum wraps, so a negative time is allowed: seed 0 at time -10 gives 0.
  const uint32_t seed = uint32_t(p.mSeed) + uint32_t(p.mTime) + 10u;
  for (int y = 0; y < h; ++y) {
    if (y % 32 == 0) random.RandInitUnSync(seed, unsigned(y / 32));
    for (int x = 0; x < w; ++x) {
      float u[4] = {0, 0, 0, 0};
      for (int k = 0; k < draws; ++k) u[k] = U(random.DrawLagged());
      Pix& o = out[size_t(y) * size_t(w) + size_t(x)];
      const Pix s = o;
      if (family == kRGBAFamily) {
        float r[4];
        if (p.mMode == kPerChannelMode) {
          r[0] = p.mRedAmount, r[1] = p.mGreenAmount, r[2] = p.mBlueAmount, r[3] = p.mAlphaAmount;
        } else {
          // A range of 0 adds nothing, but the channel still goes through the clamp or wrap, so an
          // out-of-range float value changes even when its set leaves it out.
          r[0] = (set == 11 || set == 12 || set == 13) ? a : 0.0f;
          r[1] = (set == 11 || set == 12 || set == 14) ? a : 0.0f;
          r[2] = (set == 11 || set == 12 || set == 15) ? a : 0.0f;
          r[3] = (set == 11 || set == 16) ? a : 0.0f;
        }
        const float uR = u[0], uG = ind ? u[1] : u[0], uB = ind ? u[2] : u[0], uA = ind ? u[3] : u[0];
        o.red = RGBAChannel(s.red, uR, r[0], clip);
        o.green = RGBAChannel(s.green, uG, r[1], clip);
        o.blue = RGBAChannel(s.blue, uB, r[2], clip);
        o.alpha = RGBAChannel(s.alpha, uA, r[3], clip);
      } else if (family == kYIQFamily) {
        const float R = float(s.red) / kScale, G = float(s.green) / kScale, B = float(s.blue) / kScale;
        const float Y = 0.299f * R + 0.587f * G + 0.114f * B;
        const float I = 0.596f * R + -0.275f * G + -0.321f * B;
        const float Q = 0.212f * R + -0.523f * G + 0.311f * B;
        const float rY = (set == 5 || set == 6) ? a : 0.0f;
        const float rI = (set == 5 || set == 7 || set == 8) ? 1.192f * a : 0.0f;
        const float rQ = (set == 5 || set == 7 || set == 9) ? 1.046f * a : 0.0f;
        const float uY = u[0], uI = ind ? u[1] : u[0], uQ = ind ? u[2] : u[0];
        const float Y1 = Y + Off(uY, rY), I1 = I + Off(uI, rI) + 0.596f, Q1 = Q + Off(uQ, rQ) + 0.523f;
        float Y2, I2, Q2;
        if (clip) {
          Y2 = ClampF(Y1, 1.0f);
          I2 = I1 < 0.0f ? -0.596f : std::min(I1, 1.192f) - 0.596f;
          Q2 = Q1 < 0.0f ? -0.523f : std::min(Q1, 1.046f) - 0.523f;
        } else {
          Y2 = Frac(Y1);
          I2 = Frac(I1 * 0.8389261f) * 1.192f - 0.596f;
          Q2 = Frac(Q1 * 0.9560229f) * 1.046f - 0.523f;
        }
        o.red = Whole((1.0f * Y2 + 0.956f * I2 + 0.621f * Q2) * kScale);
        o.green = Whole((1.0f * Y2 + -0.272f * I2 + -0.647f * Q2) * kScale);
        o.blue = Whole((1.0f * Y2 + -1.105f * I2 + 1.702f * Q2) * kScale);
      } else {
        // Lightness in levels, saturation 0 ... 1, hue in degrees.
        const float R = float(s.red), G = float(s.green), B = float(s.blue);
        const float mx = std::max(R, std::max(G, B)), mn = std::min(R, std::min(G, B));
        const float sum = mx + mn, d = mx - mn, L = sum / 2.0f;
        float H = 0.0f, S = 0.0f;
        // Greys keep hue and saturation 0. The three tests also keep the divisors below from being
        // zero.
        if (sum != 0.0f && sum != 2.0f * kScale && d != 0.0f) {
          S = L <= 0.5f * kScale ? float(double(d) / double(sum)) : float(double(d) / (2.0 * double(kScale) - sum));
          if (mx == R) {
            // Can be negative, down to -60 when blue exceeds green; the hue is brought into range
            // only after the noise.
            H = 60.0f * (G - B) / d;
          } else if (mx == G) {
            H = 60.0f * ((B - R) / d + 2.0f);
          } else {
            H = 60.0f * ((R - G) / d + 4.0f);
          }
          if (L < 0.0f || L > kScale) {
            H += 180.0f;
            if (H > 360.0f) H -= 360.0f;
          }
        }
        const float rH = (set == 0 || set == 1) ? 360.0f * a : 0.0f;
        const float rL = (set == 0 || set == 2) ? a * kScale : 0.0f;
        const float rS = (set == 0 || set == 3) ? a : 0.0f;
        const float uH = u[0], uL = ind ? u[1] : u[0], uT = ind ? u[2] : u[1], uS = ind ? u[3] : u[0];
        float H1 = H + Off(uH, rH), L1 = L + Off(uL, rL), S1 = S;
        if (set == 0 || set == 3) {
          float index = 255.0f * S + 0.5f;
          // Limited before the cast, since a saturation from channels summing to nearly 0 can be
          // huge or undefined.
          index = std::isnan(index) ? 0.0f : std::min(std::max(index, 0.0f), 255.0f);
          // The entry is the full width, so the hue moves by half of it either way: saturation 0.1
          // picks entry 26, about 34.5 degrees, or 17.25 each way.
          H1 += spread[int(index)] * (uT - 0.5f);
          S1 = S + Off(uS, rS);
        }
        if (clip) {
          L1 = ClampF(L1, kScale);
          S1 = ClampF(S1, 1.0f);
        } else {
          L1 = Frac(L1 / kScale) * kScale;
          S1 = Frac(S1);
        }
        // Stepping by 360 would never end for a huge hue, where the subtraction is lost to
        // rounding. Not a number fails this test too and skips the loops.
        if (std::fabs(H1) < 3600.0f) {
          while (H1 >= 360.0f) H1 -= 360.0f;
          while (H1 < 0.0f) H1 += 360.0f;
        } else {
          H1 = std::fmod(H1, 360.0f);
          // The remainder keeps the sign: -3600.5 leaves -0.5, which becomes 359.5.
          if (H1 < 0.0f) H1 += 360.0f;
        }
        if (S1 == 0.0f) {
          o.red = o.green = o.blue = Whole(L1);
        } else {
          const double l = L1, sat = S1;
          // Lightness is in levels and saturation is not, so only the lone saturation term is
          // scaled. With a scale of 1, lightness 0.75 and saturation 0.5 give m2 = 0.875 and m1 =
          // 0.625.
          const float m2 = L1 < 0.5f * kScale ? float(l * (1.0 + sat)) : float(l + sat * kScale - l * sat);
          const float m1 = 2.0f * L1 - m2;
          o.red = Whole(HueToChannel(m1, m2, H1 + 120.0f));
          o.green = Whole(HueToChannel(m1, m2, H1));
          o.blue = Whole(HueToChannel(m1, m2, H1 - 120.0f));
        }
      }
    }
  }
  return out;
}

}  // namespace noisetest
