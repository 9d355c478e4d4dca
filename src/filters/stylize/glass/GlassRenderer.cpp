#include "filters/stylize/glass/GlassRenderer.h"

#include "filters/stylize/common/BumpGroupIDs.h"
#include "filters/stylize/common/LitHeightMap.h"
#include "filters/stylize/glass/GlassDistortPass.h"
#include "host/Host.h"
#include "image/PixWorld.h"
#include "image/render/GenericXYProcess.h"
#include "pixelops/floatmap/Float32Map.h"

namespace GlassFilterNS {

GlassRenderer::GlassRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                             const PixWorld& destination, GlassParams& params)
    : BaseRenderer(host, keyFrame), mSource(source), mDest(destination), mParams(params) {
  using namespace bumpgroupids;
  GlassParams& p = mParams;
  p.mChannel = GlassMapChannel(keyFrame.GetParamValue(kChannelID).Int());
  p.mSmoothness = keyFrame.GetParamValue(kSmoothnessID).Float() *
                  (p.mCompatibility ? litheightmap::kCompatibilitySmoothnessScale : litheightmap::kSmoothnessScale);
  p.mHeight = keyFrame.GetParamValue(kHeightID).Float();
  p.mRefraction = keyFrame.GetParamValue(kDisplacementID).Float() * 0.02f;
  p.mRefraction = p.mRefraction * 0.5f * p.mHeight;
  if (!p.mCompatibility) {
    // The glass always bends toward the viewer: −|Height| × Displacement / 100.
    if (p.mHeight > 0.0f) p.mRefraction = -p.mRefraction;
  } else if (p.mHeight < 0.0f) {
    p.mHeight = -p.mHeight;
    p.mRefraction = -p.mRefraction;
    p.mHeightNegated = true;
  } else {
    p.mHeightNegated = false;
  }
}

GlassRenderer::~GlassRenderer() {
  delete mParams.mHeightMap;
  mParams.mHeightMap = nullptr;
}

bool GlassRenderer::PrepFloat32Map(const PixWorld* bump, GlassMapChannel channel, float smoothness) {
  delete mParams.mHeightMap;
  mParams.mHeightMap = nullptr;
  bool interrupted = false;
  mParams.mHeightMap = litheightmap::MakeHeightMap(GetHost(), bump, litheightmap::MapChannelOf(channel), smoothness,
                                                   mParams.mDownsampleX,
                                                   mParams.mDownsampleY * mParams.mFieldAspectY, &interrupted)
                           .release();
  return !interrupted;
}

void GlassRenderer::Render() {
  Host* host = GetHost();
  if (!PrepFloat32Map(mParams.mBumpWorld, mParams.mChannel, mParams.mSmoothness)) return;
  if (host != nullptr && host->ProgressReport(0, 0, true)) return;
  GenericXYProcess process(host, &mSource, &mDest, false, 0);
  GlassDistortPass pass(host, mSource, mDest, mParams, process.GetGroupCount(), GetKeyFrame());
  process.Process(pass, kModeRowBlocks);
}

}  // namespace GlassFilterNS
