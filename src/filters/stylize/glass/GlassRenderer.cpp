/*
 * Converts the key frame's bump values into the caller's GlassParams, makes the height map from
 * the bump image and runs the distort pass over it. The record is written in place, so
 * mCompatibility must be set before construction and mBumpWorld before Render. The height map
 * stays in the record until the destructor frees it.
 */
#include "filters/stylize/glass/GlassRenderer.h"

#include "filters/stylize/common/BumpGroupIDs.h"
#include "filters/stylize/common/LitHeightMap.h"
#include "filters/stylize/glass/GlassDistortPass.h"
#include "image/PixWorld.h"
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
  // Displacement 50 and Height 25 give 1 × 0.5 × 25 = 12.5, negated below to −12.5 outside
  // compatibility; Height −25 gives −12.5 directly.
  p.mRefraction = p.mRefraction * 0.5f * p.mHeight;
  if (!p.mCompatibility) {
    // The glass always bends toward the viewer: −|Height| × Displacement / 100.
    if (p.mHeight > 0.0f) p.mRefraction = -p.mRefraction;
  } else if (p.mHeight < 0.0f) {
    // Height −25 with Displacement 50 becomes height 25 and refraction 12.5; the flag keeps the
    // sign that is lost here.
    p.mHeight = -p.mHeight;
    p.mRefraction = -p.mRefraction;
    p.mHeightNegated = true;
  } else {
    p.mHeightNegated = false;
  }
}

GlassRenderer::~GlassRenderer() {
  // The record outlives the renderer, so the pointer is cleared to leave nothing dangling in it.
  delete mParams.mHeightMap;
  mParams.mHeightMap = nullptr;
}

bool GlassRenderer::PrepFloat32Map(const PixWorld* bump, GlassMapChannel channel, float smoothness) {
  return litheightmap::ReplaceHeightMap(GetHost(), mParams, bump, litheightmap::MapChannelOf(channel), smoothness);
}

void GlassRenderer::Render() {
  if (!PrepFloat32Map(mParams.mBumpWorld, mParams.mChannel, mParams.mSmoothness)) return;
  litheightmap::RenderPass<GlassDistortPass>(GetHost(), mSource, mDest, mParams, GetKeyFrame());
}

}  // namespace GlassFilterNS
