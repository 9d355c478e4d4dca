/*
 * Turns the key frame's settings into the numbers the ball pass works with, allocates one depth
 * cell per destination pixel and runs the pass over bands of rows. The constructor fills the
 * caller's parameter record and lends it the depth buffer, and Render hands that same record to
 * the pass. The renderer keeps references to the record and both images, so they must outlive it,
 * and the record's depth pointer is valid only while the renderer lives.
 */
#include "filters/particle/ballaction/BallActionRenderer.h"

#include <cmath>
#include <new>

#include "filters/particle/ballaction/BallActionPass.h"
#include "host/Host.h"
#include "image/PixWorld.h"
#include "image/render/GenericXYProcess.h"
#include "lighting/LightGroupIDs.h"
#include "params/BaseKeyFrame.h"
#include "platform/math/Saturate.h"

namespace BallActionFilterNS {

// The power makes the distance climb steeply: 0.25 gives about 0.044 and 100 about 87.8. The added
// 0.04 keeps it above zero.
float PerspectiveOf(float perspective) {
  const float p = perspective - 0.25f;
  return 90.0f * std::pow(0.0002f * p + 0.98f, 500.0f) + 0.04f;
}

float GridSpacingOf(float value) {
  // A spacing of 0 or less would never end the walk: damaged values take the smallest.
  if (!(value >= 0.0f) || !std::isfinite(value)) value = 0.0f;
  return (value + 1.0f) * 2.0f;
}

int32_t RandomSeedOf(float value) { return TruncateToInt32(double(value + 0.5f)); }

BallActionRenderer::BallActionRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                       const PixWorld& destination, BallActionParams& params)
    : BaseRenderer(host, keyFrame), mSource(source), mDestination(destination), mParams(params) {
  auto value = [&](uint32_t id) { return keyFrame.GetParamValue(id); };
  params.mScatter = value(kScatterID).Float();
  params.mRotation = value(kRotationID).Float();
  params.mTwistAngle = value(kTwistAngleID).Float();
  params.mGridSpacing = GridSpacingOf(value(kGridSpacingID).Float());
  params.mBallSize = value(kBallSizeID).Float();
  // Needs the converted spacing from above: with a spacing of 10, a setting of 2 becomes 5.
  params.mBallSize = 0.25f * params.mGridSpacing * params.mBallSize;
  params.mSizeRandomization = value(kSizeRandomizationID).Float() * 0.01f;
  params.mShading = value(kShadingID).Float() * 0.02f;
  params.mTwistProperty = value(kTwistPropertyID).Int();
  params.mRotationAxis = value(kRotationAxisID).Int();
  params.mInstability = value(kInstabilityID).Float() * (1.0f / 65536.0f);
  params.mRandomSeed = RandomSeedOf(value(kRandomSeedID).Float());
  params.mLighting = value(kLightingID).Int();
  // Comes after the "Lighting" read because the host-lights switch overrides that choice.
  if (value(lightgroup::kUseHostLightsID).Int() != 0) params.mLighting = kLightingHost;
  params.mPerspective = PerspectiveOf(value(kPerspectiveID).Float());
  params.mHighQuality = host != nullptr && host->GetQuality() == 2;

  const bool image = destination.GetBaseAddress() != nullptr;
  const size_t cells = image ? size_t(destination.GetWidth()) * size_t(destination.GetHeight()) : 0;
  // At least one cell is requested, so the pointer is not null even without an image. The cells
  // are uninitialised here.
  mDepthCells.reset(new (std::nothrow) int32_t[cells == 0 ? 1 : cells]);
  if (!mDepthCells) throw int(4);
  params.mDepthBuffer = mDepthCells.get();
}

// The record outlives the cells, so its borrowed pointer is cleared before they are freed.
BallActionRenderer::~BallActionRenderer() { mParams.mDepthBuffer = nullptr; }

bool BallActionRenderer::Render() {
  Host* host = GetHost();
  GenericXYProcess process(host, &mSource, &mDestination, true, 0);
  BallActionPass pass(host, mSource, mDestination, mParams, process.GetGroupCount(), mKeyFrame);
  const bool stopped = process.Process(pass, kModeRowBlocks);
  return stopped || pass.Stopped();
}

}  // namespace BallActionFilterNS
