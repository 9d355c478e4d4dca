#include "shell/presets/PresetCapture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/presets/PresetConvert.h"
#include "shell/FilterShell.h"
#include "shell/common/HostIdentification.h"
#include "shell/presets/ArbitraryPresetKinds.h"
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

// The frame points are stored as fractions of: the full-resolution layer, or under Final Cut
// (with an output of some width) and in events of Premiere Pro CS5 the frame of the call.
void PointFrame(FilterShell& shell, double& width, double& height) {
  const PF_LayerDef* output = shell.GetOutput();
  const bool event = shell.GetCommand() == PF_Cmd_EVENT;
  if ((IsRunningFCP() && output != nullptr && output->width != 0) || (event && IsRunningPRMCS5())) {
    width = static_cast<double>(shell.GetLayerWidth());
    height = static_cast<double>(shell.GetLayerHeight());
  } else {
    width = static_cast<double>(shell.FullResPixelWidth());
    height = static_cast<double>(shell.FullResPixelHeight());
  }
}

// A point of the host record as stored thousandths; events of Premiere Pro CS4 report points
// that need the host's correction first.
void StoredPoint(FilterShell& shell, const PF_PointDef& point, int32_t& x, int32_t& y) {
  double width = 0.0, height = 0.0;
  PointFrame(shell, width, height);
  PF_Fixed px = point.x_value, py = point.y_value;
  if (shell.GetCommand() == PF_Cmd_EVENT && IsRunningPRMCS4() && !IsRunningPRMCS5()) {
    px = ToFixed16(shell.WorkAroundPRMCS4BugRaw2CorrectedPoint(px / 65536.0f, static_cast<int>(width),
                                                               shell.GetDownsampleX()));
    py = ToFixed16(shell.WorkAroundPRMCS4BugRaw2CorrectedPoint(py / 65536.0f, static_cast<int>(height),
                                                               shell.GetDownsampleY()));
  }
  x = PixelToStoredPoint(px, width);
  y = PixelToStoredPoint(py, height);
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
    case PF_Param_POINT: {
      if (!shell.SavePointControlsToPreset()) return false;
      int32_t x = 0, y = 0;
      StoredPoint(shell, record.u.td, x, y);
      return preset.SetPointValue(id, name, x, y, type);
    }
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
      double width = 0.0, height = 0.0;
      PointFrame(shell, width, height);
      const PF_Fixed x = StoredPointToPixel(value.second, width);
      const PF_Fixed y = StoredPointToPixel(value.third, height);
      if (x == record.u.td.x_value && y == record.u.td.y_value) return false;
      record.u.td.x_value = x;
      record.u.td.y_value = y;
      return true;
    }
    default: return false;
  }
}

// Presets of filters that once numbered their own parameters 1 to 63 were written with
// either numbering: plain, or within group 0x95.
constexpr int32_t kSmallNumberGroup = 0x950000;
constexpr int32_t kSmallNumberCount = 64;

// The identifier a stored record loads into and its host record, or a null record when the
// filter has no control for it. A filter that converts small numbers tries the other
// numbering of an identifier it lacks; one that does not never loads identifier 1, which
// there is the preset header.
PF_ParamDef* ResolveStoredIdentifier(FilterShell& shell, int32_t stored, int32_t& identifier, long& hostIndex) {
  const bool converts = shell.ConvertsKRVSmallNumberParams();
  const auto recordOf = [&](int32_t id) -> PF_ParamDef* {
    const long controlNumber = shell.GetControlNumber(static_cast<uint32_t>(id));
    if (controlNumber < 1) return nullptr;
    hostIndex = shell.GetHostIndex(controlNumber);
    return HostRecordAt(shell, hostIndex);
  };
  identifier = stored;
  if (!converts && stored == 1) return nullptr;
  if (PF_ParamDef* record = recordOf(stored)) return record;
  if (!converts) return nullptr;
  if (stored > 0 && stored < kSmallNumberCount)
    identifier = stored + kSmallNumberGroup;
  else if (stored > kSmallNumberGroup && stored < kSmallNumberGroup + kSmallNumberCount)
    identifier = stored - kSmallNumberGroup;
  else
    return nullptr;
  return recordOf(identifier);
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
  shell.CallPresetCallback(preset);
  preset.mNotStoredCount = notStored;
}

uint32_t ApplyPresetToHost(FilterShell& shell, const PresetParametersBase& preset,
                           const std::function<bool(int32_t identifier)>& accept, int32_t loadKind) {
  if (preset.Records().empty()) return kPresetEmpty;
  shell.PrepareParamsIfNecessary();
  const bool xml = preset.GetPresetFileType() == 1;
  const PresetImportOptions options{preset.mStretch, preset.mAtCurrentFrame};
  StoreFreehandBlockList(shell, preset.mFreehandBlocks, loadKind);
  for (const PresetRecord& stored : preset.Records()) {
    int32_t identifier = 0;
    long hostIndex = -1;
    PF_ParamDef* record = ResolveStoredIdentifier(shell, stored.identifier, identifier, hostIndex);
    if (record == nullptr || (accept && !accept(identifier))) continue;
    if (stored.type != kTypeUnset && stored.type != static_cast<uint32_t>(record->param_type)) continue;
    if (preset.mAnimated) DeleteAllKeyframesForOneParameter(shell, hostIndex);
    if (preset.mAnimated && !stored.keyFrames.empty()) {
      CopyOnePresetParameterToHostAnimated(shell, hostIndex, stored, preset.mDuration, options);
      continue;
    }
    if (record->param_type == PF_Param_ARBITRARY_DATA) {
      if (!stored.customData.empty()) ApplyArbitraryPresetValue(shell, identifier, stored.customData);
      continue;
    }
    // After its key frames were deleted a parameter takes its static value whatever it held.
    if (LoadHostValue(shell, stored, xml, *record) || preset.mAnimated)
      record->uu.change_flags |= PF_ChangeFlag_CHANGED_VALUE;
  }
  return kPresetNoError;
}
