/*
 * Reads and writes preset names in the instance's shell data. Reading and setting resolve key 0 to
 * the event's parameter first; clearing does not, since there 0 means all.
 */
#include "shell/presets/PresetNames.h"

#include "shell/FilterShell.h"
#include "shell/sequence/SequenceDataAccess.h"

namespace krv::presets {

namespace {

uint32_t ResolveKey(FilterShell& shell, uint32_t key) {
  if (key != 0) return key;
  const int index = shell.GetEventParamIndex();
  // Index 0 or below counts as no parameter, and the callers then store or find nothing.
  return index > 0 ? static_cast<uint32_t>(index) : 0;
}

}  // namespace

std::string GetCurrentPresetName(FilterShell& shell, uint32_t key, bool useDefault) {
  const ShellData* data = GetCurrentShellData(shell);
  key = ResolveKey(shell, key);
  if (data != nullptr && key != 0) {
    // Looked up with find so that reading adds no entry; an emptied name counts as missing.
    const auto found = data->PresetNames().find(key);
    if (found != data->PresetNames().end() && !found->second.empty()) return found->second;
  }
  return useDefault ? kDefaultPresetName : "";
}

void SetCurrentPresetName(FilterShell& shell, uint32_t key, const std::string& name) {
  ShellData* data = GetCurrentShellData(shell);
  key = ResolveKey(shell, key);
  if (data == nullptr || key == 0) return;
  data->PresetNames()[key] = name.empty() ? kDefaultPresetName : name;
}

void ClearCurrentPresetName(FilterShell& shell, uint32_t key) {
  ShellData* data = GetCurrentShellData(shell);
  if (data == nullptr) return;
  if (key == 0) {
    data->PresetNames().clear();
  } else {
    // The entry stays, or is created, with an empty name.
    data->PresetNames()[key].clear();
  }
}

}  // namespace krv::presets
