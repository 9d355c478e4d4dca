/*
 * Applies one straight line to red, green and blue, its slope set by contrast and its height by
 * brightness. The renderer's constructor stores both values in the parameters; Render then builds
 * the pass, which works out slope and offset once for the whole image.
 */
#include "filters/color/brightnesscontrast/BrightnessContrastRenderer.h"

#include <algorithm>

#include "filters/color/common/ColorPixelPass.h"

namespace BrightnessContrastFilterNS {

namespace {

// 100.1 in single precision: contrast 100 gives a steep but finite factor.
constexpr float kContrastPole = 100.1f;

#if defined(KRV_BUILD_FLOAT)
constexpr float kMid = 0.5f;
#elif defined(KRV_BUILD_8BIT)
constexpr float kMid = 127.5f;
#else
constexpr float kMid = 16384.0f;
#endif

using Channel = BuildTraits::Channel;

Channel Apply(Channel v, float factor, float offset) {
  const float r = (float(v) - kMid) * factor + offset;
  if constexpr (BuildTraits::kIsInteger) {
    // Truncated toward zero, then limited to the channel.
    const long t = long(r);
    // Limited while still a long, since narrowing first could wrap a value beyond white.
    return Channel(std::clamp<long>(t, 0, kBuildWhiteLevel));
  } else {
    // The float build does not clamp, so results below 0 or above 1 are kept.
    return r;
  }
}

}  // namespace

BrightnessContrastPass::BrightnessContrastPass(const BrightnessContrastParams& params) {
  const float k = params.mContrast;
  // Contrast 50 gives 100 / 50.1, about 2; -50 gives 0.5; -100 gives 0, which flattens every
  // channel to the offset.
  mFactor = k >= 0.0f ? 100.0f / (kContrastPole - k) : (k + 100.0f) / 100.0f;
  if constexpr (BuildTraits::kIsInteger) {
    mOffset = kMid + float(kBuildWhiteLevel) * params.mBrightness / 100.0f;
  } else {
    mOffset = kMid + params.mBrightness / 100.0f;
  }
}

// Alpha is not written, so it stays as the caller left it in out.
void BrightnessContrastPass::operator()(const Pix& in, Pix& out) const {
  out.red = Apply(in.red, mFactor, mOffset);
  out.green = Apply(in.green, mFactor, mOffset);
  out.blue = Apply(in.blue, mFactor, mOffset);
}

BrightnessContrastRenderer::BrightnessContrastRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                                       const PixWorld& dest, BrightnessContrastParams& params)
    : BaseRenderer(host, keyFrame), mSource(source), mDest(dest), mParams(params) {
  mParams.mBrightness = keyFrame.GetParamValue(kBrightnessID).Float();
  mParams.mContrast = keyFrame.GetParamValue(kContrastID).Float();
}

void BrightnessContrastRenderer::Render() {
  RunColorPixelPass(GetHost(), mSource, mDest, BrightnessContrastPass(mParams));
}

}  // namespace BrightnessContrastFilterNS
