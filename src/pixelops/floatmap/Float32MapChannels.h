#pragma once

#include <algorithm>
#include <cstdint>

#include "image/BuildPixel.h"
#include "pixelops/floatmap/Float32Map.h"
#include "pixelops/mix/ChannelValue.h"

// The value a float map takes from one pixel, per build. The float build works on 0 .. 1;
// the integer builds on the channel's own scale with their integer weights, and their
// normalised values are those results over full scale.
namespace Float32MapChannels {

constexpr long kFull = BuildTraits::kWhiteLevel;

// Which variant of the table: the plain channel map, or the normalised one (its own luminance
// weights for 10, the perceived weights for 13, no lightness).
enum Form { kPlain = 0, kNormalised = 1 };

// Saturation and hue on 0 .. 1 from channel values.
inline float SaturationOf(const Pix& p) {
  const float k = 1.0f / float(kFull);
  return ChannelValue::Saturation(float(p.red) * k, float(p.green) * k, float(p.blue) * k);
}

// The hue before negative values are turned a whole turn on.
inline float RawHue(const Pix& p) {
  const float r = float(p.red), g = float(p.green), b = float(p.blue);
  const float hi = std::max({r, g, b}), lo = std::min({r, g, b});
  if (hi == lo) return 0.0f;
  const float d = hi - lo;
  const float h = r == hi ? (g - b) / d : g == hi ? (b - r) / d + 2.0f : (r - g) / d + 4.0f;
  return h * 60.0f * (1.0f / 360.0f);
}

#if defined(KRV_BUILD_FLOAT)

inline float ByAlpha(float v, float a) { return ChannelValue::ByAlpha(v, a); }

inline bool Value(const Pix& p, int channel, Form form, float& out) {
  const float r = p.red, g = p.green, b = p.blue, a = p.alpha;
  switch (channel) {
    case kFloatMapRed: out = r; return true;
    case kFloatMapGreen: out = g; return true;
    case kFloatMapBlue: out = b; return true;
    case kFloatMapAlpha: out = a; return true;
    case kFloatMapLuminance: out = (77.0f * r + 150.0f * g + 29.0f * b) * (1.0f / 256.0f); return true;
    case kFloatMapSaturation: out = SaturationOf(p); return true;
    case kFloatMapHue: {
      const float h = RawHue(p);
      out = h < 0.0f ? h + 1.0f : h;
      return true;
    }
    case kFloatMapRedByAlpha: out = ByAlpha(r, a); return true;
    case kFloatMapGreenByAlpha: out = ByAlpha(g, a); return true;
    case kFloatMapBlueByAlpha: out = ByAlpha(b, a); return true;
    case kFloatMapLuminanceByAlpha:
      out = form == kPlain ? ByAlpha((77.0f * r + 150.0f * g + 29.0f * b) * (1.0f / 256.0f), a)
                           : ByAlpha(0.30078125f * r + 0.6015625f * g + 0.09765625f * b, a);
      return true;
    case kFloatMapAverageByAlpha: out = ByAlpha((r + g + b) * 0.333333f, a); return true;
    case kFloatMapLightnessByAlpha:
      if (form != kPlain) return false;
      out = ByAlpha((std::max({r, g, b}) + std::min({r, g, b})) * 0.5f, a);
      return true;
    case kFloatMapPerceivedByAlpha:
      if (form != kNormalised) return false;
      out = ByAlpha(float(0.3038961 * r + 0.5298701 * g + 0.1662338 * b), a);
      return true;
    default: return false;
  }
}

// The value as a fraction of full.
inline float Normalised(float v) { return v; }

#else

constexpr int kShift = kFull == 255 ? 8 : 15;

inline int32_t ByAlpha(int32_t v, int32_t a) {
  if (a == kFull) return v;
  if (a == 0) return 0;
  return (v * a) >> kShift;
}

inline int32_t Nearest(float x) { return int32_t(x + 0.5f); }

inline int32_t Saturation(const Pix& p) {
  const int32_t hi = std::max({p.red, p.green, p.blue}), lo = std::min({p.red, p.green, p.blue});
  if (hi == lo) return 0;
  const float d = float(hi - lo), sum = float(hi + lo);
  // The 16-bit build tests the lightness against 16386 rather than half of full.
  const float half = kFull == 255 ? 127.5f : 16386.0f;
  const float s = sum * 0.5f <= half ? d / sum : d / (2.0f * float(kFull) - sum);
  return Nearest(s * float(kFull));
}

inline bool Value(const Pix& p, int channel, Form form, float& out) {
  const int32_t r = p.red, g = p.green, b = p.blue, a = p.alpha;
  const int32_t luma = (150 * g + 77 * r + 29 * b) >> 8;
  switch (channel) {
    case kFloatMapRed: out = float(r); return true;
    case kFloatMapGreen: out = float(g); return true;
    case kFloatMapBlue: out = float(b); return true;
    case kFloatMapAlpha: out = float(a); return true;
    case kFloatMapLuminance: out = float(luma); return true;
    case kFloatMapSaturation: out = float(Saturation(p)); return true;
    case kFloatMapHue: {
      int32_t h = Nearest(RawHue(p) * float(kFull));
      out = float(h < 0 ? h + int32_t(kFull) : h);
      return true;
    }
    case kFloatMapRedByAlpha: out = float(ByAlpha(r, a)); return true;
    case kFloatMapGreenByAlpha: out = float(ByAlpha(g, a)); return true;
    case kFloatMapBlueByAlpha: out = float(ByAlpha(b, a)); return true;
    case kFloatMapLuminanceByAlpha:
      out = float(ByAlpha(form == kPlain ? luma : (77 * r + 154 * g + 25 * b) >> 8, a));
      return true;
    case kFloatMapAverageByAlpha: out = float(ByAlpha((86 * g + 85 * r + 85 * b) >> 8, a)); return true;
    case kFloatMapLightnessByAlpha:
      if (form != kPlain) return false;
      out = float(ByAlpha((std::max({r, g, b}) + std::min({r, g, b})) >> 1, a));
      return true;
    case kFloatMapPerceivedByAlpha: {
      if (form != kNormalised) return false;
      // In double precision and kept whole: cut to a level, one level of flow moves a colour
      // table lookup a whole step, which across a table's wrap is a jump of colour.
      const double v = 0.3038961 * r + 0.5298701 * g + 0.1662338 * b;
      out = float(a == kFull ? v : a == 0 ? 0.0 : v * double(a) / double(1 << kShift));
      return true;
    }
    default: return false;
  }
}

inline float Normalised(float v) { return v * (1.0f / float(kFull)); }

#endif

}  // namespace Float32MapChannels
