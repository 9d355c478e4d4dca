/*
 * Takes the buffer opacity and transfer mode from the key frame when constructed, then runs one
 * row-block pass with them over the source and destination.
 */
#include "filters/time/timeblend/TimeBlendRenderer.h"

#include "filters/time/common/TimeFamily.h"
#include "filters/time/timeblend/TimeBlendPass.h"
#include "image/render/GenericXYProcess.h"
#include "params/BaseKeyFrame.h"

TimeBlendRenderer::TimeBlendRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                                     TimeBlendParams& params)
    : BaseRenderer(host, keyFrame), mSource(source), mDest(dest), mParams(params) {
  BaseKeyFrame& keys = GetKeyFrame();
  // Written through a reference, so the caller's own params change as well; they have to outlive
  // this renderer.
  mParams.mBufferOpacity = timeblend::LimitedOpacity(keys.GetParamValue(timefamily::kBufferOpacityID).Float());
  mParams.mTransferMode = keys.GetParamValue(timefamily::kBufferTransferID).Int();
}

void TimeBlendRenderer::Render() {
  Host* host = GetHost();
  GenericXYProcess process(host, &mSource, &mDest, false, 0);
  TimeBlendPass pass(host, &mSource, &mDest, mParams);
  process.Process(pass, kModeRowBlocks);
}
