// The per-pixel arithmetic of the sparkle passes: pixels as fractions of white and back in
// the build's depth, the flash envelope, a sparkle's star coverage and the four ways a
// sparkle or the map view is composited.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "filters/edges/sparkleedges/SparkleEdgesParamIds.h"
#include "image/BuildPixel.h"

namespace SparkleEdgesFilterNS {

inline constexpr float kSparkleWhite = float(BuildTraits::kWhite);

// alpha, red, green, blue as fractions of white
struct Fraction {
  float a, r, g, b;
};

inline float ChannelFraction(PixelTraits<Pix>::Channel v) {
  if constexpr (BuildTraits::kIsInteger) {
    return float(v) / kSparkleWhite;
  } else {
    return v;
  }
}

// A fraction as the build's channel: in the integer builds x white, rounded half up and held
// to 0 .. white.
inline PixelTraits<Pix>::Channel FractionChannel(float v) {
  if constexpr (BuildTraits::kIsInteger) {
    const float level = v * kSparkleWhite + 0.5f;
    return PixelTraits<Pix>::Channel(level > 0.0f ? std::min(level, kSparkleWhite) : 0.0f);
  } else {
    return v;
  }
}

// A fraction kept at the build's channel width (the integer builds' levels).
inline float AtBuildWidth(float v) {
  if constexpr (BuildTraits::kIsInteger) {
    return float(FractionChannel(v)) / kSparkleWhite;
  } else {
    return v;
  }
}

inline Fraction ToFraction(const Pix& p) {
  return {ChannelFraction(p.alpha), ChannelFraction(p.red), ChannelFraction(p.green), ChannelFraction(p.blue)};
}

inline Pix FromFraction(const Fraction& f) {
  Pix p;
  p.alpha = FractionChannel(f.a);
  p.red = FractionChannel(f.r);
  p.green = FractionChannel(f.g);
  p.blue = FractionChannel(f.b);
  return p;
}

// How a sparkle flashes over one cycle: off for 1 - viewable, on for viewable, with ramps of
// fadeFlash x min(v, 1 - v) (at least 0.0001) between, the cycle starting half way down the
// fall.
class FlashEnvelope {
 public:
  FlashEnvelope(float viewable, float fadeFlash) : mViewable(viewable) {
    mFade = fadeFlash * std::min(viewable, 1.0f - viewable);
    if (!(mFade >= 0.0001f)) mFade = 0.0001f;
    mHalf = mFade / 2.0f;
  }

  // The envelope at c, 0 .. 1 of the cycle.
  float At(float c) const {
    if (c < mHalf) return (mHalf - c) / mFade;
    const float riseStart = mHalf + (1.0f - mViewable) - mFade;
    if (c < riseStart) return 0.0f;
    if (c < riseStart + mFade) return (c - riseStart) / mFade;
    if (c < 1.0f - mHalf) return 1.0f;
    return 0.5f + (1.0f - c) / mFade;
  }

 private:
  float mViewable, mFade, mHalf;
};

// The star's coverage at distances dx, dy from a centre of amplitude a: its arms reach
// 2a x hSize and 2a x vSize along the axes.
inline float StarCoverage(float a, float dx, float dy, float hSize, float vSize) {
  return a - 0.5f * (dx / hSize + dy / vSize + dx * dy / (hSize * vSize));
}

// The destination pixel d with a sparkle of colour c at coverage q (0 .. 1) over it;
// sourceAlpha is the source's at the pixel. Items beyond the four act as the first.
inline Fraction CompositeSparkle(int32_t option, const Fraction& d, const PixFloat& c, float q, float sourceAlpha,
                                 float sourceOpacity) {
  switch (option) {
    case kMatteBehind: {
      const float a = d.a + q * (1.0f - d.a);
      if (!(a > 0.0f)) return {0.0f, 0.0f, 0.0f, 0.0f};
      const float k = q * (1.0f - d.a);
      return {a, (d.r * d.a + c.red * k) / a, (d.g * d.a + c.green * k) / a, (d.b * d.a + c.blue * k) / a};
    }
    case kKeySparkles:
      return {d.a * (1.0f - q), d.r, d.g, d.b};
    case kKeyInverse:
      if (q < 0.0001f) return d;
      return {(d.a + q * sourceAlpha) * sourceOpacity, d.r, d.g, d.b};
    default: {
      const float k = d.a * (1.0f - q);
      const float a = q + k;
      if (!(a > 0.0f)) return {0.0f, 0.0f, 0.0f, 0.0f};
      return {a, (c.red * q + d.r * k) / a, (c.green * q + d.g * k) / a, (c.blue * q + d.b * k) / a};
    }
  }
}

// The map view of source pixel s at map level n (0.0001 .. 1) tinted t.
inline Fraction ShowMapPixel(int32_t option, const Fraction& s, const PixFloat& t, float n) {
  float a, wt, ws;  // alpha, then the tint's and the source's shares of the premultiplied colour
  if (option == kMatteBehind) {
    a = s.a + n * (1.0f - s.a);
    wt = n * (1.0f - s.a);
    ws = s.a;
  } else if (option == kKeyInverse) {
    a = n * s.a + (1.0f - n);
    wt = 1.0f - n;
    ws = s.a * n;
  } else {
    a = s.a * (1.0f - n) + n;
    wt = n;
    ws = s.a * (1.0f - n);
  }
  if (!(a > 0.0f)) return {0.0f, 0.0f, 0.0f, 0.0f};
  return {a, (t.red * wt + s.r * ws) / a, (t.green * wt + s.g * ws) / a, (t.blue * wt + s.b * ws) / a};
}

}  // namespace SparkleEdgesFilterNS
