/*
 * Turns the tracker group's parameters into enabled or disabled controls and into settings for
 * tracking. When a supervising parameter changes, the checkboxes and popups are read afresh and
 * whole groups of controls are switched through one shared helper. A click on Clear Render Cache
 * is caught before the shell's own handler sees it. The queries read parameters on demand, but
 * trims and extrapolation flags are kept in members, so InitTrimSettings has to run before
 * anything reads those.
 */
#include "tracker/AEMotionTrackerFilter.h"

#include <algorithm>
#include <cmath>

#include "params/ParamDescription.h"
#include "shell/common/HostIdentification.h"
#include "shell/controls/AEControl.h"
#include "shell/params/ShellParamTypes.h"
#include "tracker/AETrackerControl.h"
#include "tracker/TrackerDescriptors.h"

namespace {
constexpr uint32_t kLinkWidthsID = 0x40001D;
constexpr uint32_t kPreprocessLevelIDs[] = {0x400030, 0x400031, 0x400032, 0x400033};

// roundf to an integer; a value that does not fit (or is not a number) would make the
// conversion undefined, so it is clamped, and NaN reads 0.
int32_t Rounded(float value) {
  if (!(value == value)) return 0;
  // The bounds are the largest floats inside the int32_t range: 2147483647 has no float of its own
  // and would round up to 2147483648, which no longer fits.
  return int32_t(std::clamp(std::roundf(value), -2147483520.0f, 2147483520.0f));
}
}  // namespace

void AEMotionTrackerFilter::InitParameterMap(ParamDescription& map, unsigned flags) {
  DeclareTrackerDescriptors(map, ValuesLimitedToSliderRange());
  FilterShell3D::InitParameterMap(map, flags);
}

void AEMotionTrackerFilter::EnableTrackerParameter(uint32_t id, bool on) {
  const bool named = id == kSourceLayerID;
  EnableParameter(long(id), named ? "Tracking Source Layer" : nullptr, on, named);
}

void AEMotionTrackerFilter::EnableTrackingRegionControls(bool on) {
  for (uint32_t id : {kTrackerXParms[0], kTrackerWidths[0], kTrackerSearchWidths[0], kSourceLayerID}) {
    EnableTrackerParameter(id, on);
  }
}

void AEMotionTrackerFilter::EnableTrackingControls(bool on) {
  for (uint32_t id : {kClearRenderCacheID, 0x400086u, 0x400087u, 0x400083u, 0x400805u, 0x400806u,
                      kTrackerTrimHeads[0], kTrackerTrimTails[0]}) {
    EnableTrackerParameter(id, on);
  }
}

void AEMotionTrackerFilter::EnableApplyControls(bool on) {
  for (uint32_t id : {0x400080u, kTrackerUserOffsetX[0], kTrackerUserOffsetY[0], 0x400080u, kExtrapolateID,
                      0x40004Fu, 0x400050u, 0x400077u}) {
    EnableTrackerParameter(id, on);
  }
  // The smoothing details follow their own checkbox as well as the group, so they stay disabled
  // while 0x400077 is unchecked even when the apply controls are on.
  const bool smoothing = on && IsParameterChecked(0x400077);
  for (uint32_t id : {0x400049u, 0x40004Du, 0x400079u}) EnableTrackerParameter(id, smoothing);
  EnableTrackerParameter(kAutoManID, on);
}

void AEMotionTrackerFilter::DisableAllMTControls() {
  EnableTrackingControls(false);
  EnableApplyControls(false);
  for (uint32_t id : kPreprocessLevelIDs) EnableTrackerParameter(id, false);
  for (uint32_t id : {kTrackOnTheFlyID, kViewID, kShowMotionPathID, kApplyID}) EnableTrackerParameter(id, false);
}

PF_Err AEMotionTrackerFilter::HandleUserChangedSupervisorParameter() {
  if (IsRunningPRM()) return 0;
  // A failure here leaves before any control has been touched.
  if (const PF_Err err = PrepareToUpdateContextualControls()) return err;
  const bool preprocessed = IsParameterChecked(kViewPreprocessedID);
  for (uint32_t id : kPreprocessLevelIDs) EnableTrackerParameter(id, preprocessed);
  EnableTrackerParameter(kTrackOnTheFlyID, !preprocessed);
  EnableTrackerParameter(kViewID, !preprocessed);
  // Starts disabled and is enabled again only in the view branch below, so the preprocessed view
  // and a view popup at 0 both leave it off.
  EnableTrackerParameter(kShowMotionPathID, false);
  if (preprocessed) {
    EnableTrackingControls(false);
    EnableApplyControls(false);
    EnableTrackerParameter(kApplyID, false);
    EnableTrackerParameter(kPathFramesID, false);
    // Region controls stay usable in the preprocessed view, although tracking and applying are
    // both shut off.
    EnableTrackingRegionControls(true);
    return 0;
  }
  const bool onTheFly = IsParameterChecked(kTrackOnTheFlyID);
  EnableTrackerParameter(kApplyID, !onTheFly);
  // Applying needs on-the-fly tracking off. With an apply popup, choice 0 also keeps the apply
  // controls disabled; a filter without that popup gets them whenever on-the-fly tracking is off.
  const bool apply = !onTheFly && (!HasMTApplyPopup() || GetParameterPopup(kApplyID) != 0);
  EnableTrackingControls(onTheFly);
  EnableApplyControls(apply);
  if (GetParameterPopup(kViewID) != 0 || !HasMTViewPopup()) {
    EnableTrackerParameter(kShowMotionPathID, !onTheFly);
    // The frame count is usable when the path is checked or tracking runs on the fly, even though
    // the path checkbox itself is disabled in the second case.
    EnableTrackerParameter(kPathFramesID, IsParameterChecked(kShowMotionPathID) || onTheFly);
  } else {
    EnableTrackerParameter(kPathFramesID, false);
  }
  EnableTrackingRegionControls(onTheFly);
  return 0;
}

// Answers true for the cache button whether or not its box was ticked, so the shell never handles
// that parameter. Unchecking the box lets the next click tick it again.
bool AEMotionTrackerFilter::HandleSupervisorChangeControls() {
  if (GetCommand() == PF_Cmd_USER_CHANGED_PARAM && mExtra != nullptr) {
    const auto* extra = static_cast<const PF_UserChangedParamExtra*>(mExtra);
    const AEControl* changed = GetControlByHostIndex(extra->param_index);
    if (changed != nullptr && changed->GetParamID() == kClearRenderCacheID) {
      // A changed hidden value makes the host drop its cached frames.
      if (IsParameterChecked(kClearRenderCacheID)) {
        StoreCheckboxParamValue(kClearRenderCacheID, false);
        SetFloatParam(kRenderCacheCounterID, GetParamFloat(kRenderCacheCounterID) + 1.0f);
      }
      return true;
    }
  }
  return FilterShell3D::HandleSupervisorChangeControls();
}

// A parameter driven by a tracker counts as animated even without key frames, because its value
// changes with the tracked position. A driven number of 0 or less means the tracker drives
// nothing, so it can't match an id of 0.
bool AEMotionTrackerFilter::ParameterIsAnimated(int id) {
  if (HasMotionTracker()) {
    for (int i = 0; i < GetNumMotionTrackers(); ++i) {
      const int driven = GetMTApplyParam(unsigned(i));
      if (driven > 0 && driven == id) return true;
    }
  }
  return FilterShell3D::ParameterIsAnimated(id);
}

AEControl* AEMotionTrackerFilter::HandleAECustomInit(int controlNumber, AEParamInfo& entry) {
  return new AETrackerControl(controlNumber, entry.mName, 0, 0, kPixSepStartOpen);
}

bool AEMotionTrackerFilter::IsTrackingOnTheFly() {
  return HasMotionTracker() && IsParameterChecked(kTrackOnTheFlyID);
}

bool AEMotionTrackerFilter::IsMotionTrackerViewMode() {
  return HasMotionTracker() && (IsParameterChecked(kTrackOnTheFlyID) || IsParameterChecked(kViewPreprocessedID));
}

bool AEMotionTrackerFilter::IsMotionTrackerEnabled() {
  if (!HasMotionTracker()) return false;
  if (IsTrackingOnTheFly() || IsMotionTrackerViewMode()) return true;
  // Outside the view modes only tracker 0 is asked, so a filter with several trackers counts as
  // enabled only if the first one drives a parameter.
  return GetMTApplyParam(0) != 0;
}

const int* AEMotionTrackerFilter::GetMTModeControls() const { return kMTUIControls; }

void AEMotionTrackerFilter::InitTrimSettings() {
  if (SupportsUserMTTrims()) {
    // Tracker 0 is loaded first because linked trims copy its values to the others below.
    mFirstTrackingFrame[0] = Rounded(GetParamFloat(kTrackerTrimHeads[0]));
    mLastTrackingFrame[0] = Rounded(GetParamFloat(kTrackerTrimTails[0]));
    // The smaller count keeps the loop inside the trim arrays when a filter reports more trackers
    // than they hold.
    const int trackers = std::min(GetNumMotionTrackers(), kTrackerCount);
    for (int k = 1; k < trackers; ++k) {
      if (IsParameterChecked(kLinkTrimsID)) {
        mFirstTrackingFrame[k] = mFirstTrackingFrame[0];
        mLastTrackingFrame[k] = mLastTrackingFrame[0];
      } else {
        mFirstTrackingFrame[k] = Rounded(GetParamFloat(kTrackerTrimHeads[k]));
        mLastTrackingFrame[k] = Rounded(GetParamFloat(kTrackerTrimTails[k]));
      }
    }
  }
  if (SupportsMTExtrapolation()) {
    // Only ever set within one filter object; a new host call starts clear.
    const unsigned mode = GetParameterPopup(kExtrapolateID);
    // Mode 3 sets both flags, 1 only the start and 2 only the end; 0 changes neither.
    if (mode == 1 || mode == 3) mExtrapolateStart = true;
    if (mode == 2 || mode == 3) mExtrapolateEnd = true;
  }
}

// A lock wins over the selector. Selector 0 admits every unlocked tracker; otherwise it counts
// from one, so 2 admits only tracker index 1.
bool AEMotionTrackerFilter::IsTrackerActive(int tracker) {
  if (IsParameterChecked(kTrackerLocks[tracker])) return false;
  const unsigned selector = GetParameterPopup(kActiveTrackerID);
  return selector == 0 || selector == unsigned(tracker + 1);
}

// While widths are linked, every tracker reads tracker 0's control and its own value is ignored.
int32_t AEMotionTrackerFilter::GetUserTargetWidth(int tracker) {
  const int source = IsParameterChecked(kLinkWidthsID) ? 0 : tracker;
  return Rounded(GetParamFloat(kTrackerWidths[source]));
}

int32_t AEMotionTrackerFilter::GetUserSearchWidth(int tracker) {
  const int source = IsParameterChecked(kLinkWidthsID) ? 0 : tracker;
  // The search region is never narrower than the target: a search width of 10 with a target width
  // of 15 answers 15. Both follow the same link checkbox, so the comparison uses one tracker's
  // pair.
  return std::max(Rounded(GetParamFloat(kTrackerSearchWidths[source])), GetUserTargetWidth(tracker));
}
