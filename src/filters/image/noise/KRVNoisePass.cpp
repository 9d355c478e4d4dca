#include <algorithm>
#include <cmath>

#include "filters/image/common/TileSeededRandom.h"
#include "filters/image/noise/KRVNoiseRenderer.h"
#include "filters/image/noise/NoiseModel.h"
#include "host/Host.h"
#include "image/BuildPixel.h"
#include "image/ImageView.h"
#include "pixelops/threshold/ColorConversion.h"
#include "platform/math/Saturate.h"

namespace {

using namespace krvnoise;
using Channel = BuildTraits::Channel;

// Full scale of a channel: 1 in the float build, the white level in the integer builds.
constexpr float kFull = float(kBuildWhiteLevel);
constexpr long kStopCheckRows = 32;
constexpr long kChunkPixels = 256;

inline float Level(Channel c) { return float(c); }

// A level the HLS and YIQ families computed in float, truncated toward zero into the
// channel's range; the float build keeps the value as it is.
inline Channel FromLevel(float v) {
  if constexpr (BuildTraits::kIsInteger) {
    return Channel(std::clamp<int32_t>(TruncateToInt32(v), 0, int32_t(kBuildWhiteLevel)));
  } else {
    return v;
  }
}

// ---- RGBA ----

// A channel with an offset in full-scale units, clamped or wrapped once.
template <bool kClip>
inline float AddFloat(float v, float offset) {
  v += offset;
  if constexpr (kClip) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
  } else {
    if (v > 1.0f) v -= 1.0f;
    if (v < 0.0f) v += 1.0f;
    return v;
  }
}

// A level with an offset in levels, taken to the nearest whole level (halves up) through the
// saturating conversion; clamped, or wrapped around the levels (the 16-bit build keeps a sum
// of exactly its white level and otherwise its low 15 bits).
template <bool kClip>
inline Channel AddLevels(Channel c, float offset) {
  const int64_t sum = int64_t(c) + TruncateToInt32(std::floor(offset + 0.5f));
  if constexpr (kClip) {
    return Channel(std::clamp<int64_t>(sum, 0, kBuildWhiteLevel));
  } else if constexpr (kBuildWhiteLevel == 255) {
    return Channel(sum & 0xFF);
  } else {
    return Channel(sum == kBuildWhiteLevel ? sum : sum & 0x7FFF);
  }
}

template <bool kClip>
inline Channel AddNoise(Channel c, float u, float range) {
  if constexpr (BuildTraits::kIsInteger) {
    return AddLevels<kClip>(c, Offset(u, range));
  } else {
    return AddFloat<kClip>(c, Offset(u, range));
  }
}

// The ranges of the integer builds are in levels.
template <bool kIndependent, bool kClip>
void RGBARow(const Pix* in, Pix* out, long width, const uint32_t* numbers, const Ranges& r) {
  for (long x = 0; x < width; ++x) {
    const Pix p = in[x];
    float uR, uG, uB, uA;
    if constexpr (kIndependent) {
      uR = TileSeededRandom::UnitOf(numbers[4 * x]);
      uG = TileSeededRandom::UnitOf(numbers[4 * x + 1]);
      uB = TileSeededRandom::UnitOf(numbers[4 * x + 2]);
      uA = TileSeededRandom::UnitOf(numbers[4 * x + 3]);
    } else {
      uR = uG = uB = uA = TileSeededRandom::UnitOf(numbers[x]);
    }
    Pix q;
    q.red = AddNoise<kClip>(p.red, uR, r.c0);
    q.green = AddNoise<kClip>(p.green, uG, r.c1);
    q.blue = AddNoise<kClip>(p.blue, uB, r.c2);
    q.alpha = AddNoise<kClip>(p.alpha, uA, r.c3);
    out[x] = q;
  }
}

// ---- YIQ ----

template <bool kIndependent, bool kClip>
void YIQRow(const Pix* in, Pix* out, long width, const uint32_t* numbers, const Ranges& r) {
  const auto& toYIQ = ColorConversionTables::RGBtoYIV;
  const auto& toRGB = ColorConversionTables::YIVtoRGB;
  for (long x = 0; x < width; ++x) {
    const Pix p = in[x];
    const float red = Level(p.red) / kFull, green = Level(p.green) / kFull, blue = Level(p.blue) / kFull;
    const float y = toYIQ[0][0] * red + toYIQ[0][1] * green + toYIQ[0][2] * blue;
    const float i = toYIQ[1][0] * red + toYIQ[1][1] * green + toYIQ[1][2] * blue;
    const float q = toYIQ[2][0] * red + toYIQ[2][1] * green + toYIQ[2][2] * blue;
    float uY, uI, uQ;
    if constexpr (kIndependent) {
      uY = TileSeededRandom::UnitOf(numbers[3 * x]);
      uI = TileSeededRandom::UnitOf(numbers[3 * x + 1]);
      uQ = TileSeededRandom::UnitOf(numbers[3 * x + 2]);
    } else {
      uY = uI = uQ = TileSeededRandom::UnitOf(numbers[x]);
    }
    const float y1 = y + Offset(uY, r.c0);
    const float i1 = i + Offset(uI, r.c1) + 0.596f;
    const float q1 = q + Offset(uQ, r.c2) + 0.523f;
    float y2, i2, q2;
    if constexpr (kClip) {
      y2 = y1 < 0.0f ? 0.0f : (y1 > 1.0f ? 1.0f : y1);
      i2 = i1 < 0.0f ? -0.596f : std::min(i1, 1.192f) - 0.596f;
      q2 = q1 < 0.0f ? -0.523f : std::min(q1, 1.046f) - 0.523f;
    } else {
      y2 = Fraction(y1);
      i2 = Fraction(i1 * 0.8389261f) * 1.192f - 0.596f;
      q2 = Fraction(q1 * 0.9560229f) * 1.046f - 0.523f;
    }
    Pix o;
    o.alpha = p.alpha;
    o.red = FromLevel((toRGB[0][0] * y2 + toRGB[0][1] * i2 + toRGB[0][2] * q2) * kFull);
    o.green = FromLevel((toRGB[1][0] * y2 + toRGB[1][1] * i2 + toRGB[1][2] * q2) * kFull);
    o.blue = FromLevel((toRGB[2][0] * y2 + toRGB[2][1] * i2 + toRGB[2][2] * q2) * kFull);
    out[x] = o;
  }
}

// ---- HLS ----

// A lightness in levels outside 0 ... full scale replaced by its fractional part of full scale.
inline float WrapLevel(float v) { return Fraction(v / kFull) * kFull; }

inline float ClampTo(float v, float top) { return v < 0.0f ? 0.0f : (v > top ? top : v); }

// One colour channel of the conversion back, for a hue h in degrees. The rising and the
// falling piece are one expression of their own distance t into the piece; the pieces are
// picked, not branched to, so that a random hue costs no mispredicted branches.
inline float HueChannel(float m1, float m2, float h) {
  h = h >= 360.0f ? h - 360.0f : h;
  h = h < 0.0f ? h + 360.0f : h;
  const float t = h < 60.0f ? h : 240.0f - h;
  const float slope = m1 + (m2 - m1) * t / 60.0f;
  const float upper = h < 180.0f ? m2 : (h < 240.0f ? slope : m1);
  return h < 60.0f ? slope : upper;
}

// Lightness is in levels (full scale 1 in the float build), saturation a ratio 0 ... 1 and hue
// in degrees; the integer builds take the hue from the differences of the whole levels.
template <bool kIndependent, bool kClip, bool kSpread>
void HLSRow(const Pix* in, Pix* out, long width, const uint32_t* numbers, const Ranges& r, const float* spread) {
  for (long x = 0; x < width; ++x) {
    const Pix p = in[x];
    const float red = Level(p.red), green = Level(p.green), blue = Level(p.blue);
    const float hi = std::max({red, green, blue}), lo = std::min({red, green, blue});
    const float sum = hi + lo, d = hi - lo;
    const float lightness = sum / 2.0f;
    float hue = 0.0f, saturation = 0.0f;
    if (!(sum == 0.0f || sum == 2.0f * kFull || d == 0.0f)) {
      saturation = lightness <= 0.5f * kFull ? float(double(d) / double(sum)) : float(double(d) / (2.0 * kFull - sum));
      // Red is tested first, then green; the pieces are picked rather than branched to, which
      // costs less on random colours.
      const bool fromRed = hi == red, fromGreen = !fromRed && hi == green;
      const float difference = fromRed ? green - blue : (fromGreen ? blue - red : red - green);
      const float redHue = 60.0f * difference / d;
      const float otherHue = 60.0f * (difference / d + (fromGreen ? 2.0f : 4.0f));
      hue = fromRed ? redHue : otherHue;
      if (lightness < 0.0f || lightness > kFull) {
        hue += 180.0f;
        if (hue > 360.0f) hue -= 360.0f;
      }
    }
    float uH, uL, uT, uS;
    if constexpr (kIndependent) {
      uH = TileSeededRandom::UnitOf(numbers[4 * x]);
      uL = TileSeededRandom::UnitOf(numbers[4 * x + 1]);
      uT = TileSeededRandom::UnitOf(numbers[4 * x + 2]);
      uS = TileSeededRandom::UnitOf(numbers[4 * x + 3]);
    } else {
      uH = uL = uS = TileSeededRandom::UnitOf(numbers[2 * x]);
      uT = TileSeededRandom::UnitOf(numbers[2 * x + 1]);
    }
    float h = hue + Offset(uH, r.c0);
    float l = lightness + Offset(uL, r.c1);
    float s = saturation;
    if constexpr (kSpread) {
      h += spread[HueSpreadIndex(saturation)] * (uT - 0.5f);
      s += Offset(uS, r.c2);
    }
    if constexpr (kClip) {
      l = ClampTo(l, kFull);
      s = ClampTo(s, 1.0f);
    } else {
      l = WrapLevel(l);
      s = Fraction(s);
    }
    h = WrapHue(h);
    Pix o;
    o.alpha = p.alpha;
    if (s == 0.0f) {
      o.red = o.green = o.blue = FromLevel(l);
    } else {
      const float m2 = l < 0.5f * kFull ? float(double(l) * (1.0 + double(s)))
                                        : float(double(l) + double(s) * kFull - double(l) * double(s));
      const float m1 = 2.0f * l - m2;
      o.red = FromLevel(HueChannel(m1, m2, h + 120.0f));
      o.green = FromLevel(HueChannel(m1, m2, h));
      o.blue = FromLevel(HueChannel(m1, m2, h - 120.0f));
    }
    out[x] = o;
  }
}

// The row function of a record, its template arguments picked once per band.
using RowFunction = void (*)(const Pix*, Pix*, long, const uint32_t*, const Ranges&, const float*);

template <void (*kRow)(const Pix*, Pix*, long, const uint32_t*, const Ranges&)>
void WithoutTable(const Pix* in, Pix* out, long width, const uint32_t* numbers, const Ranges& r, const float*) {
  kRow(in, out, width, numbers, r);
}

template <bool kIndependent, bool kClip>
RowFunction RowOf(Family family, bool spread) {
  switch (family) {
    case Family::kRGBA: return WithoutTable<RGBARow<kIndependent, kClip>>;
    case Family::kYIQ: return WithoutTable<YIQRow<kIndependent, kClip>>;
    case Family::kHLS: return spread ? HLSRow<kIndependent, kClip, true> : HLSRow<kIndependent, kClip, false>;
    case Family::kCopy: break;
  }
  return nullptr;
}

RowFunction RowOf(Family family, bool independent, bool clip, bool spread) {
  if (independent) return clip ? RowOf<true, true>(family, spread) : RowOf<true, false>(family, spread);
  return clip ? RowOf<false, true>(family, spread) : RowOf<false, false>(family, spread);
}

}  // namespace

KRVNoisePass::~KRVNoisePass() = default;

void KRVNoisePass::RenderBlock(ShortRect& block, int32_t) {
  const ImageView s = ViewOf(mSource->GetImage()), d = ViewOf(mDestination->GetImage());
  if (!s.Holds(kBuildBitsPerPixel) || !d.Holds(kBuildBitsPerPixel)) return;
  const long top = std::max<long>(block.top, 0);
  const long bottom = std::min({long(block.bottom), s.height, d.height});
  const long width = std::min(s.width, d.width);
  if (top >= bottom || width <= 0) return;
  const Family family = FamilyOf(mParams.mMode, mParams.mChannels);
  const bool spread = family == Family::kHLS && SpreadsHue(mParams.mChannels);
  const RowFunction row = RowOf(family, mParams.mIndependentNoise, mParams.mClipChannels, spread);
  if (row == nullptr) return;
  Ranges ranges = RangesOf(mParams, family);
  // The integer builds add whole levels in the RGBA family and keep the lightness in levels.
  if (BuildTraits::kIsInteger && family == Family::kRGBA) {
    ranges = {ranges.c0 * kFull, ranges.c1 * kFull, ranges.c2 * kFull, ranges.c3 * kFull};
  } else if (family == Family::kHLS) {
    ranges.c1 *= kFull;
  }
  float table[kHueSpreadEntries];
  if (family == Family::kHLS) HueSpreadTable(mParams.mRedAmount, table);
  const long draws = DrawsPerPixel(family, mParams.mIndependentNoise);
  TileSeededRandom random(StreamSeed(mParams), top, uint64_t(width) * uint64_t(draws));
  // The numbers of a run of pixels, drawn together ahead of the run.
  uint32_t numbers[kChunkPixels * 4];
  for (long y = top; y < bottom; ++y) {
    // The rows left keep what the destination held.
    if (y % kStopCheckRows == 0 && mHost != nullptr && mHost->ProgressReport(0, 0, true)) return;
    if (y != top) random.StartRow(y);
    const Pix* in = s.PixelRow<const Pix>(y);
    Pix* out = d.PixelRow<Pix>(y);
    for (long x = 0; x < width; x += kChunkPixels) {
      const long run = std::min(kChunkPixels, width - x);
      random.Fill(numbers, size_t(run * draws));
      row(in + x, out + x, run, numbers, ranges, table);
    }
  }
}
