/*
 * Runs a load button's action and, only when a file was really loaded, asks for a new render
 * through the output flags and, in Premiere, through a changed parameter.
 */
#include "shell/geometry/ExternalFileEvents.h"

#include "shell/FilterShell.h"
#include "shell/common/HostIdentification.h"
#include "shell/controls/AEControl.h"

bool CustomControlEventFilterExternalFileFolder(FilterShell& shell, PF_EventExtra& event, bool* loaded, int paramID) {
  // A control of another type, or none at all, casts to null; *loaded then stays untouched.
  auto* button = dynamic_cast<ExternalFileLoader*>(shell.GetControlByHostIndex(event.effect_win.index));
  if (button == nullptr) return false;
  const bool didLoad = button->LoadExternalFile(shell, event);
  if (loaded != nullptr) *loaded = didLoad;
  if (!didLoad) return true;
  PF_OutData* out = shell.GetOutData();
  const bool premiere = IsRunningPRM();
  if (out != nullptr && (premiere || xIsRunningAE5() || IsRunningFCP() || xIsRunningTVQ())) {
    out->out_flags |= PF_OutFlag_FORCE_RERENDER;
  }
  // Premiere re-renders only when a parameter changed.
  if (premiere) {
    const auto id = static_cast<uint32_t>(paramID);
    // A stored 2.0 becomes 2.1, and each further load adds another 0.1.
    shell.StoreFloatParamValue(id, shell.GetParamFloat(id) + 0.1f);
  }
  return true;
}
