// Where the command switch hands work to subsystems built on the shell: parameter setup and
// control preparation, sequence data, the render entry, arbitrary-data callbacks, control
// events, the options panel and the picture cache. Each installs its hook at start-up; a
// missing hook leaves the command doing nothing (result 0).
#pragma once

#include <cstdint>

#include "aesdk/aesdk.h"

class FilterShell;
class PresetError;
class AEDrawContext;

// The parameter commands (shell/params): the defaults of the parameter hooks.
PF_Err RunParamsSetup(FilterShell& shell);
PF_Err RunPrepareParams(FilterShell& shell);
PF_Err RunPrepareEvent(FilterShell& shell);
PF_Err RunSupervisorControls(FilterShell& shell);
PF_Err RunControlEvent(FilterShell& shell, int hostIndex);
// The host's request about an arbitrary-data value, answered by that parameter's control.
PF_Err RunArbitraryCallback(FilterShell& shell);
PF_Err SequenceDataCommand(FilterShell& shell, PF_Cmd cmd);
void RecordControlHostID(uint32_t applId);
// The drawing context over the host's drawing suites (shell/controls).
AEDrawContext* CreateAEDrawContext(FilterShell& shell, PF_EventExtra* event);
void DeleteAEDrawContext(AEDrawContext* context);

struct ShellHooks {
  PF_Err (*paramsSetup)(FilterShell& shell) = &RunParamsSetup;
  PF_Err (*prepareParams)(FilterShell& shell) = &RunPrepareParams;
  // Prepares the controls and the render-time key frame for an event.
  PF_Err (*prepareEvent)(FilterShell& shell) = &RunPrepareEvent;
  // Contextual and supervisor controls: enabling, disabling and renaming after a change.
  PF_Err (*handleSupervisorControls)(FilterShell& shell) = &RunSupervisorControls;
  // The four sequence commands: setup, resetup, flatten and setdown of the sequence data.
  PF_Err (*sequenceCommand)(FilterShell& shell, PF_Cmd cmd) = &SequenceDataCommand;
  PF_Err (*render)(FilterShell& shell) = nullptr;
  PF_Err (*arbitraryCallback)(FilterShell& shell) = &RunArbitraryCallback;
  // The control at a host index handles an effect-window event.
  PF_Err (*controlEvent)(FilterShell& shell, int hostIndex) = &RunControlEvent;
  // Runs the modal options panel: 1 for OK, with the multi-processing choice.
  int (*runOptionsDialog)(bool& multiProcessing) = nullptr;
  // The preset save-options panel: 0 or less cancels, 1 static, 2 animated.
  int (*runPresetSavePanel)() = nullptr;
  // The preset load-options panel, started with the remembered choices; answers whether it
  // ended with OK and each choice (1 when ticked).
  bool (*runPresetLoadPanel)(bool preserveTiming, bool atCurrentFrame, int& preserveChoice,
                             int& currentFrameChoice) = nullptr;
  void (*clearPresetError)(PresetError& error) = nullptr;
  // Draws the error frame of a failed render into the output (message 3 or 25).
  PF_Err (*renderErrorFrame)(FilterShell& shell, short code) = nullptr;
  // Records the host's application id for the control classes.
  void (*setControlHostID)(uint32_t applId) = &RecordControlHostID;
  // Draw contexts of overlays and custom controls.
  AEDrawContext* (*createDrawContext)(FilterShell& shell, PF_EventExtra* event) = &CreateAEDrawContext;
  void (*deleteDrawContext)(AEDrawContext* context) = &DeleteAEDrawContext;
  // The choice of the visible Combustion field-rendering popup (1 "On", 2 "Off", 3 "Video
  // Frame Rates"), -1 when it is hidden.
  int (*combustionFieldRenderingChoice)(FilterShell& shell) = nullptr;
  // SMART_PRE_RENDER: the rectangle negotiation with the host.
  PF_Err (*smartPreRender)(FilterShell& shell, PF_PreRenderExtra* extra) = nullptr;
  // Builds the composition-window overlay widget for a (non-null) event, lets the filter
  // adjust it and hands it the event; answers whether the widget handled it.
  bool (*compWindowOverlayEvent)(FilterShell& shell, PF_EventExtra& event) = nullptr;
};

void InstallShellHooks(const ShellHooks& hooks);
const ShellHooks& GetShellHooks();

// Resources of a type in the plug-in (Final Cut generators); none on this platform unless a
// test installs a counter.
using PluginResourceCounter = int (*)(uint32_t type);
void SetPluginResourceCounter(PluginResourceCounter counter);
int CountPluginResources(uint32_t type);

void SetControlHostID(uint32_t applId);
void ClearPresetError(PresetError& error);

// The AEGP plug-in identifier registered at global setup.
void SetAEGPPluginID(int32_t id);
int32_t GetAEGPPluginID();

// Locks and unlocks a handle through the host's callbacks, or as one of the suite's own
// Memory Manager handles where the host offers none.
void LockShellHandle(const PF_InData* in, PF_Handle handle);
void UnlockShellHandle(const PF_InData* in, PF_Handle handle);
