/*
 * Turns a boost request into one RGB mix whose source also serves as background and whose layer
 * image receives the result; a request lacking either image does nothing.
 */
#include "pixelops/rgbmix/BoostThroughRGBMix.h"

#include "pixelops/rgbmix/RGBMix.h"

void RenderBoostThroughRGBMix(const BoostBlendRequest& request) {
  if (!request.source || !request.layerAndDestination) return;
  CompositeDataBlock block;
  block.firstMode = request.mode;
  block.secondMode = kApplyNormal;
  block.modeMix = request.opacity256;
  block.alphaMode = kLayeredAlphaComposite;
  const PixWorld& layer = *request.layerAndDestination;
  RGBMix mix(*request.source, *request.source, layer, layer, block);
  mix.Render(nullptr);
}
