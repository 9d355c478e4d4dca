/*
 * Builds a transition's FamilyIdentity from its own name, string number and lists plus the shared
 * constants; value-initialisation leaves the fields not assigned here at their defaults.
 */
#include "filters/transition/common/TransitionIdentity.h"

namespace transitionidentity {

FamilyIdentity FamilyIdentityOf(const char* displayName, int nameString, std::span<const uint32_t> supervised,
                                std::span<const int32_t> historicalIDs) {
  FamilyIdentity family{};
  family.displayName = displayName;
  family.category = kCategory;
  family.nameString = nameString;
  family.thumbnailId = kThumbnailID;
  family.presetTitle = displayName;
  family.historicalIDs = historicalIDs;
  family.supervisesChooser = true;
  family.supervisedControls = supervised;
  family.trackerDrivesChooser = true;
  return family;
}

}  // namespace transitionidentity
