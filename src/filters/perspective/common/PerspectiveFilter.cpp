#include "filters/perspective/common/PerspectiveFilter.h"

#include <cassert>
#include <cstdio>
#include <type_traits>

#include "filters/common/FamilyParamTable.h"
#include "params/KeyFrame.h"

namespace {

const perspectivefamily::Identity& IdentityOf(int32_t filterId) {
  const perspectivefamily::Identity* identity = perspectivefamily::FindIdentity(filterId);
  assert(identity != nullptr && "not a member of the perspective family");
  return *identity;
}

FamilyIdentity FamilyIdentityOf(const perspectivefamily::Identity& identity) {
  FamilyIdentity family{identity.displayName, perspectivefamily::kCategory, identity.nameString,
                        perspectivefamily::kThumbnailID, identity.displayName, identity.historicalIDs};
  family.supervisesChooser = false;
  // The tracker drives the member's own point alone.
  family.trackerDrivesChooser = false;
  return family;
}

template <class Family>
constexpr bool kOverChooser = std::is_base_of_v<AEPixelChooserFilter, Family>;

}  // namespace

template <class Family>
PerspectiveFrame<Family>::PerspectiveFrame(int32_t filterId, std::span<const AEParamInfo> table)
    : Family(false, FamilyIdentityOf(IdentityOf(filterId)), table),
      mIdentity(IdentityOf(filterId)),
      mTrackerTarget{mIdentity.trackerItem, mIdentity.trackerTarget} {
  assert(this->GetNumberOfParams() == mIdentity.paramCount && "the table's rows are the filter's parameters");
  assert(mIdentity.hasChooser == kOverChooser<Family> && "the member's frame has its chooser or none");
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
PF_Err PerspectiveFrame<Family>::About(char* text) const {
  std::snprintf(text, 256, "%s\rKervala 7.0.0.377\rThe KRV 7 effects suite.", mIdentity.displayName);
  return 0;
}

template <class Family>
void PerspectiveFrame<Family>::HasAVXGeometrics(bool& first, bool& second) {
  if (mIdentity.geometrics) {
    first = true;
  } else {
    first = second = false;
  }
}

template <class Family>
std::span<const FamilyTrackerTarget> PerspectiveFrame<Family>::ExtraTrackerTargets() const {
  if (mTrackerTarget.item == nullptr) return {};
  return {&mTrackerTarget, 1};
}

template <class Family>
BaseKeyFrame& PerspectiveFrame<Family>::KeyFrameForRender() {
  BaseKeyFrame* keyFrame = this->GetKeyFrame();
  if (keyFrame == nullptr) throw int(PF_Err_INTERNAL_STRUCT_DAMAGED);
  return *keyFrame;
}

template class PerspectiveFrame<FamilyFilter>;
template class PerspectiveFrame<FamilyFrame<FilterShell>>;
