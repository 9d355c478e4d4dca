/*
 * Supplies what the tracker-carrying wipes share: their control table, parameter descriptions,
 * progress value, tracked centre and enabling rules. A wipe's constructor fills the description
 * through InitParameterMap. SetPercentDoneKeyFrame then turns the "Animation" choice and the
 * host's progress into one percentage stored in "Percent Done", using the easing inherited from
 * WipeHelper. ApplyMotionTrackers and the supervisor handler likewise act on the filter's
 * parameters and controls, so identifiers are what tie these steps together.
 */
#include "filters/transition/common/BaseWipeFilter.h"

#include <algorithm>
#include <cmath>

#include "filters/transition/common/TransitionParamIds.h"
#include "filters/transition/common/TransitionTableRows.h"
#include "filters/transition/common/WipeGroup.h"
#include "params/KeyFrame.h"
#include "params/ParamDescription.h"
#include "shell/layers/ShellLayer.h"
#include "tracker/MotionTrackData.h"
#include "tracker/MotionTrackerAE.h"

using namespace transitionparams;

namespace wipebase {

FamilyIdentity FamilyIdentityOf(const Identity& identity) {
  FamilyIdentity family{};
  family.displayName = identity.displayName;
  family.category = identity.category;
  family.nameString = identity.nameString;
  family.thumbnailId = identity.thumbnailId;
  family.presetTitle = identity.displayName;
  family.historicalIDs = identity.historicalIDs;
  family.supervisesChooser = false;
  family.supervisedControls = identity.supervisedControls;
  family.trackerDrivesChooser = false;
  return family;
}

std::vector<AEParamInfo> BuildWipeTable(const char* title, std::span<const AEParamInfo> lead,
                                        std::span<const AEParamInfo> middle) {
  familytable::TableLayout layout;
  layout.presetTitle = title;
  // The joined rows are kept in a named local so that they still exist while BuildParamTable reads
  // the layout.
  const std::vector<AEParamInfo> own =
      transitionrows::Joined({lead, transitionrows::kTuningRows, middle, transitionrows::kDropShadowRows});
  layout.ownRows = own;
  layout.trackerRows = false;
  return familytable::BuildParamTable(layout);
}

}  // namespace wipebase

namespace {

// The point a tracker drives through the wipe base's own mix.
constexpr uint32_t kTrackedCentreXID = 0x4F0011;

}  // namespace

// The frame base is constructed before WipeHelper, so the pointer handed to the helper already
// refers to a constructed filter shell. mHostTransition is set after both bases, so code run by
// their constructors must not depend on it.
BaseWipeFilter::BaseWipeFilter(bool hostTransition, bool bindDescriptions, const wipebase::Identity& identity,
                               std::span<const AEParamInfo> table)
    : FamilyIdentityFrame(bindDescriptions, wipebase::FamilyIdentityOf(identity), table, identity),
      WipeHelper(this),
      mHostTransition(hostTransition) {}

BaseWipeFilter::~BaseWipeFilter() = default;

// The wipe group goes into the map passed in, but the animation and tracker groups go into the
// filter's own description. Calling this from the wipe's constructor lets HasMotionTracker answer
// for that wipe; called from this class's constructor it would be false.
void BaseWipeFilter::InitParameterMap(ParamDescription& map, unsigned) {
  wipegroup::Describe(map, mHostTransition, ValuesLimitedToSliderRange());
  ParamDescription& own = GetParamDescription();
  WipeHelper::InitParameterMap(own, 0);
  if (HasMotionTracker()) AEMotionTrackerFilter::InitParameterMap(own, 0);
}

// The stored result is a percentage from either kind of control: a manual 0.3 with fraction set,
// or 30 without it, both become 70. outAndIn is tested first, so secondChoice has no effect beside
// it. With secondChoice alone, choices 0 and 2 both take the value from the control.
void BaseWipeFilter::SetPercentDoneKeyFrame(bool fraction, bool secondChoice, bool, bool outAndIn, bool ease) {
  const unsigned choice = GetOption(kAnimationID);
  bool automatic;
  bool reversed = false;
  if (outAndIn) {
    automatic = choice != 2;
    reversed = choice == 1;
  } else if (secondChoice) {
    automatic = choice == 1;
  } else {
    automatic = choice == 0;
  }
  float value;
  if (!automatic) {
    const float pd = GetParamFloat(kPercentDoneID);
    value = fraction ? (1.0f - pd) * 100.0f : 100.0f - pd;
  } else {
    float r = mHostTransition ? float(100.0 - 100.0 * HostTransitionProgress()) : 100.0f - HostPercentDone();
    // Not a number must be caught before the clamp, which would let it through. It counts as 100
    // still to come, so the wipe stands at its start.
    r = std::isnan(r) ? 100.0f : std::clamp(r, 0.0f, 100.0f);
    // The curve expects the share done, so the remainder is flipped before and after it: 70 left
    // enters as 30, and if the curve answers 20, 80 is left. Reversal follows the easing and would
    // turn that 80 into 20.
    if (ease) r = 100.0f - RemapPctDone(100.0f - r);
    if (reversed) r = 100.0f - r;
    value = r;
  }
  SetParam(kPercentDoneID, value);
}

bool BaseWipeFilter::IsAutoAnimated(bool secondChoice, bool outAndIn) {
  const unsigned choice = GetOption(kAnimationID);
  if (outAndIn) return choice <= 1;
  if (secondChoice) return choice == 1;
  return choice == 0;
}

void BaseWipeFilter::EnablePercentDoneControl(bool enable) {
  EnableParameter(long(kPercentDoneID), "Percent Done", enable, true);
}

// The pointer leads into the layer this filter owns, so it must not be kept after that layer is
// replaced or released.
const PixWorld* BaseWipeFilter::GetIncomingLayer(const PixWorld&) const {
  return mHasIncomingLayer && mIncomingLayer ? &mIncomingLayer->World() : nullptr;
}

// The sequence data is restored before it is fetched. Without it the function returns at once, and
// the base's mixing is skipped as well.
void BaseWipeFilter::ApplyMotionTrackers(KeyFrame& keyFrame) {
  RestoreMTSequenceData(false);
  MotionTrackerAE* data = GetTrackerSequenceData();
  if (data == nullptr) return;
  bool centreTargeted = false;
  for (int i = 0; i < GetNumMotionTrackers(); ++i) {
    if (GetMTApplyParam(unsigned(i)) == int(wipegroup::kCenterID)) centreTargeted = true;
  }
  const int t = data->GetTrackerIdFromXParam(kTrackedCentreXID);
  if (t >= 0 && centreTargeted) {
    Vector2 p = GetCorrectedCurrentTrackerPosition(t);
    if (IsTrackUnset(p)) p = GetTrackerKFPosition(short(t));
    const Vector2 offset = GetUserOffset(short(t));
    // The percentage becomes a mix share, so 40 gives 0.4 for both coordinates.
    const float amount = keyFrame.GetParamValue(kAutoManID).Float() / 100.0f;
    // Positions hold the vertical coordinate first.
    keyFrame.MixFloatParamValue(wipegroup::kCenterID, p.y + offset.y, amount);
    keyFrame.MixFloatParamValue(wipegroup::kCenterID + 1, p.x + offset.x, amount);
  }
  AEMotionTrackerFilter::ApplyMotionTrackers(keyFrame);
}

PF_Err BaseWipeFilter::HandleUserChangedSupervisorParameter() {
  if (const PF_Err err = PrepareToUpdateContextualControls(); err != 0) return err;
  auto enable = [this](uint32_t id, bool on) { EnableParameter(long(id), nullptr, on, true); };
  using wipegroup::Instance;
  // A wipe that does not use its centre in every mode has "Center" enabled just for the first
  // "Animation" choice, the one that also enables its manual size control.
  if (!UsesCenterPointInAllModes()) enable(wipegroup::kCenterID, GetParameterPopup(kAnimationID) == 0);
  if (ParameterHasAControl(kAnimationID)) {
    const unsigned c = GetParameterPopup(kAnimationID);
    if (const int manual = GetManualParamNumber(); manual != -1) enable(uint32_t(manual), c == 0);
    enable(kPercentDoneID, c == 2);
  }
  const bool borders = IsParameterChecked(wipegroup::kBordersOnID);
  for (uint32_t id : {0x71004Eu, 0x71004Fu, 0x710050u}) enable(id, borders);
  for (int k = 0; k < 3; ++k) {
    // The checkbox of an instance depends on the main borders switch alone, while its seven
    // settings need both. With borders on and the second instance unchecked, that checkbox can
    // still be used but its settings are disabled.
    const bool on = borders && IsParameterChecked(Instance(0x71004D, k));
    enable(Instance(0x71004D, k), borders);
    for (uint32_t id : {0x710043u, 0x710044u, 0x710045u, 0x710049u, 0x710047u, 0x710048u, 0x710046u})
      enable(Instance(id, k), on);
  }
  if (ParameterHasAControl(wipegroup::kPatternPresetID)) {
    const bool on = GetParameterPopup(wipegroup::kPatternPresetID) != 0;
    for (uint32_t id : {0x5E0044u, 0x5E003Fu, 0x5E0045u, 0x5E0046u, 0x710078u, 0x710076u}) enable(id, on);
  }
  if (ParameterHasAControl(wipegroup::kBlockSwitchID)) {
    const bool on = GetParameterPopup(wipegroup::kBlockSwitchID) != 0;
    for (uint32_t id : {0x710017u, 0x710016u, 0x710019u, 0x710070u, 0x710071u, 0x71001Bu, 0x71006Fu, 0x71001Au,
                        0x710024u})
      enable(id, on);
  }
  if (ParameterHasAControl(wipegroup::kShapeBlockID)) {
    // Choice 0 disables everything here. Choices 1 and 4 enable the first set, 2 the second, and 3
    // both.
    const unsigned c = GetParameterPopup(wipegroup::kShapeBlockID);
    for (uint32_t id : {0x710026u, 0x710054u, 0x710022u}) enable(id, c != 0);
    const bool first = c == 1 || c == 3 || c == 4;
    for (uint32_t id : {0x5E008Fu, 0x5E0090u, 0x5E00AAu, 0x5E0091u, 0x5E0092u, 0x5E0093u, 0x5E0094u, 0x5E0097u})
      enable(id, first);
    const bool second = c == 2 || c == 3;
    for (uint32_t id : {0x5E0063u, 0x5E0064u, 0x5E0065u, 0x5E00A4u}) enable(id, second);
  }
  return 0;
}
