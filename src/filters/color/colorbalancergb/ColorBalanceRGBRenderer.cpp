/*
 * Turns three percentages into per-channel offsets and adds them to every pixel. The renderer's
 * constructor reads the key frame into the caller's params as fractions; Render then builds a pass
 * from them, which converts each fraction once to the build's own unit, so the per-pixel work is
 * one addition per channel.
 */
#include "filters/color/colorbalancergb/ColorBalanceRGBRenderer.h"

#include <algorithm>
#include <cmath>

#include "filters/color/common/ColorPixelPass.h"

namespace ColorBalanceRGBFilterNS {

namespace {

constexpr float kPercent = 0.01f;

#if defined(KRV_BUILD_FLOAT)
float Offset(float f) { return f; }
// No clamp in float: sums below 0 or above 1 are kept.
float Add(float v, float o) { return v + o; }
#else
// Rounded half up: floor(-0.51 + 0.5) is -1.
long Offset(float f) { return long(std::floor(float(kBuildWhiteLevel) * f + 0.5f)); }
BuildTraits::Channel Add(BuildTraits::Channel v, long o) {
  // The sum is formed in long so it can't wrap before the clamp: in 8 bits, 20 percent is 51
  // levels, and 230 + 51 = 281 is stored as 255.
  return BuildTraits::Channel(std::clamp<long>(long(v) + o, 0, kBuildWhiteLevel));
}
#endif

}  // namespace

ColorBalanceRGBPass::ColorBalanceRGBPass(const ColorBalanceRGBParams& params)
    : mRed(Offset(params.mRed)), mGreen(Offset(params.mGreen)), mBlue(Offset(params.mBlue)) {}

void ColorBalanceRGBPass::operator()(const Pix& in, Pix& out) const {
  out.red = Add(in.red, mRed);
  out.green = Add(in.green, mGreen);
  out.blue = Add(in.blue, mBlue);
}

ColorBalanceRGBRenderer::ColorBalanceRGBRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                                 const PixWorld& dest, ColorBalanceRGBParams& params)
    : BaseRenderer(host, keyFrame), mSource(source), mDest(dest), mParams(params) {
  mParams.mRed = keyFrame.GetParamValue(kRedID).Float() * kPercent;
  mParams.mGreen = keyFrame.GetParamValue(kGreenID).Float() * kPercent;
  mParams.mBlue = keyFrame.GetParamValue(kBlueID).Float() * kPercent;
}

void ColorBalanceRGBRenderer::Render() { RunColorPixelPass(GetHost(), mSource, mDest, ColorBalanceRGBPass(mParams)); }

}  // namespace ColorBalanceRGBFilterNS
