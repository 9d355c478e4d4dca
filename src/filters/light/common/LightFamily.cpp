/*
 * Keeps one constant row per member of the family and answers lookups from it, so that the filters
 * share code and differ by data. Member builds each row at compile time from the arrays above the
 * table. The rows and the identities derived from them hold spans and pointers into those arrays,
 * which therefore need static storage. Filters look up their row by identifier and pass it through
 * FamilyIdentityOf for the common frame.
 */
#include "filters/light/common/LightFamily.h"

#include "filters/common/FamilyRows.h"

namespace lightfamily {

namespace {

using pixelchooser::PCVariant;

// Entry 0 stands for the input layer and is never used; entry 1 is the preset header.
constexpr int32_t kVidarAdedoHistory[] = {0, 0x840013, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
// The index is the control number, so the zero at entry 5 makes Boost Channel use its own
// identifier, while Ray Length, control 6, is found under 3. Moving a row of the filter's table
// means moving its entry here.
constexpr int32_t kLightBurstHistory[] = {0, 0x840013, 0, 1, 2, 0, 3, 4, 5, 6, 7};
// The values need not rise with the index: control 8 is stored under 7 and control 9 under 6.
// Sorting them would swap the two stored values.
constexpr int32_t kLightRaysHistory[] = {0, 0x840013, 0, 1, 2, 3, 4, 5, 7, 6, 8};
constexpr int32_t kLightSweepHistory[] = {0, 0x840013, 0, 1, 2, 3, 4, 5, 6, 7, 8};
constexpr int32_t kVivuvOzireroHistory[] = {0, 0x840013, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
constexpr int32_t kVivirAdidiHistory[] = {0, 0x840013, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
// Control 11 is found under 6, after controls 9 and 10 under 7 and 8; control 5 has no earlier
// number.
constexpr int32_t kSpotlightHistory[] = {0, 0x840013, 0, 1, 2, 0, 3, 4, 5, 7, 8, 6, 9};

constexpr FamilyTrackerTarget kLightPositionTarget[] = {{"Light Position", 0x8F0020}};
constexpr FamilyTrackerTarget kSourcePositionTarget[] = {{"Source Position", 0x8F0020}};
constexpr FamilyTrackerTarget kCenterTarget[] = {{"Center", 0x900003}};
constexpr FamilyTrackerTarget kLightCenterTarget[] = {{"Light Center", 0x900018}};
// The one member with several points of its own; each gets a separate target.
constexpr FamilyTrackerTarget kSpotlightTargets[] = {
    {"From Point", 0x90000B}, {"To Point", 0x90000D}, {"Offset", 0x90000F}};

// The chooser's "Distance to Effect Center" measures from the member's point.
constexpr uint32_t kCentredOptions = 0x500;

constexpr Identity Member(int32_t id, const char* name, int nameString, int params, PCVariant chooser,
                          std::span<const int32_t> history, std::span<const FamilyTrackerTarget> targets,
                          uint32_t centerID) {
  Identity identity{};
  identity.id = id;
  identity.displayName = name;
  identity.nameString = nameString;
  identity.paramCount = params;
  identity.outFlags = 0;
  identity.chooser = chooser;
  // The centre and the option go together: a member with 0x8F0020 gets 0x500, one with 0 gets no
  // options.
  identity.chooserOptions = centerID != 0 ? kCentredOptions : 0;
  identity.historicalIDs = history;
  identity.trackerTargets = targets;
  identity.chooserCenterID = centerID;
  return identity;
}

// The fourth argument must equal the length of the table that LightFilter::BuildTable puts
// together, which asserts it. Adding or removing a row of a filter, the tracker or the chooser
// changes these numbers too.
constexpr Identity kIdentities[] = {
    Member(kVidarAdedoID, "KRV Vidar Adedo", 234, 81, PCVariant::D, kVidarAdedoHistory, kLightPositionTarget,
           0x8F0020),
    Member(kLightBurstID, "KRV Light Burst", 235, 81, PCVariant::C, kLightBurstHistory, kSourcePositionTarget,
           0x8F0020),
    Member(kLightRaysID, "KRV Light Rays", 236, 84, PCVariant::C, kLightRaysHistory, kCenterTarget, 0x900003),
    Member(kLightSweepID, "KRV Light Sweep", 237, 79, PCVariant::C, kLightSweepHistory, kLightCenterTarget,
           0x900018),
    Member(kVivuvOzireroID, "KRV Vivuv Ozirero", 238, 82, PCVariant::D, kVivuvOzireroHistory,
           kLightPositionTarget, 0x8F0020),
    Member(kVivirAdidiID, "KRV Vivir Adidi", 239, 81, PCVariant::D, kVivirAdidiHistory, kLightPositionTarget,
           0x8F0020),
    // Its chooser has neither "Distance to Effect Center" nor a centre of the filter's own.
    Member(kSpotlightID, "KRV Spotlight", 240, 81, PCVariant::A, kSpotlightHistory, kSpotlightTargets, 0),
};

}  // namespace

std::span<const Identity> Identities() { return kIdentities; }

const Identity* FindIdentity(int32_t id) { return familyrows::Find<Identity>(kIdentities, id); }

// The display name serves twice, as the filter's name and as the preset title. The result borrows
// the strings and the history, so it is cheap to copy.
FamilyIdentity FamilyIdentityOf(const Identity& identity) {
  FamilyIdentity family{};
  family.displayName = identity.displayName;
  family.category = kCategory;
  family.nameString = identity.nameString;
  family.thumbnailId = 0;
  family.presetTitle = identity.displayName;
  family.historicalIDs = identity.historicalIDs;
  family.supervisesChooser = true;
  family.trackerDrivesChooser = true;
  return family;
}

}  // namespace lightfamily
