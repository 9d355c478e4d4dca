// Changes to the host's records of the current call. Each write sets the changed-value flag
// so the host takes the new value; records of another kind are left alone.
#include <cmath>

#include "shell/FilterShell.h"
#include "shell/common/HostIdentification.h"
#include "shell/controls/FixedConversion.h"
#include "shell/params/ShellParamState.h"

namespace {

// The host record of the identifier's control when the control number is at least
// minControl and the record exists; null otherwise.
PF_ParamDef* HostRecord(FilterShell& shell, uint32_t id, long minControl) {
  if (!shell.HasControlList()) shell.PrepareParams();
  const long controlNumber = shell.GetControlNumber(id);
  if (controlNumber < minControl) return nullptr;
  const long hostIndex = shell.GetHostIndex(controlNumber);
  const PF_InData* in = shell.GetInData();
  PF_ParamDef** params = shell.GetParams();
  if (hostIndex < 0 || params == nullptr || in == nullptr || hostIndex >= in->num_params) return nullptr;
  return params[hostIndex];
}

bool IsSliderOrAngle(const PF_ParamDef* record) {
  return record != nullptr && (record->param_type == PF_Param_FIX_SLIDER || record->param_type == PF_Param_ANGLE);
}

// Slider and angle records hold their value in different union members.
PF_Fixed& FixedValue(PF_ParamDef& record) {
  return record.param_type == PF_Param_ANGLE ? record.u.ad.value : record.u.fd.value;
}

void MarkChanged(PF_ParamDef& record) { record.uu.change_flags |= PF_ChangeFlag_CHANGED_VALUE; }

uint8_t ChannelByte(float v) {
  if (std::isnan(v)) v = 1.0f;
  v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
  return static_cast<uint8_t>(std::lround(v * 255.0f));
}

}  // namespace

void FilterShell::StoreFloatParamValue(uint32_t id, float value) {
  PF_ParamDef* record = HostRecord(*this, id, 1);
  if (!IsSliderOrAngle(record)) return;
  FixedValue(*record) = FloatToFixed(value);
  MarkChanged(*record);
}

void FilterShell::StoreColorParamValue(uint32_t id, const NormalizedPix& colour) {
  PF_ParamDef* record = HostRecord(*this, id, 1);
  if (record == nullptr || record->param_type != PF_Param_COLOR) return;
  record->u.cd.value = PF_Pixel{ChannelByte(colour.alpha), ChannelByte(colour.red), ChannelByte(colour.green),
                                ChannelByte(colour.blue)};
  MarkChanged(*record);
}

void FilterShell::StoreColorParamValue(uint32_t id, Pix32 colour) {
  PF_ParamDef* record = HostRecord(*this, id, 1);
  if (record == nullptr || record->param_type != PF_Param_COLOR) return;
  record->u.cd.value = PF_Pixel{colour.alpha, colour.red, colour.green, colour.blue};
  MarkChanged(*record);
}

void FilterShell::StoreCheckboxParamValue(uint32_t id, bool on) {
  PF_ParamDef* record = HostRecord(*this, id, 1);
  if (record == nullptr || record->param_type != PF_Param_CHECKBOX) return;
  record->u.bd.value = on ? 1 : 0;
  MarkChanged(*record);
}

void FilterShell::StorePopupParamValue(uint32_t id, unsigned choice) {
  PF_ParamDef* record = HostRecord(*this, id, 1);
  if (record == nullptr || record->param_type != PF_Param_POPUP) return;
  record->u.pd.value = static_cast<int32_t>(choice + 1);
  MarkChanged(*record);
}

void FilterShell::StoreFX_D_PointParamValue(uint32_t id, const FX_D_Point& point) {
  const double coordinates[3] = {point.x, point.y, point.z};
  for (uint32_t k = 0; k < 3; ++k) {
    PF_ParamDef* record = HostRecord(*this, id + k, 1);
    if (!IsSliderOrAngle(record)) continue;
    FixedValue(*record) = FloatToFixed(static_cast<float>(coordinates[k]));
    MarkChanged(*record);
  }
}

void FilterShell::SetIntParam(uint32_t id, int value) {
  PF_ParamDef* record = HostRecord(*this, id, 0);
  if (record == nullptr) return;
  int32_t* target = nullptr;
  int32_t wanted = value;
  if (record->param_type == PF_Param_CHECKBOX) {
    target = &record->u.bd.value;
  } else if (record->param_type == PF_Param_POPUP) {
    target = &record->u.pd.value;
    wanted = value + 1;
  }
  if (target == nullptr || *target == wanted) return;
  *target = wanted;
  MarkChanged(*record);
}

void FilterShell::SetFloatParam(uint32_t id, float value) {
  PF_ParamDef* record = HostRecord(*this, id, 0);
  if (!IsSliderOrAngle(record)) return;
  const PF_Fixed fixed = FloatToFixed(value);
  if (FixedValue(*record) == fixed) return;
  FixedValue(*record) = fixed;
  MarkChanged(*record);
}

void FilterShell::SetIntSliderParam(uint32_t id, int value) {
  PF_ParamDef* record = HostRecord(*this, id, 0);
  if (record == nullptr || record->param_type != PF_Param_FIX_SLIDER) return;
  if (std::lround(GetParamFloat(id)) == value) return;
  record->u.fd.value = FloatToFixed(static_cast<double>(value));
  MarkChanged(*record);
}

void FilterShell::SetPointParam(uint32_t id, float x, float y) {
  PF_ParamDef* record = HostRecord(*this, id, 0);
  if (record == nullptr || record->param_type != PF_Param_POINT) return;
  if (mCommand == PF_Cmd_EVENT && (xIsRunningAE5() || (IsRunningPRM() && !IsRunningPRMCS4()))) {
    const float dx = GetDownsampleX();
    const float dy = GetDownsampleY();
    if (dx != 0.0f) x /= dx;
    if (dy != 0.0f) y /= dy;
  }
  const PF_Fixed fx = FloatToFixed(x);
  const PF_Fixed fy = FloatToFixed(y);
  if (fx == record->u.td.x_value && fy == record->u.td.y_value) return;
  record->u.td.x_value = fx;
  record->u.td.y_value = fy;
  MarkChanged(*record);
}
