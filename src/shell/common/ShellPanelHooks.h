// Connects the plug-in shell to the panels: its options and preset panel hooks run the
// suite's panels, and its alerts go to the UI provider.
#pragma once

struct ShellHooks;

// Fills the options-dialog, preset-type and preset-load-options hooks; the other hooks are
// left as they are.
void SetPanelShellHooks(ShellHooks& hooks);
// The shell's alerts, the preset formats' among them, reach the installed UI provider
// (standard error by default).
void RouteShellAlertsToUi();
