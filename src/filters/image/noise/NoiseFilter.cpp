/*
 * Declares the controls of the noise filter that has one strength for a chosen channel set, and
 * registers it under its identifier. Rendering and handle drawing come from the base class,
 * steered by the mode and handle list passed to it.
 */
#include "filters/image/noise/NoiseFilter.h"

#include <vector>

#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/image/noise/KRVNoiseParams.h"
#include "shell/registry/AERegistry.h"
#include "ui/OverlayColors.h"

namespace NoiseFilterNS {

namespace {

using familytable::OwnRow;
using namespace krvnoise;

// The "Noise" row carries the red amount's identifier because RangesOf takes every component's
// width from that amount in channel-set mode.
constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kChannelsID, "Channels", kChannelsItemCount, kChannelsItems),
    OwnRow(kRedAmountID, "Noise", 1),
    OwnRow(kRandomSeedID, "Random Seed", 1),
    OwnRow(kIndependentNoiseID, "Independent Noise", 2, ""),
    OwnRow(kClipChannelsID, "Clip Channels", 2, ""),
    OwnRow(familyparams::kMixWithOriginalID, "Mix with Original", 1),
};

constexpr AmountHandle kHandles[] = {{kRedAmountID, kOverlayColorRed, 0.0f}};

TAEFilterRegistrar<NoiseFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  static const std::vector<AEParamInfo> sTable = ImageFamilyFilter::BuildTable(kFilterID, kOwnRows);
  return sTable;
}

NoiseFilter::NoiseFilter() : NoiseFilterBase(kFilterID, sParamArray(), kChannelSetMode, kHandles) {}

}  // namespace NoiseFilterNS
