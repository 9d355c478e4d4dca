/*
 * Replaces a colour in two stages. The renderer's constructor reads the key frame into
 * ReplaceColorControls, and PrepareReplaceColor turns those values once into the snapshot that
 * every pixel then shares. Render runs ReplaceColorPass, which converts a pixel to HLS, multiplies
 * three closeness weights into one match k, and uses k for a mask, for alpha or for a blend toward
 * the shifted colour. The build macros choose the channel type, so lightness is measured in the
 * build's own levels, while saturation and the tolerances are fractions.
 */
#include "filters/color/replacecolor/ReplaceColorRenderer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

#include "filters/color/common/ColorHLS.h"
#include "filters/color/common/ColorPixelPass.h"
#include "params/BaseKeyFrame.h"

namespace ReplaceColorFilterNS {

namespace {

using namespace colorhls;

constexpr float kSmallest = 0.0001f;  // tolerances and softness are raised to it
// Keeps the saturation quotient finite where the new lightness is exactly black or white and its
// chroma factor is 0.
constexpr float kChromaGuard = 0.0001f;

// A key byte in this build's levels.
Channel KeyLevel(uint8_t v) {
#if defined(KRV_BUILD_FLOAT)
  return float(v) * 0.003921568859368563f;
#elif defined(KRV_BUILD_8BIT)
  return v;
#else
  // 16-bit white is 32768, but the formula gives 32767 for 255, hence the special case. A key byte
  // of 128 becomes 32896 >> 1 = 16448.
  return v == 255 ? Channel(32768) : Channel((unsigned(v) * 257u) >> 1);
#endif
}

// The chroma a saturation carries at lightness l: 1 - |1 - 2 l / white|.
inline float ChromaFactor(float l) { return 1.0f - std::fabs(1.0f - l * (2.0f / kWhite)); }

// The upper ramp value; the float build rounds it from double precision.
inline float UpperRampOf(float l, float s) {
#if defined(KRV_BUILD_FLOAT)
  if (l >= 0.5f) return float(double(l) + double(s) - double(s) * double(l));
#endif
  return UpperRamp(l, s);
}

// A mask level or a key-selection alpha: as it is in float, rounded to a level otherwise.
inline Channel Graded(float v) {
#if defined(KRV_BUILD_FLOAT)
  return v;
#else
  return Store(v + 0.5f);
#endif
}

// source moved toward target by the match k.
#if defined(KRV_BUILD_FLOAT)
struct Blend {
  explicit Blend(float k) : k(k) {}
  Channel operator()(Channel source, float target) const { return source + (target - source) * k; }
  float k;
};
#else
struct Blend {
  // The match in 1/65536 (1/32768 in 16-bit), limited to the largest int.
  explicit Blend(float k) {
    const float scaled = k * 65536.0f;
    // The limit comes before the cast because converting a float beyond the int range is
    // undefined. A k that is not a number fails both comparisons and gives weight 0, which leaves
    // the source as it is.
    w = scaled >= float(INT_MAX) ? INT_MAX : scaled > 0.0f ? int(scaled) : 0;
#if defined(KRV_BUILD_16BIT)
    // Halved together with the shift by 15 below: a full match is then 32768, and its product with
    // a difference of 32768 is 2^30, which still fits where long has 32 bits.
    w >>= 1;
#endif
  }
  Channel operator()(Channel source, float target) const {
    const long t = long(Store(target));
#if defined(KRV_BUILD_8BIT)
    // A k of 1 gives w = 65536 and lands exactly on the target. With source 100, target 200 and k
    // = 0.5 the step is (32768 * 100) >> 16 = 50, so 150. The shift rounds negative steps
    // downward.
    return Channel(long(source) + ((long(w) * (t - long(source))) >> 16));
#else
    return Channel(long(source) + ((long(w) * (t - long(source))) >> 15));
#endif
  }
  int w;
};
#endif

}  // namespace

// Needs t and s above 0, since the ramp divides by 2 s t; PrepareReplaceColor guarantees that for
// the pass. With t = 0.2 and s = 0.5 the ramp runs from 0.1 to 0.3, and x = 0.2 gives 0.5.
float MatchWeight(float x, float t, float s) {
  const float lo = t - s * t, hi = t + s * t;
  if (x < lo) return 1.0f;
  if (x > hi) return 0.0f;
  return float((std::cos(std::numbers::pi * double(x - lo) / double(2.0f * s * t)) + 1.0) * 0.5);
}

void ReplaceColorPass::operator()(const Pix& in, Pix& out) const {
  const ReplaceColorParams& p = mParams;
  const HLS c = FromRGB(in.red, in.green, in.blue);
  // Degrees become turns, and the distance is taken the short way round the circle. Key 350 and
  // pixel 10 differ by 340 degrees, or 0.944 turns, which folds to 0.056.
  float dH = std::fabs(c.hue - p.mKeyHue) * 0.0027777778f;
  if (dH > 0.5f) dH = 1.0f - dH;
  const float dL = std::fabs(c.lightness - p.mKeyLightness) / kWhite;
  const float dS = std::fabs(c.saturation - p.mKeySaturation);
  const float wH = std::clamp(MatchWeight(dH, p.mHueTolerance, p.mSoftness), 0.0f, 1.0f);
  const float wL = std::clamp(MatchWeight(dL, p.mLightnessTolerance, p.mSoftness), 0.0f, 1.0f);
  const float wS = std::clamp(MatchWeight(dS, p.mSaturationTolerance, p.mSoftness), 0.0f, 1.0f);
  // A product, so one component outside its tolerance is enough to drop the pixel. The inversion
  // applies to the finished product and therefore reaches the mask, the alpha and the blend alike.
  float k = wS * (wH * wL);
  if (p.mInvertSelection) k = 1.0f - k;

  // Tested before the key selection, so the mask wins when both are on. It is written opaque to
  // stay visible where the source is transparent.
  if (p.mShowMask) {
    out.alpha = Channel(kBuildWhiteLevel);
    out.red = out.green = out.blue = Graded(k * kWhite);
    return;
  }
  // The better the match, the more transparent the pixel: 8-bit alpha 255 with k = 0.25 gives 191.
  // Colour is copied unshifted, so the transform controls have no effect here.
  if (p.mKeySelection) {
    out.alpha = Graded(float(in.alpha) * (1.0f - k));
    out.red = in.red;
    out.green = in.green;
    out.blue = in.blue;
    return;
  }
  // One correction is enough because the shift is already wrapped to a single turn: 300 + 90 = 390
  // becomes 30.
  float hue = c.hue + p.mHueShift;
  if (hue >= 360.0f) {
    hue -= 360.0f;
  } else if (hue < 0.0f) {
    hue += 360.0f;
  }
  const float newL = c.lightness + p.mLightnessShift * kWhite;
  // Rescales saturation so that the chroma survives the lightness change. With white at 1,
  // lightness 0.5 moved to 0.75 halves the chroma factor, so saturation 0.5 becomes about 1. The
  // unclamped newL is used on purpose of range: at 1.2 the factor is -0.4, the quotient turns
  // negative, and the clamp below makes the pixel plain white.
  const float newS =
      (c.saturation + p.mSaturationShift) * ChromaFactor(c.lightness) / (ChromaFactor(newL) + kChromaGuard);
  const float lightness = std::clamp(newL, 0.0f, kWhite);
  const float saturation = std::clamp(newS, 0.0f, 1.0f);
  float r = lightness, g = lightness, b = lightness;
  // At zero saturation the three channels stay at the lightness set above, a grey that needs no
  // hue.
  if (saturation != 0.0f) {
    const float m2 = UpperRampOf(lightness, saturation);
    ToRGB(hue, 2.0f * lightness - m2, m2, r, g, b);
  }
  // Only the colour is blended; out.alpha keeps whatever the caller put there.
  const Blend blend(k);
  out.red = blend(in.red, r);
  out.green = blend(in.green, g);
  out.blue = blend(in.blue, b);
}

// The order matters: the tolerances are scaled by the key's HLS, so the key is converted first,
// and the lower limit comes last because the scaling can push a value below it.
void PrepareReplaceColor(const ReplaceColorControls& controls, ReplaceColorParams& p) {
  p.mShowMask = controls.view != 0;
  p.mKeySelection = controls.keySelection;
  const uint32_t key = controls.keyColor;
  const uint8_t red = uint8_t(key >> 8), green = uint8_t(key >> 16), blue = uint8_t(key >> 24);
  constexpr float kByte = 0.003921568859368563f;
  p.mKeyColor = PixFloat{{float(uint8_t(key)) * kByte, float(red) * kByte, float(green) * kByte, float(blue) * kByte}};
  // 99, not 100: a tolerance of 99 is the whole range.
  p.mHueTolerance = controls.hueTolerance / 99.0f;
  p.mLightnessTolerance = controls.lightnessTolerance / 99.0f;
  p.mSaturationTolerance = controls.saturationTolerance / 99.0f;
  p.mSoftness = controls.softness / 100.0f;
  p.mInvertSelection = controls.invertSelection;
  p.mHueShift = WrapTurn(controls.hueTransform);
  p.mLightnessShift = controls.lightnessTransform;
  p.mSaturationShift = controls.saturationTransform;

  // The key takes the same conversion as the pixels, in the same levels, so that the pass can
  // subtract the two lightnesses directly.
  const HLS k = FromRGB(KeyLevel(red), KeyLevel(green), KeyLevel(blue));
  p.mKeyHue = k.hue;
  p.mKeySaturation = k.saturation;
  p.mKeyLightness = k.lightness;
  // A key near the middle of saturation or lightness gets half the tolerance of one at an end.
  p.mHueTolerance *= 0.5f;
  // The factor is the largest distance a value can have from the key: 1 for a key saturation of 0
  // or 1, but 0.5 for 0.5. A control of 20 gives 20 / 99 = 0.202, then 0.101 for that middle key.
  // Hue is halved above for the same reason, as no two hues are more than half a turn apart.
  p.mSaturationTolerance *= 0.5f + std::fabs(0.5f - k.saturation);
  p.mLightnessTolerance *= 0.5f + std::fabs(0.5f - k.lightness / kWhite);
  for (float* v : {&p.mSoftness, &p.mHueTolerance, &p.mLightnessTolerance, &p.mSaturationTolerance}) {
    // Also catches a damaged value that is not a number.
    if (!(*v >= kSmallest)) *v = kSmallest;
  }
}

// Keeps references to both worlds and to the caller's params, so all three must outlive the
// renderer. The record is overwritten here, ready for Render.
ReplaceColorRenderer::ReplaceColorRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                           const PixWorld& dest, ReplaceColorParams& params)
    : BaseRenderer(host, keyFrame), mSource(source), mDest(dest), mParams(params) {
  auto value = [&keyFrame](uint32_t id) { return keyFrame.GetParamValue(id); };
  ReplaceColorControls controls;
  controls.view = value(kViewPopupID).Int();
  controls.keySelection = value(kKeySelectionID).Int() != 0;
  controls.keyColor = value(kKeyColorID).Bits();
  controls.hueTolerance = value(kHueToleranceID).Float();
  controls.lightnessTolerance = value(kLightnessToleranceID).Float();
  controls.saturationTolerance = value(kSaturationToleranceID).Float();
  controls.softness = value(kMatchSoftnessID).Float();
  controls.invertSelection = value(kInvertSelectionID).Int() != 0;
  controls.hueTransform = value(kHueTransformID).Float();
  controls.lightnessTransform = value(kLightnessTransformID).Float();
  controls.saturationTransform = value(kSaturationTransformID).Float();
  PrepareReplaceColor(controls, mParams);
}

void ReplaceColorRenderer::Render() { RunColorPixelPass(GetHost(), mSource, mDest, ReplaceColorPass(mParams)); }

}  // namespace ReplaceColorFilterNS
