/*
 * Wires shell functions into the service table and hook slots through which the image core and
 * other shell parts reach them. InstallShellServices does all the wiring, and a constant
 * initialised at load runs it without an explicit caller. The four small option functions are the
 * adapters through which the image core creates, deletes, reads and changes effect options.
 */
#include "shell/ShellServices.h"

#include "image/PixWorldServices.h"
#include "lighting/LightApply.h"
#include "shell/common/ShellPanelHooks.h"
#include "pixelops/mix/ProcessMapCompositor.h"
#include "pixelops/rows/LevelsGammaLookup.h"
#include "platform/dialogs/ProgressPanel.h"
#include "platform/lang/UTranslate.h"
#include "shell/controls/ControlServices.h"
#include "shell/sequence/SupervisionAccess.h"
#include "shell/ShellCustomControls.h"
#include "shell/ShellHooks.h"
#include "shell/camera/CompositionLights.h"
#include "shell/common/EffectOptions.h"
#include "shell/common/HostIdentification.h"
#include "shell/curve/FreehandCurvePresets.h"
#include "shell/geometry/TimeQueries.h"
#include "shell/masks/PathControlGroup.h"
#include "shell/params/CustomControlFactory.h"
#include "shell/presets/PresetNames.h"
#include "shell/sequence/SequenceSeams.h"

namespace {

// Options made here must come back through DeleteOptions, which pairs the delete with this new.
EffectOptions* CreateOptions() { return new EffectOptions(); }
void DeleteOptions(EffectOptions* options) { delete options; }
// Null options read as false, and a stored number other than 0 reads as true, so 2 counts as on.
bool GetBoolOption(const EffectOptions* options, uint32_t id) {
  return options != nullptr && options->GetOptionValue(id).Int() != 0;
}
// Null options are ignored; otherwise exactly 1 or 0 is stored.
void SetBoolOption(EffectOptions* options, uint32_t id, bool value) {
  if (options != nullptr) options->SetOptionValue(id, ParameterValue::FromInt(value ? 1 : 0));
}

// The module installs them when it loads; the test programs call InstallShellServices.
const bool sInstalledAtLoad = (InstallShellServices(), true);

}  // namespace

void InstallShellServices() {
  PixWorldServices& services = GetPixWorldServices();
  services.createEffectOptions = &CreateOptions;
  services.deleteEffectOptions = &DeleteOptions;
  services.getBoolOption = &GetBoolOption;
  services.setBoolOption = &SetBoolOption;
  // Panels and alerts go through the UI provider (headless unless a host installs another).
  ShellHooks hooks = GetShellHooks();
  // The local copy goes through the panel setup before it is installed, so these two calls must
  // keep their order.
  SetPanelShellHooks(hooks);
  InstallShellHooks(hooks);
  RouteShellAlertsToUi();
  // Passed as a function, so the question is put to the host when the query runs, not now.
  SetHostHidesProgressPanelQuery(&IsRunningPRMCS5);
  // Parameter names and popup items in the user's language.
  InstallControlTranslation(ControlTranslation{&UTranslate::GetTranslation, &UTranslate::TranslateCString});
  InstallSequenceSupervisionAccess();
  SetLevelsGammaLookupMaker(&MakeLevelsGammaLookup);
  freehand::InstallFreehandCurvePresets();
  SequenceDataSeams sequenceSeams;
  sequenceSeams.getTimeStep = &SequenceLayerTimeStep;
  sequenceSeams.clearCurrentPresetName = &krv::presets::ClearCurrentPresetName;
  InstallSequenceDataSeams(sequenceSeams);
  InstallCustomControlFactory(&MakeShellCustomControl);
  InstallPathGroupBuilder(&BuildPathControlGroup);
  InstallCompositionLightsService();
  InstallLightApplyService();
}
