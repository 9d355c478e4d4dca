/*
 * Derives the factors between layer units and output pixels, in both directions, from the host's
 * view scales.
 */
#include "filters/distort/bendit/BendItParams.h"

#include "image/render/BaseGenericXYParams.h"

namespace BendItFilterNS {

void BendItParams::SetScales(float downsampleX, float downsampleY, float invPixelAspect, float fieldFactor) {
  mDownsampleX = downsampleX;
  mDownsampleY = downsampleY;
  mInvPixelAspect = invPixelAspect;
  mFieldFactor = fieldFactor;
  mToSourceX = mDownsampleX * mInvPixelAspect;
  mToSourceY = mFieldFactor * mDownsampleY;
  // With a downsampling of 0.5 and square pixels, mToSourceX is 0.5 and mToLayerX 2. The ratios
  // must not be 0, or these turn infinite.
  mToLayerX = 1.0f / mToSourceX;
  mToLayerY = 1.0f / mToSourceY;
}

void BendItParams::SetScales(Host* host) {
  const BaseGenericXYParams view(host, nullptr);
  SetScales(view.mDownsampleX, view.mDownsampleY, view.mInversePixelAspect, view.mFieldAspectY);
}

}  // namespace BendItFilterNS
