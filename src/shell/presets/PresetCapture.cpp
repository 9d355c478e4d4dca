#include "shell/presets/PresetCapture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/presets/PresetConvert.h"
#include "shell/FilterShell.h"
#include "shell/presets/FreehandCurvePresets.h"
#include "shell/presets/PresetKeyframes.h"

using namespace krv::presets;
// The shell declares a ControlData of its own hooks; the preset record is this one.
using PresetRecord = krv::presets::ControlData;

namespace {

// The host record at a host index of the call, or null.
PF_ParamDef* HostRecordAt(FilterShell& shell, long hostIndex) {
  const PF_InData* in = shell.GetInData();
  PF_ParamDef** params = shell.GetParams();
  if (in == nullptr || params == nullptr || hostIndex < 0 || hostIndex >= in->num_params) return nullptr;
  return params[hostIndex];
}

bool StoreHostValue(FilterShell& shell, PresetParametersBase& preset, int32_t id, const PF_ParamDef& record) {
  const std::string name(record.name, strnlen(record.name, sizeof record.name));
  const uint32_t type = static_cast<uint32_t>(record.param_type);
  switch (record.param_type) {
    case PF_Param_FIX_SLIDER: return preset.SetFixSliderValue(id, name, record.u.fd.value, type);
    case PF_Param_ANGLE: return preset.SetAngleValue(id, name, record.u.ad.value, type);
    case PF_Param_CHECKBOX: return preset.SetCheckboxValue(id, name, record.u.bd.value, type);
    case PF_Param_POPUP: return preset.SetPopupValue(id, name, record.u.pd.value, type);
    case PF_Param_COLOR: {
      const PF_Pixel& c = record.u.cd.value;
      return preset.SetColorValue(id, name, c.alpha, c.red, c.green, c.blue, type);
    }
    case PF_Param_POINT:
      if (!shell.SavePointControlsToPreset()) return false;
      return preset.SetPointValue(id, name,
                                  PixelToStoredPoint(record.u.td.x_value, static_cast<double>(shell.FullResPixelWidth())),
                                  PixelToStoredPoint(record.u.td.y_value, static_cast<double>(shell.FullResPixelHeight())),
                                  type);
    case PF_Param_CUSTOM: return preset.SetCustomValue(id, name, type);
    case PF_Param_ARBITRARY_DATA: return preset.SetArbitraryValue(id, name, type);
    case PF_Param_PATH: return preset.SetAEPathValue(id, name, type);
    default: return false;
  }
}

// The stored value into the host record; true when the record changed. Values from files
// are kept within what the host record can hold.
bool LoadHostValue(FilterShell& shell, const PresetRecord& stored, bool keepAlpha, PF_ParamDef& record) {
  const ControlValue& value = stored.value;
  switch (record.param_type) {
    case PF_Param_FIX_SLIDER: {
      const PF_Fixed v = std::clamp(value.second, record.u.fd.valid_min, record.u.fd.valid_max);
      if (v == record.u.fd.value) return false;
      record.u.fd.value = v;
      return true;
    }
    case PF_Param_ANGLE:
      if (value.second == record.u.ad.value) return false;
      record.u.ad.value = value.second;
      return true;
    case PF_Param_CHECKBOX: {
      const int32_t v = value.first != 0 ? 1 : 0;
      if (v == record.u.bd.value) return false;
      record.u.bd.value = v;
      return true;
    }
    case PF_Param_POPUP: {
      const int32_t v = std::clamp<int32_t>(value.first, 1, std::max<int32_t>(1, record.u.pd.num_choices));
      if (v == record.u.pd.value) return false;
      record.u.pd.value = v;
      return true;
    }
    case PF_Param_COLOR:
      record.u.cd.value = PF_Pixel{keepAlpha ? record.u.cd.value.alpha : value.alpha, value.red, value.green,
                                   value.blue};
      return true;
    case PF_Param_POINT: {
      const PF_Fixed x = StoredPointToPixel(value.second, static_cast<double>(shell.FullResPixelWidth()));
      const PF_Fixed y = StoredPointToPixel(value.third, static_cast<double>(shell.FullResPixelHeight()));
      if (x == record.u.td.x_value && y == record.u.td.y_value) return false;
      record.u.td.x_value = x;
      record.u.td.y_value = y;
      return true;
    }
    default: return false;
  }
}

}  // namespace

void CopyAEParametersToPreset(FilterShell& shell, PresetParametersBase& preset, long eventArgument,
                              CustomButtonEvent event) {
  shell.SaveSpecialPresetBlocks(static_cast<int>(eventArgument), event);
  shell.PrepareParamsIfNecessary();
  const char* filterName = shell.GetFilterPresetName();
  preset.SetFilterName(filterName != nullptr ? filterName : "");
  preset.mSharesLightRays = shell.SharesLightRaysPresets();
  const PF_InData* in = shell.GetInData();
  if (in != nullptr && in->time_scale != 0 && in->total_time > 0)
    preset.mDuration = static_cast<double>(in->total_time) / in->time_scale;

  int32_t notStored = 0;
  for (int i = 0; i < shell.GetNumberOfParams(); ++i) {
    const long hostIndex = shell.GetHostIndex(i);
    const int32_t id = shell.MapControlID(static_cast<short>(i));
    const PF_ParamDef* record = HostRecordAt(shell, hostIndex);
    const bool skipped = record == nullptr || (shell.IsMotionTrackerParam(id) && !shell.LoadsMTParamsInPresets()) ||
                         shell.SkipAddingParamToPreset(id);
    if (skipped || !StoreHostValue(shell, preset, id, *record)) {
      ++notStored;
      continue;
    }
    preset.Records().back().hostIndex = static_cast<uint32_t>(hostIndex);
  }
  preset.mNotStoredCount = notStored;
}

uint32_t ApplyPresetToHost(FilterShell& shell, const PresetParametersBase& preset,
                           const std::function<bool(int32_t identifier)>& accept, int32_t loadKind) {
  if (preset.Records().empty()) return kPresetEmpty;
  shell.PrepareParamsIfNecessary();
  const bool xml = preset.GetPresetFileType() == 1;
  const PresetImportOptions options{preset.mStretch, preset.mAtCurrentFrame};
  const FreehandCurvePresetHooks& curves = GetFreehandCurvePresetHooks();
  StoreFreehandBlockList(shell, preset.mFreehandBlocks, loadKind);
  for (const PresetRecord& stored : preset.Records()) {
    if (accept && !accept(stored.identifier)) continue;
    const long controlNumber = shell.GetControlNumber(static_cast<uint32_t>(stored.identifier));
    PF_ParamDef* record = controlNumber < 1 ? nullptr : HostRecordAt(shell, shell.GetHostIndex(controlNumber));
    if (record == nullptr) continue;
    if (stored.type != kTypeUnset && stored.type != static_cast<uint32_t>(record->param_type)) continue;
    const long hostIndex = shell.GetHostIndex(controlNumber);
    if (preset.mAnimated) DeleteAllKeyframesForOneParameter(shell, hostIndex);
    if (preset.mAnimated && !stored.keyFrames.empty()) {
      CopyOnePresetParameterToHostAnimated(shell, hostIndex, stored, preset.mDuration, options);
      continue;
    }
    if (record->param_type == PF_Param_ARBITRARY_DATA) {
      if (!stored.customData.empty() && curves.applyCurve != nullptr)
        curves.applyCurve(shell, stored.identifier, stored.customData);
      continue;
    }
    // After its key frames were deleted a parameter takes its static value whatever it held.
    if (LoadHostValue(shell, stored, xml, *record) || preset.mAnimated)
      record->uu.change_flags |= PF_ChangeFlag_CHANGED_VALUE;
  }
  return kPresetNoError;
}
