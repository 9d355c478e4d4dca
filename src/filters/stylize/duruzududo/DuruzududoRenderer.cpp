/*
 * Converts the key frame's blob controls into pass values, then runs two stages: a smoothed height
 * map and the lit pass that reads it. Both stages work from the caller's record, which the
 * constructor completes.
 */
#include "filters/stylize/duruzududo/DuruzududoRenderer.h"

#include <cmath>
#include <cstdint>

#include "filters/stylize/common/BumpGroupIDs.h"
#include "filters/stylize/common/LitHeightMap.h"
#include "filters/stylize/duruzududo/DuruzududoDistortPass.h"
#include "image/PixWorld.h"
#include "pixelops/floatmap/Float32Map.h"

namespace DuruzududoFilterNS {

namespace {

// Even a cut-off of 0 takes away what is barely there.
constexpr float kLeastCutOff = 0.000075f;
// Lifts a cut-off of 100 to 1.0001, just above a height of 1.
constexpr float kCutOffScale = 1.0001f;

}  // namespace

DuruzududoRenderer::DuruzududoRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                       const PixWorld& destination, DuruzududoParams& params)
    : BaseRenderer(host, keyFrame), mSource(source), mDest(destination), mParams(params) {
  using namespace bumpgroupids;
  DuruzududoParams& p = mParams;
  // An image without pixels counts as 0 by 0, which makes the refraction 0.
  const bool hasImage = source.GetBaseAddress() != nullptr;
  const int64_t w = hasImage ? int64_t(source.GetWidth()) : 0, h = hasImage ? int64_t(source.GetHeight()) : 0;
  // The full-resolution size in square pixels.
  const float a = float(w) / (p.mDownsampleX * p.mInvPixelAspect);
  // Dividing undoes the downsampling: with square pixels, 540 rows at a factor of 0.5 count as
  // 1080.
  const float b = float(h) / (p.mDownsampleY * p.mFieldAspectY);
  p.mChannel = BlobMapChannel(keyFrame.GetParamValue(kChannelID).Int());
  const float smoothness = keyFrame.GetParamValue(kSmoothnessID).Float();
  const float displacement = keyFrame.GetParamValue(kDisplacementID).Float();
  if (!p.mCompatibility) {
    p.mSmoothness = smoothness * litheightmap::kSmoothnessScale;
    // Per cent of the full-resolution diagonal, whatever the downsampling.
    p.mRefraction = displacement * 0.1f;
    // A displacement of 10 on a 1920 by 1080 frame has a diagonal of about 2203 and gives about
    // 220, a tenth of it.
    p.mRefraction = std::sqrt(a * a + b * b) / 400.0f * 40.0f * p.mRefraction;
  } else {
    p.mSmoothness = smoothness * litheightmap::kCompatibilitySmoothnessScale;
    // Uses the diagonal of the image as rendered, so the twin's refraction shrinks with
    // downsampling.
    p.mRefraction = displacement * 0.01f * std::sqrt(float(w * w + h * h));
  }
  // Flipped for both filters: the current default of 10 ends negative, the twin's −10 positive.
  p.mRefraction = -p.mRefraction;
  p.mCutOff = keyFrame.GetParamValue(kCutOffID).Float() * 0.01f;
  p.mCutOff = p.mCutOff * kCutOffScale;
  // A cut-off that is not a number cuts as 0 does.
  if (!(p.mCutOff >= kLeastCutOff)) p.mCutOff = kLeastCutOff;
  p.mBoostDepth = keyFrame.GetParamValue(kBoostDepthID).Int() != 0;
}

DuruzududoRenderer::~DuruzududoRenderer() {
  // The record outlives this object, so the pointer is cleared as well.
  delete mParams.mHeightMap;
  mParams.mHeightMap = nullptr;
}

bool DuruzududoRenderer::PrepFloat32Map(const PixWorld* blob, BlobMapChannel channel, float smoothness) {
  return litheightmap::ReplaceHeightMap(GetHost(), mParams, blob, litheightmap::MapChannelOf(channel), smoothness);
}

void DuruzududoRenderer::Render() {
  if (!PrepFloat32Map(mParams.mBlobWorld, mParams.mChannel, mParams.mSmoothness)) return;
  litheightmap::RenderPass<DuruzududoDistortPass>(GetHost(), mSource, mDest, mParams, GetKeyFrame());
}

}  // namespace DuruzududoFilterNS
