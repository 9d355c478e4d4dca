/*
 * Mixes a rendered effect with its source and decides where the pixel chooser takes part.
 * PlaceChooser tells whether the chooser applies before the effect, after it or both;
 * MaskSourceByChooser prepares the input for the first case, and MixTowardSource blends by the
 * chooser's weight map, which both take from mPixelChooserMap.
 */
#include "filters/common/FamilyFilter.h"

#include "chooser/PixelChooserParamIds.h"
#include "chooser/PixelChooserSetup.h"
#include "filters/common/SharedParamIds.h"
#include "params/KeyFrame.h"
#include "pixelops/composite/CompositePixMaps.h"
#include "pixelops/maputil/PixMapMix.h"
#include "pixelops/mix/ChannelProcessMap.h"

namespace {

// "Apply PixelChooser": 0 Post-Effect, 1 Pre-Effect, 2 Both.
constexpr unsigned kApplyPostEffect = 0;
constexpr unsigned kApplyPreEffect = 1;
constexpr unsigned kApplyBoth = 2;

}  // namespace

// Percent to 256ths: 25 gives 64 and 100 gives 256.
float FamilyFilter::MixWithOriginalAmount() { return GetParamFloat(familyparams::kMixWithOriginalID) / 100.0f * 256.0f; }

void FamilyFilter::MixTowardSource(const PixWorld& source, const PixWorld& dest, float amount, MixKind kind,
                                   bool byWeightMap) {
  const bool straight = kind == MixKind::kStraight;
  // With a map the mix runs even at amount 0; without one, amount 0 leaves dest as it is.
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

FamilyFilter::ChooserPlacement FamilyFilter::PlaceChooser(const PixWorld& dest) {
  Host* host = GetHost();
  KeyFrame chooserSettings(host);
  StuffPixelChooserParmsInKeyframe(chooserSettings);
  const unsigned apply = GetOption(pixelchooser::kApplyID);
  const PixelChooserSetup setup(host, chooserSettings, dest);
  const bool inForce = setup.mActive != 0 && setup.mViewMode != kViewOff;
  // Apply value 2 sets both flags, 0 only afterEffect; any value outside 0 to 2 sets neither.
  return {inForce && (apply == kApplyPreEffect || apply == kApplyBoth),
          inForce && (apply == kApplyPostEffect || apply == kApplyBoth)};
}

void FamilyFilter::AllocateLike(const PixWorld& like, PixWorld& image) {
  // A successful Size is not enough: an image left without a base address counts as out of memory
  // too.
  if (!image.Size(unsigned(like.GetWidth()), unsigned(like.GetHeight()), false) ||
      image.GetBaseAddress() == nullptr) {
    throw int(PF_Err_OUT_OF_MEMORY);
  }
}

void FamilyFilter::MaskSourceByChooser(const PixWorld& source, PixWorld& input) {
  AllocateLike(source, input);
  ChannelProcessMap::MaskPixMap(mPixelChooserMap.get(), source, input);
}

void FamilyFilter::CompositeEffectOverSource(const PixWorld& source, const PixWorld& dest, const PixWorld& scratch) {
  // The copy must come first, because the composite's result goes into dest.
  dest.CopyTo(scratch);
  CompositeSourceUnderDest(source, dest, scratch, GetHost());
}
