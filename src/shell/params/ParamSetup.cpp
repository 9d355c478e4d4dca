// Building the controls and declaring them to the host.
#include <cstring>

#include "params/ParamDescriptionOwner.h"
#include "shell/FilterShell.h"
#include "shell/common/HostIdentification.h"
#include "shell/controls/AEControl.h"
#include "shell/params/ShellParamState.h"
#include "shell/sequence/AudioReactorSequence.h"

namespace {

bool SkipsSlowUI(PF_Cmd cmd) {
  switch (cmd) {
    case PF_Cmd_FRAME_SETUP:
    case PF_Cmd_RENDER:
    case PF_Cmd_FRAME_SETDOWN:
    case PF_Cmd_ARBITRARY_CALLBACK:
    case PF_Cmd_SMART_PRE_RENDER:
    case PF_Cmd_SMART_RENDER: return true;
    default: return false;
  }
}

}  // namespace

PF_Err FilterShell::PrepareParams() {
  AEControl::sSkipSlowUI = SkipsSlowUI(mCommand);
  ShellParamState& state = ParamState();
  if (!state.mHasList) {
    const int count = GetNumberOfParams();
    state.mNumberOfControls = static_cast<int16_t>(count);
    state.mControls.clear();
    state.mControls.resize(count > 0 ? static_cast<size_t>(count) : 0);
    state.mControlsRegistered = 0;
    state.mHasList = true;
    InitAllParamObjects();
  }
  return state.mHasList ? 0 : PF_Err_INVALID_CALLBACK;
}

void FilterShell::PrepareParamsIfNecessary() {
  if (ParamState().mHostIndices.empty()) PrepareParams();
}

void FilterShell::InitAllParamObjects() {
  InitParamObjects();
  if (!HasAudioReactor()) return;
  if (AudioReactorSequence* reactor = AudioReactorOf(*this)) reactor->AudioSetAltParamDefaults(*this);
}

void FilterShell::InitParamObjectArray(const AEParamInfo* table, int first, int count) {
  if (table == nullptr || count < 1) return;
  const ParamDescriptionOwner owner;
  // The rows' supervision is theirs alone: the process-wide default is given back as it was,
  // so that a filter supervising every row leaves nothing supervised in the next filter.
  const bool supervisedBefore = (AEControl::GetDefaultParamFlags() & PF_ParamFlag_SUPERVISE) != 0;
  AEControl::SetDefaultParamFlags(AEControl::GetDefaultParamFlags() | PF_ParamFlag_START_COLLAPSED);
  uint32_t state = AEControl::GetDefaultParamFlags() &
                   (PF_ParamFlag_CANNOT_TIME_VARY | PF_ParamFlag_CANNOT_INTERP | PF_ParamFlag_START_COLLAPSED |
                    PF_ParamFlag_SUPERVISE);
  for (int i = 0; i < count; ++i) {
    const AEParamInfo& entry = table[i];
    const uint32_t flags = static_cast<uint32_t>(entry.mFlags);
    for (uint32_t bit : {uint32_t(PF_ParamFlag_START_COLLAPSED), uint32_t(PF_ParamFlag_CANNOT_TIME_VARY),
                         uint32_t(PF_ParamFlag_CANNOT_INTERP)}) {
      if ((flags & bit) != (state & bit)) {
        const uint32_t current = AEControl::GetDefaultParamFlags();
        AEControl::SetDefaultParamFlags((flags & bit) != 0 ? current | bit : current & ~bit);
        state = (state & ~bit) | (flags & bit);
      }
    }
    const bool supervise = ((flags & PF_ParamFlag_SUPERVISE) != 0 && HostSupportsSupervisedControls()) ||
                           ReallySuperviseAllControls();
    if (supervise != ((state & PF_ParamFlag_SUPERVISE) != 0)) {
      const uint32_t current = AEControl::GetDefaultParamFlags();
      AEControl::SetDefaultParamFlags(supervise ? current | PF_ParamFlag_SUPERVISE
                                                : current & ~uint32_t(PF_ParamFlag_SUPERVISE));
    }
    state = supervise ? state | PF_ParamFlag_SUPERVISE : state & ~uint32_t(PF_ParamFlag_SUPERVISE);
    if (AEControl* control = CreateControlFromParamInfo(entry, first + i, owner)) SetControl(first + i, control);
  }
  const uint32_t after = AEControl::GetDefaultParamFlags();
  AEControl::SetDefaultParamFlags(supervisedBefore ? after | PF_ParamFlag_SUPERVISE
                                                   : after & ~uint32_t(PF_ParamFlag_SUPERVISE));
}

PF_Err FilterShell::SetControl(int controlNumber, AEControl* control) {
  std::unique_ptr<AEControl> owned(control);
  ShellParamState& state = ParamState();
  if (controlNumber != state.mControlsRegistered) return PF_Err_INTERNAL_STRUCT_DAMAGED;
  ++state.mControlsRegistered;
  if (!state.mHasList || controlNumber < 0 || controlNumber >= GetNumberOfParams() ||
      static_cast<size_t>(controlNumber) >= state.mControls.size() || control == nullptr) {
    return PF_Err_INVALID_INDEX;
  }
  state.mIdentifierMap.emplace(static_cast<uint32_t>(MapControlID(static_cast<short>(controlNumber))), controlNumber);
  if (state.mHostParamCount >= HostMaxParamCount()) {
    control->SetOverHostLimit(true);
    state.mTooManyParams = true;
  }
  control->SetOwner(this);
  const long hostIndex = control->IsValidControl() ? state.mHostParamCount : -1;
  control->SetHostIndex(hostIndex);
  control->InitializeSelf();
  state.mControls[static_cast<size_t>(controlNumber)] = std::move(owned);
  if (state.mHostIndices.empty()) state.mHostIndices.assign(state.mControls.size(), -1);
  state.mHostIndices[static_cast<size_t>(controlNumber)] = hostIndex;
  state.mLastHostIndex = hostIndex;
  if (hostIndex != -1) ++state.mHostParamCount;
  return 0;
}

PF_Err FilterShell::ParamsSetup() {
  ShellParamState& state = ParamState();
  if (const PF_Err err = PrepareParams(); err != 0) {
    if (mOutData != nullptr) mOutData->num_params = 1;
    return err;
  }
  PF_CustomUIInfo info{};
  info.events = PF_CustomEFlag_NONE;  // the controls that need widgets add their windows
  bool customUI = false;
  PF_Err err = 0;
  for (size_t i = 0; i < state.mControls.size() && err == 0; ++i) {
    AEControl* control = state.mControls[i].get();
    if (control == nullptr) continue;
    long id = 0;
    switch (ControlIndexingMethod()) {
      case 1: id = static_cast<long>(i); break;
      case 2: id = static_cast<int32_t>(control->GetParamID()); break;
      case 3: id = MapControlIDForHostStorage(static_cast<short>(i)); break;
      default: id = 0; break;
    }
    control->SetControlID(id == -1 ? 0 : id);
    if (control->GetHostIndex() != -1 && control->IsValidControl()) {
      err = static_cast<PF_Err>(control->Param_Setup());
      if (control->CustomUI_Setup(&info)) customUI = true;
    }
  }
  if (err == 0 && customUI && mInData != nullptr && mInData->inter.register_ui != nullptr) {
    err = mInData->inter.register_ui(mInData->effect_ref, &info);
  }
  if (mOutData != nullptr) mOutData->num_params = state.mHostParamCount & 0xFFFF;
  return err;
}

PF_Err FilterShell::AddParam(AEControl* control, PF_ParamDef& def) {
  if (control == nullptr || control->GetHostIndex() == -1 || !control->IsValidControl()) return 0;
  if (control->HasAltDefault()) {
    if (def.param_type == PF_Param_CHECKBOX) {
      def.flags |= PF_ParamFlag_USE_VALUE_FOR_OLD_PROJECTS;
      def.u.bd.value = control->GetAltDefault().Int();
    } else if (def.param_type == PF_Param_POPUP) {
      def.flags |= PF_ParamFlag_USE_VALUE_FOR_OLD_PROJECTS;
      def.u.pd.value = control->GetAltDefault().Int() + 1;
    }
  }
  if (mInData == nullptr || mInData->inter.add_param == nullptr) return PF_Err_INVALID_CALLBACK;
  return mInData->inter.add_param(mInData->effect_ref, -1, &def);
}

bool FilterShell::IsValidParamType(int type) const {
  const int major = mInData != nullptr ? mInData->version.major : 0;
  const int minor = mInData != nullptr ? mInData->version.minor : 0;
  if (type < 0 || type > PF_Param_LAST_VALID) return false;
  switch (type) {
    case PF_Param_CUSTOM: return major <= 11;
    case PF_Param_FLOAT_SLIDER: return major > 11;
    case PF_Param_ARBITRARY_DATA: return xIsRunningAE7() || IsRunningPRM();
    case PF_Param_PATH: return xIsRunningAE5();
    case PF_Param_GROUP_START:
    case PF_Param_GROUP_END: return (major == 11 && minor > 7) || major > 11;
    default: return true;
  }
}

int FilterShell::HostMaxParamCount() {
  if (xIsRunningAE7()) return 512;
  if (xIsRunningTVQ() && (xIsRunningAE5() || IsRunningPRM())) return 512;
  if (IsRunningPRMCS6()) return 1000;
  if (IsRunningPRMCS3()) return 255;
  return 128;
}

AEControl* FilterShell::BlindCreateControl(long hostIndex) {
  const long controlNumber = GetControlIDByHostIndexOptimized(hostIndex);
  if (controlNumber < 0 || controlNumber >= GetNumberOfParams() || ParamState().mHasList) return nullptr;
  const AEParamInfo* table = GetAEParamInfoArray();
  if (table == nullptr) return nullptr;
  const AEParamInfo entry = table[controlNumber];
  const ParamDescriptionOwner owner;
  AEControl* control = CreateControlFromParamInfo(entry, static_cast<int>(controlNumber), owner);
  if (control == nullptr) return nullptr;
  control->SetOwner(this);
  control->InitializeSelf();
  return control;
}

void FilterShell::StartParamOpen(uint32_t id) { ParamState().mGroupOpen[id] = true; }

bool FilterShell::FilterParamIDsConflictWithStandardParamIDs(int32_t filterId) {
  switch (filterId) {
    case 182: case 183: case 184: case 192: case 193: case 199:
    case 208: case 209: case 210: case 211: case 212: case 213: case 214: case 215:
    case 229: case 300: case 303: case 304: case 306: case 307: case 310: return true;
    default: return false;
  }
}

int FilterShell::GetNextCombustionLayerParamNo() { return ParamState().mCombustionLayerNumber++; }
bool FilterShell::HasControlList() const { return mParamState && mParamState->mHasList; }
int FilterShell::GetNumberOfControlsBuilt() const { return mParamState ? mParamState->mControlsRegistered : 0; }
int FilterShell::GetHostParamCount() const { return mParamState ? mParamState->mHostParamCount : 0; }
bool FilterShell::TooManyParameters() const { return mParamState && mParamState->mTooManyParams; }
int FilterShell::GetSpecialCheckbox() const { return mParamState ? mParamState->mSpecialCheckbox : -1; }

int FilterShell::GetFileSystemLoadTypeFromParamID(int id) {
  if (id == 3234) return 3;
  if (id == 3235) return 4;
  return -1;
}
