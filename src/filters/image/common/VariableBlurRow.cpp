/*
 * Blurs one row pixel by pixel, each by its own radius, and finishes alpha. VariableBlurRow limits
 * the scaled radii, asks the settings' blur object for a float result, brings it to the build's
 * depth and either takes it whole or passes it to the KeepAlphaOf overload for the pixel type. The
 * matte multiplies alpha last, so it also acts on pixels copied without blur.
 */
#include "filters/image/common/VariableBlurRow.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#include "pixelops/blend/PixelTables.h"
#include "pixelops/varblur/VariablePWBlur.h"

namespace {

using Channel = BuildTraits::Channel;
constexpr bool kInteger = BuildTraits::kIsInteger;
constexpr float kWhite = float(kBuildWhiteLevel);
// Below this a radius copies the pixel.
constexpr float kSmallestRadius = 0.001f;

// A render radius as the lookup takes it: limited first, then in the integer builds through
// 16.16 fixed point, truncated.
float LookupRadius(float r, float limit) {
  r = std::min(r, limit);
  // Limiting first also keeps r * 65536 inside int32_t as long as the limit is below 32768.
  // Truncation makes 1.3 into 85196 / 65536, about 1.29999.
  if constexpr (kInteger) return float(int32_t(r * 65536.0f)) * (1.0f / 65536.0f);
  return r;
}

// The blur's straight 0 .. 1 result at the build's depth.
template <class P>
P AtDepth(const PixFloat& p) {
  if constexpr (PixelTraits<P>::kIsInteger) {
    using C = typename PixelTraits<P>::Channel;
    constexpr float most = float(std::numeric_limits<C>::max());
    // The cap is the channel type's maximum rather than white, so where white is lower, brighter
    // values survive.
    auto level = [&](float v) { return C(std::clamp(v * float(PixelTraits<P>::kWhiteLevel) + 0.5f, 0.0f, most)); };
    return P{{level(p.alpha), level(p.red), level(p.green), level(p.blue)}};
  } else {
    return p;
  }
}

PixFloat KeepAlphaOf(const PixFloat& blurred, float sourceAlpha) {
  // Negated so that a NaN alpha also gives the empty pixel.
  if (!(sourceAlpha >= FLT_MIN)) return PixFloat{};
  // Blurred colour 0.5 and blurred alpha 0.8 make 0.4: a source alpha of 0.5 gives 0.8, one of
  // 0.25 limits the product to 0.25 and gives 1.
  auto channel = [&](float c) { return std::clamp(c * blurred.alpha, 0.0f, sourceAlpha) / sourceAlpha; };
  return PixFloat{{sourceAlpha, channel(blurred.red), channel(blurred.green), channel(blurred.blue)}};
}

// The rounding premultiply, limited to the source alpha, back through the byte division table.
Pix32 KeepAlphaOf(const Pix32& blurred, uint8_t sourceAlpha) {
  if (sourceAlpha == 0) return Pix32{};
  const uint32_t a = blurred.alpha, s = sourceAlpha;
  auto channel = [&](uint32_t c) -> uint8_t {
    const uint32_t x = c * a + 128;
    // This is c a / 255 rounded, without a division: 200 and 128 make x = 25728, then 25828 >> 8 =
    // 100.
    const uint32_t p = std::min((x + (x >> 8)) >> 8, s);
    return DivByByteTable[size_t(p) * 256 + s];
  };
  return Pix32{{sourceAlpha, channel(blurred.red), channel(blurred.green), channel(blurred.blue)}};
}

// (c a) >> 15 limited to the source alpha, then (c (2^31 / A_s)) >> 16 unsigned: the
// quotient reaches 2^31 at A_s = 1.
Pix64 KeepAlphaOf(const Pix64& blurred, uint16_t sourceAlpha) {
  if (sourceAlpha == 0) return Pix64{};
  const uint64_t a = blurred.alpha, s = sourceAlpha;
  auto channel = [&](uint64_t c) -> uint16_t {
    const uint64_t p = std::min<uint64_t>((c * a) >> 15, s);
    // p <= s holds the result to 32768, so it fits the cast. c = a = s = 16384 gives p = 8192,
    // then 8192 * 131072 >> 16 = 16384.
    return uint16_t((p * (uint64_t(0x80000000u) / s)) >> 16);
  };
  return Pix64{{sourceAlpha, channel(blurred.red), channel(blurred.green), channel(blurred.blue)}};
}

}  // namespace

Pix KeepSourceAlpha(const Pix& blurred, Channel sourceAlpha) { return KeepAlphaOf(blurred, sourceAlpha); }

void ApplyVariableBlurMatte(Pix& pixel, float m, VariableBlurMatte matte) {
  if (matte == VariableBlurMatte::kNone) return;
  const float weight = matte == VariableBlurMatte::kMatte ? m : 1.0f - m;
  const float a = float(pixel.alpha) * weight;
  // std::clamp hands NaN through, so the float build turns it into 0 itself. The integer build
  // rounds: alpha 200 with m = 0.25 as a key gives 150.
  const float limited = kInteger ? std::clamp(a + 0.5f, 0.0f, kWhite) : std::isnan(a) ? 0.0f : std::clamp(a, 0.0f, 1.0f);
  pixel.alpha = Channel(limited);
}

void VariableBlurRow(const VariableBlurRowSettings& s, int y, int width, const float* radii, const Pix* source,
                     Pix* destination) {
  for (int x = 0; x < width; ++x) {
    const float r = radii[x];
    const bool blurred = r > kSmallestRadius && r <= FLT_MAX;
    Pix out = source[x];
    if (blurred) {
      const PixFloat b = s.blur->getBlurPrecise(x, y, LookupRadius(r * s.scaleX, s.limitX),
                                                LookupRadius(r * s.scaleY, s.limitY));
      // source[x].alpha is read before destination[x] is written, which lets both rows be the
      // same.
      out = s.blurAlpha ? AtDepth<Pix>(b) : KeepAlphaOf(AtDepth<Pix>(b), source[x].alpha);
    }
    if (s.matte != VariableBlurMatte::kNone) {
      // A radius too small to blur still counts here, while an infinite or NaN one weighs 0: a
      // matte then clears alpha and a key keeps it. r = 10 with inverseMax 0.05 gives 0.5.
      const float m = std::isfinite(r) && r > 0.0f ? r * s.inverseMax : 0.0f;
      ApplyVariableBlurMatte(out, m, s.matte);
    }
    destination[x] = out;
  }
}
