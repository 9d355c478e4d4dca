/*
 * Builds the frame the perspective members stand on, once for each family frame it can extend. A
 * filter id picks one identity row, and that row supplies the names given to the base frame, the
 * title and tracker rows of the parameter table, and the single tracker target. BuildTable works
 * from its arguments alone and uses the same row as the constructor, so the table and the frame
 * agree as long as both are given the same id.
 */
#include "filters/perspective/common/PerspectiveFilter.h"

#include <cassert>

#include "filters/common/FamilyParamTable.h"
#include "filters/common/FamilyRows.h"
#include "params/KeyFrame.h"

namespace {

const perspectivefamily::Identity& IdentityOf(int32_t filterId) {
  return familyrows::Require(perspectivefamily::FindIdentity(filterId));
}

FamilyIdentity FamilyIdentityOf(const perspectivefamily::Identity& identity) {
  FamilyIdentity family{identity.displayName, perspectivefamily::kCategory, identity.nameString,
                        perspectivefamily::kThumbnailID, identity.displayName, identity.historicalIDs};
  family.supervisesChooser = false;
  // The tracker drives the member's own point alone.
  family.trackerDrivesChooser = false;
  return family;
}

}  // namespace

// The base takes both the family's form of the identity and the member's own row, hence the two
// lookups. mTrackerTarget can read Identity() because the base is already constructed when members
// are initialised.
template <class Family>
PerspectiveFrame<Family>::PerspectiveFrame(int32_t filterId, std::span<const AEParamInfo> table)
    : FamilyIdentityFrame<Family, perspectivefamily::Identity>(false, FamilyIdentityOf(IdentityOf(filterId)), table,
                                                               IdentityOf(filterId)),
      mTrackerTarget{this->Identity().trackerItem, this->Identity().trackerTarget} {
  // The row's hasChooser flag must match the Family argument, since BuildTable lays out the
  // tracker rows by that flag. The check vanishes when NDEBUG is defined.
  assert(this->Identity().hasChooser == kFamilyOverChooser<Family> && "the member's frame has its chooser or none");
}

template <class Family>
PerspectiveFrame<Family>::~PerspectiveFrame() = default;

template <class Family>
std::vector<AEParamInfo> PerspectiveFrame<Family>::BuildTable(int32_t filterId,
                                                              std::span<const AEParamInfo> ownRows) {
  const perspectivefamily::Identity& identity = IdentityOf(filterId);
  familytable::TableLayout layout;
  layout.presetTitle = identity.displayName;
  layout.ownRows = ownRows;
  layout.trackerRows = identity.hasChooser;
  return familytable::BuildParamTable(layout);
}

template <class Family>
std::span<const FamilyTrackerTarget> PerspectiveFrame<Family>::ExtraTrackerTargets() const {
  // A null item means the member has no tracker point of its own. Otherwise the span views a field
  // of this object and must not outlive it.
  if (mTrackerTarget.item == nullptr) return {};
  return {&mTrackerTarget, 1};
}

// The template bodies live in this file, so a member on another Family needs its own instantiation
// here to link.
template class PerspectiveFrame<FamilyFilter>;
template class PerspectiveFrame<FamilyFrame<FilterShell>>;
