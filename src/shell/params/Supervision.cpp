// Contextual controls: the filter records which controls to enable, disable or rename while
// it supervises a change, and the shell commits the wishes through the host's parameter
// utilities.
#include <algorithm>
#include <cstring>
#include <mutex>

#include "shell/FilterShell.h"
#include "shell/common/HostIdentification.h"
#include "shell/controls/AEControl.h"
#include "shell/params/SequenceCachedParams.h"
#include "shell/params/ShellParamState.h"
#include "shell/render/SplitScreenFilter.h"

namespace {

// The host's snapshot of values every filter object hands to the utilities.
std::mutex& SavedStateMutex() {
  // Guards SavedState, which is one object for the whole process. Hold it across every suite call
  // that is handed the state.
  static std::mutex sMutex;
  return sMutex;
}
PF_State& SavedState() {
  // Starts zeroed and is filled by the host in PrepareToUpdateContextualControls.
  static PF_State sState{};
  return sState;
}

// Whether a host record differs from its cached copy in what supervision depends on: the
// chosen layer, a check box, a popup or a path.
bool DiffersForSupervision(const PF_ParamDef& now, const PF_ParamDef& cached) {
  // The type comes from the current record alone, so both records must belong to the same host
  // index. A change to any other type, a slider for instance, does not count as a difference.
  switch (now.param_type) {
    case PF_Param_LAYER: return now.u.ld.reserved0 != cached.u.ld.reserved0;
    case PF_Param_CHECKBOX: return now.u.bd.value != cached.u.bd.value;
    case PF_Param_POPUP: return now.u.pd.value != cached.u.pd.value;
    case PF_Param_PATH: return now.u.path_d.path_id != cached.u.path_d.path_id;
    default: return false;
  }
}

void SetDisabled(PF_ParamDef& record, bool disabled) {
  if (disabled) {
    record.ui_flags |= PF_PUI_DISABLED;
  } else {
    record.ui_flags &= ~PF_PUI_DISABLED;
  }
}

}  // namespace

// Null until PrepareToUpdateContextualControls has acquired the suite. The recording methods test
// this first, so a wish made earlier is dropped.
const PF_ParamUtilsSuite1* FilterShell::GetParamUtilsSuite() const {
  return mParamState && mParamState->mParamUtils ? mParamState->mParamUtils->Get<PF_ParamUtilsSuite1>() : nullptr;
}

// Makes the object ready to record wishes: acquires the suite if it is not held yet, copies the
// host's records into mParamCopy and refreshes the shared saved state. Without a suite it fails
// before touching either.
PF_Err FilterShell::PrepareToUpdateContextualControls() {
  ShellParamState& state = ParamState();
  if (mInData != nullptr && mInData->pica_basicP != nullptr && !state.mParamUtils) {
    auto suite = std::make_unique<StSuite>(mInData, kPFParamUtilsSuite, kPFParamUtilsSuiteVersion);
    // Only an acquired suite is kept, so after a failure the member stays empty and a later call
    // tries again.
    if (*suite) state.mParamUtils = std::move(suite);
  }
  const PF_ParamUtilsSuite1* suite = GetParamUtilsSuite();
  if (suite == nullptr) return PF_Err_INTERNAL_STRUCT_DAMAGED;
  // Sized from the host's count, whatever the host's limit.
  state.mParamCopy.assign(static_cast<size_t>(state.mHostParamCount), PF_ParamDef{});
  MakeParamListCopy(mParams, state.mParamCopy.data(), state.mParamCopy.size(), GetNumberOfParams());
  // Held until the return, so the comparison and the refresh of the shared state are not
  // interleaved with another thread's.
  std::lock_guard<std::mutex> lock(SavedStateMutex());
  if (suite->PF_HasParamChanged != nullptr) {
    PF_Boolean changed = 0;
    suite->PF_HasParamChanged(mInData->effect_ref, &SavedState(), PF_ParamIndex_CHECK_ALL, &changed);
  }
  if (IsRunningPRMCS3()) return 0;
  return suite->PF_GetCurrentState != nullptr ? suite->PF_GetCurrentState(mInData->effect_ref, &SavedState()) : 0;
}

// Decides whether a call has to supervise at all, by comparing the host's records with those
// cached at the last supervised call. When the cache cannot be used the answer is true, but
// sequence data that is not valid and unflattened gives false.
bool FilterShell::MustUpdateContextualControls() {
  if (!xIsRunningAE7()) return true;
  if (!SupervisionSequenceDataValid(*this)) return false;
  CachedParamsView cache;
  // Sequence data without a block cannot tell what changed: supervise.
  if (!SupervisionCachedParams(*this, &cache)) return true;
  bool update = false;
  if (cache.records == nullptr || cache.count == 0) {
    PrepareParams();
    // The view is fetched again after the allocation because the one read before it describes the
    // empty block. If either step fails, supervision goes ahead without a cache.
    if (!AllocateSupervisionCachedParams(*this, static_cast<uint32_t>(GetHostParamCount())) ||
        !SupervisionCachedParams(*this, &cache)) {
      return true;
    }
    *cache.updateCounter = 0;
    update = true;
  }
  const long available = mInData != nullptr && mParams != nullptr ? mInData->num_params : 0;
  // Bounds both loops by the shorter array: with 12 cached records and 10 from the host, 10 are
  // visited. A negative host count becomes 0 before the cast, which would otherwise turn it into a
  // huge size.
  const size_t count = std::min<size_t>(cache.records != nullptr ? cache.count : 0,
                                        static_cast<size_t>(available > 0 ? available : 0));
  // The first four calls supervise without comparing. The allocating call raises the counter from
  // 0 to 1, the next three raise it to 4, and the fifth is the first that can be skipped.
  if (!update && *cache.updateCounter >= 4) {
    for (size_t i = 0; i < count && !update; ++i) {
      if (mParams[i] != nullptr) update = DiffersForSupervision(*mParams[i], cache.records[i]);
    }
    // A skipped call leaves both the counter and the cached records as they were.
    if (!update) return false;
  }
  // Every supervised call refreshes the cache, whatever made it run, so the next comparison is
  // against the values seen here.
  ++*cache.updateCounter;
  for (size_t i = 0; i < count; ++i) {
    if (mParams[i] != nullptr) MakeParamCopy(*mParams[i], cache.records[i]);
  }
  return true;
}

// Sends the recorded wishes to the host, one control at a time, with a suite handle that lives
// only for this call. A missing effect reference or suite is not an error: nothing is sent and 0
// is returned.
PF_Err FilterShell::CommitContextualContolChangesAE() {
  if (mInData == nullptr || mInData->effect_ref == nullptr) return 0;
  StSuite utils(mInData, kPFParamUtilsSuite, kPFParamUtilsSuiteVersion);
  const auto* suite = utils.Get<PF_ParamUtilsSuite1>();
  if (suite == nullptr) return 0;
  // A fresh copy of the current records. mParamCopy would not do, as it holds them as they were
  // when the preparation ran.
  std::vector<PF_ParamDef> copy(static_cast<size_t>(GetHostParamCount()));
  MakeParamListCopy(mParams, copy.data(), copy.size(), GetNumberOfParams());
  ContextualControlChangeMap* map = GetContextualControlChangeMap();
  if (map == nullptr) return 0;
  for (const auto& [control, wish] : *map) {
    if (wish.mEnabled) {
      EnableControlCommit(control, copy.data(), suite, wish.mName, nullptr);
    } else {
      DisableControlCommit(control, copy.data(), suite, wish.mRename, wish.mName, nullptr);
    }
  }
  // Emptied once sent, so that a later commit does not repeat these wishes.
  map->clear();
  return 0;
}

namespace {

// The host index a commit may touch, or -1.
long CommitIndex(FilterShell& shell, long control, long firstControl, const void* copy, const void* suite) {
  // Checked first because ApplyWish uses the copy, the suite and the host's array without testing
  // them for null.
  if (copy == nullptr || suite == nullptr || shell.GetParams() == nullptr) return -1;
  if (control < firstControl || control >= shell.GetNumberOfParams()) return -1;
  const long hostIndex = shell.GetHostIndex(control);
  // Keeps the index inside the copy, which has one record per host parameter. A -1 from
  // GetHostIndex passes the comparison and is returned as it is.
  return hostIndex < shell.GetHostParamCount() ? hostIndex : -1;
}

// Changes the copy, passes it to the host as the new look of the parameter, then repeats the
// disabled bit in the live record. The new name goes into the copy only.
void ApplyWish(FilterShell& shell, long hostIndex, PF_ParamDef* copy, const PF_ParamUtilsSuite1* suite,
               bool disable, const char* name) {
  PF_ParamDef& record = copy[hostIndex];
  SetDisabled(record, disable);
  // A null or empty name leaves the present one in place.
  if (name != nullptr && name[0] != 0) AEControl::SetName(record, name);
  if (suite->PF_UpdateParamUI != nullptr) {
    suite->PF_UpdateParamUI(shell.GetInData()->effect_ref, static_cast<PF_ParamIndex>(hostIndex), &record);
  }
  const PF_InData* in = shell.GetInData();
  // The caller checked the index against the host parameter count, but the live array is bounded
  // by num_params and may hold null entries, so it needs its own check.
  if (hostIndex < in->num_params && shell.GetParams()[hostIndex] != nullptr) {
    SetDisabled(*shell.GetParams()[hostIndex], disable);
  }
}

}  // namespace

void FilterShell::EnableControlCommit(long control, PF_ParamDef* copy, const PF_ParamUtilsSuite1* suite,
                                      const char* name, bool*) {
  const long hostIndex = CommitIndex(*this, control, 0, copy, suite);
  if (hostIndex == -1 || mInData == nullptr) return;
  ApplyWish(*this, hostIndex, copy, suite, false, name);
}

void FilterShell::DisableControlCommit(long control, PF_ParamDef* copy, const PF_ParamUtilsSuite1* suite, bool rename,
                                       const char* name, bool*) {
  // Control 0 is refused here, whereas EnableControlCommit accepts it.
  const long hostIndex = CommitIndex(*this, control, 1, copy, suite);
  if (hostIndex == -1 || mInData == nullptr) return;
  ApplyWish(*this, hostIndex, copy, suite, true, rename ? name : nullptr);
}

// Runs one round of supervision. Old wishes are cleared before anything can return early, the
// shell records its wishes first, and the filter follows if that succeeded. As the map keeps one
// wish per control, the filter's replaces the shell's for the same control.
PF_Err FilterShell::HandleSupervisorControls() {
  if (!HostSupportsSupervisedControls()) return 0;
  if (ContextualControlChangeMap* map = GetContextualControlChangeMap()) map->clear();
  if (!MustUpdateContextualControls()) return 0;
  PrepareParams();
  PF_Err err = HandleDefaultSupervisorControls();
  if (err == 0) err = HandleUserChangedSupervisorParameter();
  // For an event the wishes stay in the map and are not committed here.
  if (mCommand == PF_Cmd_EVENT) return err;
  return CommitContextualContolChangesAE();
}

// The shell's own wishes: the "Compare" group's controls follow its mode.
PF_Err FilterShell::HandleDefaultSupervisorControls() {
  if (mInData != nullptr && mInData->pica_basicP != nullptr) {
    // Only tests whether the host has the suite. Without this test the preparation below would
    // report its absence as an error, while here it simply means there is nothing to do.
    StSuite probe(mInData, kPFParamUtilsSuite, kPFParamUtilsSuiteVersion);
    if (!probe) return 0;
  }
  // Has to come before any wish is recorded, since recording needs the held suite and the copy. It
  // is skipped while a suite is held, and the copy taken earlier then serves again.
  PF_Err err = GetParamUtilsSuite() == nullptr ? PrepareToUpdateContextualControls() : 0;
  if (err == 0 && HasSplitScreenAuto()) err = SplitScreenFilter(this, 0).HandleUserChangedSupervisorParameter();
  return err;
}

// ---- recording ----

bool FilterShell::EnableParameter(long id, const char* name, bool enable, bool rename) {
  const PF_ParamUtilsSuite1* suite = GetParamUtilsSuite();
  // The result is enable in every case and does not tell whether a wish was recorded.
  if (suite == nullptr) return enable;
  PF_ParamDef* copy = ParamState().mParamCopy.data();
  if (enable) {
    EnableParameter(id, copy, suite, rename ? name : nullptr);
  } else {
    DisableParameter(id, copy, suite, rename, name);
  }
  return enable;
}

void FilterShell::DisableParameter(long id, bool rename) {
  const PF_ParamUtilsSuite1* suite = GetParamUtilsSuite();
  if (suite == nullptr) return;
  DisableParameter(id, ParamState().mParamCopy.data(), suite, rename, nullptr);
}

bool FilterShell::EnableControl(long control, const char* name, bool enable, bool rename) {
  const PF_ParamUtilsSuite1* suite = GetParamUtilsSuite();
  if (suite == nullptr) return enable;
  PF_ParamDef* copy = ParamState().mParamCopy.data();
  if (enable) {
    // An enabling wish has no rename flag, so an unwanted name is dropped here. A disabling wish
    // carries the flag along with the name.
    EnableControl(control, copy, suite, rename ? name : nullptr);
  } else {
    DisableControl(control, copy, suite, rename, name);
  }
  return enable;
}

void FilterShell::EnableParameter(long id, PF_ParamDef* defs, const PF_ParamUtilsSuite1* suite, const char* name) {
  // Translates the identifier into a control number; an identifier without a control is ignored.
  const long control = GetControlNumber(static_cast<uint32_t>(id));
  if (control != -1) EnableControl(control, defs, suite, name);
}

void FilterShell::DisableParameter(long id, PF_ParamDef* defs, const PF_ParamUtilsSuite1* suite, bool rename,
                                   const char* name) {
  const long control = GetControlNumber(static_cast<uint32_t>(id));
  if (control != -1) DisableControl(control, defs, suite, rename, name);
}

namespace {

// The type of the record at the control's host index in the copy, or -1 when the control
// cannot take a wish.
bool RecordType(FilterShell& shell, long control, const PF_ParamDef* defs, int32_t* type) {
  const long hostIndex = control < 0 ? -1 : shell.GetHostIndex(control);
  // A control without a host index takes no wish, so the callers leave the map unchanged.
  if (hostIndex == -1) return false;
  *type = defs != nullptr && hostIndex < shell.GetHostParamCount() &&
                  static_cast<size_t>(hostIndex) < shell.ParamState().mParamCopy.size()
              ? defs[hostIndex].param_type
              : 0;
  // True even if the copy has no record at that index; the type is then 0.
  return true;
}

}  // namespace

// Only records the wish; the host sees nothing until the commit. The map is keyed by control
// number, so enabling control 5 after disabling it leaves just the enabling wish.
void FilterShell::EnableControl(long control, PF_ParamDef* defs, const PF_ParamUtilsSuite1*, const char* name) {
  ControlStateInfo wish;
  ContextualControlChangeMap* map = GetContextualControlChangeMap();
  if (map == nullptr || !RecordType(*this, control, defs, &wish.mParamType)) return;
  wish.mEnabled = true;
  wish.SetName(name);
  (*map)[static_cast<int32_t>(control)] = wish;
}

void FilterShell::DisableControl(long control, PF_ParamDef* defs, const PF_ParamUtilsSuite1*, bool rename,
                                 const char* name) {
  ControlStateInfo wish;
  ContextualControlChangeMap* map = GetContextualControlChangeMap();
  if (map == nullptr || !RecordType(*this, control, defs, &wish.mParamType)) return;
  wish.mEnabled = false;
  wish.mRename = rename;
  wish.SetName(rename ? name : nullptr);
  (*map)[static_cast<int32_t>(control)] = wish;
}

void FilterShell::SuperviseParameterControl(int id) {
  if (!HostSupportsSupervisedControls()) return;
  // Sets the flag in the control's own record and keeps its other flags. An identifier without a
  // control is ignored.
  if (AEControl* control = GetParamControl(static_cast<uint32_t>(id))) control->OwnRecord().flags |= PF_ParamFlag_SUPERVISE;
}
