#include "filters/particle/diroviver/StarBurstRenderer.h"

#include <cmath>
#include <new>

#include "aesdk/aesdk.h"
#include "filters/particle/diroviver/StarBurstPass.h"
#include "image/PixWorld.h"
#include "image/render/GenericXYProcess.h"
#include "params/KeyFrame.h"
#include "platform/math/Saturate.h"

namespace StarBurstFilterNS {

float GridSpacingOf(float value) { return value > 0.0f && value < 0.25f ? 0.25f : value; }

StarBurstParams::StarBurstParams(Host* host, const PixWorld& destination) : BaseGenericXYParams(host, &destination) {}

StarBurstParams::~StarBurstParams() = default;

StarBurstRenderer::StarBurstRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                     const PixWorld& destination, StarBurstParams& params)
    : BaseRenderer(host, keyFrame), mSource(source), mDestination(destination), mParams(params) {
  auto value = [&](uint32_t id) { return keyFrame.GetParamValue(id).Float(); };
  StarBurstParams& p = mParams;
  p.mXScatter = 2.0f * value(kXScatterID);
  p.mYScatter = 2.0f * value(kYScatterID);
  p.mDepthScatter = 2.0f * value(kDepthScatterID);
  switch (keyFrame.GetParamValue(kScatterLinkingID).Bits()) {
    case kLinkAll:
      p.mXScatter = p.mYScatter = p.mDepthScatter;
      break;
    case kLinkXY:
      p.mYScatter = p.mXScatter;
      break;
    default:
      break;
  }
  p.mSeed = TruncateToInt32(double(value(kSeedID) + 0.5f));
  p.mPhase = value(kPhaseID) * 65536.0f / 360.0f;
  p.mGridSpacing = GridSpacingOf(value(kGridSpacingID)) * (2.0f * p.mDownsampleX);
  p.mSize = value(kSizeID);
  const bool image = destination.GetBaseAddress() != nullptr;
  const int64_t width = image ? destination.GetWidth() : 0, height = image ? destination.GetHeight() : 0;
  p.mSourceX = value(kSourcePositionID) * float(width);
  p.mSourceY = value(kSourcePositionYID) * float(height);
  // One entry per destination pixel; each block fills its own rows before drawing.
  const int64_t entries = width * height;
  p.mDepthWidth = width;
  p.mDepthBuffer.reset();
  if (entries > 0) {
    p.mDepthBuffer.reset(new (std::nothrow) int32_t[size_t(entries)]);
    if (!p.mDepthBuffer) throw int(PF_Err_OUT_OF_MEMORY);
  }
}

StarBurstRenderer::~StarBurstRenderer() = default;

void StarBurstRenderer::Render() {
  const StarBurstParams& p = mParams;
  if (!std::isfinite(p.mGridSpacing) || !(p.mGridSpacing > 0.0f) || !p.mDepthBuffer) return;
  Host* host = GetHost();
  GenericXYProcess process(host, &mSource, &mDestination, false, p.mGroups);
  StarBurstPass pass(host, mSource, mDestination, p);
  process.Process(pass, kModeRowBlocks);
}

}  // namespace StarBurstFilterNS
