// The preset commands of the header buttons, popups and help buttons: what each command code
// means, and the help documents they open.
#pragma once

#include <cstdint>
#include <string>

#include "shell/presets/PresetSelector.h"

class FilterShell;

namespace krv::presets {

// The parameters a load kind's group holds (all for the whole filter: an empty test).
ParamTest GroupTest(FilterShell& shell, int32_t loadKind);

// The help document name of a help code ("" for none): 26 the filter's own, 28, 36, 40 (by
// host), 127 and 134 the groups'.
std::string HelpDocumentName(FilterShell& shell, int32_t code);

// Opens <name>.pdf of the help folder when it is there; a missing document does nothing.
void OpenHelpDocumentNamed(const std::string& name);

// After a whole-filter load the group headers show "Current" again.
void ClearSubPresetNames(FilterShell& shell);

}  // namespace krv::presets
