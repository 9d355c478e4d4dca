/*
 * Converts the "Apply Mix" percentage into the weights the blending code expects and lays a
 * filter's result over its source. ComposeApplyMode needs dest to hold the finished result
 * already, because ComposeInMode reads and overwrites that same image.
 */
#include "filters/common/ApplyModeComposite.h"

#include <algorithm>
#include <cmath>

#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "pixelops/blend/ModeConversions.h"
#include "pixelops/rgbmix/CompositeDataBlock.h"
#include "pixelops/rgbmix/LayeredComposite.h"

namespace applymode {

float ApplyMixWeight(float applyMix, MixWeight form) {
  if (form == MixWeight::kDoubleProduct) return float(double(applyMix) * 2.56);
  float weight = applyMix * 2.56f;
  // A mix of 33 gives 84.48, cut to 84 in the integer builds; the double form above keeps the
  // fraction.
  if constexpr (BuildTraits::kIsInteger) weight = std::trunc(weight);
  return weight;
}

ApplyAmount ApplyMixShare(float applyMix) {
  const float share = float(double(applyMix) * 2.56 * 0.00390625);
  // Written as a negation so that NaN also ends here and never reaches lround.
  if (!(share > 0.0f)) return ApplyAmount(0);
  if constexpr (BuildTraits::kIsInteger) {
    return ApplyAmount(std::lround(double(std::min(share, 1.0f)) * double(kApplyAmountFull)));
  } else {
    return std::min(share, 1.0f);
  }
}

void ComposeApplyMode(const PixWorld& source, const PixWorld& dest, int applyModeItem, float applyMix,
                      MixWeight form) {
  const PixelApplyMode mode = ConvertCompositeApplyMode(CompositeApplyMode(applyModeItem));
  if (mode == kApplyNormal) return;
  ComposeInMode(source, dest, mode, ApplyMixWeight(applyMix, form));
}

void ComposeInMode(const PixWorld& base, const PixWorld& layer, PixelApplyMode mode, float weight) {
  LayeredCompositeDataBlock block;
  block.composite.firstMode = mode;
  block.composite.modeMix = weight;
  // The layer is passed twice, as the upper image and as the destination. Fields not set above
  // keep the block's defaults.
  LayeredComposite composite(base, layer, layer, block);
  composite.Render(nullptr);
}

}  // namespace applymode
