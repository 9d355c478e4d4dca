/*
 * Connects the family's data to the common filter frame. A filter first gets its static table from
 * BuildTable, then passes it with its identifier to the constructor, which looks up the identity
 * and hands it to the base. From then on the overrides answer from that stored identity.
 */
#include "filters/threed/common/ThreeDFilter.h"

#include <cassert>

#include "filters/common/FamilyParamTable.h"
#include "filters/common/FamilyRows.h"
#include "params/KeyFrame.h"

namespace {

const threedfamily::Identity& IdentityOf(int32_t filterId) {
  return familyrows::Require(threedfamily::FindIdentity(filterId));
}

// The display name is passed twice because it is also the preset match name.
FamilyIdentity FamilyIdentityOf(const threedfamily::Identity& identity) {
  FamilyIdentity family{identity.displayName, threedfamily::kCategory, identity.nameString,
                        threedfamily::kThumbnailID, identity.displayName, identity.historicalIDs};
  family.supervisesChooser = false;
  // The tracker drives the member's own point alone.
  family.trackerDrivesChooser = false;
  return family;
}

}  // namespace

// The base is initialised before mTrackerTarget, which is why the target can already be read
// through this->Identity(), whereas the base's own arguments must look the identity up by
// identifier.
template <class Family>
ThreeDFrame<Family>::ThreeDFrame(int32_t filterId, std::span<const AEParamInfo> table)
    : FamilyIdentityFrame<Family, threedfamily::Identity>(false, FamilyIdentityOf(IdentityOf(filterId)), table,
                                                               IdentityOf(filterId)),
      mTrackerTarget{this->Identity().trackerItem, this->Identity().trackerTarget} {
  // Ties the hasChooser value in the data to the Family the class was derived with; builds with
  // NDEBUG drop the check.
  assert(this->Identity().hasChooser == kFamilyOverChooser<Family> && "the member's frame has its chooser or none");
}

template <class Family>
ThreeDFrame<Family>::~ThreeDFrame() = default;

// Static, since the table has to exist before the filter whose constructor takes it.
template <class Family>
std::vector<AEParamInfo> ThreeDFrame<Family>::BuildTable(int32_t filterId,
                                                              std::span<const AEParamInfo> ownRows) {
  const threedfamily::Identity& identity = IdentityOf(filterId);
  familytable::TableLayout layout;
  layout.presetTitle = identity.displayName;
  layout.ownRows = ownRows;
  layout.trackerRows = identity.hasChooser;
  return familytable::BuildParamTable(layout);
}

template <class Family>
std::span<const FamilyTrackerTarget> ThreeDFrame<Family>::ExtraTrackerTargets() const {
  // Members without a tracker carry a null item and add no target; otherwise the span views the
  // filter's own field and is valid only while the filter lives.
  if (mTrackerTarget.item == nullptr) return {};
  return {&mTrackerTarget, 1};
}

// The member definitions are in this source file, so a further Family needs its own line here or
// its users fail to link.
template class ThreeDFrame<FamilyFilter>;
template class ThreeDFrame<FamilyFrame<FilterShell>>;
