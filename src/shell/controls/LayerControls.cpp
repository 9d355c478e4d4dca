/*
 * Declares layer parameters to the host, adapting the default layer and the control ID to the host
 * that is running.
 */
#include "shell/controls/LayerControls.h"

#include "shell/FilterShell.h"
#include "shell/common/HostIdentification.h"

AELayerControl::AELayerControl(long controlNumber, const char* name, int64_t dephault)
    : AEControl(controlNumber, name, kNoParamID, kNoParamID), mDefaultLayer(dephault) {
  mParamDef.param_type = PF_Param_LAYER;
}

long AELayerControl::Param_Setup() {
  // Final Cut Pro gets 0, no layer, whatever default was asked for.
  mParamDef.u.ld.dephault = IsRunningFCP() ? 0 : static_cast<int32_t>(mDefaultLayer);
  mParamDef.flags &= ~PF_ParamFlag_CANNOT_TIME_VARY;
  // Layers may change over time but have no values in between, so keyframes hold.
  mParamDef.flags |= PF_ParamFlag_CANNOT_INTERP;
  return mOwner != nullptr ? mOwner->AddParam(this, mParamDef) : 0;
}

void AELayerControl::SetControlID(long id) {
  // Combustion numbers its layers itself, so the caller's ID is dropped before the base class
  // stores it.
  if (xIsRunningCombustion() && mOwner != nullptr) id = mOwner->GetNextCombustionLayerParamNo();
  AEControl::SetControlID(id);
}

TVQOnlyLayerControl::TVQOnlyLayerControl(long controlNumber) : AELayerControl(controlNumber, "Input Layer", -1) {
  mTVQOnly = true;
}

AEInputLayerControl::AEInputLayerControl(long controlNumber)
    : AEControl(controlNumber, nullptr, kNoParamID, kNoParamID) {
  mParamDef.param_type = PF_Param_LAYER;
}
