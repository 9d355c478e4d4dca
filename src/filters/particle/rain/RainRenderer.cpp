/*
 * Turns the key frame's rain values into the units RainPass works in, then chooses how the frame
 * is produced. The constructor fills the caller's RainParams but leaves the travel, the streak
 * length and the alpha-only flag alone; these must be set before Render reads them. Without drops
 * or opacity no pass runs: the source is copied, or in alpha-only mode the matte stays empty.
 */
#include "filters/particle/rain/RainRenderer.h"

#include <cmath>

#include "filters/particle/common/WeatherBlend.h"
#include "filters/particle/rain/RainPass.h"
#include "image/PixWorld.h"
#include "image/PixelConvert.h"
#include "image/render/GenericXYProcess.h"
#include "pixelops/maputil/PixMapAlpha.h"
#include "platform/math/Saturate.h"

namespace RainFilterNS {

RainParams::RainParams(Host* host, const PixWorld& destination) : BaseGenericXYParams(host, &destination) {}

RainParams::~RainParams() = default;

#if !defined(KRV_BUILD_FLOAT)
namespace {

// The integer builds draw with the stored colour at their own full scale.
Pix DrawColour(Pix32 stored, float opacity) {
#if defined(KRV_BUILD_8BIT)
  return Pix32{{uint8_t(weatherblend::IntegerOpacity(opacity, 255)), stored.red, stored.green, stored.blue}};
#else
  return Pix64{{uint16_t(weatherblend::IntegerOpacity(opacity, 32768)), PixelConvert::EightToSixteen(stored.red),
                PixelConvert::EightToSixteen(stored.green), PixelConvert::EightToSixteen(stored.blue)}};
#endif
}

}  // namespace
#endif

RainRenderer::RainRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& destination,
                           RainParams& params)
    : BaseRenderer(host, keyFrame), mSource(source), mDestination(destination), mParams(params) {
  auto value = [&](uint32_t id) { return keyFrame.GetParamValue(id).Float(); };
  RainParams& p = mParams;
  p.mDropCount = value(kRainAmountID) * 5.0f;
  // PlaceDrop multiplies by a further 0.1, so angle 10 with spread 10 gives a sideways drift of
  // 0.05 to 0.15 box units for each unit fallen.
  p.mAngle = value(kRainAngleID) / 10.0f;
  p.mSpread = value(kAngularSpreadID) / 10.0f;
  p.mDropWidth = p.mDownsampleX * value(kDropSizeID);
  p.mSourceDepth = value(kSourceDepthID) * 50.0f;
  p.mSeed = TruncateToInt32(double(value(kSeedID) + 0.5f));
  const float distance = value(kPerspectiveID) / 100.0f;
  // At the default of 10 this is 1.118034² - 0.25 = 1, an eye 25 units before the box. At 0 it is
  // still about 0.79, so the eye keeps clear of the box's front.
  p.mPerspective = (1.018034f + distance) * (1.018034f + distance) - 0.25f;
  const Pix32 stored = keyFrame.GetParamValue(kColorID).Colour();
  constexpr float kByte = 1.0f / 255.0f;
  // A damaged project's opacity that is not a number draws nothing.
  float opacity = value(kOpacityID);
  if (!std::isfinite(opacity)) opacity = 0.0f;
  p.mColor = PixFloat{{opacity, float(stored.red) * kByte, float(stored.green) * kByte, float(stored.blue) * kByte}};
#if defined(KRV_BUILD_FLOAT)
  p.mDrawColor = p.mColor;
#else
  p.mDrawColor = DrawColour(stored, opacity);
#endif
}

RainRenderer::~RainRenderer() = default;

void RainRenderer::Render() {
  Host* host = GetHost();
  const RainParams& p = mParams;
  const bool draws = DrawableDrops(p.mDropCount) >= 1.0f && p.mColor.alpha > 0.0f;
  if (p.mAlphaOnly) {
    // Alpha is cleared first so that it holds only drop coverage when MultiplyAlpha scales it by
    // the source's. The pass must not copy rows in this mode, as that would bring the source's
    // alpha back.
    CopyAndClearAlpha(mSource, mDestination, host);
    if (!draws) return;
    GenericXYProcess process(host, &mSource, &mDestination, false, 0);
    RainPass pass(host, mSource, mDestination, p, false);
    process.Process(pass, kModeRowBlocks);
    MultiplyAlpha(mSource, mDestination, host);
    return;
  }
  if (!draws) {
    mSource.CopyTo(mDestination);
    return;
  }
  // Each band copies its own rows before drawing: the copy runs on the job queue too.
  GenericXYProcess process(host, &mSource, &mDestination, false, 0);
  RainPass pass(host, mSource, mDestination, p, true);
  process.Process(pass, kModeRowBlocks);
}

}  // namespace RainFilterNS
