#include "filters/color/colorbalancehls/ColorBalanceHLSRenderer.h"

#include <algorithm>
#include <cmath>

#include "filters/color/common/ColorHLS.h"
#include "filters/color/common/ColorPixelPass.h"

namespace ColorBalanceHLSFilterNS {

namespace {

using namespace colorhls;

// Saturations at or below this are kept as they are, negative ones included.
constexpr float kRescaledAbove = 0.00001f;

#if defined(KRV_BUILD_FLOAT)
// The half-lightness of the chroma factor and its divisor's margin, which keeps the divisor
// above 0 and lets coloured pixels come back very slightly desaturated.
constexpr float kChromaHalf = 0.5f;
constexpr float kChromaMargin = 0.50001f;
#elif defined(KRV_BUILD_8BIT)
constexpr float kChromaHalf = 127.5f;
constexpr float kChromaMargin = 127.50001f;
#endif

// The new saturation for S at lightness L, now at L'.
inline float Rescaled(float s, float l, float newL, float chromaScale) {
#if defined(KRV_BUILD_16BIT)
  // No margin: the divisor is 0 at black and white, where any saturation gives the same grey.
  const float scaled = s * chromaScale * (16384.0f - std::fabs(l - 16384.0f)) / (16384.0f - std::fabs(newL - 16384.0f));
#else
  const float scaled =
      ((kChromaHalf - std::fabs(l - kChromaHalf)) / (kChromaMargin - std::fabs(newL - kChromaHalf))) * (s * chromaScale);
#endif
  // Limited to 0..1; a not-a-number (0 times the infinite factor) becomes 0.
  return scaled > 0.0f ? std::min(scaled, 1.0f) : 0.0f;
}

inline float UpperRampOf(float l, float s) {
#if defined(KRV_BUILD_FLOAT)
  // The product in single precision, the sum in double.
  if (l >= 0.5f) return float(double(l) + double(s) - double(s * l));
#endif
  return UpperRamp(l, s);
}

}  // namespace

ColorBalanceHLSPass::ColorBalanceHLSPass(const ColorBalanceHLSParams& params)
    : mHue(params.mHue),
      mLightness(params.mLightness),
      mChromaScale((1.0f + params.mSaturation) * (1.0f + params.mSaturation)),
      mToward(params.mLightness >= 0.0f ? -1.0f : 1.0f),
      mTarget(params.mLightness >= 0.0f ? kWhite : 0.0f) {}

void ColorBalanceHLSPass::operator()(const Pix& in, Pix& out) const {
  const HLS c = FromRGB(in.red, in.green, in.blue);
  float hue = c.hue + mHue;
  if (hue >= 360.0f) {
    hue -= 360.0f;
  } else if (hue < 0.0f) {
    hue += 360.0f;
  }
  const float lightness = std::clamp((mToward * c.lightness + mTarget) * mLightness + c.lightness, 0.0f, kWhite);
  const float saturation =
      c.saturation > kRescaledAbove ? Rescaled(c.saturation, c.lightness, lightness, mChromaScale) : c.saturation;
  if (saturation == 0.0f) {
    out.red = out.green = out.blue = Store(lightness);
    return;
  }
  const float m2 = UpperRampOf(lightness, saturation);
  const float m1 = 2.0f * lightness - m2;
  float r, g, b;
  ToRGB(hue, m1, m2, r, g, b);
  out.red = Store(r);
  out.green = Store(g);
  out.blue = Store(b);
}

ColorBalanceHLSRenderer::ColorBalanceHLSRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                                 const PixWorld& dest, ColorBalanceHLSParams& params)
    : BaseRenderer(host, keyFrame), mSource(source), mDest(dest), mParams(params) {
  mParams.mHue = WrapTurn(keyFrame.GetParamValue(kHueID).Float());
  mParams.mSaturation = keyFrame.GetParamValue(kSaturationID).Float() * 0.01f;
  mParams.mLightness = keyFrame.GetParamValue(kLightnessID).Float() * 0.01f;
}

void ColorBalanceHLSRenderer::Render() { RunColorPixelPass(GetHost(), mSource, mDest, ColorBalanceHLSPass(mParams)); }

}  // namespace ColorBalanceHLSFilterNS
