/*
 * Turns a member's row of family data into its parameter table, its descriptions and its answers
 * to the host, and wraps a render callback in the steps the family shares. The table is built
 * first, because the constructor takes it; the descriptions follow on the constructed object. In a
 * render, the weight map made at the start is member state: the callback receives it, and the
 * final mix looks at it again afterwards.
 */
#include "filters/stylize/common/StylizeFilter.h"

#include <cassert>

#include "filters/common/ApplyModeComposite.h"
#include "filters/common/FamilyParamTable.h"
#include "filters/common/FamilyRows.h"
#include "params/KeyFrame.h"
#include "params/ParamDescription.h"
#include "pixelops/mix/ChannelProcessMap.h"

namespace {

const stylizefamily::Identity& IdentityOf(int32_t filterId) {
  return familyrows::Require(stylizefamily::FindIdentity(filterId));
}

}  // namespace

namespace stylizetail {

MixStep PlanFinalMix(const Options& options, bool hasMap, unsigned chooserItem, bool preview) {
  switch (options.mix) {
    case FinalMix::kNone:
      return {};
    case FinalMix::kByMapInItems:
      // The range test comes first because shifting a 32-bit one by 32 or more is undefined. With
      // `mapItems` 8, item 3 mixes through the map and item 0 uniformly; without a map both mix
      // uniformly.
      return {true, hasMap && chooserItem < 32 && (options.mapItems & (1u << chooserItem)) != 0, false};
    case FinalMix::kByMapWhenPresent:
      return {true, hasMap, false};
    case FinalMix::kMapOnlyAtZero:
      if (!hasMap) return {};
      return {true, true, true};
    case FinalMix::kUniformOutsidePreview:
      return {!preview, false, false};
  }
  return {};
}

}  // namespace stylizetail

template <class Family>
StylizeFrame<Family>::StylizeFrame(int32_t filterId, std::span<const AEParamInfo> table)
    : FamilyIdentityFrame<Family, stylizefamily::Identity>(true, stylizefamily::FamilyIdentityOf(IdentityOf(filterId)),
                                                           table, IdentityOf(filterId)) {
  assert(this->Identity().chooser.has_value() == kFamilyOverChooser<Family> &&
         "the member's frame has its chooser or none");
}

template <class Family>
StylizeFrame<Family>::~StylizeFrame() = default;

template <class Family>
std::vector<AEParamInfo> StylizeFrame<Family>::BuildTable(int32_t filterId, std::span<const AEParamInfo> ownRows,
                                                          const char* reactorApplyItems) {
  const stylizefamily::Identity& identity = IdentityOf(filterId);
  const std::vector<AEParamInfo> reactorRows = familytable::ReactorRows(identity.reactorSlots, reactorApplyItems);
  familytable::TableLayout layout;
  layout.presetTitle = identity.displayName;
  layout.compareRows = identity.compare;
  layout.showOverlayFlags = identity.showOverlayFlags;
  layout.ownRows = ownRows;
  layout.trackerRows = identity.trackerRows;
  layout.chooser = identity.chooser;
  layout.reactorRows = reactorRows;
  std::vector<AEParamInfo> table = familytable::BuildParamTable(layout);
  // Control numbers are row indexes, so one row too many or too few would shift the controls
  // behind it.
  assert(int(table.size()) == identity.paramCount && "the table's rows are the filter's parameters");
  return table;
}

template <class Family>
void StylizeFrame<Family>::DescribeOwnAndShared(ParamDescription& map,
                                                std::span<const familydescriptors::DescriptorRow> ownRows) {
  familydescriptors::Describe(map, ownRows, this->ValuesLimitedToSliderRange());
  Family::InitParameterMap(map, this->Identity().chooserOptions);
}

// The template's members are defined in this .cpp, so a frame over another base links only once it
// is instantiated here too.
template class StylizeFrame<FamilyFilter>;
template class StylizeFrame<FamilyFrame<FilterShell>>;

int StylizeFilter::GetPCSpecialControlNumber() {
  const uint32_t center = Identity().chooserCenterID;
  return center != 0 ? int(GetControlNumber(long(center))) : -1;
}

PF_Err StylizeFilter::RenderRoad(const PixWorld& source, const PixWorld& dest, const stylizetail::Options& tail,
                                 const std::function<void(BaseKeyFrame&, ChannelProcessMap*)>& render) {
  if (!MakePixChooserMap(source, dest, tail.makeMapAlways, nullptr, false, false)) {
    // This exit skips the reactor graph as well, unlike a chooser view, which falls through to it.
    if (OutputReactorToKeyFrame(dest)) return 0;
    render(KeyFrameForRender(), mPixelChooserMap.get());
    // `preview` keeps its default of false here, so kUniformOutsidePreview does mix on this road.
    FinishRender(source, dest, tail);
  }
  RenderReactorGraph(dest);
  return PF_Err(GetErrorStatus());
}

bool StylizeFilter::FinishRender(const PixWorld& source, const PixWorld& dest, const stylizetail::Options& tail,
                                 bool preview) {
  if (tail.applyMode) {
    const unsigned item = GetOption(applymode::kApplyModeID);
    applymode::ComposeApplyMode(source, dest, int(item), GetParamFloat(applymode::kApplyMixID),
                                applymode::MixWeight::kDoubleProduct);
  }
  // A composite already made stays in the destination; only the mix is skipped.
  if (StopRequested()) return false;
  unsigned chooserItem = 0;
  // Read only under the rule that uses it; the other rules ignore the item, so 0 serves them.
  if (tail.mix == stylizetail::FinalMix::kByMapInItems) chooserItem = GetOption(tail.chooserItemID);
  const stylizetail::MixStep step =
      stylizetail::PlanFinalMix(tail, mPixelChooserMap != nullptr, chooserItem, preview);
  if (step.run)
    MixTowardSource(source, dest, step.atZero ? 0.0f : MixWithOriginalAmount(), MixKind::kAlphaAware, step.byMap);
  return true;
}
