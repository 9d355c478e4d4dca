/*
 * Reads a key frame into the frame record, prepares the spot and its corner mitres, and runs the
 * frame pass. The order in the constructor matters: plain values come first, then the shape is
 * created, limited and adjusted, then initialised, and the mitres are measured last from the
 * finished corners. Render relies on all of this being done.
 */
#include "filters/spots/spotframe/SpotFrameRenderer.h"

#include <cmath>

#include "filters/spots/common/SpotLimits.h"
#include "filters/spots/spotframe/SpotFrameMitre.h"
#include "filters/spots/spotframe/SpotFrameParams.h"
#include "filters/spots/spotframe/SpotFramePass.h"
#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "image/PixelConvert.h"
#include "image/render/GenericXYProcess.h"
#include "params/BaseKeyFrame.h"
#include "platform/math/MathConstants.h"
#include "ui/spot/SpotShape.h"

namespace SpotFrameFilterNS {

namespace {

// Positions 1 and 2 closer than this in x or in y are moved apart by kApart.
constexpr float kTooClose = 0.009f;
constexpr float kApart = 0.01f;

// Maps a colour byte to a fraction of the build's full scale, the unit the pass calculates in.
float Channel(uint8_t byte) {
#if defined(KRV_BUILD_16BIT)
  return float(PixelConvert::EightToSixteen(byte)) / 32768.0f;
#elif defined(KRV_BUILD_8BIT)
  return float(byte) / 255.0f;
#else
  return float(byte) * PixelConvert::kOneOver255;
#endif
}

}  // namespace

PixFloat FrameColourOfBuild(Pix32 parameter) {
  // PixFloat is filled in the order alpha, red, green, blue. The pass uses just the three colours.
  return PixFloat{{Channel(parameter.alpha), Channel(parameter.red), Channel(parameter.green), Channel(parameter.blue)}};
}

SpotFrameRenderer::SpotFrameRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                     const PixWorld& destination, SpotFrameParams& params)
    : BaseRenderer(host, keyFrame), mSource(source), mDestination(destination), mParams(params) {
  auto value = [&keyFrame](uint32_t id) { return keyFrame.GetParamValue(id); };
  params.mFrameStyle = value(kFrameStyleID).Int();
  params.mFrameKeying = value(kFrameKeyingID).Int();
  const float offset = SpotValid(value(kBevelOffsetID).Float(), -100.0f, 100.0f, kBevelOffsetDefault);
  // The factor 0.9 keeps the split off the band's edges: offsets of -100, 0 and 100 give 0.05, 0.5
  // and 0.95.
  params.mBevel = (1.0f + offset * 0.01f * 0.9f) * 0.5f;
  params.mFrameOpacity = SpotValid(value(kFrameOpacityID).Float(), 0.0f, 100.0f, kFrameOpacityDefault) * 0.01f;
  params.mLightAngle = SpotValid(value(kLightAngleID).Float(), -35999.0f, 35999.0f, kLightAngleDefault) * kPi180;
  params.mLightIntensity = SpotValid(value(kLightIntensityID).Float(), 0.0f, 1.0f, kLightIntensityDefault);
  params.mFrameColor = FrameColourOfBuild(value(kFrameColorID).Colour());
  params.mLightColor = FrameColourOfBuild(value(kLightColorID).Colour());

  params.InstallSpotShape(new SpotShape(keyFrame, destination, params));
  SpotShape& shape = *params.mSpotShape;
  LimitSpotSizes(shape, kBorderWidthDefault, kCornerRoundingDefault);
  if (shape.mBorderWidth < kOuterReach) {
    shape.mBorderWidth = kOuterReach;
    // Must come after the opacity is read, or it would be overwritten. At opacity 0 the source
    // colours show through, while any keying still acts on the widened band.
    params.mFrameOpacity = 0.0f;
  }
  // Positions are (vertical, horizontal).
  if (std::fabs(shape.mPoint1.y - shape.mPoint2.y) < kTooClose) shape.mPoint2.y += kApart;
  if (std::fabs(shape.mPoint1.x - shape.mPoint2.x) < kTooClose) shape.mPoint2.x += kApart;
  shape.InitSpotShape();
  PrepareMitres(shape, params.mMitreCorners, params.mMitreLength);
}

bool SpotFrameRenderer::Render() {
  SpotFramePass pass(&mSource, &mDestination, GetHost(), &mParams);
  // Process returns true for a stopped render, hence the negation.
  return !GenericXYProcess(GetHost(), &mSource, &mDestination, false, 0).Process(pass, kModeRowBlocks);
}

}  // namespace SpotFrameFilterNS
