#include "shell/layers/SmartLayerCheckouts.h"

#include "params/ParamDescriptionSlots.h"
#include "shell/FilterShell.h"
#include "shell/controls/LayerControls.h"
#include "shell/entry/Dispatch.h"

bool IsPreRenderLayerControl(FilterShell& shell, int control) {
  if (control == 0) return true;
  auto* layer = dynamic_cast<AELayerControl*>(shell.GetControl(control));
  return layer != nullptr && layer->IsValidControl() && !layer->IsReferenceOnlyLayer() && layer->GetHostIndex() >= 0;
}

void ReselectDescriptionMap() {
  SetCurrentParamDesciption(static_cast<unsigned>(GetFilterIDforParameters()), false, false);
}
