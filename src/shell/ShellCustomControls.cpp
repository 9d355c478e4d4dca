#include "shell/ShellCustomControls.h"

#include "shell/params/CustomControlFactory.h"
#include "shell/params/ShellParamTypes.h"
#include "shell/presets/PartialPresetControl.h"
#include "shell/presets/PresetHeaderControls.h"

AEControl* MakeShellCustomControl(FilterShell& shell, uint8_t typeByte, const AEParamInfo& entry, int controlNumber,
                                  const ParamDescriptionOwner& owner) {
  switch (typeByte) {
    case 25:
      return new AEPartialPresetControl(controlNumber, entry.mName, static_cast<int16_t>(entry.mNumber & 0xFFFF));
    case 26: case 29: case 55: case 57: case 64:
      return MakePresetHeaderControl(typeByte, controlNumber, entry.mName);
    default: {
      const CustomControlFactory overlayControls = GetOverlayControlFactory();
      return overlayControls != nullptr ? overlayControls(shell, typeByte, entry, controlNumber, owner) : nullptr;
    }
  }
}
