/*
 * Gives the space members their common frame, with everything that differs between them read from
 * an identity row found by filter id. The row passes through FamilyIdentityOf to reach the base
 * frame, feeds the parameter table in BuildTable, and fills the one tracker target this frame
 * reports. A table and a frame belong together only when made from the same id.
 */
#include "filters/space/common/SpaceFilter.h"

#include <cassert>

#include "filters/common/FamilyParamTable.h"
#include "filters/common/FamilyRows.h"
#include "params/KeyFrame.h"

namespace {

const spacefamily::Identity& IdentityOf(int32_t filterId) {
  return familyrows::Require(spacefamily::FindIdentity(filterId));
}

FamilyIdentity FamilyIdentityOf(const spacefamily::Identity& identity) {
  FamilyIdentity family{identity.displayName, spacefamily::kCategory, identity.nameString,
                        spacefamily::kThumbnailID, identity.displayName, identity.historicalIDs};
  family.supervisesChooser = false;
  // The tracker drives the member's own point alone.
  family.trackerDrivesChooser = false;
  return family;
}

}  // namespace

// Identity() is reached through this-> because the base depends on Family. It is usable in the
// initialiser list since bases are constructed before members.
template <class Family>
SpaceFrame<Family>::SpaceFrame(int32_t filterId, std::span<const AEParamInfo> table)
    : FamilyIdentityFrame<Family, spacefamily::Identity>(false, FamilyIdentityOf(IdentityOf(filterId)), table,
                                                               IdentityOf(filterId)),
      mTrackerTarget{this->Identity().trackerItem, this->Identity().trackerTarget} {
  // Checks that a row with a chooser is used on a Family that has one, and the reverse; otherwise
  // the tracker rows from BuildTable would not match the frame. Active only in builds without
  // NDEBUG.
  assert(this->Identity().hasChooser == kFamilyOverChooser<Family> && "the member's frame has its chooser or none");
}

template <class Family>
SpaceFrame<Family>::~SpaceFrame() = default;

template <class Family>
std::vector<AEParamInfo> SpaceFrame<Family>::BuildTable(int32_t filterId,
                                                              std::span<const AEParamInfo> ownRows) {
  const spacefamily::Identity& identity = IdentityOf(filterId);
  familytable::TableLayout layout;
  layout.presetTitle = identity.displayName;
  layout.ownRows = ownRows;
  layout.trackerRows = identity.hasChooser;
  return familytable::BuildParamTable(layout);
}

template <class Family>
std::span<const FamilyTrackerTarget> SpaceFrame<Family>::ExtraTrackerTargets() const {
  // Members whose row names no tracker item report an empty span. The other case points into this
  // object, so the span is valid only during its lifetime.
  if (mTrackerTarget.item == nullptr) return {};
  return {&mTrackerTarget, 1};
}

// These two lines emit the code for the supported bases; using a further Family requires adding it
// here.
template class SpaceFrame<FamilyFilter>;
template class SpaceFrame<FamilyFrame<FilterShell>>;
