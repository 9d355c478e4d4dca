// The filter shell's answers to the preset questions a filter may override: the parameters
// a preset never stores, the motion tracker's group and whether a point may be stored.
#include "platform/presets/PresetGroups.h"
#include "shell/FilterShell.h"
#include "shell/controls/AEControl.h"

bool FilterShell::SkipAddingParamToPreset(int id) { return krv::presets::SkipAddingParamToPresetDefault(id); }

bool FilterShell::IsMotionTrackerParam(int id) { return krv::presets::IsMotionTrackerParamDefault(id); }

bool FilterShell::AllowParameterSaveToPreset(int id) {
  if (SavePointControlsToPreset()) return true;
  AEControl* control = GetParamControl(static_cast<uint32_t>(id));
  return control == nullptr || control->OwnRecord().param_type != PF_Param_POINT;
}
