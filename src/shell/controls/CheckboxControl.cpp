/*
 * Registers a check box or button with the host and carries a check box's state into key frames.
 * The constructor fills the parts of the parameter record that do not depend on the owner, and
 * Param_Setup adds label and default before handing it over. SetKeyFrameParam later reads the
 * host's value, switches any linked locks and stores 0 or 1.
 */
#include "shell/controls/CheckboxControl.h"

#include "params/KeyFrame.h"
#include "shell/FilterShell.h"
#include "shell/common/HostIdentification.h"
#include "shell/controls/MenuStringList.h"
#include "shell/entry/Dispatch.h"

namespace {

// The rings a lock check box switches: interpolation 4 on each group's members, then the
// lock flipped from the group's first member.
void SwitchLockRings(KeyFrame* keyFrame, uint32_t id, bool on) {
  struct Group {
    uint32_t members[4];
    int count;
  };
  static const Group kRing1[] = {{{1, 2, 19}, 3}};
  // Identifier 2 covers three separate groups. Six members get their interpolation set, but the
  // lock is flipped just through 9, 10 and 18.
  static const Group kRing2[] = {{{9, 4}, 2}, {{10, 5}, 2}, {{18, 20}, 2}};
  static const Group kRing4[] = {{{24, 25, 27, 26}, 4}};
  static const Group kRing8[] = {{{28, 29, 31, 30}, 4}};
  const Group* groups = nullptr;
  int groupCount = 0;
  switch (id) {
    case 1: groups = kRing1, groupCount = 1; break;
    case 2: groups = kRing2, groupCount = 3; break;
    case 4: groups = kRing4, groupCount = 1; break;
    case 8: groups = kRing8, groupCount = 1; break;
    default: return;
  }
  // When the filter's own identifiers overlap the standard ones, 1, 2, 4 or 8 may be an ordinary
  // parameter of that filter, so no lock is touched.
  if (FilterShell::FilterParamIDsConflictWithStandardParamIDs(GetFilterIDforParameters())) return;
  for (int g = 0; g < groupCount; ++g) {
    for (int m = 0; m < groups[g].count; ++m) keyFrame->SetParameterInterpolation(groups[g].members[m], 4);
    keyFrame->FlipParamLock(groups[g].members[0], on ? 1 : 0);
  }
}

}  // namespace

AECheckboxControl::AECheckboxControl(long controlNumber, const char* name, const char* label, bool dephault,
                                     uint32_t id, bool supervise, bool button, bool needsExpandSourceDisplay,
                                     bool needsArbitraryDataHost, bool needsHostLights)
    : AEControl(controlNumber, name, id, kNoParamID),
      mDefault(dephault),
      mButton(button),
      mNeedsExpandSourceDisplay(needsExpandSourceDisplay),
      mNeedsHostLights(needsHostLights) {
  mParamDef.param_type = button ? PF_Param_BUTTON : PF_Param_CHECKBOX;
  mNeedsArbitraryDataHost = needsArbitraryDataHost;
  // The label stays null when slow interface work is skipped. A null argument is looked up as an
  // empty string.
  if (!sSkipSlowUI) mLabel = MenuStringList::Instance().FindStringReplacement(label != nullptr ? label : "");
  if (supervise && HostSupportsSupervisedControls()) mParamDef.flags |= PF_ParamFlag_SUPERVISE;
}

long AECheckboxControl::Param_Setup() {
  if (mButton) {
    mParamDef.u.button_d.nameptr = mLabel;
  } else {
    // This host is given no name for a check box, while a button keeps its label there.
    mParamDef.u.bd.nameptr = IsRunningFCP() ? nullptr : mLabel;
    mParamDef.u.bd.dephault = mDefault ? 1 : 0;
    mParamDef.u.bd.value = mParamDef.u.bd.dephault;
  }
  return mOwner != nullptr ? mOwner->AddParam(this, mParamDef) : 0;
}

bool AECheckboxControl::GetBooleanValue() {
  const PF_ParamDef* record = GetParamDef();
  // Without a record the box reads as unchecked.
  return record != nullptr && record->u.bd.value != 0;
}

bool AECheckboxControl::IsValidControl() {
  if (mNeedsExpandSourceDisplay && !HostDisplaysExpandSourceControls()) return false;
  if (mNeedsHostLights && !HastHasLights()) return false;
  return AEControl::IsValidControl();
}

void AECheckboxControl::SetKeyFrameParam(KeyFrame* keyFrame) {
  // A button has no state to store, and a control without an identifier has nowhere to store it.
  if (keyFrame == nullptr || mButton || mParamID == kNoParamID) return;
  const bool on = GetBooleanValue();
  SwitchLockRings(keyFrame, mParamID, on);
  keyFrame->SetParamValue(mParamID, ParameterValue::FromInt(on ? 1 : 0));
}
