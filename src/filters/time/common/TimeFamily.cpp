/*
 * Holds one constant record for each filter of the time category and turns a record into the
 * answers the common frame expects. FindIdentity picks the record by filter id, and
 * FamilyIdentityOf copies its names and stored-control list into a FamilyIdentity. The records
 * refer to the static lists above them, so the spans stay valid for the whole run.
 */
#include "filters/time/common/TimeFamily.h"

#include "filters/common/FamilyRows.h"

namespace timefamily {

namespace {

// The closing -1 is the list's end mark, so this one names no control.
constexpr int32_t kNoCheckOuts[] = {-1};
constexpr int32_t kWideTimeEZModeControls[] = {int32_t(kForwardStepsID), int32_t(kBackwardStepsID),
                                                int32_t(kFrameRateID), 0x74, -1};
// Controls as the earlier generation stored them.
constexpr int32_t kTimeBlurHistoricalIDs[] = {0, 0x840013, 0, 1, 2, 3, 4, 0};
// The position is the control number: control 1 is stored as 0x840013, control 2 as 1 and control
// 3 as 2. A 0, as for control 2 in the list above, keeps the control's own identifier. Inserting
// or reordering table rows without moving these entries would pair a control with another one's
// stored number.
constexpr int32_t kZavoZoderHistoricalIDs[] = {0, 0x840013, 1, 2};
constexpr int32_t kZavoZoderFXHistoricalIDs[] = {0, 0x840013, 1, 2, 3};

// The initialisers must follow the member order of Identity. The two records without handle ids
// keep the default 0 and also have no overlay row. A changed paramCount must go with a changed
// table, since TimeFamilyFilter::BuildTable asserts that the two agree.
const Identity kIdentities[] = {
    {.id = kDedirOridizIzadID,
     .displayName = "KRV Dedir Oridiz Izad",
     .nameString = 281,
     .paramCount = 75,
     .outFlags = kTimeBlurOutFlags,
     .outFlags2 = kOutFlags2,
     .showOverlayRow = true,
     .preGeometrics = true,
     .ezModeControls = {},
     .checkOutControls = kNoCheckOuts,
     .historicalIDs = kTimeBlurHistoricalIDs,
     .redHandleID = kMotionblurLevelsID,
     .blueHandleID = kShutterAngleID},
    {.id = kZavoZoderID,
     .displayName = "KRV Zavo Zoder",
     .nameString = 282,
     .paramCount = 73,
     .outFlags = kNonParamVaryOutFlags,
     .outFlags2 = 0,
     .showOverlayRow = false,
     .preGeometrics = true,
     .ezModeControls = {},
     .checkOutControls = kNoCheckOuts,
     .historicalIDs = kZavoZoderHistoricalIDs},
    {.id = kZavoZoderFXID,
     .displayName = "KRV Zavo Zoder FX",
     .nameString = 283,
     .paramCount = 74,
     .outFlags = kNonParamVaryOutFlags,
     .outFlags2 = 0,
     .showOverlayRow = false,
     .preGeometrics = true,
     .ezModeControls = {},
     .checkOutControls = kNoCheckOuts,
     .historicalIDs = kZavoZoderFXHistoricalIDs},
    {.id = kRuvoZizeID,
     .displayName = "KRV Ruvo Zize",
     .nameString = 284,
     .paramCount = 75,
     .outFlags = kTimeBlurOutFlags,
     .outFlags2 = kOutFlags2,
     .showOverlayRow = true,
     .preGeometrics = false,
     .ezModeControls = kWideTimeEZModeControls,
     .checkOutControls = kNoCheckOuts,
     .historicalIDs = kTimeBlurHistoricalIDs,
     .redHandleID = kForwardStepsID,
     .blueHandleID = kBackwardStepsID},
};

}  // namespace

const Identity* FindIdentity(int32_t id) { return familyrows::Find(std::span<const Identity>(kIdentities), id); }

// Flags, row count and handle ids are not carried over; TimeFamilyFilter hands the full Identity
// to the frame beside this result.
FamilyIdentity FamilyIdentityOf(const Identity& identity) {
  FamilyIdentity family;
  family.displayName = identity.displayName;
  family.category = kCategory;
  family.nameString = identity.nameString;
  family.thumbnailId = kThumbnailID;
  family.presetTitle = identity.displayName;
  family.historicalIDs = identity.historicalIDs;
  return family;
}

}  // namespace timefamily
