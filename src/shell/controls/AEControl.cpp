/*
 * Gives filter controls their shared base: it builds the host parameter record, decides whether
 * the running host can offer the control, and brings the record to a requested time. Class-wide
 * atomics supply the flags a new control starts with, so they must be set before construction.
 * Host calls go through mOwner, and mCheckedOut tracks whether mParamDef holds a checkout that
 * still has to be returned. Timed readers check out, read and check in, while GetParamDef picks
 * the record that counts as current.
 */
#include "shell/controls/AEControl.h"

#include <cmath>
#include <cstring>

#include "params/KeyFrame.h"
#include "params/ParamDescriptionOwner.h"
#include "platform/math/Saturate.h"
#include "shell/FilterShell.h"
#include "shell/common/HostIdentification.h"
#include "shell/controls/ControlServices.h"

std::atomic<uint32_t> AEControl::sStaticFlags{PF_ParamFlag_START_COLLAPSED};
std::atomic<uint32_t> AEControl::sStaticUIFlags{0};
std::atomic<uint16_t> AEControl::sDefaultPrecision{1};
std::atomic<uint64_t> AEControl::sHostID{0};
std::atomic<bool> AEControl::sSkipSlowUI{false};

namespace {
// The start-collapsed bit survives only where the host honours it.
uint32_t ApplyStartCollapsedRule(uint32_t flags) {
  // sHostID starts at 0, so until it is set the bit survives only when IsRunningPRM() answers
  // true.
  if (AEControl::sHostID == PF_APPL_ID_AFTER_EFFECTS || IsRunningPRM()) return flags;
  return flags & ~static_cast<uint32_t>(PF_ParamFlag_START_COLLAPSED);
}
}  // namespace

AEControl::AEControl(long controlNumber, const char* name, uint32_t id, uint32_t id2)
    : mParamID(id), mParamID2(id2), mInitialParamID(id), mControlNumber(controlNumber), mHostIndex(controlNumber) {
  // The record then stays zeroed by its member initialiser, without flags or name, and no
  // translation is run.
  if (sSkipSlowUI) return;
  std::memset(&mParamDef, 0, sizeof mParamDef);
  mParamDef.flags = static_cast<PF_ParamFlags>(sStaticFlags);
  SetName(mParamDef, name);
}

AEControl::AEControl(long controlNumber, TVQKeyframeDest dest, const char* name, uint32_t id, uint32_t id2)
    : AEControl(controlNumber, name, id, id2) {
  mKeyframeDest = dest;
  mParamDef.ui_flags = static_cast<PF_ParamUIFlags>(sStaticUIFlags);
}

AEControl::~AEControl() {
  // A checkout still held goes back through mOwner, so the owner must outlive the control.
  if (mCheckedOut) CheckIn();
}

void AEControl::SetDefaultParamFlags(uint32_t flags) { sStaticFlags = ApplyStartCollapsedRule(flags); }

void AEControl::CollapseControls(bool collapse) {
  const uint32_t flags = collapse ? sStaticFlags | PF_ParamFlag_START_COLLAPSED
                                  : sStaticFlags & ~static_cast<uint32_t>(PF_ParamFlag_START_COLLAPSED);
  SetDefaultParamFlags(flags);
}

void AEControl::SetName(PF_ParamDef& record, const char* text) {
  std::memset(record.name, 0, sizeof record.name);
  if (text == nullptr) return;
  const size_t length = strnlen(text, sizeof record.name - 1);
  std::memcpy(record.name, text, length);
  // Replacing comes before translating, so in Combustion TranslateNameField receives "X-Y" for
  // "X/Y".
  if (xIsRunningCombustion()) {
    for (size_t i = 0; i < length; ++i) {
      if (record.name[i] == '/') record.name[i] = '-';
    }
  }
  if (record.name[0] != 0) TranslateNameField(record.name, sizeof record.name);
}

void AEControl::ParameterUserRange(long* minimum, long* maximum, long* dephault, uint32_t id) {
  const ParamDescriptionOwner owner;
  // The casts drop the fraction: a maximum of 0.75 comes back as 0. A null pointer skips that
  // value.
  if (minimum != nullptr) *minimum = static_cast<long>(owner.GetMinFloat(id));
  if (maximum != nullptr) *maximum = static_cast<long>(owner.GetMaxFloat(id));
  if (dephault != nullptr) *dephault = static_cast<long>(owner.GetDefFloat(id));
}

long AEControl::HandleEvent(PF_EventExtra* event) {
  if (event != nullptr) event->evt_out_flags = 0;
  return 0;
}

bool AEControl::IsValidControl() {
  if (mOverHostLimit) return false;
  if (mRequiresHostAudio && !HostSupportsNativeAudio()) return false;
  if (mNeedsHiddenParams && !(xIsRunningAE5() || IsRunningPRM())) return false;
  if (mNeedsHostMotionBlur && !FilterShell::HostSupportsHostMotionBlur()) return false;
  if (mNeedsExpandSourceHost && !HostSupportsExpandSource()) return false;
  if (mHiddenWithCompWindowUI && HostSupportsCompWindowCustomUI()) return false;
  if (mNeedsArbitraryDataHost && !HostSupportsArbitraryDataControls()) return false;
  if (mTVQOnly && !xIsRunningTVQ()) return false;
  if (mCombustionOnly && !xIsRunningCombustion()) return false;
  if ((mParamHostFlags & kHostFlagNeeds256Params) != 0 && FilterShell::HostMaxParamCount() < 256) return false;
  // One of these bits is enough to require AE7. A word of 0x0A holds 0x02 and 0x08, so it fails
  // everywhere: on 0x08 under AE7 and on 0x02 elsewhere.
  const uint32_t needsAE7 = kHostFlagNeedsAE7A | kHostFlagNeedsAE7B | kHostFlagNeedsAE7C | kHostFlagNeedsAE7D;
  if ((mParamHostFlags & needsAE7) != 0 && !xIsRunningAE7()) return false;
  if ((mParamHostFlags & kHostFlagNotAE7) != 0 && xIsRunningAE7()) return false;
  return mOwner != nullptr && mOwner->IsValidParamType(mParamDef.param_type);
}

PF_Err AEControl::CheckIn() {
  if (mHostIndex == -1) return PF_Err_INVALID_INDEX;
  if (!mCheckedOut) return 0;
  const PF_Err err = mOwner != nullptr ? mOwner->CheckinParam(&mParamDef) : 0;
  // The state changes even when the host reports an error, so one checkout is not returned twice.
  // mWasCheckedIn later lets GetParamDef check out again under Smart FX.
  mWasCheckedIn = true;
  mCheckedOut = false;
  return err;
}

PF_Err AEControl::CheckOutAtTimeStep(long hostTime, bool) {
  if (mHostIndex == -1) return PF_Err_INVALID_INDEX;
  if (mCheckedOut) {
    // The old checkout must go back before mParamDef is overwritten, because CheckinParam is
    // handed that same record.
    if (const PF_Err err = CheckIn(); err != 0) return err;
  }
  if (mOwner == nullptr) return PF_Err_INVALID_CALLBACK;
  const PF_Err err = mOwner->CheckoutParam(mHostIndex, &mParamDef, hostTime, true, 0);
  if (err == 0) mCheckedOut = true;
  return err;
}

PF_Err AEControl::CheckOut(long frame) {
  if (mHostIndex == -1) return PF_Err_INVALID_INDEX;
  if (mOwner == nullptr) return PF_Err_INVALID_CALLBACK;
  return CheckOutAtTimeStep(frame * ShellTimeStep(*mOwner, true));
}

PF_ParamDef* AEControl::GetParamDef() {
  if (mOwner != nullptr) {
    const PF_InData* in = mOwner->GetInData();
    const long now = in != nullptr ? in->current_time : 0;
    // The result can be ignored: a failed checkout leaves mCheckedOut false, and the code below
    // falls through to the host's record.
    if (mOwner->UseLazySmartFxMode() && mHostIndex != -1 && !mCheckedOut) CheckOutAtTimeStep(now);
    if (mOwner->IsSmartFx()) {
      if (mCheckedOut) return &mParamDef;
      if (mWasCheckedIn && mHostIndex != -1 && CheckOutAtTimeStep(now) == 0) return &mParamDef;
    }
  }
  if (mCheckedOut) return &mParamDef;
  if (mOwner != nullptr && mHostIndex != -1) return mOwner->GetParamDef(mHostIndex);
  return &mParamDef;
}

void AEControl::GetName(std::string& name) {
  const PF_ParamDef* record = GetParamDef();
  name.assign(record->name, strnlen(record->name, sizeof record->name));
}

PF_ParamDef* AEControl::MarkAsChanged() {
  PF_ParamDef* record = GetParamDef();
  record->uu.change_flags = PF_ChangeFlag_CHANGED_VALUE;
  return record;
}

void AEControl::WriteInterpolated(KeyFrame* keyFrame, uint32_t id, ParameterValue value) {
  if (keyFrame == nullptr || id == kNoParamID) return;
  keyFrame->SetParameterInterpolation(id, 4);
  keyFrame->SetParamValue(id, value);
}

bool AEControl::CheckOutAtSeconds(float seconds) {
  if (mHostIndex == -1 || mOwner == nullptr) return false;
  const PF_InData* in = mOwner->GetInData();
  if (in == nullptr) return false;
  // CheckIn clears mCheckedOut before it returns an error, so this answers false and the caller
  // does not check in again.
  if (mCheckedOut && CheckIn() != 0) return mCheckedOut;
  // Rounding absorbs float error: 0.7f seconds at a time scale of 30 gives about 20.9999996, which
  // becomes 21 where plain truncation would give 20.
  const double hostTime = std::round(static_cast<double>(in->time_scale) * seconds);
  CheckOutAtTimeStep(TruncateToInt32(hostTime));
  return mCheckedOut;
}

bool HostSupportsSupervisedControls() { return !(IsRunningFCP() || xIsRunningCombustion()); }

int NumMenuItems(const char* text) {
  int count = 1;
  if (text == nullptr) return count;
  // Empty items count too: "A|B|C" and "A||" both give 3.
  for (const char* c = text; *c != 0; ++c) count += *c == '|' ? 1 : 0;
  return count;
}
