/*
 * Connects the overlays and custom controls to the shell through a hook, a preset installation and
 * a factory function. The connection is made during static initialisation, and from then on the
 * shell can reach this code without naming its classes.
 */
#include "ui/UiServices.h"

#include "shell/ShellCustomControls.h"
#include "shell/ShellHooks.h"
#include "shell/params/CustomControlFactory.h"
#include "shell/params/ShellParamTypes.h"
#include "ui/AECustomUILoadButton.h"
#include "ui/AEFilterShellOverlayWidget.h"
#include "ui/gradient/GradientControlFactory.h"
#include "ui/spline/SplineControlFactory.h"
#include "ui/threeway/ThreeWayCorrectorArbDataControl.h"
#include "ui/threeway/ThreeWayPresets.h"

namespace {

// Builds the control for a type byte and returns it as a raw pointer from new or from a creation
// function; a byte not handled here gives nullptr.
AEControl* MakeOverlayControl(FilterShell& shell, uint8_t typeByte, const AEParamInfo& entry, int controlNumber,
                              const ParamDescriptionOwner& owner) {
  switch (typeByte) {
    case 60: case 61: case 62: {
      // 60 loads audio and 62 a folder; for 61 the still-image type is worked out from the shell.
      const FileSystemLoadType load = typeByte == 60   ? kLoadAudioFile
                                      : typeByte == 62 ? kLoadFolder
                                                       : LoadBase::DetermineStillImageFileSytemType(&shell);
      return new AECustomUILoadButton(controlNumber, static_cast<uint32_t>(entry.mParamID), entry.mName, load, 0,
                                      kPixSepStartOpen);
    }
    case kThreeWayCorrectorType:
      return new ThreeWayCorrectorArbDataControl(static_cast<uint32_t>(entry.mParamID), entry.mName, controlNumber,
                                                 true);
    case gradientui::kGradientControlType: return gradientui::CreateGradientControl(entry, controlNumber, owner);
    case spline::kSplineExpandedType:
    case spline::kSplineCollapsedType: return spline::CreateSplineCurveControl(typeByte, entry, controlNumber);
    default: return nullptr;
  }
}

// The comma expression exists for its side effect: initialising this constant runs the
// installation.
const bool sInstalledAtLoad = (InstallUiServices(), true);

}  // namespace

void InstallUiServices() {
  // The current hooks are read, one is changed and the set is written back, so hooks installed by
  // others survive.
  ShellHooks hooks = GetShellHooks();
  hooks.compWindowOverlayEvent = &RunFilterShellOverlay;
  InstallShellHooks(hooks);
  threeway::InstallThreeWayPresets();
  InstallOverlayControlFactory(&MakeOverlayControl);
}
