/*
 * Drives a family member from its identity record, which decides the parameter table, the
 * descriptions, the extra supervision and the options of the chooser. At render time RenderRoad
 * puts the member's own renderer between two shared stages. The first leaves the chooser's weights
 * in mPixelChooserMap, and the last, MixUnlessStopped, reads that same map again to weight the
 * return to the source. The map must therefore be made before the renderer or the mix runs.
 */
#include "filters/image/common/ImageFamilyFilter.h"

#include <cassert>
#include <cmath>

#include "chooser/PixelChooserParamIds.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/common/FamilyRows.h"
#include "filters/common/SharedParamIds.h"
#include "params/ParamDescription.h"
#include "pixelops/mix/ChannelProcessMap.h"

namespace {

const imagefamily::Identity& IdentityOf(int32_t filterId) {
  return familyrows::Require(imagefamily::FindIdentity(filterId));
}

}  // namespace

ImageFamilyFilter::ImageFamilyFilter(int32_t filterId, std::span<const AEParamInfo> table)
    : FamilyIdentityFrame(true, imagefamily::FamilyIdentityOf(IdentityOf(filterId)), table, IdentityOf(filterId)) {}

ImageFamilyFilter::~ImageFamilyFilter() = default;

std::vector<AEParamInfo> ImageFamilyFilter::BuildTable(int32_t filterId, std::span<const AEParamInfo> ownRows,
                                                       const char* reactorApplyItems) {
  const imagefamily::Identity& identity = IdentityOf(filterId);
  const std::vector<AEParamInfo> reactorRows = familytable::ReactorRows(identity.reactorSlots, reactorApplyItems);
  const familytable::TableLayout layout{.presetTitle = identity.displayName,
                                        .compareRows = identity.compare,
                                        .showOverlayFlags = identity.showOverlayFlags,
                                        .ownRows = ownRows,
                                        .trackerRows = true,
                                        .chooser = identity.chooser,
                                        .reactorRows = reactorRows};
  std::vector<AEParamInfo> table = familytable::BuildParamTable(layout);
  // Control numbers are row indices, so one row too many or too few would shift each control after
  // it. The check runs only in builds that keep assertions.
  assert(int(table.size()) == identity.paramCount && "the table's rows are the filter's parameters");
  return table;
}

// For a mix of 33.3 percent the amount is 85.248: an integer build with `wholeMapAmount` answers
// 85, a float build keeps 85.248.
float ImageFamilyFilter::MapMixAmount(float amount, bool wholeMapAmount) {
#if defined(KRV_BUILD_FLOAT)
  (void)wholeMapAmount;
  return amount;
#else
  // A NaN amount stays NaN; the mix treats it as it treats every amount out of range.
  return wholeMapAmount ? std::trunc(amount) : amount;
#endif
}

void ImageFamilyFilter::DescribeOwnAndShared(ParamDescription& map,
                                             std::span<const familydescriptors::DescriptorRow> ownRows) {
  familydescriptors::Describe(map, ownRows, ValuesLimitedToSliderRange());
  if (Identity().showOverlayFlags) {
    const familydescriptors::DescriptorRow showOverlay[] = {
        familydescriptors::CheckboxRow(familyparams::kShowOverlayControlsID, true)};
    familydescriptors::Describe(map, showOverlay, false);
  }
  // The qualified name bypasses virtual dispatch, so an override of InitParameterMap that calls
  // this method is not entered again.
  FamilyFilter::InitParameterMap(map, Identity().chooserOptions);
}

void ImageFamilyFilter::EnableControl(uint32_t id, const char* name, bool enabled) {
  const bool rename = UseUnusedNamingConvention();
  if (enabled) {
    EnableParameter(long(id), name, true, rename);
  } else {
    DisableParameter(long(id), rename);
  }
}

PF_Err ImageFamilyFilter::SuperviseFamilyControls(const std::function<void()>& ownEnabling) {
  // The lambda holds `ownEnabling` by reference, so it may run only until this method returns.
  return SuperviseControls([this, &ownEnabling] {
    if (ParameterHasAControl(imagefamily::kApplyPixelChooserID)) {
      EnableControl(imagefamily::kApplyPixelChooserID, "Apply PixelChooser",
                    GetParameterPopup(pixelchooser::kViewModeID) != 0);
    }
    // Runs last, so a member can overrule the family's rule for the same control. The test matters
    // because calling an empty std::function throws.
    if (ownEnabling) ownEnabling();
  });
}

bool ImageFamilyFilter::MixUnlessStopped(const PixWorld& source, const PixWorld& dest, const RoadOptions& options) {
  if (StopRequested()) return false;
  // Answers true though nothing is mixed, so RenderRoad still draws the reactor's graph.
  if (options.route == MixRoute::kNever) return true;
  bool byMap = mPixelChooserMap != nullptr;
  if (byMap && options.route == MixRoute::kByMapInItems) {
    const unsigned item = GetOption(options.chooserItemID);
    // The bound comes first because shifting a 32-bit value by 32 or more is undefined. With
    // `mapItems` 6 (binary 110), items 1 and 2 mix through the map and item 0 mixes uniformly.
    byMap = item < 32 && (options.mapItems & (1u << item)) != 0;
  }
  const float amount = MixWithOriginalAmount();
  MixTowardSource(source, dest, byMap ? MapMixAmount(amount, options.wholeMapAmount) : amount, options.mix, byMap);
  return true;
}

PF_Err ImageFamilyFilter::RenderRoad(const PixWorld& source, const PixWorld& dest, const RoadOptions& options,
                                     const std::function<void(BaseKeyFrame&, ChannelProcessMap*)>& render) {
  if (StopRequested()) return kStopped;
  if (MakePixChooserMap(source, dest, options.makeMapAlways, nullptr, false, false)) return PF_Err(GetErrorStatus());
  if (StopRequested()) return kStopped;
  if (OutputReactorToKeyFrame(dest)) return 0;
  // The weight map is only lent: the filter keeps ownership and needs it again for the mix below.
  render(KeyFrameForRender(), mPixelChooserMap.get());
  // The graph follows the mix, which would otherwise blend it with the source.
  if (MixUnlessStopped(source, dest, options)) RenderReactorGraph(dest);
  return PF_Err(GetErrorStatus());
}

// 0 is also a valid time, so callers cannot tell a missing record from a frame at time 0.
int32_t ImageFamilyFilter::CurrentTime() const {
  const PF_InData* in = GetInData();
  return in != nullptr ? int32_t(in->current_time) : 0;
}
