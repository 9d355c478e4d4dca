// The parameter commands the command switch hands over (the defaults of its hooks).
#include "shell/FilterShell.h"
#include "shell/ShellHooks.h"
#include "shell/controls/AEControl.h"

PF_Err RunParamsSetup(FilterShell& shell) { return shell.ParamsSetup(); }

PF_Err RunPrepareParams(FilterShell& shell) { return shell.PrepareParams(); }

PF_Err RunPrepareEvent(FilterShell& shell) {
  if (const PF_Err err = shell.PrepareParams(); err != 0) return err;
  return shell.DoInitKeyFrame();
}

PF_Err RunSupervisorControls(FilterShell& shell) { return shell.HandleSupervisorControls(); }

PF_Err RunControlEvent(FilterShell& shell, int hostIndex) {
  AEControl* control = shell.GetControlByHostIndex(hostIndex);
  return control != nullptr ? static_cast<PF_Err>(control->HandleEvent(shell.GetEventExtra())) : 0;
}

PF_Err RunArbitraryCallback(FilterShell& shell) {
  const PF_ArbParamsExtra* extra = shell.GetArbExtra();
  if (extra == nullptr) return 0;
  // A control made for the parameter alone answers when it can be made; otherwise the
  // prepared control at that host index.
  if (AEControl* made = shell.BlindCreateControl(extra->id)) {
    const auto err = static_cast<PF_Err>(made->HandleArbitraryCallback());
    delete made;
    return err;
  }
  AEControl* control = shell.GetControlByHostIndex(extra->id);
  return control != nullptr ? static_cast<PF_Err>(control->HandleArbitraryCallback()) : 0;
}

void RecordControlHostID(uint32_t applId) { AEControl::sHostID = applId; }
