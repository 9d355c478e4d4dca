/*
 * Fills three of the shell's hooks with panel functions and sends alerts, including those raised
 * by the preset code, to whichever UI provider is current when each alert is shown.
 */
#include "shell/common/ShellPanelHooks.h"

#include "compat/ui/UiProvider.h"
#include "host/AlertSink.h"
#include "platform/dialogs/OptionPanels.h"
#include "platform/presets/PresetAlerts.h"
#include "shell/ShellHooks.h"

void SetPanelShellHooks(ShellHooks& hooks) {
  hooks.runOptionsDialog = RunOptionsDialogPanel;
  hooks.runPresetSavePanel = RunPresetTypePanel;
  hooks.runPresetLoadPanel = RunPresetLoadOptionsPanel;
}

void RouteShellAlertsToUi() {
  SetAlertReceiver([](const std::string& title, const std::string& text) { ui::CurrentUi().Alert(title, text); });
  krv::presets::SetPresetAlertShower(&ShowAlert);
}
