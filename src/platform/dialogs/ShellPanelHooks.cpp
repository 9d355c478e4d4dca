/*
 * Connects the shell to the platform's dialogs: option and preset requests run through three
 * function hooks, and alerts go to whichever UI provider is current when raised.
 */
#include "platform/dialogs/ShellPanelHooks.h"

#include "compat/ui/UiProvider.h"
#include "platform/dialogs/OptionPanels.h"
#include "shell/ShellHooks.h"
#include "host/AlertSink.h"

void SetPanelShellHooks(ShellHooks& hooks) {
  hooks.runOptionsDialog = RunOptionsDialogPanel;
  hooks.runPresetSavePanel = RunPresetTypePanel;
  hooks.runPresetLoadPanel = RunPresetLoadOptionsPanel;
}

void RouteShellAlertsToUi() {
  SetAlertReceiver([](const std::string& title, const std::string& text) { ui::CurrentUi().Alert(title, text); });
}
