/*
 * Supplies the per-channel noise filter's control rows and overlay handles and passes them to
 * NoiseFilterBase. The class adds no behaviour of its own: the mode given to the base's
 * constructor is what sets it apart.
 */
#include "filters/image/channelnoise/ChannelNoiseFilter.h"

#include <vector>

#include "filters/common/FamilyParamTable.h"
#include "filters/common/SharedParamIds.h"
#include "filters/image/noise/KRVNoiseParams.h"
#include "shell/registry/AERegistry.h"
#include "ui/OverlayColors.h"

namespace ChannelNoiseFilterNS {

namespace {

using familytable::OwnRow;
using namespace krvnoise;

// The identifiers come from the krvnoise namespace, and the four amounts named here are the ones
// kHandles ties to the overlay, so a renamed or removed amount has to change in both tables.
constexpr AEParamInfo kOwnRows[] = {
    OwnRow(kRedAmountID, "Red Noise", 1),
    OwnRow(kGreenAmountID, "Green Noise", 1),
    OwnRow(kBlueAmountID, "Blue Noise", 1),
    OwnRow(kAlphaAmountID, "Alpha Noise", 1),
    OwnRow(kRandomSeedID, "Random Seed", 1),
    OwnRow(kIndependentNoiseID, "Independent Noise", 2, ""),
    OwnRow(kClipChannelsID, "Clip Channels", 2, ""),
    OwnRow(familyparams::kMixWithOriginalID, "Mix with Original", 1),
};

// The four handles sit at different angles on their circles.
constexpr AmountHandle kHandles[] = {{kRedAmountID, kOverlayColorRed, 15.0f},
                                     {kGreenAmountID, kOverlayColorGreen, -15.0f},
                                     {kBlueAmountID, kOverlayColorBlue, 45.0f},
                                     {kAlphaAmountID, kOverlayColorYellow, -45.0f}};

TAEFilterRegistrar<ChannelNoiseFilter> sRegistrar(kFilterID);

}  // namespace

std::span<const AEParamInfo> sParamArray() {
  static const std::vector<AEParamInfo> sTable = ImageFamilyFilter::BuildTable(kFilterID, kOwnRows);
  return sTable;
}

// The call to sParamArray builds the table if it does not exist yet, before the base's constructor
// runs. The handles have static storage and so outlive the filter.
ChannelNoiseFilter::ChannelNoiseFilter() : NoiseFilterBase(kFilterID, sParamArray(), kPerChannelMode, kHandles) {}

}  // namespace ChannelNoiseFilterNS
