#include "shell/ShellCustomControls.h"

#include "ui/AECustomUILoadButton.h"
#include "shell/params/ShellParamTypes.h"
#include "shell/presets/PartialPresetControl.h"
#include "shell/presets/PresetHeaderControls.h"
#include "ui/gradient/GradientControlFactory.h"
#include "ui/spline/SplineControlFactory.h"
#include "ui/threeway/ThreeWayCorrectorArbDataControl.h"

AEControl* MakeShellCustomControl(FilterShell& shell, uint8_t typeByte, const AEParamInfo& entry, int controlNumber,
                                  const ParamDescriptionOwner& owner) {
  switch (typeByte) {
    case 25:
      return new AEPartialPresetControl(controlNumber, entry.mName, static_cast<int16_t>(entry.mNumber & 0xFFFF));
    case 26: case 29: case 55: case 57: case 64:
      return MakePresetHeaderControl(typeByte, controlNumber, entry.mName);
    case 60: case 61: case 62: {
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
