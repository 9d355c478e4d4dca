/*
 * Turns the filter's parameters into the shadow's offset, blur and opacity, and supplies the steps
 * that draw it. TranslateSource fills the matte with the moved alpha, Soften blurs the matte in
 * place, and WriteShadowAlpha brings one row of it into the destination, where CompositeBehind
 * lays the source over it. The order matters because each step reads what the one before left: the
 * matte starts unwritten, and the composite takes the shadow's alpha from the destination pixel.
 */
#include "filters/threed/common/ShadowRenderer.h"

#include <algorithm>
#include <cmath>

#include "filters/threed/common/ShadowGeometry.h"
#include "filters/threed/common/ShadowImages.h"
#include "filters/threed/common/ShadowParams.h"
#include "filters/threed/common/ShadowPixels.h"
#include "filters/threed/common/ShadowShift.h"
#include "host/Host.h"
#include "params/BaseKeyFrame.h"
#include "params/KeyFrame.h"
#include "pixelops/alpha/AlphaProcess.h"
#include "pixelops/mix/ChannelProcessMap.h"
#include "resample/translate/TranslatePixMap.h"

namespace shadow {

namespace {

// Formed in double and rounded once, so 100 gives exactly 1.0f, the bound the strength tests
// compare with.
float Percent(float value) { return float(double(value) * 0.01); }

}  // namespace

ShadowRenderer::ShadowRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                               ChannelProcessMap* map, int sourceWidth, int sourceHeight)
    : BaseKRVDistortionRenderer(host, keyFrame, &source, &dest, map) {
  mAngle = ShadowAngle(keyFrame.GetParamValue(kDirectionID).Float());
  mDistance = keyFrame.GetParamValue(kDistanceID).Float();
  mStrength = Percent(keyFrame.GetParamValue(kStrengthID).Float());
  mSourceOpacity = Percent(keyFrame.GetParamValue(kBlendWithOriginalID).Float());
  const bool locked = keyFrame.GetParamValue(kLockBloomID).Int() != 0;
  mFrameScale = FrameScale(float(sourceWidth), float(sourceHeight), mDownsampleX, mDownsampleY);
  mBloomX = 0.5f * keyFrame.GetParamValue(kHorizontalBloomID).Float() * mFrameScale;
  // With the lock on, the vertical parameter is ignored.
  mBloomY = locked ? mBloomX : 0.5f * keyFrame.GetParamValue(kVerticalBloomID).Float() * mFrameScale;
  mUncappedOffsetX = mDistance * std::cos(mAngle) * mFrameScale;
  // Negated because rows grow downward while the angle's sine grows upward. Direction 135 and
  // distance 5 at frame scale 1 give about +3.54 on both axes, down and to the right.
  mUncappedOffsetY = -mDistance * std::sin(mAngle) * mFrameScale;
  // Beyond the destination's size in parameter units the shadow is drawn no further away.
  mOffsetX = CapMagnitude(mUncappedOffsetX, mDstWidth);
  mOffsetY = CapMagnitude(mUncappedOffsetY, mDstHeight);
  // No scratch image is needed when the alpha goes straight into the matte, but the gate is still
  // asked so that a refusal throws on either path.
  if (ShiftAlphaFollowsResampler(host)) AdmitOrThrow(ShadowImage::kShadowWorld);
  else AllocateOrThrow(ShadowImage::kShadowWorld, mShadowWorld, dest.Box());
  // Every cell is written by the translation before anything reads it.
  mShadowMatte = std::make_unique<ChannelProcessMap>(int(std::max(dest.GetHeight(), 0L)),
                                                     int(std::max(dest.GetWidth(), 0L)), false, true,
                                                     CellStart::kUnwritten);
  // The test keeps the square root's argument from going negative. A strength of 200 percent gives
  // sqrt(0.1), about 0.316.
  mBoost = mStrength >= 1.0f ? std::sqrt((mStrength - 1.0f) * 0.1f) : 0.0f;
  mReciprocalTable[0] = 0.0f;
  for (int i = 1; i <= 1000; ++i) mReciprocalTable[size_t(i)] = 1000.0f / float(i);
}

ShadowRenderer::~ShadowRenderer() = default;

float ShadowRenderer::Reciprocal(float alpha) const {
  const float index = alpha * 1000.0f;
  if (!(index > 0.0f)) return mReciprocalTable[0];  // NaN too
  // The index is cut to 1000 before the conversion and then truncated: 0.5 reads entry 500, which
  // is 2, while a positive alpha below 0.001 reads entry 0 and so yields black.
  return mReciprocalTable[size_t(std::min(index, 1000.0f))];
}

float ShadowRenderer::ShadowOpacity(float d) const {
  // The boost lifts the middle and leaves the ends alone: d = 0 stays 0 and d = 1 stays 1, while
  // at 200 percent d = 0.5 becomes 0.5 + 0.5 * 0.316 * 1, about 0.66. At exactly full strength the
  // line below returns d unchanged.
  if (mStrength > 1.0f) return std::min(1.0f, d + (1.0f - d) * mBoost * (2.0f * (0.25f - (d - 0.5f) * (d - 0.5f)) + d));
  return d * mStrength;
}

bool ShadowRenderer::StopRequested() { return mHost != nullptr && mHost->ProgressReport(0, 0, true); }

void ShadowRenderer::TranslateSource() {
  const float dh = mOffsetX * mScaleX, dv = mOffsetY * mScaleY;
  // Must be the same test as in the constructor, which allocates mShadowWorld only when it is
  // false.
  if (ShiftAlphaFollowsResampler(mHost)) {
    ShiftAlphaIntoMap(*mSource, *mShadowMatte, dh, dv, mHost);
    return;
  }
  TranslatePixMap(*mSource, mShadowWorld, dh, dv, mHost);
  if (mShadowWorld.GetBaseAddress() != nullptr) mShadowMatte->MakeChannelMap(mShadowWorld, kMapChannelAlpha);
}

bool ShadowRenderer::Soften() {
  using namespace AlphaProcessParams;
  if (mDestination->GetBaseAddress() == nullptr) return true;
  KeyFrame softening(mHost);
  // mBloomX is already half the scaled parameter, so a bloom of 20 at frame scale 1 is stored as
  // 10 and blurs by 5.
  softening.SetParamValue(kBlurHorizontal, ParameterValue::FromFloat(0.5f * mBloomX));
  softening.SetParamValue(kBlurVertical, ParameterValue::FromFloat(0.5f * mBloomY));
  softening.SetParamValue(kLevelsLow, ParameterValue::FromFloat(0.0f));
  softening.SetParamValue(kLevelsHigh, ParameterValue::FromFloat(255.0f));
  softening.SetParamValue(kGamma, ParameterValue::FromFloat(1.0f));
  softening.SetParamValue(kBlurQuality, ParameterValue::FromInt(kBlurQualityTriangleOnce));
  ShortRect area = mDestination->Box();
  AlphaProcess process(mHost, softening, *mDestination, *mDestination, area, kAlphaProcessShadow);
  return process.RenderOnMap(*mShadowMatte);
}

void ShadowRenderer::WriteShadowAlpha(uint32_t line) {
  // Held to 32766 so that y + 1 still fits the rectangle's 16-bit fields.
  const int16_t y = int16_t(std::min<uint32_t>(line, 32766));
  mShadowMatte->SetAlpha(*mDestination, ShortRect{y, 0, int16_t(y + 1), 32767}, nullptr);
}

void ShadowRenderer::CompositeBehind(uint32_t line, const Pix* colour) {
  ForEachPixelOfRow(line, [this, colour](const Pix& src, Pix& out) {
    // Without a given colour, shade is the pixel being written. That works because each channel is
    // read before it is overwritten and alpha is stored last.
    const Pix& shade = colour != nullptr ? *colour : out;
    const float as = ToFraction(src.alpha) * mSourceOpacity;
    // The shadow's alpha and the result's held to 0..1: the float build's noise can carry the
    // shadow's beyond, which is no pixel's alpha. The colours may stay beyond white.
    const float t = ShadowOpacity(HeldToUnit(ToFraction(out.alpha))) * (1.0f - as);
    // With as = 0.5 and a shadow opacity of 0.8, t is 0.4 and a is 0.9. The weighted colours are
    // then multiplied by about 1.11, which keeps the result unpremultiplied.
    const float a = HeldToUnit(as + t);
    const float v = Reciprocal(a);
    out.red = FromFraction((ToFraction(src.red) * as + ToFraction(shade.red) * t) * v);
    out.green = FromFraction((ToFraction(src.green) * as + ToFraction(shade.green) * t) * v);
    out.blue = FromFraction((ToFraction(src.blue) * as + ToFraction(shade.blue) * t) * v);
    out.alpha = FromFraction(a);
  });
}

}  // namespace shadow
