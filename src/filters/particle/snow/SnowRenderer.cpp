/*
 * Translates the key frame's slider values into the pixel and radian units SnowPass draws with,
 * then runs that pass. The constructor writes into the caller's SnowParams, held by reference, and
 * leaves the motion fields alone. The caller must set those before Render, which either copies the
 * source unchanged or draws the flakes band by band.
 */
#include "filters/particle/snow/SnowRenderer.h"

#include <cmath>

#include "filters/particle/common/WeatherBlend.h"
#include "filters/particle/snow/SnowPass.h"
#include "host/Host.h"
#include "image/PixWorld.h"
#include "image/render/GenericXYProcess.h"
#include "platform/math/MathConstants.h"
#include "platform/math/Saturate.h"

namespace SnowFilterNS {

SnowParams::SnowParams(Host* host, const PixWorld& destination) : BaseGenericXYParams(host, &destination) {}

SnowParams::~SnowParams() = default;

SnowRenderer::SnowRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& destination,
                           SnowParams& params)
    : BaseRenderer(host, keyFrame), mSource(source), mDestination(destination), mParams(params) {
  auto value = [&](uint32_t id) { return keyFrame.GetParamValue(id).Float(); };
  SnowParams& p = mParams;
  // A damaged project's opacity that is not a number draws nothing.
  float opacity = value(kOpacityID);
  if (!std::isfinite(opacity)) opacity = 0.0f;
  p.mColor = PixFloat{{opacity, 1.0f, 1.0f, 1.0f}};
  p.mBestQuality = host != nullptr && host->GetQuality() == 2;
  p.mFlakeCount = value(kSnowAmountID) * 2.5f;
  p.mAmplitude = p.mDownsampleX * value(kAmplitudeID);
  p.mFlakeSize = float(double(value(kFlakeSizeID)) * 2.0 * double(p.mDownsampleX));
  const float W = destination.GetBaseAddress() != nullptr ? float(destination.GetWidth()) : 0.0f;
  // Maps 0 to -W, 0.5 to 0 and 1 to W, the same scale as a flake's z; a destination with no pixels
  // gives 0.
  p.mSourceDepth = (2.0f * value(kSourceDepthID) - 1.0f) * W;
  // Adding 0.5 before truncating rounds a slider value such as 2.9999 to 3.
  p.mSeed = TruncateToInt32(double(value(kSeedID) + 0.5f));
  // Maps 0 to 0.5 and 100 to 2; larger values flatten the perspective.
  p.mPerspective = (value(kPerspectiveID) / 100.0f * 0.75f + 0.25f) * 2.0f;
  // An offset of 180 gives -90°, which the pass turns into movement down the rows.
  p.mDirection = float((90.0 - double(value(kAngularOffsetID))) * double(kPi180));
#if defined(KRV_BUILD_FLOAT)
  p.mDrawColor = p.mColor;
#elif defined(KRV_BUILD_8BIT)
  p.mDrawColor = Pix32{{uint8_t(weatherblend::IntegerOpacity(opacity, 255)), 255, 255, 255}};
#else
  p.mDrawColor = Pix64{{uint16_t(weatherblend::IntegerOpacity(opacity, 32768)), 32768, 32768, 32768}};
#endif
}

SnowRenderer::~SnowRenderer() = default;

void SnowRenderer::Render() {
  Host* host = GetHost();
  const SnowParams& p = mParams;
  // The negated comparisons also send NaN to the plain copy.
  if (!(DrawableFlakes(p.mFlakeCount) >= 1.0f) || !(p.mColor.alpha > 0.0f)) {
    mSource.CopyTo(mDestination);
    return;
  }
  // Each band copies its own rows before drawing: the copy runs on the job queue too.
  GenericXYProcess process(host, &mSource, &mDestination, false, 0);
  // Constructing the pass already places the flakes, so p must be complete here.
  SnowPass pass(host, mSource, mDestination, p, true);
  process.Process(pass, kModeRowBlocks);
}

}  // namespace SnowFilterNS
