/*
 * Turns one key frame into a ready feather record, then runs the pass over it. The constructor
 * does all the reading, so Render only has to start the pass. Source, destination and record are
 * held by reference and must outlive the renderer.
 */
#include "filters/spots/spotfeather/SpotFeatherRenderer.h"

#include "filters/spots/common/SpotLimits.h"
#include "filters/spots/spotfeather/SpotFeatherParams.h"
#include "filters/spots/spotfeather/SpotFeatherPass.h"
#include "image/PixWorld.h"
#include "image/render/GenericXYProcess.h"
#include "params/BaseKeyFrame.h"
#include "ui/spot/SpotShape.h"

namespace SpotFeatherFilterNS {

SpotFeatherRenderer::SpotFeatherRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                         const PixWorld& destination, SpotFeatherParams& params)
    : BaseRenderer(host, keyFrame), mSource(source), mDestination(destination), mParams(params) {
  params.InstallSpotShape(new SpotShape(keyFrame, destination, params));
  SpotShape& shape = *params.mSpotShape;
  // Sizes are limited before the shape is initialised, and b is read after both, so the band
  // matches the shape the pass measures.
  LimitSpotSizes(shape, kBorderWidthDefault, kCornerRoundingDefault);
  shape.InitSpotShape();
  params.mCompositeOption = keyFrame.GetParamValue(kCompositeOptionsID).Int();
  params.mAddOriginal =
      SpotValid(keyFrame.GetParamValue(kAddOriginalID).Float(), 0.0f, 100.0f, kAddOriginalDefault) * 0.01f;

  const float b = shape.mBorderWidth;
  params.mBandOffset = shape.mBorderPosition == 0 ? b : (shape.mBorderPosition == 2 ? 0.0f : 0.5f * b);
  // The small term keeps a zero border finite: b = 0 gives 1e9, a hard edge.
  params.mInverseBorder = float(1.0 / (double(b) + 1e-9));
}

bool SpotFeatherRenderer::Render() {
  SpotFeatherPass pass(&mSource, &mDestination, GetHost(), &mParams);
  return !GenericXYProcess(GetHost(), &mSource, &mDestination, false, 0).Process(pass, kModeRowBlocks);
}

}  // namespace SpotFeatherFilterNS
