/*
 * Runs one row-block pass in the mode the params hold; the sums live in those params, so
 * successive frames and the final normalising must share one params object.
 */
#include "filters/time/timeblur/KRVTimeBlurRenderer.h"

#include "filters/time/timeblur/KRVTimeBlurPass.h"
#include "image/render/GenericXYProcess.h"

KRVTimeBlurRenderer::KRVTimeBlurRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                         const PixWorld& dest, KRVTimeBlurParams& params)
    : BaseRenderer(host, keyFrame), mSource(source), mDest(dest), mParams(params) {}

void KRVTimeBlurRenderer::Render() {
  Host* host = GetHost();
  GenericXYProcess process(host, &mSource, &mDest, false, 0);
  KRVTimeBlurPass pass(host, &mSource, &mDest, mParams);
  process.Process(pass, kModeRowBlocks);
}
