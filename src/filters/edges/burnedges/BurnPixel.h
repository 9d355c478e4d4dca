// The per-pixel arithmetic of the burn passes in the build's depth: the map read as a level,
// the texture's weight, the burn of one pixel and the alpha product.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "filters/edges/burnedges/BurnEdgesParams.h"
#include "image/BuildPixel.h"

namespace BurnEdgesFilterNS {

// The map's full level and the factor that makes a level a fraction of it.
inline constexpr float kBurnLevel = float(BuildTraits::kWhite);
#if defined(KRV_BUILD_8BIT)
inline constexpr float kBurnUnit = 0.003921569f;
#else
inline constexpr float kBurnUnit = 1.0f / kBurnLevel;
#endif

// A map cell as a level: not a number counts as outside the layer (0), an infinite one is
// limited to 0 .. full, so neither reaches the zone index or spreads through the texture.
inline float MapLevel(float level) {
  if (std::isnan(level)) return 0.0f;
  if (std::isinf(level)) return level > 0.0f ? kBurnLevel : 0.0f;
  return level;
}

// How much of the texture a cell at zone position f takes: all of it outside and at the burn
// line, falling across the zones, almost none deep inside.
inline float NoiseWeight(float f) {
  if (f <= 0.5f) return 1.0f;
  if (f <= 3.99f) return 1.5f * (1.0f - 0.25f * f);
  return 0.00374999642f;
}

// A source alpha as a fraction; in the float build not a number reads as 0 and an infinite
// one is limited to 0 .. 1.
inline float AlphaFraction(PixelTraits<Pix>::Channel alpha) {
  if constexpr (BuildTraits::kIsInteger) {
    return float(alpha) * kBurnUnit;
  } else {
    return MapLevel(alpha);
  }
}

// A channel value of the integer builds: rounded half up, held to 0 .. full.
inline PixelTraits<Pix>::Channel RoundedLevel(float value) {
  return PixelTraits<Pix>::Channel(std::clamp(value + 0.5f, 0.0f, kBurnLevel));
}

// The destination's alpha times the source's.
inline PixelTraits<Pix>::Channel AlphaProduct(PixelTraits<Pix>::Channel dest, PixelTraits<Pix>::Channel source) {
#if defined(KRV_BUILD_FLOAT)
  return dest * AlphaFraction(source);
#elif defined(KRV_BUILD_8BIT)
  const uint32_t x = uint32_t(dest) * source + 128u;
  return uint8_t((x + (x >> 8)) >> 8);
#else
  return uint16_t(std::min<uint32_t>((uint32_t(dest) * source) >> 15, 32768u));
#endif
}

// The burn of one pixel from its map value (a fraction of full) and its source pixel.
class BurnShading {
 public:
  explicit BurnShading(const BurnEdgesParams& p)
      : mBlend(double(p.mColorBlend) >= 0.001 ? 1.0f / p.mColorBlend : 1000.0f),
        mProgression(p.mProgression),
        mFadeWidth(p.mFadeWidth),
        mFadeScale(p.mFadeScale),
        mIntensity(p.mIntensity),
        mAddOriginal(p.mAddOriginal),
        mConformAlpha(p.mConformAlpha),
        mDisappearingEdge(p.mDisappearingEdge != 0) {
    for (int i = 0; i < 5; ++i) mZones[i] = p.mZoneColors[i];
  }

  Pix Burn(float v, const Pix& s) const {
    const float e = 2.0f * v - 1.0f - mProgression;
    float f = 4.0f * e;
    int g;
    float l, h;
    if (f >= 4.0f) {
      g = 3;
      f = 3.99f;
      l = -0.49f;
      h = 0.49f;
    } else if (f < 0.0f) {
      g = 0;
      f = 0.0f;
      l = 0.5f;
      h = -0.5f;
    } else {
      g = int(f);
      l = float(g) + 0.5f - f;
      h = f - float(g) - 0.5f;
    }
    const float fade = f >= mFadeWidth ? 1.0f : f * mFadeScale;
    const float wA = std::clamp(mBlend * l + 0.5f, 0.0f, 1.0f);
    const float wB = std::clamp(mBlend * h + 0.5f, 0.0f, 1.0f);
    const PixFloat& from = mZones[g];
    const PixFloat& to = mZones[g + 1];
    const float burnRed = wA * from.red + wB * to.red;
    const float burnGreen = wA * from.green + wB * to.green;
    const float burnBlue = wA * from.blue + wB * to.blue;

    const float m = (1.0f - 0.75f * e) * mIntensity;
    const float w = m < 0.0f ? 0.0f : std::min(1.0f, m);
    const float a = 1.0f - w;
    const float weight = mConformAlpha ? mAddOriginal : mAddOriginal * AlphaFraction(s.alpha);
    const float j = a * weight + w;
    float red, green, blue;
    if (w > 0.99f) {
      red = w * burnRed;
      green = w * burnGreen;
      blue = w * burnBlue;
    } else {
      const float k = j < 1e-6f ? 1000000.0f : 1.0f / j;
      const float keep = a * weight;
      red = (w * burnRed + keep * float(s.red)) * k;
      green = (w * burnGreen + keep * float(s.green)) * k;
      blue = (w * burnBlue + keep * float(s.blue)) * k;
    }
    const float alpha = mDisappearingEdge ? j * fade : j;
    Pix out;
    if constexpr (BuildTraits::kIsInteger) {
      out.alpha = RoundedLevel(alpha * kBurnLevel);
      out.red = RoundedLevel(red);
      out.green = RoundedLevel(green);
      out.blue = RoundedLevel(blue);
    } else {
      out.alpha = alpha;
      out.red = red;
      out.green = green;
      out.blue = blue;
    }
    return out;
  }

 private:
  float mBlend;
  float mProgression;
  float mFadeWidth;
  float mFadeScale;
  float mIntensity;
  float mAddOriginal;
  bool mConformAlpha;
  bool mDisappearingEdge;
  PixFloat mZones[5];
};

}  // namespace BurnEdgesFilterNS
