/*
 * Maps the menu item to a pixel mode and, unless that is Normal, runs a layered composite that
 * reads dest as a layer and writes its result back there.
 */
#include "filters/color/threshold/ApplyModeComposite.h"

#include <cmath>

#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "pixelops/blend/ModeConversions.h"
#include "pixelops/rgbmix/CompositeDataBlock.h"
#include "pixelops/rgbmix/LayeredComposite.h"

namespace thresholdfamily {

void ComposeApplyMode(const PixWorld& source, const PixWorld& dest, int applyModeItem, float applyMix) {
  const PixelApplyMode mode = ConvertCompositeApplyMode(CompositeApplyMode(applyModeItem));
  if (mode == kApplyNormal) return;
  LayeredCompositeDataBlock block;
  block.composite.firstMode = mode;
  // The weight of the mode in 256ths, whole ones in the integer builds.
  float weight = applyMix * 2.56f;
  // A mix of 33 gives 84.48, cut to 84 in integer builds; the float build keeps the fraction.
  if constexpr (BuildTraits::kIsInteger) weight = std::trunc(weight);
  block.composite.modeMix = weight;
  LayeredComposite composite(source, dest, dest, block);
  composite.Render(nullptr);
}

}  // namespace thresholdfamily
