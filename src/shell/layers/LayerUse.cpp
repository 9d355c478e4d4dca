// Whether a layer parameter refers to a layer, and which one.
#include <cstdint>

#include "shell/FilterShell.h"
#include "shell/ShellHooks.h"
#include "shell/common/HostIdentification.h"
#include "shell/common/SuiteHandle.h"
#include "shell/controls/LayerControls.h"
#include "shell/layers/ShellLayer.h"

namespace {

AELayerControl* LayerControlAt(FilterShell& shell, int hostIndex) {
  return dynamic_cast<AELayerControl*>(shell.GetControlByHostIndex(hostIndex));
}

// Gives back what the effect stream lookup obtained, whatever the outcome.
struct StreamLookup {
  const AEGP_EffectSuite1* effects = nullptr;
  const AEGP_StreamSuite4* streams = nullptr;
  AEGP_EffectRefH effect = nullptr;
  AEGP_StreamRefH stream = nullptr;
  AEGP_StreamValue value{};
  bool hasValue = false;
  ~StreamLookup() {
    if (hasValue) streams->AEGP_DisposeStreamValue(&value);
    if (stream != nullptr) streams->AEGP_DisposeStream(stream);
    if (effect != nullptr) effects->AEGP_DisposeEffect(effect);
  }
};

}  // namespace

int32_t GetLayerID(FilterShell& shell, int hostIndex) {
  const PF_InData* in = shell.GetInData();
  if (!xIsRunningAE5() || in == nullptr || LayerControlAt(shell, hostIndex) == nullptr) return -1;
  StSuite pfInterface(in, kAEGPPFInterfaceSuite, kAEGPPFInterfaceSuiteVersion1);
  StSuite effectSuite(in, kAEGPEffectSuite, kAEGPEffectSuiteVersion1);
  StSuite streamSuite(in, kAEGPStreamSuite, kAEGPStreamSuiteVersion4);
  const auto* pf = pfInterface.Get<AEGP_PFInterfaceSuite1>();
  const auto* effects = effectSuite.Get<AEGP_EffectSuite1>();
  const auto* streams = streamSuite.Get<AEGP_StreamSuite4>();
  if (pf == nullptr || effects == nullptr || streams == nullptr || pf->AEGP_GetNewEffectForEffect == nullptr ||
      effects->AEGP_DisposeEffect == nullptr || streams->AEGP_GetNewEffectStreamByIndex == nullptr ||
      streams->AEGP_GetNewStreamValue == nullptr || streams->AEGP_DisposeStreamValue == nullptr ||
      streams->AEGP_DisposeStream == nullptr) {
    return -1;
  }
  const AEGP_PluginID plugin = GetAEGPPluginID();
  StreamLookup lookup{effects, streams};
  A_Err err = pf->AEGP_GetNewEffectForEffect(plugin, in->effect_ref, &lookup.effect);
  if (err == 0) err = streams->AEGP_GetNewEffectStreamByIndex(plugin, lookup.effect, hostIndex, &lookup.stream);
  if (err == 0) {
    const A_Time now{in->current_time, in->time_scale};
    err = streams->AEGP_GetNewStreamValue(plugin, lookup.stream, AEGP_LTimeMode_LayerTime, &now, 0, &lookup.value);
    lookup.hasValue = err == 0;
  }
  if (err != 0) {
    shell.SetErrorStatus(static_cast<short>(err));
    return 0;
  }
  if (lookup.effect == nullptr || lookup.stream == nullptr) return 0;
  return lookup.value.val.layer_id;
}

bool IsLayerUsed(FilterShell& shell, int hostIndex) {
  if (shell.IsSmartFx()) {
    AELayerControl* control = LayerControlAt(shell, hostIndex);
    if (control == nullptr) return false;
    if (control->IsReferenceOnlyLayer()) return GetLayerID(shell, hostIndex) > 0;
    const PF_ParamDef* record = control->GetParamDef();
    return record != nullptr && record->u.ld.reserved0 != nullptr;
  }
  const PF_InData* in = shell.GetInData();
  PF_ParamDef** params = shell.GetParams();
  if (in == nullptr || params == nullptr || hostIndex < 0 || hostIndex >= in->num_params) return false;
  const PF_ParamDef* param = params[hostIndex];
  if (param == nullptr || param->param_type != PF_Param_LAYER) return false;
  const PF_LayerDef& layer = param->u.ld;
  if (IsRunningPRM()) {
    const auto word = reinterpret_cast<uintptr_t>(layer.reserved0);
    return word != 0 && static_cast<uint32_t>(word) != 0xFFFFFFFFu;
  }
  if (IsRunningVDS() == 1) return layer.reserved_long1 >= 0;
  return layer.reserved0 != nullptr;
}
