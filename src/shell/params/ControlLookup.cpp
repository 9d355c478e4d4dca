// Conversions between identifiers, control numbers and host indices, and the host's records.
#include <cstring>

#include "shell/FilterShell.h"
#include "shell/controls/AEControl.h"
#include "shell/params/ShellParamState.h"

// Looks only at what is already recorded and never builds the control list. Callers that may come
// first must run PrepareParams, as GetParamControl does; otherwise the answer can be -1 for a
// valid identifier.
long FilterShell::GetControlNumber(uint32_t id) const {
  if (!mParamState) return -1;
  const auto found = mParamState->mIdentifierMap.find(id);
  return found != mParamState->mIdentifierMap.end() ? found->second : -1;
}

// The table is indexed by control number. An entry can itself be negative, for a control without a
// host index, so callers must test the answer even for a valid control number.
long FilterShell::GetHostIndex(long controlNumber) const {
  if (!mParamState || controlNumber < 0 || static_cast<size_t>(controlNumber) >= mParamState->mHostIndices.size()) {
    return -1;
  }
  return mParamState->mHostIndices[static_cast<size_t>(controlNumber)];
}

// Adds an upper limit by the filter's parameter count; negative numbers are left to GetHostIndex,
// which answers -1.
long FilterShell::ResolveParamIndex(long controlNumber) const {
  if (controlNumber >= GetNumberOfParams()) return -1;
  return GetHostIndex(controlNumber);
}

// Builds the list on first use. The control stays owned by the list, so the pointer must not be
// deleted or kept beyond it.
AEControl* FilterShell::GetControl(long controlNumber) {
  if (controlNumber < 0 || controlNumber >= GetNumberOfParams()) return nullptr;
  if (!ParamState().mHasList) PrepareParams();
  const auto& controls = ParamState().mControls;
  // The list is checked on its own, since it may hold fewer controls than the parameter count
  // admits.
  return static_cast<size_t>(controlNumber) < controls.size() ? controls[static_cast<size_t>(controlNumber)].get()
                                                               : nullptr;
}

AEControl* FilterShell::GetParamControl(uint32_t id) {
  // This has to come before GetControlNumber, because the identifier map is filled while the
  // controls are being created.
  if (!ParamState().mHasList) PrepareParams();
  const long controlNumber = GetControlNumber(id);
  return controlNumber == -1 ? nullptr : GetControl(controlNumber);
}

long FilterShell::GetParamIndex(uint32_t id) {
  const AEControl* control = GetParamControl(id);
  return control != nullptr ? control->GetHostIndex() : -1;
}

AEControl* FilterShell::GetControlByHostIndex(long hostIndex) {
  // Negative indices are refused before the search; otherwise -1 would match the first control
  // that has no host index.
  if (hostIndex < 0 || hostIndex >= GetNumberOfParams()) return nullptr;
  if (!ParamState().mHasList) PrepareParams();
  const auto& indices = ParamState().mHostIndices;
  for (size_t c = 0; c < indices.size(); ++c) {
    if (indices[c] == hostIndex) return GetControl(static_cast<long>(c));
  }
  return nullptr;
}

// Searches like GetControlByHostIndex, but passes the matching control number through MapControlID
// instead of fetching the control.
long FilterShell::GetParamIDByHostIndex(long hostIndex) {
  if (hostIndex < 0 || hostIndex >= GetNumberOfParams()) return -1;
  if (!ParamState().mHasList) PrepareParams();
  const auto& indices = ParamState().mHostIndices;
  for (size_t c = 0; c < indices.size(); ++c) {
    if (indices[c] == hostIndex) return MapControlID(static_cast<short>(c));
  }
  return -1;
}

// Answers a control number through a table kept across calls, avoiding the linear search. With
// host indices {0, -1, 1, 2} for controls 0 to 3 the table becomes {0, 2, 3}, so host index 1
// answers 2. Position equals host index only while the indices rise by one in control order.
long FilterShell::GetControlIDByHostIndexOptimized(long hostIndex) {
  std::vector<int>* table = GetStaticHostIndexToControlIndexMap();
  if (table == nullptr) return -1;
  // Filled only while empty, so later calls need neither the control list nor the host indices.
  if (table->empty()) {
    if (!ParamState().mHasList) PrepareParams();
    const auto& indices = ParamState().mHostIndices;
    for (size_t c = 0; c < indices.size(); ++c) {
      if (indices[c] >= 0) table->push_back(static_cast<int>(c));
    }
  }
  if (hostIndex < 0 || static_cast<size_t>(hostIndex) >= table->size()) return -1;
  return (*table)[static_cast<size_t>(hostIndex)];
}

// Adds to the given map, replacing entries with the same identifier. Controls without a host index
// or with an identifier of 0 or less are left out, so the returned parameter count can exceed the
// number of entries added.
int FilterShell::InitGenericStaticParamIDToHostIndexMap(std::map<uint32_t, long>& map) {
  if (!ParamState().mHasList) PrepareParams();
  const auto& indices = ParamState().mHostIndices;
  for (size_t c = 0; c < indices.size(); ++c) {
    const int id = MapControlID(static_cast<short>(c));
    if (indices[c] >= 0 && id > 0) map[static_cast<uint32_t>(id)] = indices[c];
  }
  return GetNumberOfParams();
}

// The window type is tested before the index, so events from other windows never count as a hit.
bool FilterShell::ControlWasHit(long hostIndex) const {
  const PF_EventExtra* event = GetEventExtra();
  return event != nullptr && event->contextH != nullptr && event->contextH->w_type == PF_Window_EFFECT &&
         event->effect_win.index == hostIndex;
}

// Never answers null. The fallback is a single record shared by all callers and cleared on each
// use, so anything written to it is lost at the next miss.
PF_ParamDef* FilterShell::GetParamDef(long hostIndex) {
  ShellParamState& state = ParamState();
  // The host's array holds num_params records; indices past it get the blank record.
  const long available = mInData != nullptr ? mInData->num_params : state.mHostParamCount;
  if (mParams != nullptr && hostIndex >= 0 && hostIndex < state.mHostParamCount && hostIndex < available &&
      mParams[hostIndex] != nullptr) {
    return mParams[hostIndex];
  }
  std::memset(&state.mBlankRecord, 0, sizeof state.mBlankRecord);
  return &state.mBlankRecord;
}

// A record obtained here has to go back through CheckinParam. The given timeStep is ignored when
// useHostStep is set, and the time is counted in the host's own time scale.
PF_Err FilterShell::CheckoutParam(long hostIndex, PF_ParamDef* record, long hostTime, bool useHostStep, long timeStep) {
  if (mInData == nullptr || mInData->inter.checkout_param == nullptr) return PF_Err_INVALID_CALLBACK;
  const long step = useHostStep ? mInData->time_step : timeStep;
  return mInData->inter.checkout_param(mInData->effect_ref, static_cast<PF_ParamIndex>(hostIndex),
                                       static_cast<int32_t>(hostTime), static_cast<int32_t>(step),
                                       mInData->time_scale, record);
}

PF_Err FilterShell::CheckinParam(PF_ParamDef* record) {
  if (mInData == nullptr || mInData->inter.checkin_param == nullptr) return PF_Err_INVALID_CALLBACK;
  return mInData->inter.checkin_param(mInData->effect_ref, record);
}

// Walks count control numbers but reads and writes by host index: control 3 with host index 2
// fills copy[2]. Slots that are skipped keep their former contents, so the caller should not
// assume every record was written.
void FilterShell::MakeParamListCopy(PF_ParamDef** records, PF_ParamDef* copy, size_t copyCount, long count) {
  if (records == nullptr || copy == nullptr) return;
  const long available = mInData != nullptr ? mInData->num_params : GetHostParamCount();
  for (long c = 0; c < count; ++c) {
    const long h = GetHostIndex(c);
    if (h < 0 || static_cast<size_t>(h) >= copyCount || h >= available || records[h] == nullptr) continue;
    MakeParamCopy(*records[h], copy[h]);
  }
}

// The copy is shallow: pointers inside the record still refer to the host's data and are good only
// as long as that is.
void FilterShell::MakeParamCopy(const PF_ParamDef& record, PF_ParamDef& copy) {
  std::memset(&copy, 0, sizeof copy);
  copy = record;
}
