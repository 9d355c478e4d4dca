/*
 * Connects the pixel chooser's parameters to the filter shell: it declares their descriptors,
 * finds their controls and answers questions about view mode, region and tracker use. InitOldEnums
 * fills a table from role to control number once, choosing between the old and current parameter
 * IDs, and the view mode queries read the popup through that table. Map setup and custom events go
 * through the motion tracker base when a tracker is available and directly to FilterShell
 * otherwise.
 */
#include "chooser/AEPixelChooserFilter.h"

#include <algorithm>

#include "chooser/PixelChooserDescriptors.h"
#include "params/ParamDescription.h"
#include "pixelops/mix/ChannelProcessMap.h"
#include "shell/common/HostIdentification.h"
#include "shell/layers/ShellLayer.h"
#include "shell/params/ShellParamState.h"
#include "shell/presets/PresetIncrementButtons.h"
#include "shell/sequence/SequenceDataAccess.h"

using namespace pixelchooser;

// -1 marks a role without a control, since 0 is a valid control number.
AEPixelChooserFilter::AEPixelChooserFilter() { std::fill(std::begin(mRoleControls), std::end(mRoleControls), -1); }

AEPixelChooserFilter::~AEPixelChooserFilter() {
  // The matte layer's checkout goes back before the mask and the map are released.
  mMatteLayer.reset();
  mMaskPathGroup.reset();
  mPixelChooserMap.reset();
}

void AEPixelChooserFilter::InitParameterMap(ParamDescription& map, unsigned options) {
  if (!HasPixelChooser()) {
    FilterShell::InitParameterMap(map, options);
    return;
  }
  mPixelChooserOptions = options;
  DeclarePixelChooserDescriptors(map, ValuesLimitedToSliderRange());
  InitOldEnums();
  if (HasMotionTracker()) {
    AEMotionTrackerFilter::InitParameterMap(map, options);
  } else {
    FilterShell::InitParameterMap(map, options);
  }
  if (HasCurve()) DeclarePixelChooserCurveDescriptors(map);
}

// Runs its body once, so later calls are cheap. emplace keeps an existing entry, so if two
// controls share an ID the lower index wins. An ID of 0 means the role does not exist in the
// chosen scheme and leaves it at -1.
void AEPixelChooserFilter::InitOldEnums() {
  if (mEnumsInitialised) return;
  std::map<uint32_t, long>& identifiers = ParamState().mIdentifierMap;
  const int count = GetNumberOfParams();
  for (int i = 0; i < count; ++i) identifiers.emplace(uint32_t(MapControlID(short(i))), long(i));
  const bool current = UsesNewPCScheme();
  for (int role = 0; role < kRoleCount; ++role) {
    const uint32_t id = current ? kRoleIds[role].current : kRoleIds[role].old;
    mRoleControls[role] = id == 0 ? -1 : GetControlNumber(id);
  }
  mEnumsInitialised = true;
}

// Looks the view mode control up afresh and stores it in the role table, which
// IsPixelChooserEnabled reads. A missing control counts as not disabled.
bool AEPixelChooserFilter::PixelChooserIsDisabled() {
  InitOldEnums();
  const long control = GetControlNumber(UsesNewPCScheme() ? kViewModeID : kOldViewModeID);
  mRoleControls[kRoleViewMode] = control;
  return control != -1 && GetPopupSelection(control) == 0;
}

bool AEPixelChooserFilter::IsPixelChooserEnabled() {
  InitOldEnums();
  const int64_t control = mRoleControls[kRoleViewMode];
  return control == -1 || GetPopupSelection(long(control)) != 0;
}

bool AEPixelChooserFilter::IsPixelChooserRegionID(unsigned id) { return id == kShapeID || id == kOldShapeID; }

// Choices 0 to 10 map to themselves. Choice 11 becomes 10 only with the effect center option set;
// anything else, such as 12, gives 0.
int AEPixelChooserFilter::UserChoiceToPCRType(unsigned choice) {
  if (choice <= 10) return int(choice);
  if (choice == 11 && (mPixelChooserOptions & kOptionEffectCenter) != 0) return 10;
  return 0;
}

// A negative stored value is as damaged as one beyond the last region.
int AEPixelChooserFilter::PCRTypeToUserChoice(int stored) { return stored < 0 || stored > 10 ? 1 : stored; }

bool AEPixelChooserFilter::HasMotionTracker() const { return UsesNewPCScheme() && SequenceDataEnabledForHost(); }

bool AEPixelChooserFilter::HasCompWindowEventHandling() const { return HostSupportsCompWindowCustomUI(); }

bool AEPixelChooserFilter::CustomControlEventFilter(PF_EventExtra& event, unsigned short control, bool* refresh,
                                                    AEControl* owner) {
  if (HasMotionTracker()) return AEMotionTrackerFilter::CustomControlEventFilter(event, control, refresh, owner);
  return FilterShell::CustomControlEventFilter(event, control, refresh, owner);
}

AEControl* AEPixelChooserFilter::HandleAECustomInit(int controlNumber, AEParamInfo& entry) {
  const uint32_t id = uint32_t(entry.mParamID);
  if (id == kStepPreviousID || id == kStepNextID) {
    return new AEPixelChooserPresetIncrementButton(
        controlNumber, entry.mName, entry.mText,
        id == kStepPreviousID ? krv::presets::kLoadPrevious : krv::presets::kLoadNext, int32_t(kPresetHeaderID));
  }
  return AEMotionTrackerFilter::HandleAECustomInit(controlNumber, entry);
}

// The returned 2 must match the number of entries separated by "|" in the text.
int AEPixelChooserFilter::BuildDynamicPopupString(std::string& text, int) {
  text = "None|PixelChooser";
  return 2;
}

bool AEPixelChooserFilter::IsCustomSplineMasterControlParam(int id) const {
  if (!HasPixelChooserUI()) return false;
  const uint32_t u = uint32_t(id);
  return u == kShapeID || u == kOldShapeID || u == kViewModeID || u == kOldViewModeID;
}

// Returns 0 when there is no point parameter to apply to. The count is clamped at 0 before the
// unsigned cast, because -1 would become a huge limit and let any index through. Apply IDs are
// consecutive, so tracker 1 reads kApplyID + 1.
int AEPixelChooserFilter::GetMTApplyParam(unsigned tracker) {
  if (!HasMotionTracker() || tracker >= unsigned(std::max(GetNumMotionTrackers(), 0))) return 0;
  return GetParameterPopup(AEMotionTrackerFilter::kApplyID + tracker) == 1 ? int(kPoint1ID) : 0;
}
