#include "filters/common/FamilyFilter.h"

#include "filters/common/SharedParamIds.h"
#include "pixelops/maputil/PixMapMix.h"
#include "pixelops/mix/ChannelProcessMap.h"

float FamilyFilter::MixWithOriginalAmount() { return GetParamFloat(familyparams::kMixWithOriginalID) / 100.0f * 256.0f; }

void FamilyFilter::MixTowardSource(const PixWorld& source, const PixWorld& dest, float amount, MixKind kind,
                                   bool byWeightMap) {
  const bool straight = kind == MixKind::kStraight;
  if (ChannelProcessMap* map = byWeightMap ? mPixelChooserMap.get() : nullptr) {
    if (straight) {
      map->MixPixMaps(source, dest, amount);
    } else {
      map->MixPixMapsAlphaAware(source, dest, amount);
    }
  } else if (amount != 0.0f) {
    if (straight) {
      MixPixMapsNoComposite(source, dest, amount);
    } else {
      MixPixMapsAlphaAware(source, dest, amount);
    }
  }
}
