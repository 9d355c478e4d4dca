/*
 * Recolours rows of pixels in two ways. The affine adjustments reduce their settings to one pivot,
 * scale and offset per colour, which Prepare takes in and Row then applies to the pixels. The tint
 * and tritone rows instead reduce each pixel to a single tone, repeat it as the source asks, and
 * use it as the position between two or three colours. The arithmetic works on fractions of full,
 * and results return to the build's channel scale through ToChannel in the integer builds.
 */
#include "pixelops/filter/ColourStrips.h"

#include <algorithm>
#include <cmath>

#include "pixelops/rgbmix/ColourAdjust.h"

namespace {

using Channel = PixelTraits<Pix>::Channel;
constexpr float kFull = float(BuildTraits::kWhiteLevel);
constexpr float kThresholdContrast = 9997.864f;  // contrast 100: steep but finite
constexpr float kSmallestDivisor = 1e-7f;
constexpr float kOctavesPerStep = 0.011764706f;  // 1 / 85
constexpr float kLevelsPerStep = 0.003921569f;   // 1 / 255

inline float Fraction(Channel c) { return float(c) * (1.0f / kFull); }

// A fraction of full on the build's channel scale: rounded and limited in the integer
// builds (NaN to 0), passed through in the float build.
inline Channel ToChannel(float f) {
  if constexpr (BuildTraits::kIsInteger) {
    const float v = f * kFull + 0.5f;
    // Written as a negation so that NaN, which fails every ordered comparison, also ends here.
    // Both limits come before the cast, because converting an out-of-range float to an integer is
    // undefined.
    if (!(v > 0.0f)) return 0;
    if (v >= kFull) return Channel(BuildTraits::kWhiteLevel);
    return Channel(v);
  } else {
    return f;
  }
}

float Finite(float v, float otherwise) { return std::isfinite(v) ? v : otherwise; }

}  // namespace

float ToneMeasure(const ToneSource& source, float red, float green, float blue) {
  // The low two bits pick the measure and 4 inverts it: selector 6 gives 1 - green. Anything
  // outside 0..7 acts as 0, plain luma.
  const int32_t selector = source.selector >= 0 && source.selector <= 7 ? source.selector : 0;
  float t;
  switch (selector & 3) {
    case 1: t = red; break;
    case 2: t = green; break;
    case 3: t = blue; break;
    default: t = (77.0f * red + 150.0f * green + 29.0f * blue) * (1.0f / 256.0f); break;
  }
  return selector >= 4 ? 1.0f - t : t;
}

float LoopedTone(const ToneSource& source, float t) {
  const float k = Finite(source.repeat, 1.0f);
  // A repeat of 1 skips the loop modes altogether, so a tone outside 0..1 passes through unfolded.
  if (k == 1.0f) return t;
  t *= k;
  if (source.loop == kLoopMirror) {
    // Folds the tone into a period of 2 and runs its second half backwards: 0.9 repeated twice is
    // 1.8 and becomes 0.2. Negative tones mirror about 0, as -0.3 becomes 1.7 and then 0.3.
    // Wrapping would turn 1.8 into 0.8.
    t = t >= 0.0f ? std::fmod(t, 2.0f) : 2.0f - std::fmod(-t, 2.0f);
    if (t >= 1.0f) t = 2.0f - t;
  } else if (source.loop == kLoopWrap) {
    t -= std::floor(t);  // into 0..1 for negative measures too
  }
  return t;
}

// The slope around mid-grey: contrast 50 gives 2, 0 gives 1, -50 gives 0.5 and -100 gives 0, a
// flat grey. Contrast 100 needs its own constant, since the formula would divide by 0 there.
float StripContrastFactor(float contrast) {
  const float c = std::isnan(contrast) ? 0.0f : std::clamp(contrast, -100.0f, 100.0f);
  if (c >= 100.0f) return kThresholdContrast;
  if (c > 0.0f) return 100.0f / (100.0f - c);
  return (c + 100.0f) / 100.0f;
}

ChannelAffine BrightnessContrastAffine(float brightness, float contrast) {
  // gain × (0.5 - (0.5 - v) × k) = (v - 0.5) gain k + 0.5 gain; the gain is limited to
  // brightness -100..100, so 101 - b is never 0.
  const float gain = CalculateBrightnessFactor(brightness), k = StripContrastFactor(contrast);
  ChannelAffine a;
  for (int c = 0; c < 3; ++c) {
    a.pivot[c] = 0.5f;
    a.scale[c] = gain * k;
    a.offset[c] = 0.5f * gain;
  }
  return a;
}

// Output levels follow the brightness and contrast map as result × span + black, which is still
// affine: the span multiplies scale and offset, while black adds to the offset alone. With black
// 0.2 and white 0.8 an offset of 0.5 stays 0.5. A white below black makes the span negative and
// inverts the colours.
ChannelAffine ColourCorrectionAffine(float brightness, float contrast, float outBlack, float outWhite) {
  ChannelAffine a = BrightnessContrastAffine(brightness, contrast);
  const float black = Finite(outBlack, 0.0f), span = Finite(outWhite, 1.0f) - black;
  for (int c = 0; c < 3; ++c) {
    a.scale[c] *= span;
    a.offset[c] = a.offset[c] * span + black;
  }
  return a;
}

ChannelAffine ColourBalanceAffine(const float (&values)[3], int32_t toneRange) {
  ChannelAffine a;
  for (int c = 0; c < 3; ++c) {
    // Limited so that 2^(x / 85) stays a finite, non-zero factor.
    const float x = std::clamp(Finite(values[c], 0.0f), -8000.0f, 8000.0f);
    // Every 85 steps double the factor: 85 gives 2, 170 gives 4 and -85 gives 0.5.
    const float factor = std::exp2(x * kOctavesPerStep);
    switch (toneRange) {
      // Range 1 pivots on white, which therefore stays put while darker values move: a factor of 2
      // halves the distance to white, so 0 becomes 0.5. Range 2 shifts by x / 255, and range 3
      // multiplies by the factor.
      case 1: a.pivot[c] = 1.0f, a.scale[c] = 1.0f / factor, a.offset[c] = 1.0f; break;
      case 2: a.offset[c] = x * kLevelsPerStep; break;
      case 3: a.scale[c] = factor; break;
      default: break;
    }
  }
  return a;
}

void ChannelAffineRows::Prepare(const ChannelAffine& map) {
  mMap = map;
#if !defined(KRV_BUILD_FLOAT)
  // One entry per channel value: every pixel then costs a table read per channel.
  for (int c = 0; c < 3; ++c) {
    mTables[c].resize(size_t(BuildTraits::kWhiteLevel) + 1);
    // The counter is wider than a channel: an 8-bit one would wrap after 255 and the loop would
    // never end.
    for (long v = 0; v <= BuildTraits::kWhiteLevel; ++v)
      mTables[c][size_t(v)] = ToChannel(map(c, Fraction(Channel(v))));
  }
#endif
}

void ChannelAffineRows::Row(const Pix* s, Pix* d, long left, long right) const {
#if defined(KRV_BUILD_FLOAT)
  const ChannelAffine& m = mMap;
  for (long x = left; x < right; ++x) {
    // The pixel is copied before any write, so source and destination may be the same row.
    const Pix p = s[x];
    d[x].alpha = p.alpha;
    d[x].red = m(0, p.red);
    d[x].green = m(1, p.green);
    d[x].blue = m(2, p.blue);
  }
#else
  if (mTables[0].empty()) {  // not prepared: the map itself, pixel by pixel
    for (long x = left; x < right; ++x) {
      const Pix p = s[x];
      d[x].alpha = p.alpha;
      d[x].red = ToChannel(mMap(0, Fraction(p.red)));
      d[x].green = ToChannel(mMap(1, Fraction(p.green)));
      d[x].blue = ToChannel(mMap(2, Fraction(p.blue)));
    }
    return;
  }
  const Channel* r = mTables[0].data();
  const Channel* g = mTables[1].data();
  const Channel* b = mTables[2].data();
  // Channels above full read the last entry, as the tables end at the white level.
  constexpr unsigned kLast = unsigned(BuildTraits::kWhiteLevel);
  for (long x = left; x < right; ++x) {
    const Pix p = s[x];
    d[x].alpha = p.alpha;
    d[x].red = r[std::min<unsigned>(p.red, kLast)];
    d[x].green = g[std::min<unsigned>(p.green, kLast)];
    d[x].blue = b[std::min<unsigned>(p.blue, kLast)];
  }
#endif
}

// Tone 0 gives the first colour and 1 the second; a tone beyond these extrapolates. The pixel
// keeps its own alpha.
void TintRow(const ToneSource& source, const PixFloat& first, const PixFloat& second, const Pix* s, Pix* d,
             long left, long right) {
  const float dr = second.red - first.red, dg = second.green - first.green, db = second.blue - first.blue;
  for (long x = left; x < right; ++x) {
    const Pix p = s[x];
    const float t = LoopedTone(source, ToneMeasure(source, Fraction(p.red), Fraction(p.green), Fraction(p.blue)));
    d[x].alpha = p.alpha;
    d[x].red = ToChannel(first.red + dr * t);
    d[x].green = ToChannel(first.green + dg * t);
    d[x].blue = ToChannel(first.blue + db * t);
  }
}

// The stored midpoint counts in 256ths, so 128 means 0.5. The lower limit keeps TritoneRow's 1 / m
// finite.
float TritoneMidpoint(float stored) {
  return std::clamp(Finite(stored, 128.0f) * (1.0f / 256.0f), kSmallestDivisor, 1.0f);
}

void TritoneRow(const ToneSource& source, const PixFloat (&colours)[3], float m, const Pix* s, Pix* d, long left,
                long right) {
  const PixFloat& dark = colours[0];
  const PixFloat& middle = colours[1];
  const PixFloat& light = colours[2];
  // A midpoint of 1 leaves no upper segment, hence the floor under 1 - m.
  const float lower = 1.0f / m, upper = 1.0f / std::max(1.0f - m, kSmallestDivisor);
  for (long x = left; x < right; ++x) {
    const Pix p = s[x];
    const float t = LoopedTone(source, ToneMeasure(source, Fraction(p.red), Fraction(p.green), Fraction(p.blue)));
    // Blends dark to middle up to m, then middle to light; both halves give middle at t = m. With
    // m = 0.5, a tone of 0.25 mixes dark and middle equally, and 0.75 does so with middle and
    // light.
    auto mix = [&](float PixFloatBase::*c) {
      if (t <= m) return (t * middle.*c + (m - t) * dark.*c) * lower;
      const float u = t - m;
      return (u * light.*c + (1.0f - m - u) * middle.*c) * upper;
    };
    // Unlike in TintRow, alpha is blended from the three colours too, and the pixel's own alpha is
    // dropped.
    d[x].alpha = ToChannel(mix(&PixFloatBase::alpha));
    d[x].red = ToChannel(mix(&PixFloatBase::red));
    d[x].green = ToChannel(mix(&PixFloatBase::green));
    d[x].blue = ToChannel(mix(&PixFloatBase::blue));
  }
}
