/*
 * Turns a chosen file into a preset object whose kind follows from the file's name, then joins it
 * to the capture or the apply step. A load reads and checks first and touches the host's
 * parameters last, so an earlier exit changes nothing.
 */
#include "shell/presets/PresetFiles.h"

#include <string>

#include "platform/files/FileDescriptor.h"
#include "platform/presets/PresetParameters.h"
#include "platform/strings/StringLists.h"
#include "shell/Alerts.h"
#include "shell/FilterShell.h"
#include "shell/presets/PresetCapture.h"
#include "shell/presets/ShellPresetHooks.h"

using namespace krv::presets;

namespace {

// The preset kind of the file's name; an unknown kind shows its alert.
std::unique_ptr<PresetParametersBase> NewPresetFor(FilterShell& shell, const FileDescriptor& file,
                                                   const ShellPresetHooks& hooks) {
  std::unique_ptr<PresetParametersBase> preset =
      NewPresetForFileName(file.GetName(), hooks, shell.GetNumberOfParams(), false);
  if (!preset) DoPostAlert(kAlertUnsupportedPresetType);
  return preset;
}

}  // namespace

bool SavePresetFile(FilterShell& shell, FileDescriptor& file, const std::vector<int32_t>* identifiers,
                    const char* label) {
  // Declared before the preset, which is built with it, so that it is destroyed after the preset.
  ShellPresetHooks hooks(shell);
  std::unique_ptr<PresetParametersBase> preset = NewPresetFor(shell, file, hooks);
  if (!preset) return false;
  // The preset is named after its file.
  const std::string name = file.GetName();
  // Only the last extension goes: "Warm.Glow.kvp" becomes "Warm.Glow". A name without a dot is
  // kept whole.
  preset->SetPresetName(name.substr(0, name.rfind('.')));
  CopyAEParametersToPreset(shell, *preset);
  // Must follow the capture, which sets the filter's own name and would overwrite the label.
  if (label != nullptr) preset->SetFilterName(label);
  return preset->Write(file, identifiers);
}

bool LoadPresetFile(FilterShell& shell, FileDescriptor& file, bool noDialog,
                    const std::function<bool(int32_t identifier)>& accept, int32_t loadKind) {
  ShellPresetHooks hooks(shell);
  std::unique_ptr<PresetParametersBase> preset = NewPresetFor(shell, file, hooks);
  if (!preset) return false;
  if (!preset->Read(file, noDialog)) {
    preset->PostErrorMessage();
    return false;
  }
  // A group's file may carry a label in place of the filter's name, so the name is checked for
  // whole-filter loads only.
  if (loadKind == kLoadWholeFilter && !preset->ValidatePresetMatchname(hooks)) {
    preset->PostErrorMessage();
    return false;
  }
  preset->mError = ApplyPresetToHost(shell, *preset, accept, loadKind);
  if (preset->mError != kPresetNoError) {
    preset->PostErrorMessage();
    return false;
  }
  return true;
}
